// The toolpath preview of a program of 32,767 characters: read and drawn as F7 opens
// it, then redrawn for a zoom and a pan, through the model (no toolkit).
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <string>

#include "apercu/fenetre/apercu.h"
#include "apercu_programme.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

void BM_apercu_ouverture(benchmark::State& state) {
  const std::string texte = apercu_programme(TAILLE_PETITE);
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app(ecran);
  size_t mouvements = 0;
  for (auto _ : state) {
    auto f = apercu::fenetre::creer_Apercu1(app, texte, texte.size() / 2);
    benchmark::DoNotOptimize((*f)["Dessin"].cellules.data());
  }
  mouvements = apercu::Interpreter(texte).mouvements.size();
  state.counters["mouvements"] = static_cast<double>(mouvements);
  state.counters["octets"] = static_cast<double>(texte.size());
}
BENCHMARK(BM_apercu_ouverture)->Unit(benchmark::kMillisecond);

// One redraw per key: '+' then '-', or Left then Right.
void Redessin(benchmark::State& state, ui::Frappe aller, ui::Frappe retour) {
  const std::string texte = apercu_programme(TAILLE_PETITE);
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app(ecran);
  auto f = apercu::fenetre::creer_Apercu1(app, texte, texte.size() / 2);
  for (auto _ : state) {
    ui::taper(*f, "Dessin", aller);
    ui::taper(*f, "Dessin", retour);
  }
  state.counters["par_redessin"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Redessin, zoom, ui::Frappe{ui::Touche::aucune, '+'}, ui::Frappe{ui::Touche::aucune, '-'})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redessin, deplacement, ui::Frappe{ui::Touche::gauche}, ui::Frappe{ui::Touche::droite})
    ->Unit(benchmark::kMillisecond);

}  // namespace
