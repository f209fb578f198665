#pragma once
// The indicator row under the program box: where the caret is, a "*" while the program is
// changed, and for a few seconds what a save wrote.
#include <chrono>
#include <cstddef>
#include <string>

#include "shell/etat.h"
#include "ui/application.h"

namespace shell {

using Horloge = std::chrono::steady_clock;

// How long a save's message stays in the row.
inline constexpr std::chrono::seconds DUREE_MESSAGE{4};

// The row as the program stands: the save's message while it lasts, else the caret's place,
// after "* " when the program is changed (and holds text or has a file).
void Montrer_indicateur(ui::Application& app, const Etat& etat);
// "Programme enregistré : NOM (N octets)" in the row until maintenant + DUREE_MESSAGE.
void Annoncer_sauvegarde(ui::Application& app, Etat& etat, const std::string& nom, size_t octets,
                         Horloge::time_point maintenant);
// The message ends once its time is past (the event loop's watch), or at the next edit or
// move of the caret (Fin_message_indicateur).
void Rafraichir_indicateur(ui::Application& app, Etat& etat, Horloge::time_point maintenant);
void Fin_message_indicateur(ui::Application& app, Etat& etat);

}  // namespace shell
