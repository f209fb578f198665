#pragma once
// The summary of a path, shown under its drawing.
#include <string>

#include "apercu/parcours.h"

namespace apercu {

// The summary's lines (code page 850).
std::string Texte_etendue(const Parcours& p);
std::string Texte_longueurs(const Parcours& p);
std::string Texte_blocs(const Parcours& p);
// A length in mm with at most the given decimals, no trailing zeros ("50", "12.5", "-0.25").
std::string Nombre(double v, int decimales);

}  // namespace apercu
