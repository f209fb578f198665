// The preview's figures of a program, as JSON on one line: the extents, the feed and rapid
// lengths (mm), the feed time (minutes) and the counts of the summary. What the comparison
// with another interpreter reads.
//   chiffres_apercu PROGRAMME [REGLAGES.CFG]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "apercu/parcours.h"
#include "reglages/reglages.h"

namespace {

bool lire(const char* chemin, std::string& contenu) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  contenu.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

const char* temps(apercu::Temps t) {
  switch (t) {
    case apercu::Temps::connu: return "connu";
    case apercu::Temps::g95: return "par_tour";
    case apercu::Temps::sans_avance: return "sans_avance";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage : %s PROGRAMME [REGLAGES.CFG]\n", argv[0]);
    return 2;
  }
  std::string programme, cfg;
  if (!lire(argv[1], programme) || (argc == 3 && !lire(argv[2], cfg))) {
    std::fprintf(stderr, "lecture impossible\n");
    return 1;
  }
  reglages::Machine machine;
  if (argc == 3) machine = reglages::lire_reglages(cfg, argv[2]).machine;
  const apercu::Parcours p = apercu::Interpreter(programme, apercu::Options_de(machine));
  std::printf(
      "{\"min\": [%.6f, %.6f, %.6f], \"max\": [%.6f, %.6f, %.6f], \"travail\": %.6f, \"rapide\": %.6f, "
      "\"minutes\": %.9f, \"temps\": \"%s\", \"mouvements\": %zu, \"sautes\": %d, \"douteux\": %d, "
      "\"non_suivis\": %d, \"ligne_non_suivi\": %d, \"pouces\": %s}\n",
      p.mini.x, p.mini.y, p.mini.z, p.maxi.x, p.maxi.y, p.maxi.z, p.longueur_travail, p.longueur_rapide, p.minutes,
      temps(p.temps), p.mouvements.size(), p.sautes.nombre, p.douteux.nombre, p.non_suivis.nombre,
      p.non_suivis.premiere_ligne, p.pouces ? "true" : "false");
  return 0;
}
