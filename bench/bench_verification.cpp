// Verification of a program of 32,767 characters against 50 distinct rules: a
// realistic mill program, and the worst case where every block breaks every rule, with
// and without N words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "commun/cp850.h"
#include "tailles.h"
#include "ui/modele.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"

namespace {

using verification::Regle;

// A word: its letter and its value.
std::string mot(char lettre, long long valeur) {
  std::string m(1, lettre);
  // The digits come with no padding and a negative value keeps its sign: mot('T', 7) gives "T7".
  return m += std::to_string(valeur);
}

// A mill program of repeated operations: tool change, spindle, approach, radius
// correction, contour, drilling cycle; every fortieth operation forgets to start the
// spindle, and the cut-off end leaves the last one running into M30.
std::string programme_32_kio() {
  // The seed is fixed so that each run measures the same text; changing it or the sequence of
  // draws changes the program and makes earlier timings incomparable.
  std::uint32_t graine = 2024;
  auto tirer = [&graine](std::uint32_t n) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, which this generator relies on; a
    // signed type would overflow.
    graine = graine * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the upper 16 are used. The
    // result lies in 0 to n - 1, and n must not be zero.
    return (graine >> 16) % n;
  };
  std::string t = "%\r\nN10 G17 G90 G40 G49 G80 (INITIALISATION)\r\n";
  int n = 10;
  // The number goes up before it is written, so the first block added after the N10 heading is
  // N20.
  auto bloc = [&](const std::string& b) { t += mot('N', n += 10) + " " + b + "\r\n"; };
  // The size is tested only between operations, so the last one is written whole and the text ends
  // at or past TAILLE_PETITE; the cut below depends on that.
  for (int op = 1; t.size() < TAILLE_PETITE; ++op) {
    // Tool numbers run from 1 to 20: operation 1 calls T2, operation 19 T20 and operation 20 T1.
    // The H and D words below use the same expression, so tool and corrections agree.
    bloc(mot('T', op % 20 + 1) + " M06");
    bloc("G43 H" + std::to_string(op % 20 + 1) + " Z50");
    // The operation before ended with M5, so at operation 40 nothing has started the spindle again
    // when the feeds and the drilling cycle come.
    if (op % 40 != 0) bloc("M3 S" + std::to_string(800 + tirer(4000)));
    bloc("M8");
    bloc("G0 X" + std::to_string(tirer(400)) + " Y" + std::to_string(tirer(300)));
    bloc("G1 Z-" + std::to_string(1 + tirer(20)) + " F" + std::to_string(100 + tirer(900)));
    bloc("G41 D" + std::to_string(op % 20 + 1) + " X" + std::to_string(tirer(400)));
    for (int k = 0; k < 4; ++k)
      bloc("G1 X" + std::to_string(tirer(400)) + " Y" + std::to_string(tirer(300)));
    bloc("G3 X" + std::to_string(tirer(400)) + " Y10 R" + std::to_string(5 + tirer(50)));
    bloc("G40 X0 Y0");
    bloc("G81 Z-" + std::to_string(5 + tirer(30)) + " R2 F" + std::to_string(50 + tirer(200)));
    // A block of coordinates alone: G81 is modal, so this is a second hole of the same cycle,
    // which must come before the G80.
    bloc(mot('X', tirer(400)) + " Y" + std::to_string(tirer(300)));
    bloc("G80");
    bloc("M5 M9");
  }
  // The text is at least this long here, so this only shortens it, possibly in the middle of a
  // block. The tail below has 15 characters, which brings the total to 32,766.
  t.resize(TAILLE_PETITE - 16);
  // The leading line end closes the block that was cut, so that M30 stands in a block of its own.
  t += "\r\nN99990 M30\r\n%";
  return t;
}

// 50 distinct rules of a mill's rule file: tool calls, corrections, cycles, spindle and
// coolant, feeds, planes, with limit lines, prefixes and both search directions.
std::vector<Regle> regles_fraiseuse() {
  // Only the pieces with accents need converting, since ASCII is the same in code page 850; the
  // table joins them to plain literals.
  const std::string a = commun::cp850("à"), e = commun::cp850("é"), r = commun::cp850("rrêt");
  // Columns in order: trigger, its label, search direction, functions to find, their label, limit
  // direction, limit functions. The F rule looks for M3,M4 in direction AV, with M5 in direction
  // AP as its limit; two empty last columns mean no limit. A row may repeat a trigger, as G41
  // does, but must differ in a column that verifier compares, or the benchmark is skipped.
  return {
      {"M06", " (changement d'outil)", "AV", "T#", " (appel d'outil)", "", ""},
      {"G41", " (correction " + a + " gauche)", "AV", "G0,G1", " (approche)", "", ""},
      {"G42", " (correction " + a + " droite)", "AV", "G0,G1", " (approche)", "", ""},
      {"G41", " (correction " + a + " gauche)", "AP", "G40", " (annulation)", "", ""},
      {"G42", " (correction " + a + " droite)", "AP", "G40", " (annulation)", "", ""},
      {"F", " (avance)", "AV", "M3,M4", " (broche)", "AP", "M5"},
      {"G81", " (per" + e + "age)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G82", " (per" + e + "age temporis" + e + ")", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G83", " (d" + e + "bourrage)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G73", " (brise-copeaux)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G84", " (taraudage " + a + " droite)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G74", " (taraudage " + a + " gauche)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G85", " (al" + e + "sage)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G86", " (al" + e + "sage broche arr" + e + "t" + e + "e)", "AP", "G80", " (annulation du cycle)", "", ""},
      {"G89", " (al" + e + "sage temporis" + e + ")", "AP", "G80", " (annulation du cycle)", "", ""},
      {"M8", " (arrosage)", "AP", "M9", " (a" + r + " de l'arrosage)", "AV", "M30"},
      {"M7", " (brouillard)", "AP", "M9", " (a" + r + " de l'arrosage)", "AV", "M30"},
      {"S", " (vitesse de broche)", "AP", "M5", " (a" + r + " de la broche)", "AV", "M30"},
      {"M5", " (a" + r + " de la broche)", "AP", "M30", " (fin de programme)", "", ""},
      {"G43", " (longueur d'outil)", "AV", "M06", " (changement d'outil)", "AP", "G80,G40"},
      {"G44", " (longueur n" + e + "gative)", "AV", "M06", " (changement d'outil)", "", ""},
      {"G2", " (interpolation horaire)", "AV", "G17,G18,G19", " (plan)", "", ""},
      {"G3", " (interpolation anti-horaire)", "AV", "G17,G18,G19", " (plan)", "", ""},
      {"G81", " (per" + e + "age)", "AV", "M3,M4", " (broche)", "AP", "M5"},
      {"G84", " (taraudage " + a + " droite)", "AV", "M3", " (broche " + a + " droite)", "AP", "M5"},
      {"G74", " (taraudage " + a + " gauche)", "AV", "M4", " (broche " + a + " gauche)", "AP", "M5"},
      {"G1", " (interpolation lin" + e + "aire)", "AV", "F#", " (avance)", "", ""},
      {"G2", " (interpolation horaire)", "AV", "F#", " (avance)", "", ""},
      {"G3", " (interpolation anti-horaire)", "AV", "F#", " (avance)", "", ""},
      {"M3", " (broche " + a + " droite)", "AV", "S#", " (vitesse)", "AP", "M06"},
      {"M4", " (broche " + a + " gauche)", "AV", "S#", " (vitesse)", "AP", "M06"},
      {"M3", " (broche " + a + " droite)", "AV", "M06", " (changement d'outil)", "", ""},
      {"G41", " (correction " + a + " gauche)", "AV", "D#", " (num" + e + "ro de correcteur)", "", ""},
      {"G42", " (correction " + a + " droite)", "AV", "D#", " (num" + e + "ro de correcteur)", "", ""},
      {"G43", " (longueur d'outil)", "AV", "H#", " (num" + e + "ro de jauge)", "", ""},
      {"G81", " (per" + e + "age)", "AV", "G43", " (longueur d'outil)", "AP", "M06"},
      {"G83", " (d" + e + "bourrage)", "AV", "G43", " (longueur d'outil)", "AP", "M06"},
      {"G68", " (rotation)", "AP", "G69", " (annulation de la rotation)", "AV", "M30"},
      {"G51", " (facteur d'" + e + "chelle)", "AP", "G50", " (annulation de l'" + e + "chelle)", "", ""},
      {"G91", " (relatif)", "AP", "G90", " (absolu)", "AV", "M30"},
      {"M30", " (fin de programme)", "AV", "M5", " (a" + r + " de la broche)", "", ""},
      {"M30", " (fin de programme)", "AV", "M9", " (a" + r + " de l'arrosage)", "", ""},
      {"M30", " (fin de programme)", "AV", "G40", " (annulation de la correction)", "", ""},
      {"M00", " (a" + r + " programm" + e + ")", "AV", "M5", " (a" + r + " de la broche)", "", ""},
      {"T", " (appel d'outil)", "AP", "M06", " (changement d'outil)", "", ""},
      {"G0", " (rapide)", "AV", "G90,G91", " (mode de cotation)", "", ""},
      {"G1", " (interpolation lin" + e + "aire)", "AV", "G90,G91", " (mode de cotation)", "", ""},
      {"G40", " (annulation de la correction)", "AV", "G41,G42", " (correction)", "", ""},
      {"G80", " (annulation du cycle)", "AV", "G73,G74,G81,G82,G83,G84,G85,G86,G89", " (cycle)", "", ""},
      {"M9", " (a" + r + " de l'arrosage)", "AV", "M7,M8", " (arrosage)", "AP", "M06"},
  };
}

// The worst case: blocks that hold five trigger words, and 50 rules whose required
// functions never occur, so every block gives 50 report entries. Numbered, each block
// starts with a four-digit N word; unnumbered, its three coordinates carry a ".0" instead,
// so that both programs have the same blocks, entries and labels of the same length.
std::string programme_fautif(bool numerote) {
  // Both variants start from this seed and make the same draws, so their blocks carry the same
  // values.
  std::uint32_t graine = 77;
  auto tirer = [&graine](std::uint32_t n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  // Three times ".0" is six characters, as many as "N1000 ", so a block has the same length in
  // both variants and the final cut falls at the same place.
  const std::string decimale = numerote ? "" : ".0";
  std::string t = "%\r\n";
  // A numbered block has at least 25 characters, so there are at most 1,311 of them and N stays
  // below 7,600: always four digits, as the equal lengths require.
  for (int n = 1000; t.size() < TAILLE_PETITE; n += 5) {
    if (numerote) t += mot('N', n) + " ";
    t += "G1 " + mot('X', tirer(400)) + decimale + " " + mot('Y', tirer(300)) + decimale + " Z-" +
         std::to_string(1 + tirer(20)) + decimale + " " + mot('F', 100 + tirer(900)) + "\r\n";
  }
  // The loop stops at or past TAILLE_PETITE, so this always cuts, leaving 32,766 characters like
  // the mill program; the last block may be incomplete.
  t.resize(TAILLE_PETITE - 1);
  return t;
}

std::vector<Regle> regles_fautives() {
  const char* declencheurs[] = {"G1", "X", "Y", "Z", "F"};
  // None of these may appear in the blocks of programme_fautif, or some rules would be satisfied.
  // Ten for each of the five triggers make the 50 rules.
  const char* requis[] = {"M3", "M4", "M13", "G54", "G55", "G90", "G17", "T#", "D#", "M06"};
  std::vector<Regle> v;
  int k = 0;
  // Each trigger is its rule's limit too: every occurrence is a fault of its own.
  for (const char* d : declencheurs)
    for (const char* q : requis) {
      // The directions alternate along the list: M3 is searched in direction AV, M4 in AP. With
      // ten functions, each trigger gets five rules of each direction.
      const bool apres = k++ % 2;
      // The limit always lies in the direction opposite to the search.
      v.push_back({d, " (mouvement)", apres ? "AP" : "AV", q, " (manquante)", apres ? "AV" : "AP", d});
    }
  return v;
}

// Shared body of the three benchmarks: it checks the table, times the verification alone, then
// takes the counters from the last report.
void verifier(benchmark::State& state, const std::string& programme, const std::vector<Regle>& table) {
  // The key leaves out the trigger's label, so two rows that differ only in that wording count as
  // duplicates.
  std::set<std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>> distinctes;
  for (const Regle& r : table)
    distinctes.emplace(r.Fonction_si, r.Sens_recherche, r.Liste_trouver, r.Texte_trouver, r.Sens_limite,
                       r.Liste_limite);
  if (distinctes.size() != table.size()) {
    // The benchmark is reported as failed, and the return keeps the timed loop from being entered.
    state.SkipWithError("règles en double");
    return;
  }
  // The screen and both controls are built once, outside the timing, and reused by each iteration;
  // texte still holds the last report when the loop ends.
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle texte, action;
  for (auto _ : state) {
    verification::fenetre::Verifier_programme(ecran, table, programme, texte, action);
    // Using the result keeps the optimiser from treating the report as unneeded.
    benchmark::DoNotOptimize(texte.texte.size());
  }
  size_t erreurs = 0;
  // The phrase is converted to code page 850 before it is searched for, because its accented
  // letter has another byte there than in UTF-8.
  for (size_t k = texte.texte.find(commun::cp850(" située ")); k != std::string::npos;
       k = texte.texte.find(commun::cp850(" située "), k + 1))
    ++erreurs;
  state.counters["erreurs"] = static_cast<double>(erreurs);
  // One more than the line ends, for the last line, which has none; the "%" lines are counted too.
  state.counters["blocs"] = static_cast<double>(std::count(programme.begin(), programme.end(), '\n') + 1);
  state.SetLabel(std::to_string(programme.size()) + " caractères, " + std::to_string(table.size()) +
                 " règles, compte rendu de " + std::to_string(texte.texte.size() / 1024) + " Ko");
}

void BM_Verifier_32_Kio(benchmark::State& state) {
  // The program and the table are built before verifier starts its loop, so their cost stays out
  // of the time.
  verifier(state, programme_32_kio(), regles_fraiseuse());
}
BENCHMARK(BM_Verifier_32_Kio)->Unit(benchmark::kMillisecond);

void BM_Verifier_tout_fautif_numerote(benchmark::State& state) {
  verifier(state, programme_fautif(true), regles_fautives());
}
BENCHMARK(BM_Verifier_tout_fautif_numerote)->Unit(benchmark::kMillisecond);

void BM_Verifier_tout_fautif_sans_N(benchmark::State& state) {
  // Set against the numbered variant, this shows what the N words change, the text size and the
  // rules being equal.
  verifier(state, programme_fautif(false), regles_fautives());
}
BENCHMARK(BM_Verifier_tout_fautif_sans_N)->Unit(benchmark::kMillisecond);

}  // namespace
