// One keystroke in the program box on a program of 32,767 characters: the edit through the
// model with its undo history, the line index, the caret's place below the box, and the
// drawing of the visible rows with their words coloured. Once through the row layout alone
// (no toolkit), once through the view itself on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <string>

#include <vector>

#include "banc.h"
#include "ui/terminal/coloration.h"
#include "ui/mise_en_page.h"
#include "ui/modele.h"

namespace {

// A program of exactly n characters, blocks separated by CR LF.
std::string programme(size_t n) {
  std::string t;
  for (int i = 1; t.size() < n; ++i)
    t += "N" + std::to_string(i * 10) + " G1 X" + std::to_string(i % 400) + ".25 Y-" +
         std::to_string(i % 300) + ".5 F200\r\n";
  t.resize(n);
  return t;
}

// The main window's program box, caret in the middle of the program; one character less
// than the limit, so that each typed character fits.
void remplir(ui::Fenetre& f) { ui::terminal::remplir_fenetre_principale(f, programme(TAILLE_PETITE - 1)); }

// What the box does for a keystroke, without the toolkit: the model's replacement and its
// undo step, the caret's place, the index update, the longest line for the scroll bar, the
// cells and the colours of the 22 visible rows.
void BM_frappe_rangees(benchmark::State& state) {
  ui::Fenetre f;
  remplir(f);
  ui::Controle& c = f["Prgm_Iso"];
  ui::Mise_en_page mise;
  mise.refaire(c.texte);
  std::wstring cellules;
  std::vector<ui::terminal::Segment_iso> mots;
  std::string tampon;
  size_t dessinees = 0;
  c.vue.texte = [&](ui::Controle& x, size_t p, size_t r, size_t i) {
    mise.modifier(x.texte, p, r, i);
    size_t premiere = mise.rangee_de(x.texte, x.curseur);
    benchmark::DoNotOptimize(mise.plus_longue_ligne(x.texte));
    for (size_t k = 0; k < 22 && premiere + k < mise.nombre_rangees(x.texte); ++k) {
      ui::Rangee g = mise.rangee(x.texte, premiere + k);
      ui::cellules(x.texte, g, 0, 36, cellules);
      ui::terminal::colorer_rangee(x.texte.vue(g.debut, g.fin - g.debut, tampon), mots);
      dessinees += cellules.size() + mots.size();
    }
  };
  for (auto _ : state) {
    c.remplacer_selection("X", texte::Nature::frappe);  // typed
    c.effacer(true);                                 // Backspace
  }
  benchmark::DoNotOptimize(dessinees);
  state.counters["par_frappe"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_frappe_rangees);

// The same keystrokes through the view: the key event to the focused box, its drawing and
// the terminal's update written to a pseudo-terminal.
void BM_frappe_zone_texte(benchmark::State& state) {
  // Made once and kept to the end of the process: the toolkit is not made twice.
  static ui::Fenetre f;
  if (f.controles.empty()) remplir(f);
  ui::terminal::Banc_zone_texte* banc = ui::terminal::Banc_zone_texte::ouvrir(f);
  if (!banc) {
    state.SkipWithError("pas de pseudo-terminal");
    return;
  }
  banc->commencer();
  for (auto _ : state) {
    banc->taper(U'X');
    banc->effacer_avant();
  }
  banc->terminer();
  state.counters["par_frappe"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_frappe_zone_texte);

}  // namespace
