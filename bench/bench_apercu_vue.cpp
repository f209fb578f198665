// The toolpath preview through the terminal view on a pseudo-terminal: the window made for a
// full program (32,767 characters) and shown, then a zoom or a pan drawn, each with the
// terminal's update.
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <memory>
#include <string>

#include "apercu/apercu.h"
#include "apercu_programme.h"
#include "banc.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

struct Apercu_vu {
  std::string texte = apercu_programme(TAILLE_PETITE);
  ui::Ecran_test ecran;
  ui::Application app{ecran};
};

Apercu_vu& commun() {
  static Apercu_vu a;
  return a;
}

void BM_apercu_vue_ouverture(benchmark::State& state) {
  Apercu_vu& a = commun();
  static std::unique_ptr<ui::Fenetre> f = apercu::creer_Apercu1(a.app, a.texte, a.texte.size() / 2);
  ui::terminal::Banc_zone_texte* banc = ui::terminal::Banc_zone_texte::ouvrir(*f);
  if (!banc) {
    state.SkipWithError("pas de pseudo-terminal");
    return;
  }
  // Each new window kept until the next is shown: the view lets the one before go first.
  std::unique_ptr<ui::Fenetre> vue;
  banc->commencer();
  for (auto _ : state) {
    auto g = apercu::creer_Apercu1(a.app, a.texte, a.texte.size() / 2);
    banc->montrer(*g);
    vue = std::move(g);
  }
  banc->montrer(*f);
  banc->terminer();
}
BENCHMARK(BM_apercu_vue_ouverture)->Unit(benchmark::kMillisecond);

void Redessin_vue(benchmark::State& state, char32_t aller, char32_t retour, ui::Touche t_aller,
                  ui::Touche t_retour) {
  Apercu_vu& a = commun();
  static std::unique_ptr<ui::Fenetre> f = apercu::creer_Apercu1(a.app, a.texte, a.texte.size() / 2);
  ui::terminal::Banc_zone_texte* banc = ui::terminal::Banc_zone_texte::ouvrir(*f);
  if (!banc) {
    state.SkipWithError("pas de pseudo-terminal");
    return;
  }
  banc->commencer();
  // The key must reach the drawing and change it, or nothing is measured.
  const auto avant = (*f)["Dessin"].cellules;
  if (aller) banc->taper(aller);
  else banc->presser(t_aller);
  const bool change = (*f)["Dessin"].cellules != avant;
  if (retour) banc->taper(retour);
  else banc->presser(t_retour);
  if (!change || (*f)["Dessin"].cellules != avant) {
    banc->terminer();
    state.SkipWithError("la touche n'a pas redessiné le dessin");
    return;
  }
  for (auto _ : state) {
    if (aller) banc->taper(aller);
    else banc->presser(t_aller);
    if (retour) banc->taper(retour);
    else banc->presser(t_retour);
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
