// The machine files: the machine list loaded with a 512 MB file among the others (only
// first lines are read), and a click in the catalogue of a realistic 10 MB machine file,
// which is read whole at each click.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue/fenetre/catalogue.h"
#include "ui/application.h"
#include "ui/modele.h"
#include "soutien/principale.h"

namespace {

// The window is loaded (its list filled), then left at once; no box is shown.
struct Ecran_muet : ui::Ecran {
  ui::Reponse message(std::string_view, std::string_view, ui::Boutons) override { return ui::Reponse::ok; }
  std::string saisie(std::string_view, std::string_view) override { return ""; }
  void modal(ui::Fenetre& f) override {
    ui::charger(f);
    f.decharger();
  }
  void executer(ui::Fenetre&) override {}
  void couleurs_interface(const std::array<int, 18>&) override {}
  void sonnerie() override {}
};

// A scratch directory, the current one while the object lives.
struct Atelier {
  std::filesystem::path ancien = std::filesystem::current_path();
  std::filesystem::path dir;
  Atelier() {
    std::string modele = (std::filesystem::temp_directory_path() / "quelmar-banc-XXXXXX").string();
    if (!mkdtemp(modele.data())) std::abort();
    dir = modele;
    std::filesystem::current_path(dir);
  }
  ~Atelier() {
    std::filesystem::current_path(ancien);
    std::filesystem::remove_all(dir);
  }
  void ecrire(const std::string& nom, const std::string& contenu) const {
    FILE* f = std::fopen(nom.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(contenu.data(), 1, contenu.size(), f);
    std::fclose(f);
  }
};

// A catalogue in the style of a real machine file, repeated up to about `taille` bytes.
std::string catalogue(size_t taille) {
  std::string t = "' Centre d'usinage 5 axes\r\n' Catalogue des fonctions ISO\r\n";
  for (int g = 1; t.size() < taille; ++g) {
    std::string n = std::to_string(g);
    t += "D\x82placements " + n + "\r\n";
    t += "|D\x82placement rapide " + n + "\r\n";
    t += "||||N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#\r\n";
    t += "|Interpolation lin\x82" "aire " + n + "\r\n";
    t += "||||N G1 X#/Position en X# Y#/Position en Y# Z#/Profondeur\xF5" "en mm# F#Avance[1,5000]#\r\n";
    t += "Cycles " + n + "\r\n|Per\x87" "age " + n + "\r\n||Per\x87" "age simple " + n + "\r\n";
    t += "||||N G81 Z#Profondeur[-100,0]# R#Plan de retrait[0,100]#\r\n";
  }
  return t;
}

void BM_Liste_des_machines(benchmark::State& state) {
  Atelier a;
  for (int i = 1; i <= 5; ++i) a.ecrire("QUEL_0" + std::to_string(i) + ".DAT", catalogue(20000));
  if (state.range(0)) {
    a.ecrire("quel_09.dat", "' G\x82" "ante\r\nBroche\r\n");
    if (::truncate("quel_09.dat", 512LL * 1024 * 1024) != 0) std::abort();
  }
  Ecran_muet ecran;
  ui::Application app{ecran};
  std::string Fichier_machine;
  for (auto _ : state) {
    auto f = catalogue::fenetre::creer_LesMachines(app, Fichier_machine);
    ecran.modal(*f);
    benchmark::DoNotOptimize((*f)["ListeMachines"].entrees.data());
  }
  state.SetLabel(state.range(0) ? "5 files + one of 512 MB" : "5 files");
}
BENCHMARK(BM_Liste_des_machines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Clic_catalogue_10_Mo(benchmark::State& state) {
  Atelier a;
  const std::string texte = catalogue(10 * 1024 * 1024);
  a.ecrire("QUEL_01.DAT", texte);
  Ecran_muet ecran;
  ui::Application app{ecran};
  std::string Fichier_machine = "QUEL_01.DAT";
  ui::Fenetre f;
  for (int n = 1; n <= 4; ++n) f.ajouter(ui::Genre::liste, "Liste_Fct" + std::to_string(n), 5, 0, 15, 42, 7, 0);
  soutien::brancher_principale(app, f);
  // The last group of the file: the whole file is read and scanned.
  size_t fin = texte.rfind("Cycles ");
  const std::string titre = texte.substr(fin, texte.find('\r', fin) - fin);
  for (auto _ : state) benchmark::DoNotOptimize(catalogue::fenetre::Charger_sous_fonctions(app, Fichier_machine, 2, titre));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texte.size()));
}
BENCHMARK(BM_Clic_catalogue_10_Mo)->Unit(benchmark::kMillisecond);

}  // namespace
