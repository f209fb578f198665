// The summary under the drawing: the extents, the lengths and time, the blocks.
#include "apercu/resume.h"

#include <charconv>
#include <cmath>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace apercu {

namespace {

std::string duree(double minutes) {
  long s = std::lround(minutes * 60);
  if (s < 60) return commun::entier(s) + " s";
  if (s < 3600) return commun::entier(s / 60) + " min " + commun::entier(s % 60) + " s";
  long m = (s + 30) / 60;
  return commun::entier(m / 60) + " h " + (m % 60 < 10 ? "0" : "") + commun::entier(m % 60) + " min";
}

std::string compte(const std::string& nom, const Compte& c) {
  std::string t = nom + " " + commun::entier(c.nombre);
  if (c.nombre > 0) t += " (ligne " + commun::entier(c.premiere_ligne) + ")";
  return t;
}

}  // namespace

std::string Nombre(double v, int decimales) {
  char tampon[64];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, decimales);
  std::string s(tampon, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string Texte_etendue(const Parcours& p) {
  std::string t = " Etendue";
  const char* axes[] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k)
    t += std::string("   ") + axes[k] + " " + Nombre(p.mini[k], 3) + commun::cp850(" à ") + Nombre(p.maxi[k], 3);
  return t;
}

std::string Texte_longueurs(const Parcours& p) {
  std::string t = " Travail " + Nombre(p.longueur_travail, 1) + " mm";
  switch (p.temps) {
    case Temps::connu: t += " en " + duree(p.minutes); break;
    case Temps::g95:
      t += commun::cp850(" (temps non calculé : avance par tour G") + std::to_string(p.code_par_tour) + ")";
      break;
    case Temps::sans_avance: t += commun::cp850(" (temps non calculé : avance F manquante)"); break;
  }
  t += "   Rapide " + Nombre(p.longueur_rapide, 1) + " mm";
  return t;
}

std::string Texte_blocs(const Parcours& p) {
  return " Blocs " + compte(commun::cp850("sautés"), p.sautes) + "   " + compte("douteux", p.douteux) +
         "   " + compte("non suivis", p.non_suivis);
}

}  // namespace apercu
