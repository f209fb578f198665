#pragma once
// Support of the catalogue tests: the main window in a scratch directory with a machine file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/exemple_machine.h"
#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

namespace essai {

using soutien::c8;
using Textes = std::vector<std::string>;

// CP850 texts from UTF-8 literals.
inline Textes c8s(std::initializer_list<const char*> l) {
  Textes v;
  for (const char* s : l) v.push_back(c8(s));
  return v;
}

struct Catalogue : ::testing::Test {
  soutien::Repertoire_temporaire rep;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> fenetre = shell::creer_Quelmarf(app, etat);
  ui::Fenetre& f = *fenetre;

  // Writes a machine file (UTF-8 lines) and makes it the current machine.
  void machine(std::string_view utf8, const std::string& nom = "QUEL_01.DAT") {
    rep.ecrire(nom, dos(utf8));
    etat.Fichier_machine = nom;
  }
  // The main window's load: Liste_Fct1 filled from the current machine, level 1.
  void charger() { ASSERT_TRUE(ui::charger(f)) << ecran.reste(); }
  // The program text set as if typed or opened, then marked unchanged.
  void programme(std::string_view texte) {
    f["Prgm_Iso"].fixer_texte(texte);
    etat.Prgm_Sauve = 1;
  }
  std::string programme() const { return f["Prgm_Iso"].texte; }
  ui::Controle& liste(int n) { return app.principale->Liste_Fct(n); }
  // The level shown: the one visible list; 0 when none or several are visible.
  int niveau() {
    int n = 0;
    for (int i = 1; i <= 4; ++i)
      if (liste(i).visible) n = n == 0 ? i : -1;
    return n < 0 ? 0 : n;
  }
  // The click on the entry of list n whose text is t (CP850).
  void choisir(int n, const std::string& t) {
    const Textes& e = liste(n).entrees;
    auto i = std::find(e.begin(), e.end(), t);
    ASSERT_NE(i, e.end()) << commun::utf8(t) << " absent de Liste_Fct" << n;
    ui::choisir(f, "Liste_Fct" + std::to_string(n), static_cast<int>(i - e.begin()));
  }
  // The input boxes to come, answered in order (UTF-8 answers).
  void reponses(const Textes& r) {
    for (const auto& h : r) ecran.saisir("Entrez une valeur pour Quelmar", commun::cp850(h));
  }
  // Prompts of the input boxes shown so far.
  Textes invites() const {
    Textes v;
    for (const auto& b : ecran.vues())
      if (b.genre == ui::sans_ecran::Boite_vue::Genre::saisie) v.push_back(b.texte);
    return v;
  }
};

}  // namespace essai
