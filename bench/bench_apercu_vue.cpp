// The toolpath preview through the terminal view on a pseudo-terminal: the window made for a
// program of 32,767 characters and shown, then a zoom or a pan drawn, each with the
// terminal's update.
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <memory>
#include <string>

#include "apercu/fenetre/apercu.h"
#include "apercu_programme.h"
#include "banc.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

// The program, and the preview window made for it, shared by the benchmarks.
struct Apercu_vu {
  std::string texte = apercu_programme(TAILLE_PETITE);
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  std::unique_ptr<ui::Fenetre> nouvelle() { return apercu::fenetre::creer_Apercu1(app, texte, texte.size() / 2); }
  std::unique_ptr<ui::Fenetre> fenetre = nouvelle();
};

Apercu_vu& commun() {
  static Apercu_vu a;
  return a;
}

// The shared window shown by the view; nullptr, the benchmark skipped, without a
// pseudo-terminal.
ui::terminal::Banc_zone_texte* montrer(benchmark::State& state, ui::Fenetre& f) {
  ui::terminal::Banc_zone_texte* banc = ui::terminal::Banc_zone_texte::ouvrir(f);
  if (!banc) state.SkipWithError("pas de pseudo-terminal");
  return banc;
}

void BM_apercu_vue_ouverture(benchmark::State& state) {
  Apercu_vu& a = commun();
  ui::Fenetre& f = *a.fenetre;
  ui::terminal::Banc_zone_texte* banc = montrer(state, f);
  if (!banc) return;
  // Each new window kept until the next is shown: the view lets the one before go first.
  std::unique_ptr<ui::Fenetre> vue;
  banc->commencer();
  for (auto _ : state) {
    auto g = a.nouvelle();
    banc->montrer(*g);
    vue = std::move(g);
  }
  banc->montrer(f);
  banc->terminer();
}
BENCHMARK(BM_apercu_vue_ouverture)->Unit(benchmark::kMillisecond);

void Redessin_vue(benchmark::State& state, char32_t aller, char32_t retour, ui::Touche t_aller,
                  ui::Touche t_retour) {
  ui::Fenetre& f = *commun().fenetre;
  ui::terminal::Banc_zone_texte* banc = montrer(state, f);
  if (!banc) return;
  // A character typed, or else a key pressed.
  auto touche = [banc](char32_t caractere, ui::Touche t) {
    if (caractere) banc->taper(caractere);
    else banc->presser(t);
  };
  banc->commencer();
  // The key must reach the drawing and change it, or nothing is measured.
  const auto avant = f["Dessin"].cellules;
  touche(aller, t_aller);
  const bool change = f["Dessin"].cellules != avant;
  touche(retour, t_retour);
  if (!change || f["Dessin"].cellules != avant) {
    banc->terminer();
    state.SkipWithError("la touche n'a pas redessiné le dessin");
    return;
  }
  for (auto _ : state) {
    touche(aller, t_aller);
    touche(retour, t_retour);
  }
  banc->terminer();
  state.counters["par_redessin"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Redessin_vue, zoom, U'+', U'-', ui::Touche::aucune, ui::Touche::aucune)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redessin_vue, deplacement, 0, 0, ui::Touche::gauche, ui::Touche::droite)
    ->Unit(benchmark::kMillisecond);

}  // namespace
