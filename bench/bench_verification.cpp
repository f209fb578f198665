// Verification of a full program box (32,767 characters) against 50 rules.
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <cstdint>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "ui/modele.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/moteur.h"

namespace {

// A mill program of repeated operations: tool change, spindle, approach, radius
// correction, contour, drilling cycle; every fortieth operation forgets to start the
// spindle, and the cut-off end leaves the last one running into M30.
std::string programme_plein() {
  std::uint32_t graine = 2024;
  auto tirer = [&graine](std::uint32_t n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  std::string t = "%\r\nN10 G17 G90 G40 G49 G80 (INITIALISATION)\r\n";
  int n = 10;
  auto bloc = [&](const std::string& b) { t += "N" + std::to_string(n += 10) + " " + b + "\r\n"; };
  for (int op = 1; t.size() < TAILLE_PETITE; ++op) {
    bloc("T" + std::to_string(op % 20 + 1) + " M06");
    bloc("G43 H" + std::to_string(op % 20 + 1) + " Z50");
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
    bloc("X" + std::to_string(tirer(400)) + " Y" + std::to_string(tirer(300)));
    bloc("G80");
    bloc("M5 M9");
  }
  t.resize(TAILLE_PETITE - 16);
  t += "\r\nN99990 M30\r\n%";
  return t;
}

// 50 rules in the style of the bundled mill's file, with limit lines, prefixes and
// both search directions.
std::vector<verification::Regle> regles() {
  using verification::Regle;
  std::vector<Regle> v;
  const Regle modeles[] = {
      {"M06", " (changement d'outil)", "AV", "T#", " (appel d'outil)", "", ""},
      {"G41", " (correction gauche)", "AV", "G0,G1", " (approche)", "", ""},
      {"G42", " (correction droite)", "AV", "G0,G1", " (approche)", "", ""},
      {"G41", " (correction gauche)", "AP", "G40", " (annulation)", "", ""},
      {"F", " (avance)", "AV", "M3,M4", " (broche)", "AP", "M5"},
      {"G81", " (cycle)", "AP", "G80", " (annulation)", "", ""},
      {"M8", " (arrosage)", "AP", "M9", commun::cp850(" (arrêt)"), "AV", "M30"},
      {"S", " (vitesse)", "AP", "M5", commun::cp850(" (arrêt)"), "AV", "M30"},
      {"M5", " (arrêt broche)", "AP", "M30", " (fin)", "", ""},
      {"G43", " (longueur)", "AV", "M06", " (outil)", "AP", "G80,G40"},
  };
  for (int k = 0; k < 5; ++k)
    for (const Regle& r : modeles) v.push_back(r);
  return v;
}

void BM_Verifier_programme_plein(benchmark::State& state) {
  const std::string programme = programme_plein();
  const auto table = regles();
  ui::Ecran_test ecran;
  ui::Controle texte, action;
  for (auto _ : state) {
    verification::Verifier_programme(ecran, table, programme, texte, action);
    benchmark::DoNotOptimize(texte.texte.size());
  }
  size_t erreurs = 0;
  for (size_t k = texte.texte.find(" au bloc "); k != std::string::npos;
       k = texte.texte.find(" au bloc ", k + 1))
    ++erreurs;
  state.counters["erreurs"] = static_cast<double>(erreurs);
  state.SetLabel(std::to_string(programme.size()) + " caractères, " +
                 std::to_string(table.size()) + " règles");
}
BENCHMARK(BM_Verifier_programme_plein)->Unit(benchmark::kMillisecond);

}  // namespace
