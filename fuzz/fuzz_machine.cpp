// The machine file readers on a machine file made of the input: level 1 loaded, then the
// catalogue walked down through the entries the readers themselves give, each title's
// code template read on the way.
#include <deque>
#include <utility>

#include "catalogue/fenetre/catalogue.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"
#include "soutien/principale.h"

namespace {

const std::string NOM = "QUEL_01.DAT";

// Reader calls per input: the walk covers a small catalogue whole and the start of a
// large one, each call reading the whole file afresh.
constexpr int APPELS_MAX = 32;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  essai_fuzz::creer_repertoire_travail();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  essai_fuzz::Dans_repertoire_travail ici;
  essai_fuzz::ecrire(NOM, std::string_view(reinterpret_cast<const char*>(data), size));

  // A machine is chosen: no box is expected, and the twin fails on any.
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app(ecran);
  auto f = essai_fuzz::fenetre_principale();
  soutien::brancher_principale(app, *f);
  std::string Fichier_machine = NOM;

  int n = catalogue::fenetre::Charger_fonctions(app, Fichier_machine);
  if (n < 0) std::abort();  // the file is there: it must be read
  if (n != (*f)["Liste_Fct1"].nombre()) std::abort();

  // Breadth first: (level of the list the title is in, title).
  std::deque<std::pair<int, std::string>> a_voir;
  for (const std::string& t : (*f)["Liste_Fct1"].entrees) a_voir.emplace_back(1, t);
  int appels = 0;
  while (!a_voir.empty() && appels < APPELS_MAX) {
    auto [niveau, titre] = std::move(a_voir.front());
    a_voir.pop_front();
    std::string code = catalogue::fenetre::Lire_code_fonction(app, Fichier_machine, titre);
    (void)code;
    ++appels;
    if (niveau == 4) continue;
    ++appels;
    ui::Controle& liste = (*f)["Liste_Fct" + std::to_string(niveau + 1)];
    int m = catalogue::fenetre::Charger_sous_fonctions(app, Fichier_machine, niveau + 1, titre);
    if (m >= 0 && m != liste.nombre()) std::abort();
    for (const std::string& t : liste.entrees) a_voir.emplace_back(niveau + 1, t);
  }
  if (!ecran.vues().empty()) std::abort();
  return 0;
}
