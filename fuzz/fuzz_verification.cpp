// The verification of a program against rules, both from the input: its first part is the
// rule file, loaded by Charger_regles, the second the program text. A rule file that does
// not load leaves the program to the comment removal alone. The program is then checked
// against a travel, without rules: every entry stands in the report and on a line of it.
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/course.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"
#include "verification/regles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  essai_fuzz::creer_repertoire_travail();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  essai_fuzz::Dans_repertoire_travail ici;
  std::vector<std::string> p = essai_fuzz::parties(data, size);
  const std::string programme = p.size() > 1 ? p[1] : std::string();
  essai_fuzz::ecrire("QUEL_01.VER", p[0]);

  ui::sans_ecran::Ecran_test ecran;
  for (int i = 0; i < 4; ++i) ecran.repondre("", ui::Reponse::ok);
  ui::Controle action, nombre;
  std::vector<verification::Regle> table;
  verification::fenetre::Charger_regles(ecran, "QUEL_01.VER", action, nombre, table);

  // At most the message of an unclosed comment.
  ui::sans_ecran::Ecran_test ecran2;
  ecran2.repondre("", ui::Reponse::ok);
  ui::Controle rapport, action2;
  rapport.fixer_texte("ancien");
  verification::fenetre::Verifier_programme(ecran2, table, programme, rapport, action2);
  // Stopped by a comment: the report stays as it was.
  if (!ecran2.vues().empty() && rapport.texte != "ancien") std::abort();
  if (ecran2.vues().empty() && action2.legende.empty()) std::abort();

  reglages::Machine machine;
  machine.course_x = reglages::Course{-10, 10};
  machine.course_y = reglages::Course{-10, 10};
  machine.course_z = reglages::Course{-10, 10};
  const texte::Texte texte(programme);
  const verification::Verification v =
      verification::Verifier_avec_course(texte, nullptr, machine, commun::sans_avancement());
  if (v.erreurs != static_cast<int>(v.entrees.size()) || v.entrees.size() > 6) std::abort();
  for (const verification::Entree& e : v.entrees)
    if (e.debut >= v.rapport.size() || e.position + e.longueur > texte.size() || e.ligne > texte.nombre_lignes())
      std::abort();
  return 0;
}
