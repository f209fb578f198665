// Block renumbering of a program text made of the input (its first part); a second part,
// when there is one, gives the step by its value. Then the click of the command on the
// same text in the program box, every box answered.
#include <climits>

#include "commun/nombres.h"
#include "fuzz_commun.h"
#include "renumerotation/fenetre/renumerotation.h"
#include "renumerotation/renumerotation.h"
#include "ui/sans_ecran/ecran_test.h"
#include "soutien/principale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> p = essai_fuzz::parties(data, size);
  const std::string& texte = p[0];
  int pas = 10;
  if (p.size() > 1) {
    double v = commun::valeur(p[1]);
    if (v != v) v = 10;
    pas = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  }

  std::string t1 = texte;
  int non_trouvees = 0;
  renumerotation::Renumeroter(t1, pas, [&](const renumerotation::Reference_perdue&) { ++non_trouvees; });
  // Every line stays, in place (a single line of blanks leaves an empty text, no line).
  const size_t lignes = renumerotation::Compter_lignes(texte);
  const size_t lignes1 = renumerotation::Compter_lignes(t1);
  if (lignes1 != lignes && !(t1.empty() && lignes == 1)) std::abort();
  for (size_t i : {size_t{0}, size_t{1}, lignes1 / 2, lignes1, lignes1 + 1}) {
    renumerotation::Bornes b = renumerotation::Bornes_ligne(t1, i);
    std::string l = renumerotation::Lire_ligne(t1, i);
    if ((b.premier == 0) != (i == 0 || i > lignes1)) std::abort();
    if (b.premier != 0 && l.size() != b.dernier + 1 - b.premier) std::abort();
  }
  // With every reference found and a positive step, the numbers written are the ones a
  // second pass gives again.
  if (non_trouvees == 0 && pas > 0) {
    std::string t2 = t1;
    renumerotation::Renumeroter(t2, pas);
    if (t2 != t1) std::abort();
  }

  if (pas == 10 && texte.size() <= ui::LONGUEUR_MAX_TEXTE) {
    auto f = essai_fuzz::fenetre_principale();
    (*f)["Prgm_Iso"].fixer_texte(texte);
    ui::sans_ecran::Ecran_test ecran;
    ecran.repondre("", ui::Reponse::oui);
    // One box for the references not found, or the refusal of a text grown too long.
    ecran.repondre("", ui::Reponse::ok);
    ui::Application app(ecran);
    soutien::brancher_principale(app, *f);
    renumerotation::fenetre::RenumLignes_Click(app);
    const std::string& apres = (*f)["Prgm_Iso"].texte;
    if (apres != t1 && apres != texte) std::abort();
    if (apres.size() > ui::LONGUEUR_MAX_TEXTE) std::abort();
  }
  return 0;
}
