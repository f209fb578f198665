// The toolpath of a program text made of the input: read, fitted in each view, drawn,
// zoomed and moved, then the window with its keys. What is read stays finite and whole.
#include <cmath>
#include <cstdlib>

#include "apercu/fenetre/apercu.h"
#include "apercu/macro.h"
#include "apercu/trace.h"
#include "fuzz_commun.h"
#include "ui/sans_ecran/ecran_test.h"

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > ui::LONGUEUR_MAX_TEXTE) return 0;
  const std::string texte(reinterpret_cast<const char*>(data), size);
  // Read as written, then with numbers without a point in µm and inches by default.
  // A runaway loop is stopped sooner than in the program: its bound is tested on its own.
  apercu::Options bornee;
  bornee.borne_blocs = 100'000;
  bornee.borne_mouvements = 100'000;
  apercu::Options microns = bornee;
  microns.microns = microns.pouces = true;
  (void)apercu::Interpreter(texte, microns);
  // On a lathe, Fanuc's codes and LinuxCNC's: the cycles' passes, diameters, per revolution.
  for (bool iso : {false, true}) {
    apercu::Options tour = bornee;
    tour.tour = tour.type_donne = tour.codes_donnes = tour.diametre = tour.avance_par_tour = true;
    tour.iso = iso;
    const apercu::Parcours t = apercu::Interpreter(texte, tour);
    verifier(std::isfinite(t.longueur_travail) && std::isfinite(t.longueur_rapide) && std::isfinite(t.minutes));
  }
  apercu::Parcours p = apercu::Interpreter(texte, bornee);
  for (int k = 0; k < 3; ++k) {
    verifier(std::isfinite(p.mini[k]) && std::isfinite(p.maxi[k]) && p.mini[k] <= p.maxi[k]);
    verifier(p.mini[k] <= 0 && p.maxi[k] >= 0);  // the start at the origin
  }
  verifier(std::isfinite(p.longueur_travail) && p.longueur_travail >= 0);
  verifier(std::isfinite(p.longueur_rapide) && p.longueur_rapide >= 0);
  verifier(std::isfinite(p.minutes) && p.minutes >= 0);
  double somme = 0;
  for (const auto& m : p.mouvements) {
    verifier(m.ligne >= 1 && std::isfinite(m.longueur));
    somme += m.longueur;
    // Every point of a move inside the extents.
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
      apercu::Point q = m.point(t);
      for (int k = 0; k < 3; ++k) verifier(q[k] >= p.mini[k] - 1e-6 * (1 + std::fabs(p.mini[k])) &&
                                           q[k] <= p.maxi[k] + 1e-6 * (1 + std::fabs(p.maxi[k])));
    }
  }
  verifier(std::fabs(somme - p.longueur_travail - p.longueur_rapide) <= 1e-6 * (1 + somme));

  for (apercu::Vue v : {apercu::Vue::xy, apercu::Vue::xz, apercu::Vue::yz}) {
    apercu::Cadrage c = apercu::Ajuster(p, v, 80, 19);
    verifier(std::isfinite(c.echelle) && c.echelle > 0);
    verifier(apercu::Tracer(p, c, 80, 19, 1).size() == 80u * 19u);
    apercu::Zoomer(c, 1e4);
    apercu::Deplacer(c, 1, -1, 80, 19);
    verifier(apercu::Tracer(p, c, 80, 19, 2).size() == 80u * 19u);
  }

  // The window reads with the program's own bounds: a program that computes is left to the
  // reading above.
  if (apercu::a_besoin_du_macro(texte)) return 0;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app(ecran);
  auto f = apercu::fenetre::creer_Apercu1(app, texte, size / 2);
  for (char k : {'+', '-', 'v', '0'}) ui::taper(*f, "Dessin", {ui::Touche::aucune, k});
  for (ui::Touche t : {ui::Touche::gauche, ui::Touche::haut, ui::Touche::tab, ui::Touche::debut,
                       ui::Touche::page_bas, ui::Touche::page_bas, ui::Touche::page_haut})
    ui::taper(*f, "Dessin", {t, 0});
  verifier((*f)["Dessin"].cellules.size() == static_cast<size_t>((*f)["Dessin"].largeur * (*f)["Dessin"].hauteur));
  return 0;
}
