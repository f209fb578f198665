// Comparing two programs of 100,000 lines, the second the first with about one line in a
// hundred changed: most of them a coordinate or a feed rewritten, some blocks added, some removed.
// The program is a long contouring job numbered by 10, with its tool changes, comments,
// a subprogram loop (GOTO) and lathe-style cycles whose P and Q name blocks, in each mode.
// In mots, the second copy is also renumbered from 5 by 5: every line is written
// differently and nothing but the changed lines differs. In tolerance, also a copy whose
// every X and Y is off by 0.0004, as another CAM output rounds them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "comparaison/comparaison.h"
#include "comparaison/fenetre/comparaison.h"

namespace {

constexpr int LIGNES = 100000;

struct Tirage {
  std::uint32_t graine = 2024;
  int operator()(int n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine >> 16) % static_cast<std::uint32_t>(n));
  }
};

std::string coordonnee(char axe, int milliemes) {
  std::string s(1, axe);
  if (milliemes < 0) s += '-';
  const int v = milliemes < 0 ? -milliemes : milliemes;
  s += std::to_string(v / 1000);
  s += '.';
  std::string d = std::to_string(v % 1000);
  s += std::string(3 - d.size(), '0') + d;
  return s;
}

// The blocks of the program without their numbers; a reference to a block is written
// "@k", k the index of the line it names, and numbered when the program is written.
std::vector<std::string> corps() {
  Tirage tirer;
  std::vector<std::string> l;
  l.reserve(LIGNES);
  l.push_back("%");
  l.push_back("O2024 (CARTER - CONTOURNAGE)");
  while (static_cast<int>(l.size()) < LIGNES - 2) {
    const int debut = static_cast<int>(l.size());
    l.push_back("(OUTIL " + std::to_string(1 + tirer(20)) + ")");
    l.push_back("T" + std::to_string(1 + tirer(20)) + " M06");
    l.push_back("G90 G54 G00 " + coordonnee('X', tirer(400000) - 200000) + " " + coordonnee('Y', tirer(300000)) +
                " S" + std::to_string(1000 + 100 * tirer(40)) + " M03");
    l.push_back("G43 H" + std::to_string(1 + tirer(20)) + " Z5. M08");
    for (int k = 0; k < 40 + tirer(40); ++k) {
      std::string b = tirer(5) == 0 ? "G02 " : "G01 ";
      b += coordonnee('X', tirer(400000) - 200000) + " " + coordonnee('Y', tirer(300000));
      if (b[2] == '2') b += " " + coordonnee('R', 1000 + tirer(50000));
      if (tirer(6) == 0) b += " " + coordonnee('Z', -tirer(20000));
      if (tirer(4) == 0) b += " F" + std::to_string(100 + 10 * tirer(80));
      l.push_back(b);
    }
    l.push_back("#1=#1+1");
    l.push_back("IF [#1 LT 3] GOTO @" + std::to_string(debut + 2));
    l.push_back("G71 P@" + std::to_string(debut + 2) + " Q@" + std::to_string(debut + 3) + " U0.4 W0.1 F0.25");
    l.push_back("G00 Z50. M09");
  }
  l.push_back("M30");
  l.push_back("%");
  return l;
}

// Written out, blocks numbered from premier by pas (the lines that are no block are not).
std::string ecrire(const std::vector<std::string>& l, const std::vector<int>& numeros) {
  std::string t;
  t.reserve(l.size() * 32);
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (numeros[i] > 0) t += "N" + std::to_string(numeros[i]) + " ";
    const std::string& b = l[i];
    for (std::size_t p = 0; p < b.size(); ++p) {
      if (b[p] != '@') {
        t += b[p];
        continue;
      }
      std::size_t q = p + 1;
      while (q < b.size() && b[q] >= '0' && b[q] <= '9') ++q;
      t += std::to_string(numeros[std::stoul(b.substr(p + 1, q - p - 1))]);
      p = q - 1;
    }
    t += "\r\n";
  }
  return t;
}

std::vector<int> numeroter(const std::vector<std::string>& l, int premier, int pas) {
  std::vector<int> n(l.size(), 0);
  int k = premier;
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i][0] != '%' && l[i][0] != 'O' && l[i][0] != '(') n[i] = k, k += pas;
  return n;
}

struct Paire {
  std::string gauche, droite;
  int changees = 0;
};

// Every X and Y written with one more decimal, 0.0004 off: a second CAM output's rounding.
std::string arrondi_autrement(const std::string& b) {
  std::string r;
  for (std::size_t p = 0; p < b.size(); ++p) {
    r += b[p];
    if ((b[p] == 'X' || b[p] == 'Y') && (p == 0 || b[p - 1] == ' ')) {
      std::size_t q = b.find('.', p);
      r.append(b, p + 1, q + 4 - (p + 1));
      r += '4';
      p = q + 3;
    }
  }
  return r;
}

Paire paire(bool renumerotee, bool arrondie = false) {
  std::vector<std::string> a = corps();
  Tirage tirer;
  tirer.graine = 77;
  int changees = 0;
  // References in the copy still name the lines of the first: changes are taken only on
  // plain moves, and a removed or added line keeps the indices by a stand-in.
  std::vector<std::string> copie = a;
  std::vector<int> ajouts_avant(a.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (copie[i].rfind("G01 ", 0) != 0 || tirer(70) != 0) continue;
    ++changees;
    switch (tirer(5)) {
      case 0: copie[i] = "(RETIRE)"; break;                     // removed, see below
      case 1: ajouts_avant[i] = 1; break;                       // a block added before it
      default: copie[i] += " F" + std::to_string(1000 + tirer(900)); break;
    }
  }
  // Unless renumbered, each block keeps its number, and one added takes the number
  // before it plus 5, as an edit at the control does.
  const std::vector<int> anciens = numeroter(a, 10, 10);
  std::vector<std::string> lignes;
  std::vector<int> gardes;
  std::vector<int> index(a.size());  // old index -> new
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ajouts_avant[i]) {
      lignes.push_back("G01 Z-0.5 F80");
      gardes.push_back(anciens[i] - 5);
    }
    index[i] = static_cast<int>(lignes.size());
    if (copie[i] != "(RETIRE)") {
      lignes.push_back(copie[i]);
      gardes.push_back(anciens[i]);
    }
  }
  // Rewrite the stand-in references to new indices.
  for (std::string& s : lignes) {
    std::string r;
    for (std::size_t p = 0; p < s.size(); ++p) {
      if (s[p] != '@') {
        r += s[p];
        continue;
      }
      std::size_t q = p + 1;
      while (q < s.size() && s[q] >= '0' && s[q] <= '9') ++q;
      r += "@" + std::to_string(index[std::stoul(s.substr(p + 1, q - p - 1))]);
      p = q - 1;
    }
    s = r;
  }
  if (arrondie)
    for (std::string& l : lignes)
      if (l.rfind("G0", 0) == 0) l = arrondi_autrement(l);
  const std::vector<std::string>& b = lignes;
  Paire p;
  p.gauche = ecrire(a, anciens);
  p.droite = ecrire(b, renumerotee ? numeroter(b, 5, 5) : gardes);
  p.changees = changees;
  return p;
}

void comparer_en(benchmark::State& state, comparaison::Mode mode, bool renumerotee, bool arrondie = false) {
  const Paire p = paire(renumerotee, arrondie);
  comparaison::Options o;
  o.mode = mode;
  std::size_t differences = 0;
  for (auto _ : state) {
    comparaison::Resultat r = comparaison::comparer(p.gauche, p.droite, o);
    differences = r.differences();
    benchmark::DoNotOptimize(r.rangees.data());
  }
  state.counters["lignes"] = LIGNES;
  state.counters["changees"] = p.changees;
  state.counters["differences"] = static_cast<double>(differences);
  // What the same pair shows word for word: in tolerance, what the tolerances forgave.
  if (mode == comparaison::Mode::tolerance)
    state.counters["en_mots"] = static_cast<double>(comparaison::comparer(p.gauche, p.droite).differences());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (p.gauche.size() + p.droite.size())));
}

void BM_Comparer_texte(benchmark::State& state) { comparer_en(state, comparaison::Mode::texte, false); }
void BM_Comparer_mots(benchmark::State& state) { comparer_en(state, comparaison::Mode::mots, false); }
void BM_Comparer_mots_renumerote(benchmark::State& state) { comparer_en(state, comparaison::Mode::mots, true); }
void BM_Comparer_tolerance(benchmark::State& state) { comparer_en(state, comparaison::Mode::tolerance, false); }
void BM_Comparer_tolerance_arrondi(benchmark::State& state) {
  comparer_en(state, comparaison::Mode::tolerance, false, true);
}
// Both programs through the preview's interpreter, their moves aligned.
void BM_Comparer_parcours(benchmark::State& state) {
  const Paire p = paire(false, false);
  std::size_t differences = 0;
  for (auto _ : state) {
    comparaison::Resultat r = comparaison::fenetre::comparer_parcours(
        p.gauche, p.droite, comparaison::tolerances_par_defaut(), commun::sans_avancement());
    differences = r.differences();
    benchmark::DoNotOptimize(r.rangees.data());
  }
  state.counters["lignes"] = LIGNES;
  state.counters["changees"] = p.changees;
  state.counters["differences"] = static_cast<double>(differences);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (p.gauche.size() + p.droite.size())));
}
BENCHMARK(BM_Comparer_texte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparer_mots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparer_mots_renumerote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparer_tolerance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparer_tolerance_arrondi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparer_parcours)->Unit(benchmark::kMillisecond);

}  // namespace
