// The preview of big programs: a 16 MiB CAM program read into its path, and the drawing of
// a path of 1,000,000 moves (a CAM spiral of short moves, with its rapid moves) redrawn for
// a zoom and a pan, as the keys of the preview redraw it (80 columns, 17 rows).
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <cmath>
#include <string>

#include "apercu/parcours.h"
#include "apercu/trace.h"
#include "soutien/programme_fao.h"

namespace {

constexpr int COLONNES = 80, RANGEES = 17;

const std::string& programme_16_mio() {
  static const std::string t = soutien::Programme_fao(TAILLE_GRANDE);
  return t;
}

void BM_apercu_lecture_16_mio(benchmark::State& state) {
  const std::string& t = programme_16_mio();
  size_t mouvements = 0;
  for (auto _ : state) {
    apercu::Parcours p = apercu::Interpreter(t);
    mouvements = p.mouvements.size();
    benchmark::DoNotOptimize(p.longueur_travail);
  }
  state.counters["mouvements"] = static_cast<double>(mouvements);
  state.counters["octets"] = static_cast<double>(t.size());
}
BENCHMARK(BM_apercu_lecture_16_mio)->Unit(benchmark::kMillisecond);

// 1,000,000 moves: 200 passes of a spiral of 4,999 short feed moves, a rapid between two.
const apercu::Parcours& million() {
  static const apercu::Parcours p = [] {
    apercu::Interpretation machine;
    apercu::Bloc b;
    b.mots.reserve(4);
    int ligne = 0;
    for (int passe = 0; passe < 200; ++passe) {
      b.ligne = ++ligne;
      b.mots = {{'G', 0, false}, {'X', 0, true}, {'Y', 0, true}, {'Z', -0.1 * passe, true}};
      machine.executer(b);
      for (int i = 1; i < 5000; ++i) {
        const double a = i * 0.02, r = 0.01 * i + passe * 0.05;
        b.ligne = ++ligne;
        b.mots = {{'G', 1, false}, {'X', r * std::cos(a), true}, {'Y', r * std::sin(a), true}, {'F', 2000, false}};
        machine.executer(b);
      }
    }
    return machine.terminer();
  }();
  return p;
}

void Trace_million(benchmark::State& state, double zoom, int deplacement) {
  const apercu::Parcours& p = million();
  apercu::Cadrage c = apercu::Ajuster(p, apercu::Vue::xy, COLONNES, RANGEES);
  apercu::Zoomer(c, zoom);
  for (auto _ : state) {
    apercu::Deplacer(c, deplacement, 0, COLONNES, RANGEES);
    auto cellules = apercu::Tracer(p, c, COLONNES, RANGEES, static_cast<int>(p.mouvements.size() / 2));
    benchmark::DoNotOptimize(cellules.data());
    deplacement = -deplacement;  // to and fro
  }
  state.counters["mouvements"] = static_cast<double>(p.mouvements.size());
}
BENCHMARK_CAPTURE(Trace_million, ajuste, 1.0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace_million, zoom_x4, 4.0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace_million, zoom_x100, 100.0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace_million, deplacement, 1.5, 1)->Unit(benchmark::kMillisecond);

}  // namespace
