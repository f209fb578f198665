// The rule file loader on a rule file made of the input, found by its name as the
// verification window finds it; a table that loads is then applied to a fixed program.
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"
#include "verification/regles.h"

namespace {

const std::string PROGRAMME =
    "%\r\nO2 (PLAQUE)\r\nN10 G17 G90 G40 G49 G80\r\nN20 T1 M06 (FRAISE D10)\r\n"
    "N30 G43 H1 Z50\r\nN40 M3 S1200\r\nN50 G0 X-10 Y-10\r\nN60 G1 Z-5 F300\r\n"
    "N70 G41 D1 X0 Y0\r\nN80 G1 X100\r\nN90 G40 X110 Y60\r\nN100 M5 M9\r\n"
    "N110 G81 Z-10 R2 F100\r\nN120 X50 Y25\r\nN130 M8\r\nN140 M30\r\n%\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  essai_fuzz::creer_repertoire_travail();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  essai_fuzz::Dans_repertoire_travail ici;
  essai_fuzz::ecrire("QUEL_01.VER", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string fichier = verification::Nom_fichier_regles("quel_01.dat");
  if (fichier != "QUEL_01.VER") std::abort();

  // A failed load shows its message; a rule may raise up to three before the load stops.
  ui::sans_ecran::Ecran_test ecran;
  for (int i = 0; i < 4; ++i) ecran.repondre("", ui::Reponse::ok);
  ui::Controle action, nombre;
  std::vector<verification::Regle> table;
  const bool ok = verification::fenetre::Charger_regles(ecran, fichier, action, nombre, table);
  if (ok != ecran.vues().empty()) std::abort();
  if (!ok && !table.empty()) std::abort();
  if (!ok) return 0;
  for (const verification::Regle& r : table) {
    if (r.Fonction_si.empty()) std::abort();
    if (r.Sens_recherche != "AV" && r.Sens_recherche != "AP") std::abort();
  }

  ui::sans_ecran::Ecran_test ecran2;
  ui::Controle rapport, action2;
  verification::fenetre::Verifier_programme(ecran2, table, PROGRAMME, rapport, action2);
  if (!ecran2.vues().empty()) std::abort();
  return 0;
}
