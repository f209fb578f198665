// Inserting a catalogue function at the end of a program of about 2,500 blocks, close to
// 32,767 characters (the old box's limit). The next block number is read from the end of the
// text, and the last G word too, at each insertion.
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <cstdint>
#include <string>

#include "catalogue/fenetre/catalogue.h"
#include "ui/application.h"
#include "ui/modele.h"
#include "soutien/principale.h"

namespace {

// Answers nothing: the benchmarked insertions show no box.
struct Ecran_muet : ui::Ecran {
  ui::Reponse message(std::string_view, std::string_view, ui::Boutons) override { return ui::Reponse::ok; }
  std::string saisie(std::string_view, std::string_view) override { return ""; }
  void modal(ui::Fenetre&) override {}
  void executer(ui::Fenetre&) override {}
  void couleurs_interface(const std::array<int, 18>&) override {}
  void sonnerie() override {}
};

// Blocks of 13 characters or so, numbered by 10, ending with a line end, leaving `marge`
// characters free in the box. With sans_G, no G or M anywhere: the backward scan for the
// last G word then runs over the whole text.
std::string programme_32_kio(size_t marge, bool sans_G = false) {
  std::uint32_t graine = 4321;
  auto tirer = [&graine](std::uint32_t n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  std::string t;
  for (int k = 1;; ++k) {
    std::string ligne = "N" + std::to_string(k * 10);
    if (sans_G)
      ligne += " X" + std::to_string(tirer(400));
    else if (k % 8 == 0)
      ligne += " M" + std::to_string(tirer(10));
    else
      ligne += " G" + std::to_string(tirer(2)) + " X" + std::to_string(tirer(400));
    ligne += "\r\n";
    if (t.size() + ligne.size() > TAILLE_PETITE - marge) break;
    t += ligne;
  }
  return t;
}

struct Banc {
  Ecran_muet ecran;
  ui::Application app{ecran};
  ui::Fenetre fenetre;
  ui::Controle* prgm;
  short Prgm_Sauve = 1;

  explicit Banc(const std::string& texte) {
    prgm = &fenetre.ajouter(ui::Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15);
    prgm->longueur_max = ui::LONGUEUR_MAX_TEXTE;
    prgm->sur_changement = [this] { Prgm_Sauve = 0; };
    soutien::brancher_principale(app, fenetre);
    prgm->fixer_texte(texte);
  }
};

void compteurs(benchmark::State& state, const std::string& t) {
  size_t lignes = 0;
  for (char c : t) lignes += c == '\n';
  state.counters["caracteres"] = static_cast<double>(t.size());
  state.counters["blocs"] = static_cast<double>(lignes);
}

void BM_Prochain_numero(benchmark::State& state) {
  const std::string t = programme_32_kio(0);
  const texte::Texte texte(t);
  for (auto _ : state) benchmark::DoNotOptimize(catalogue::Prochain_numero(texte));
  compteurs(state, t);
}
BENCHMARK(BM_Prochain_numero)->Unit(benchmark::kMicrosecond);

// One block appended, then taken away again so that every round sees the same program;
// the removal is a few bytes at the end of the text and is counted in the time.
void inserer(benchmark::State& state, bool sans_G) {
  Banc banc(programme_32_kio(40, sans_G));
  const size_t taille = banc.prgm->texte.size();
  for (auto _ : state) {
    catalogue::fenetre::Inserer_blocs(banc.app, "N G1 X10 Y20 F300");
    banc.prgm->fixer_selection(taille, banc.prgm->texte.size());
    banc.prgm->remplacer_selection("");
  }
  if (banc.prgm->texte.size() != taille) state.SkipWithError("le programme a changé");
  compteurs(state, banc.prgm->texte);
}

void BM_Insertion_32_Kio(benchmark::State& state) { inserer(state, false); }
BENCHMARK(BM_Insertion_32_Kio)->Unit(benchmark::kMicrosecond);

void BM_Insertion_32_Kio_sans_G(benchmark::State& state) { inserer(state, true); }
BENCHMARK(BM_Insertion_32_Kio_sans_G)->Unit(benchmark::kMicrosecond);

}  // namespace
