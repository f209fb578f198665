// The engraving font readers, the stroke scanner and the program generator, driven as the
// engraving window drives them. The input's first part is the font file, the second the
// text to engrave, the third the answer typed for the size of a font unit.
#include "commun/cp850.h"
#include "gravure/fenetre/burinex.h"
#include "gravure/generation.h"
#include "gravure/police.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {
const std::string NOM = "POLICE.GRV";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  essai_fuzz::creer_repertoire_travail();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  essai_fuzz::Dans_repertoire_travail ici;
  std::vector<std::string> p = essai_fuzz::parties(data, size);
  const std::string texte = p.size() > 1 ? p[1] : "A";
  const std::string echelle = p.size() > 2 ? p[2] : "1";
  essai_fuzz::ecrire(NOM, p[0]);

  // Reading for display, from the file and from the text: the same findings.
  gravure::Police_affichage affichage = gravure::Lire_police_affichage(NOM);
  gravure::Police_affichage affichage_texte = gravure::Lire_police_affichage_texte(p[0]);
  if (!affichage.echec.ok() || affichage.etat != affichage_texte.etat ||
      affichage.entete != affichage_texte.entete || affichage.caracteres != affichage_texte.caracteres)
    std::abort();
  gravure::Police_generation generation = gravure::Lire_police_generation(NOM);
  if (!generation.echec.ok()) std::abort();

  // Every line of the font through the scanner, its report made when it fails.
  if (generation.etat == gravure::Etat_police::correcte) {
    for (size_t i = 0; i < 256; ++i) {
      const std::string& L = generation.table[i];
      if (L.empty()) continue;
      std::string erreurs;
      if (gravure::Scanner_caractere(static_cast<char>(i), L, {}, erreurs))
        (void)gravure::Rapport_erreurs(erreurs, L);
    }
  } else {
    (void)gravure::Message_police(generation.etat, NOM);
  }

  // The window: the font chosen, the unit size typed, the text engraved.
  ui::sans_ecran::Ecran_test ecran;
  ecran.saisir("Modifier la taille de la police", echelle);
  for (int i = 0; i < 3; ++i) ecran.repondre("", ui::Reponse::ok);
  ui::Application app(ecran);
  ui::Fenetre f;
  gravure::fenetre::Construire_Burinex1(app, f);
  f["nom_police"].fixer_legende(NOM);
  f["Largeur_unit"].fixer_legende(affichage.entete[0]);
  f["Hauteur_unit"].fixer_legende(affichage.entete[1]);
  f["Intervalle_unit"].fixer_legende(affichage.entete[2]);
  f["Liste_car"].fixer_legende(affichage.caracteres);
  ui::cliquer(f, "Modifier_Taille");
  f["Texte_a_graver"].fixer_texte(texte);
  ui::cliquer(f, "Graver");
  return 0;
}
