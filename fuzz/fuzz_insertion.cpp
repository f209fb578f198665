// Block insertion: the first part of the input is the program text, each next part a
// text appended by Inserer_blocs in turn, as the catalogue hands over an expanded template.
#include "catalogue/fenetre/catalogue.h"
#include "commun/lignes.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"
#include "soutien/principale.h"

namespace {
constexpr size_t INSERTIONS_MAX = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> p = essai_fuzz::parties(data, size);
  // A few insertions in a row tell what many would, and keep each run short.
  if (p.size() > 1 + INSERTIONS_MAX) p.resize(1 + INSERTIONS_MAX);
  auto f = essai_fuzz::fenetre_principale();
  ui::Controle& prgm = (*f)["Prgm_Iso"];
  // The box holds what a user could have typed or opened: no more than its limit.
  if (p[0].size() > ui::LONGUEUR_MAX_TEXTE) p[0].resize(ui::LONGUEUR_MAX_TEXTE);
  prgm.fixer_texte(p[0]);

  ui::sans_ecran::Ecran_test ecran;
  // Only the message that the program would grow too long, once per insertion at most.
  for (size_t i = 1; i < p.size(); ++i) ecran.repondre("Quelmar", ui::Reponse::ok);
  ui::Application app(ecran);
  soutien::brancher_principale(app, *f);

  (void)catalogue::Prochain_numero(prgm.texte);
  for (size_t i = 1; i < p.size(); ++i) {
    const size_t avant = prgm.texte.size();
    const size_t vues = ecran.vues().size();
    const std::string fin(prgm.texte.fin_de_ligne_du_texte());
    catalogue::fenetre::Inserer_blocs(app, p[i]);
    // Either the blocks went in whole, ended by the program's own line end, or nothing
    // changed with a message.
    if (ecran.vues().size() == vues) {
      if (prgm.texte.size() < avant + fin.size() ||
          prgm.texte.compare(prgm.texte.size() - fin.size(), fin.size(), fin) != 0)
        std::abort();
    } else if (prgm.texte.size() != avant) {
      std::abort();
    }
    if (prgm.texte.size() > ui::LONGUEUR_MAX_TEXTE) std::abort();
  }
  return 0;
}
