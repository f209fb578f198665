// The machine list on a directory of machine files made of the input: each part (cut at
// NUL bytes, at most eight) is one file, its first two bytes the free characters of its
// name, the third how the name is written, the rest its content. The list must hold one
// entry for each file whose first line is not empty, that line from its second character
// on beside the file's name, and choosing an entry must take that file.
#include <algorithm>
#include <utility>

#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"
#include "soutien/principale.h"

namespace {

constexpr size_t FICHIERS_MAX = 8;

// A printable ASCII character other than "/", which a name cannot hold.
char caractere_de_nom(char c) {
  unsigned char o = static_cast<unsigned char>(c);
  if (o < 0x21 || o > 0x7e) c = static_cast<char>(0x21 + o % 0x5e);
  return c == '/' ? '_' : c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  essai_fuzz::creer_repertoire_travail();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  essai_fuzz::Dans_repertoire_travail ici;
  essai_fuzz::vider_repertoire_travail();

  // (file name, machine entry) of every file that must be listed.
  std::vector<std::pair<std::string, std::string>> attendu;
  std::vector<std::string> parties = essai_fuzz::parties(data, size);
  if (parties.size() > FICHIERS_MAX) parties.resize(FICHIERS_MAX);
  for (const std::string& p : parties) {
    const char a = caractere_de_nom(p.size() > 0 ? p[0] : '0');
    const char b = caractere_de_nom(p.size() > 1 ? p[1] : '1');
    const unsigned char forme = p.size() > 2 ? static_cast<unsigned char>(p[2]) : 0;
    const std::string contenu = p.size() > 3 ? p.substr(3) : std::string();
    // Upper case, lower case, or a name the pattern does not take (three free characters).
    std::string nom = (forme & 1 ? "quel_" : "QUEL_") + std::string{a, b};
    const bool pris = (forme & 6) != 6;
    if (!pris) nom += b;
    nom += forme & 1 ? ".dat" : ".DAT";
    attendu.erase(std::remove_if(attendu.begin(), attendu.end(), [&](const auto& e) { return e.first == nom; }),
                  attendu.end());
    essai_fuzz::ecrire(nom, contenu);
    const size_t fin = contenu.find_first_of("\r\n");
    const std::string premiere = contenu.substr(0, fin);
    if (pris && !premiere.empty()) attendu.emplace_back(nom, premiere.substr(1));
  }

  ui::sans_ecran::Ecran_test ecran;
  if (attendu.empty()) ecran.repondre("Quelmar", ui::Reponse::ok);
  ui::Application app(ecran);
  auto principale = essai_fuzz::fenetre_principale();
  soutien::brancher_principale(app, *principale);

  std::string Fichier_machine;
  auto m = catalogue::fenetre::creer_LesMachines(app, Fichier_machine);
  if (!ui::charger(*m)) std::abort();
  const ui::Controle& machines = (*m)["ListeMachines"];
  const ui::Controle& fichiers = (*m)["ListeFichiers"];
  if (!ecran.script_epuise()) std::abort();
  if (machines.nombre() != fichiers.nombre()) std::abort();
  std::vector<std::pair<std::string, std::string>> liste;
  for (int j = 0; j < machines.nombre(); ++j) liste.emplace_back(fichiers.entrees[j], machines.entrees[j]);
  std::sort(liste.begin(), liste.end());
  std::sort(attendu.begin(), attendu.end());
  if (liste != attendu) std::abort();
  if (attendu.empty()) {
    if (ecran.vues().size() != 1 || ecran.vues()[0].texte != commun::cp850("il n'y a pas de fichier machine à cet endroit"))
      std::abort();
    if (machines.visible || (*m)["Choisir"].visible) std::abort();
    return 0;
  }

  // Each entry chosen in turn, the window shown afresh each time.
  for (int j = 0; j < static_cast<int>(attendu.size()); ++j) {
    auto f = catalogue::fenetre::creer_LesMachines(app, Fichier_machine);
    if (!ui::charger(*f)) std::abort();
    ui::Controle& l = (*f)["ListeMachines"];
    const std::string fichier = (*f)["ListeFichiers"].entrees[j], machine = l.entrees[j];
    ui::double_cliquer(*f, "ListeMachines", j);
    if (Fichier_machine != fichier) std::abort();
    if (principale->legende != "Quelmar  (" + (machine.empty() ? std::string() : machine.substr(1)) + ")")
      std::abort();
    if (!f->dechargee) std::abort();
  }
  if (!ecran.vues().empty()) std::abort();
  return 0;
}
