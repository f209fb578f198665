#pragma once
// The summary of a path, shown under its drawing.
#include <string>

#include "apercu/parcours.h"

namespace apercu {

// The summary's lines (code page 850), each within 80 columns.
std::string Texte_etendue(const Parcours& p);
std::string Texte_longueurs(const Parcours& p);
std::string Texte_blocs(const Parcours& p);
// What else the figures need said: the units, inverse time, the whole time with the rapid
// moves and the tool changes, a hint when the sizes look like numbers without a point.
// "" when there is nothing.
std::string Texte_notes(const Parcours& p);
// A length in mm with at most the given decimals, no trailing zeros ("50", "12.5", "-0.25").
std::string Nombre(double v, int decimales);

}  // namespace apercu
