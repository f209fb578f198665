// The file dialogs' listing of names made of any bytes: the input's parts become files and
// folders of the scratch directory, named byte for byte, under UTF-8 or a single-byte
// codeset. The Open dialog must list each once, under names that are all different, and
// each entry chosen must open the very file it came from.
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "commun/cp850.h"
#include "commun/noms.h"
#include "dialogues/dialogues.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

constexpr size_t PLUS_DE_NOMS = 8;

bool utf8_valide(std::string_view s) {
  size_t i = 0;
  char32_t p;
  while (i < s.size())
    if (!commun::lire_point(s, i, p)) return false;
  return true;
}

// What the Open dialog listed, then cancelled.
void lister(ui::Application& app, std::vector<std::string>& fichiers, std::vector<std::string>& dossiers) {
  ui::sans_ecran::Ecran_test& ecran = static_cast<ui::sans_ecran::Ecran_test&>(app.ecran);
  ecran.fenetre(dialogues::FENETRE_OUVRIR, [&](ui::Fenetre& f) {
    fichiers = f["Fichiers"].entrees;
    dossiers = f["Dossiers"].entrees;
    ui::cliquer(f, "Annuler");
  });
  if (!dialogues::FileOpen(app, "", "", "*", "Ouvrir", 0, 7).annule) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  essai_fuzz::creer_repertoire_travail();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  essai_fuzz::Dans_repertoire_travail ici;
  // The first byte: the codeset of the names on disk.
  commun::fixer_jeu_des_noms(data[0] & 1 ? "ISO-8859-15" : "UTF-8");
  std::vector<std::string> parties = essai_fuzz::parties(data + 1, size - 1);

  // Even parts are files, odd ones folders; "/" cannot stand in a name.
  std::vector<std::string> fichiers_reels, dossiers_reels;
  std::set<std::string> pris;
  for (size_t i = 0; i < parties.size() && pris.size() < PLUS_DE_NOMS; ++i) {
    std::string n = parties[i].substr(0, 60);
    std::replace(n.begin(), n.end(), '/', '_');
    if (n.empty() || n == "." || n == ".." || !pris.insert(n).second) continue;
    if (i % 2 == 0) {
      essai_fuzz::ecrire(n, "fichier " + n);
      fichiers_reels.push_back(n);
    } else {
      if (mkdir(n.c_str(), 0700) != 0) std::abort();
      essai_fuzz::ecrire(n + "/dedans", "dossier " + n);
      dossiers_reels.push_back(n);
    }
  }

  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  const std::string ici_montre = commun::repertoire_courant();
  app.repertoire_dialogues = ici_montre;
  std::vector<std::string> fichiers, dossiers;
  try {
    lister(app, fichiers, dossiers);
    // Each name once, all different, none holding what a name cannot hold.
    if (fichiers.size() != fichiers_reels.size() || dossiers.size() != dossiers_reels.size() + 1) std::abort();
    std::set<std::string> vus(fichiers.begin(), fichiers.end());
    for (const std::string& d : dossiers) vus.insert(d.substr(0, d.size() - 1));
    if (vus.size() != fichiers.size() + dossiers.size()) std::abort();
    for (const std::string& n : vus)
      if (n.empty() || n.find('/') != std::string::npos || n.find('\0') != std::string::npos) std::abort();
    // Each file chosen in the list opens the file it came from, and only that one.
    std::set<std::string> ouverts;
    for (size_t i = 0; i < fichiers.size(); ++i) {
      ecran.fenetre(dialogues::FENETRE_OUVRIR,
                    [&](ui::Fenetre& f) { ui::double_cliquer(f, "Fichiers", static_cast<int>(i)); });
      dialogues::Choix_fichier c = dialogues::FileOpen(app, "", "", "*", "Ouvrir", 0, 7);
      if (c.annule || c.nom != fichiers[i]) std::abort();
      const std::string complet = commun::nom_complet(c.repertoire, c.nom);
      std::string contenu;
      if (!commun::lire_fichier(complet, contenu).ok()) std::abort();
      if (contenu.rfind("fichier ", 0) != 0 || !ouverts.insert(contenu).second) std::abort();
      // The print heading of that name is its real name, in UTF-8.
      if (!utf8_valide(commun::nom_en_utf8(complet))) std::abort();
    }
    // Each folder opens on its own content.
    for (size_t i = 1; i < dossiers.size(); ++i) {
      const std::string d = commun::nom_complet(ici_montre, dossiers[i].substr(0, dossiers[i].size() - 1));
      if (commun::chercher_fichiers(d, "*") != std::vector<std::string>{"dedans"}) std::abort();
      std::string contenu;
      if (!commun::lire_fichier(commun::nom_complet(d, "dedans"), contenu).ok()) std::abort();
      if (contenu.rfind("dossier ", 0) != 0) std::abort();
    }
    if (!ecran.script_epuise()) std::abort();
  } catch (const ui::sans_ecran::Inattendu&) {
    std::abort();  // a box the user was not meant to see ("Fichier introuvable"...)
  }

  for (const std::string& n : fichiers_reels) unlink(n.c_str());
  for (const std::string& n : dossiers_reels) {
    unlink((n + "/dedans").c_str());
    rmdir(n.c_str());
  }
  return 0;
}
