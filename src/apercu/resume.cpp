// The summary under the drawing: the extents, the lengths and time, the blocks.
#include "apercu/resume.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace apercu {

namespace {

// Rounds to whole seconds before choosing a unit, so 59.7 s becomes 60 and reads "1 min 0 s",
// never "60 s".
std::string duree(double minutes) {
  long s = std::lround(minutes * 60);
  if (s < 60) return commun::entier(s) + " s";
  if (s < 3600) return commun::entier(s / 60) + " min " + commun::entier(s % 60) + " s";
  // From one hour on, seconds are dropped by rounding to the nearest minute before splitting, so
  // the carry reaches the hours: 7170 s gives m = 120, "2 h 00 min".
  long m = (s + 30) / 60;
  return commun::entier(m / 60) + " h " + (m % 60 < 10 ? "0" : "") + commun::entier(m % 60) + " min";
}

// The line is given only when something was counted, since premiere_ligne stays 0 until then.
std::string compte(const std::string& nom, const Compte& c) {
  std::string t = nom + " " + commun::entier(c.nombre);
  if (c.nombre > 0) t += " (ligne " + commun::entier(c.premiere_ligne) + ")";
  return t;
}

}  // namespace

std::string Nombre(double v, int decimales) {
  char tampon[64];
  // std::to_chars ignores the locale, so the decimal separator is a point, which the trimming
  // below relies on.
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, decimales);
  std::string s(tampon, r.ptr);
  // Zeros are trimmed only after a point: with no decimals, "100" has to keep its own.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to zero but keeps its sign: -0.0004 at 3 decimals gives "-0.000",
  // trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

namespace {

constexpr size_t COLONNES = 80;
constexpr double POUCE = 25.4;

// A length as the size asks: mm up to 10 m, then m up to 10 km, then km; in inches "po".
std::string longueur(double mm, bool pouces) {
  if (pouces) {
    const double po = mm / POUCE;
    return Nombre(po, po < 1000 ? 2 : 1) + " po";
  }
  if (mm < 1e4) return Nombre(mm, 1) + " mm";
  if (mm < 1e7) return Nombre(mm / 1e3, 1) + " m";
  return Nombre(mm / 1e6, 1) + " km";
}

// Texts here are in code page 850, one byte per character, so size() counts columns and a cut
// cannot split a letter.
std::string couper(std::string t) {
  if (t.size() > COLONNES) t.resize(COLONNES);
  return t;
}

// True when an axis spans more than 10 m; the extents are in mm even for a program in inches, so
// one threshold serves both.
bool hors_d_echelle(const Parcours& p) {
  for (int k = 0; k < 3; ++k)
    if (p.maxi[k] - p.mini[k] > 1e4) return true;
  return false;
}

}  // namespace

// Rebuilds the whole line with one decimal fewer until it fits in 80 columns, starting from 4 in
// inches or 3 in mm. If it is still too long with none, couper cuts its end.
std::string Texte_etendue(const Parcours& p) {
  const char* axes[] = {"X", "Y", "Z"};
  const double echelle = p.pouces ? 1 / POUCE : 1;
  std::string t;
  // Fewer decimals when the figures are long, so that the line holds in the columns.
  for (int decimales = p.pouces ? 4 : 3; decimales >= 0; --decimales) {
    t = p.pouces ? " Etendue (po)" : " Etendue";
    for (int k = 0; k < 3; ++k) {
      // A diameter's X as written: twice the radius the path is drawn in.
      const double e = k == 0 && p.diametre ? 2 * echelle : echelle;
      t += std::string("   ") + axes[k] + " " + Nombre(p.mini[k] * e, decimales) + commun::cp850(" à ") +
           Nombre(p.maxi[k] * e, decimales);
    }
    if (t.size() <= COLONNES) break;
  }
  return couper(t);
}

std::string Texte_longueurs(const Parcours& p) {
  std::string travail = " Travail " + longueur(p.longueur_travail, p.pouces);
  std::string temps;
  switch (p.temps) {
    case Temps::connu: temps = " en " + duree(p.minutes); break;
    case Temps::g95:
      temps = commun::cp850(" (temps non calculé : avance par tour G") + std::to_string(p.code_par_tour) + ")";
      break;
    case Temps::sans_avance: temps = commun::cp850(" (temps non calculé : avance F manquante)"); break;
  }
  const std::string rapide = "   Rapide " + longueur(p.longueur_rapide, p.pouces);
  std::string t = travail + temps + rapide;
  // When the line is too long, the reason for the missing time is given up first, so that the
  // rapid length at the end is not cut. A known time is never replaced this way.
  if (t.size() > COLONNES && p.temps != Temps::connu) t = travail + commun::cp850(" (temps non calculé)") + rapide;
  return couper(t);
}

namespace {

// What the run of a program that computes has to say, the stop first.
void notes_execution(const Execution& x, const std::function<void(const std::string&)>& ajouter) {
  if (!x.arret.empty()) {
    const std::string ligne = commun::entier(x.ligne_arret);
    // Some reasons already begin with "arrêté" and only get their line appended; the others are
    // put after "arrêté ligne N : ". The prefix is converted because arret is in code page 850.
    if (x.arret.starts_with(commun::cp850("arrêté")))
      ajouter(x.arret + " (ligne " + ligne + ")");
    else
      ajouter(commun::cp850("arrêté ligne ") + ligne + " : " + x.arret);
  }
  if (x.fin_par_m99) ajouter("M99 en fin de programme : un seul passage");
  if (!x.communs_lus_avant.empty()) {
    std::string noms;
    for (int n : x.communs_lus_avant) noms += (noms.empty() ? "#" : " #") + commun::entier(n);
    // Agreement in number: 100 and 101 give "#100 #101 lus avant d'être donnés", 100 alone "#100
    // lu avant d'être donné".
    const bool un = x.communs_lus_avant.size() == 1;
    ajouter(noms + (un ? " lu avant d'" : " lus avant d'") + commun::cp850("être donné") + (un ? "" : "s"));
  }
  for (const Appel_absent& a : x.appels_absents)
    ajouter(a.nom + " absent (ligne " + commun::entier(a.ligne) + ")");
}

}  // namespace

// Notes are added in order of importance, because couper drops whatever passes column 80: a stop
// of the run comes first and the hint about sizes last. With no note the result is empty, without
// even the leading space.
std::string Texte_notes(const Parcours& p) {
  std::string t;
  auto ajouter = [&](const std::string& note) { t += (t.empty() ? " " : "   ") + note; };
  notes_execution(p.execution, ajouter);
  if (p.pouces) ajouter(commun::cp850("Unités : pouces (G20)"));
  if (p.diametre) ajouter(commun::cp850("X au diamètre"));
  if (p.temps_inverse) ajouter("Temps inverse G93 : 1/F min par bloc");
  // A total makes sense only if the feed time is complete, hence the test on connu. The
  // parentheses name what was added to it, for example "rapides, 2 changements d'outil".
  if ((p.rapide_connu || p.changement_connu) && p.temps == Temps::connu) {
    double total = p.minutes + p.minutes_rapide + p.minutes_changements;
    std::string avec;
    if (p.rapide_connu) avec = "rapides";
    if (p.changement_connu) {
      if (!avec.empty()) avec += ", ";
      avec += commun::entier(p.changements_outil) + " changement" + (p.changements_outil > 1 ? "s" : "") +
              " d'outil";
    }
    ajouter("Temps total " + duree(total) + " (" + avec + ")");
  }
  if (!p.sans_point_donne && hors_d_echelle(p)) ajouter("(nombres sans point ? voir nombres_sans_point)");
  return couper(t);
}

std::string Texte_blocs(const Parcours& p) {
  std::string executes;
  const Execution& x = p.execution;
  // The executed count is shown only when it differs from the number of lines in the text, as when
  // a loop runs some lines again.
  if (x.calculee && x.blocs_executes != x.blocs_texte)
    executes = commun::cp850("exécutés ") + commun::entier(static_cast<long long>(x.blocs_executes)) + "   ";
  return couper(" Blocs " + executes + compte(commun::cp850("sautés"), p.sautes) + "   " +
                compte("douteux", p.douteux) + "   " + compte("non suivis", p.non_suivis));
}

}  // namespace apercu
