// Quelmar: editor of NC programs in ISO code.
#include "shell/quelmarf.h"
#include "ui/terminal/ecran_terminal.h"

int main() {
  ui::Ecran_terminal ecran;
  if (!ecran.ouvrir()) return 2;
  ui::Application app(ecran);
  return shell::Demarrer(app);
}
