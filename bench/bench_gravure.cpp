// Generation of an engraving program for an 80-character text, the font already read.
#include <benchmark/benchmark.h>

#include <string>

#include "commun/nombres.h"

#include "gravure/generation.h"
#include "gravure/police.h"

namespace {

// A part of the bundled stroke font, round letters drawn with arcs.
const char* POLICE =
    "4\r\n6\r\n2\r\n"
    "A X0Y0-X2Y6-X4Y0 X1Y3-X3Y3#\r\n"
    "B X2Y3-X0Y3-X0Y6-X2Y6-X2Y3R1.5H-X2.5Y3-X2.5Y0R1.5H-X0Y0-X0Y3#\r\n"
    "C X3.41Y5.41-X0Y4R2T-X0Y2-X3.41Y0.59R2T#\r\n"
    "D X0Y0-X0Y6-X2Y6-X4Y4R2H-X4Y2-X2Y0R2H-X0Y0#\r\n"
    "E X4Y6-X0Y6-X0Y0-X4Y0 X0Y3-X3Y3#\r\n"
    "F X4Y6-X0Y6-X0Y0 X0Y3-X3Y3#\r\n"
    "L X0Y6-X0Y0-X4Y0#\r\n"
    "O X2Y6-X0Y4R2T-X0Y2-X2Y0R2T-X4Y2R2T-X4Y4-X2Y6R2T#\r\n"
    "P X0Y0-X0Y6-X2.5Y6-X2.5Y3R1.5H-X0Y3#\r\n"
    "R X0Y0-X0Y6-X2.5Y6-X2.5Y3R1.5H-X0Y3 X2Y3-X4Y0#\r\n"
    "S X3.5Y4.5-X2Y6R1.5T-X0.5Y4.5R1.5T-X2Y3R1.5T-X3.5Y1.5R1.5H-X2Y0R1.5H-X0.5Y1.5R1.5H#\r\n"
    "T X0Y6-X4Y6 X2Y6-X2Y0#\r\n"
    "0 X2Y6-X0Y4R2T-X0Y2-X2Y0R2T-X4Y2R2T-X4Y4-X2Y6R2T X0.59Y0.59-X3.41Y5.41#\r\n"
    "1 X1Y5-X2Y6-X2Y0 X1Y0-X3Y0#\r\n"
    "2 X0Y4-X4Y4R2H-X0Y0-X4Y0#\r\n"
    "3 X0.5Y4.5-X3.5Y4.5R1.5H-X2Y3R1.5H-X3.5Y1.5R1.5H-X0.5Y1.5R1.5H#\r\n"
    "- X1Y3-X3Y3#\r\n"
    " \r\n";

const std::string TEXTE =
    "REF 0123-DEFAB PLOT 321 SERBE COLT 0321 FAB DROLE 1032 PORTE CADRE 3210 BOSSE TO";

gravure::Table_police table() {
  gravure::Police_generation p;
  gravure::Remplir_table(POLICE, p);
  return p.table;
}

void Generation_80_caracteres(benchmark::State& etat, float echelle) {
  const gravure::Table_police t = table();
  size_t octets = 0;
  for (auto _ : etat) {
    gravure::Resultat_gravure r = gravure::Generer_programme(t, 4, 2, echelle, TEXTE);
    if (r.erreur) etat.SkipWithError("erreur de police");
    octets = r.programme.size();
    benchmark::DoNotOptimize(r.programme.data());
  }
  etat.counters["octets"] = static_cast<double>(octets);
}

// 0.5 gives short number texts; 0.1 gives the 15 digits of a scale binary does not hold.
BENCHMARK_CAPTURE(Generation_80_caracteres, echelle_0_5, 0.5f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Generation_80_caracteres, echelle_0_1, 0.1f)->Unit(benchmark::kMicrosecond);

// The bundled Hershey font at the unit its note recommends: long polylines, small letters,
// accents and signs, as a workshop writes them.
// "Réf. 1042-B (Ø 12 ±0,05) Rév. Ébauche, acier 42CrMo4 trempé 90° ; 3 µm × 2 Qté 8"
const std::string TEXTE_ATELIER =
    "R\x82" "f. 1042-B (\x9d 12 \xf1" "0,05) R\x82" "v. \x90" "bauche, acier 42CrMo4 tremp\x82 90\xf8 ; 3 "
    "\xe6m \x9e 2 Qt\x82 8";

void Generation_80_caracteres_hershey(benchmark::State& etat, float echelle) {
  const std::string nom = std::string(QUELMAR_EXEMPLES) + "/HERSHEY.GRV";
  const gravure::Police_affichage entete = gravure::Lire_police_affichage(nom);
  const gravure::Police_generation p = gravure::Lire_police_generation(nom);
  if (!p.echec.ok() || !entete.echec.ok()) return etat.SkipWithError("HERSHEY.GRV illisible");
  const std::string& texte = TEXTE_ATELIER;
  if (texte.size() != 80) return etat.SkipWithError("le texte doit avoir 80 caractères");
  const float largeur = static_cast<float>(commun::valeur(entete.entete[0]));
  const float intervalle = static_cast<float>(commun::valeur(entete.entete[2]));
  size_t octets = 0;
  for (auto _ : etat) {
    gravure::Resultat_gravure r =
        gravure::Generer_programme(p.table, largeur, intervalle, echelle, texte);
    if (r.erreur) etat.SkipWithError("erreur de police");
    octets = r.programme.size();
    benchmark::DoNotOptimize(r.programme.data());
  }
  etat.counters["octets"] = static_cast<double>(octets);
}
// 0.125 is exact in binary and keeps the coordinates short; at 0.1 the same program does not
// fit the program box (see the counter).
BENCHMARK_CAPTURE(Generation_80_caracteres_hershey, echelle_0_125, 0.125f)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Generation_80_caracteres_hershey, echelle_0_1, 0.1f)->Unit(benchmark::kMicrosecond);

}  // namespace
