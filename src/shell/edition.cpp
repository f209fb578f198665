#include "shell/edition.h"

#include "commun/cp850.h"
#include "dialogs/dialogues.h"

namespace shell {

using commun::cp850;

void Couper_Click(ui::Application& app) {
  ui::Controle& prgm = app.Prgm_Iso();
  app.presse_papiers = prgm.texte_selectionne();
  prgm.remplacer_selection("");
}

void Copier_Click(ui::Application& app) { app.presse_papiers = app.Prgm_Iso().texte_selectionne(); }

void Coller_Click(ui::Application& app) {
  ui::Controle& prgm = app.Prgm_Iso();
  if (!prgm.remplacer_selection(app.presse_papiers))
    app.ecran.message("Quelmar Coller",
                      cp850("Le programme dépasserait 32 767 caractères.\r\n"
                            "Le texte n'a pas été collé."),
                      ui::Boutons::ok);
}

void chercher_Click(ui::Application& app) {
  dialogs::Recherche r = dialogs::FindText(app, "", 0, 7);
  if (r.annule) return;
  ui::Controle& prgm = app.Prgm_Iso();
  // From the cursor, or from the first selected character: a match still selected is
  // found again. No wrap to the beginning.
  size_t debut = prgm.sel_debut();
  size_t p = std::string::npos;
  if (debut < prgm.texte.size()) p = prgm.texte.find(r.texte, debut);
  if (p == std::string::npos) {
    app.ecran.message("Cherche : sans concordance", r.texte + "\r" + cp850("Non trouvé !"), ui::Boutons::ok);
    return;
  }
  prgm.fixer_sel_debut(p);
  prgm.fixer_sel_longueur(r.texte.size());
}

}  // namespace shell
