// Renumbering a full program box: 32,767 characters, about 2,500 blocks, a tenth of
// them calling other blocks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "renumbering/renumerotation.h"
#include "ui/modele.h"

namespace {

std::string programme_plein() {
  std::uint32_t graine = 12345;
  auto tirer = [&graine](std::uint32_t n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  std::string t;
  int k = 0;
  while (t.size() < ui::LONGUEUR_MAX_TEXTE) {
    ++k;
    std::string ligne = "N" + std::to_string(k * 5);
    if (k % 10 == 0) {
      // A call of two earlier blocks, one of them now and then missing.
      int de = 1 + static_cast<int>(tirer(static_cast<std::uint32_t>(k)));
      ligne += " G77 N" + std::to_string(de * 5) + " N" + std::to_string(k % 50 == 0 ? 99999 : k * 5 - 5);
    } else {
      ligne += " X" + std::to_string(tirer(400));
    }
    t += ligne + "\r\n";
  }
  t.resize(ui::LONGUEUR_MAX_TEXTE);
  return t;
}

void BM_Renumeroter_programme_plein(benchmark::State& state) {
  const std::string modele = programme_plein();
  int perdues = 0;
  for (auto _ : state) {
    std::string t = modele;
    renumbering::Renumeroter(t, 10, [&perdues] { ++perdues; });
    benchmark::DoNotOptimize(t.data());
    benchmark::ClobberMemory();
  }
  state.counters["caracteres"] = static_cast<double>(modele.size());
  state.counters["lignes"] = static_cast<double>(renumbering::Compter_lignes(modele));
  state.counters["perdues_par_tour"] =
      static_cast<double>(perdues) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * modele.size()));
}
BENCHMARK(BM_Renumeroter_programme_plein)->Unit(benchmark::kMicrosecond);

}  // namespace
