#pragma once
#include <string>

#include "ui/application.h"

namespace gravure::fenetre {

// Makes Burinex1 and shows it modally. Its font dialog opens in repertoire_machine (the
// machine file's directory) when the directory it would show holds no font and that one does.
void Montrer_Burinex1(ui::Application& app, const std::string& repertoire_machine = "");

}  // namespace gravure::fenetre
