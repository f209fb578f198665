// The expansion of a code template, every input box answered by the input: its first part
// is the template, the next parts are the answers in order. Once they are used up the
// user cancels, which must end the expansion. The result is then appended twice to the
// program, so the second insertion meets the numbers and G word of the first.
#include "catalogue/fenetre/catalogue.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"
#include "soutien/principale.h"

namespace {
const std::string TITRE_SAISIE = "Entrez une valeur pour Quelmar";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> p = essai_fuzz::parties(data, size);
  auto f = essai_fuzz::fenetre_principale();

  ui::sans_ecran::Ecran_test saisies;
  for (size_t i = 1; i < p.size(); ++i) saisies.saisir(TITRE_SAISIE, p[i]);
  saisies.saisir(TITRE_SAISIE, "");
  ui::Application app(saisies);
  soutien::brancher_principale(app, *f);
  // A box asked for after the cancel is unscripted: the twin throws and the run fails.
  std::string texte = catalogue::fenetre::Developper_modele(app, p[0]);

  // Insertion: at most the message that the program would grow too long, each time.
  ui::sans_ecran::Ecran_test messages;
  messages.repondre("Quelmar", ui::Reponse::ok).repondre("Quelmar", ui::Reponse::ok);
  ui::Application app2(messages);
  soutien::brancher_principale(app2, *f);
  catalogue::fenetre::Inserer_blocs(app2, texte);
  catalogue::fenetre::Inserer_blocs(app2, texte);
  if ((*f)["Prgm_Iso"].texte.size() > ui::LONGUEUR_MAX_TEXTE) std::abort();
  return 0;
}
