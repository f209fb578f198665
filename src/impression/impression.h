#pragma once
// The print operation, on the system spooler (lp).
#include <chrono>
#include <functional>
#include <string>

#include "ui/ecran.h"

namespace impression {

// How long the whole exchange with lp may take, the writing of the job included, before
// lp is stopped and the job is given up.
inline std::chrono::milliseconds Delai_impression{15000};

// Stands for the whole operation when set, in the tests of the windows that print: what
// would be printed goes to it, with no question and no message. Empty in the program.
inline std::function<void(const std::string& entete, const std::string& corps, const std::string& confirmation)>
    Imprimer_a_la_place;

// Heading (may be empty), body, confirmation text.
void Imprimer_document(ui::Ecran& ecran, const std::string& entete, const std::string& corps,
                       const std::string& confirmation);

}  // namespace impression
