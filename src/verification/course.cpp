/*
 * Checks a program's moves against the travel given for each axis, and writes what it finds into
 * the same report as the rule check. Verifier_avec_course runs the rules first, then has the
 * program interpreted into a path, which Course_du_parcours scans move by move. Each overrun
 * becomes a sentence in the report and an Entree, whose offsets point into both the report and the
 * program text. These offsets depend on the order of writing: entries are appended, and the notes
 * are put in front last, with every offset moved along.
 */
#include "verification/course.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "apercu/resume.h"
#include "commun/cp850.h"
#include "commun/nombres.h"

namespace verification {

namespace {

// Past a limit by less than this, a point is on it: the figures of an arc come with the
// roundings of its sines.
constexpr double TOLERANCE = 0.001;  // mm
constexpr int DECIMALES = 3;
const char LETTRES[] = {'X', 'Y', 'Z'};

// Axis numbers follow LETTRES and Depassement::axe: 0 X, 1 Y, anything else Z. The result refers
// into m, so m must outlive it.
const std::optional<reglages::Course>& course_de(const reglages::Machine& m, int axe) {
  return axe == 0 ? m.course_x : axe == 1 ? m.course_y : m.course_z;
}

// The angle from a to b going the arc's way, in [0, 2 pi).
double ecart(double de, double a, bool direct) {
  constexpr double tour = 2 * std::numbers::pi;
  // fmod keeps the sign of its first operand, hence the turn added below: from 270 to 0 degrees
  // counterclockwise gives -270, then 90.
  double e = std::fmod(direct ? a - de : de - a, tour);
  if (e < 0) e += tour;
  return e;
}

// An empty count is skipped so that its premiere_ligne cannot pass for the smallest line.
void ajouter_compte(apercu::Compte& c, const apercu::Compte& autre) {
  if (autre.nombre == 0) return;
  if (c.nombre == 0 || autre.premiere_ligne < c.premiere_ligne) c.premiere_ligne = autre.premiere_ligne;
  c.nombre += autre.nombre;
}

}  // namespace

// Presence alone counts: a range from 0 to 0 is still a travel to check.
bool Course_donnee(const reglages::Machine& machine) {
  return machine.course_x || machine.course_y || machine.course_z;
}

Course_suivie Course_du_parcours(const apercu::Parcours& parcours, const reglages::Machine& machine) {
  Course_suivie c;
  ajouter_compte(c.non_suivis, parcours.non_suivis);
  ajouter_compte(c.non_suivis, parcours.sautes);
  // A stopped run counts as one block, and only when its line is known.
  if (!parcours.execution.arret.empty() && parcours.execution.ligne_arret > 0)
    ajouter_compte(c.non_suivis, {1, parcours.execution.ligne_arret});

  reglages::Course course[3];
  // vu[k][1] is set once axis k has passed its maximum, vu[k][0] its minimum; restants counts the
  // directions still unreported, two per axis that has a range.
  bool donnee[3], vu[3][2] = {};
  int restants = 0;
  for (int k = 0; k < 3; ++k) {
    donnee[k] = course_de(machine, k).has_value();
    if (donnee[k]) {
      course[k] = *course_de(machine, k);
      restants += 2;
    }
  }
  // The unfollowed blocks are returned even when there is no range to check.
  if (restants == 0) return c;
  // The path's X is a radius where the program writes a diameter.
  const double echelle_x = parcours.diametre ? 2 : 1;
  parcours.mouvements.parcourir([&](const apercu::Mouvement& m) {
    if (restants == 0) return;
    apercu::Point bas = m.fin, haut = m.fin;
    if (m.arc && m.balayage != 0) {
      // Where the arc crosses each half-axis of its plane.
      const double balayage = std::fabs(m.balayage);
      // Starting at 45 degrees and turning 90 counterclockwise, the arc meets the 90 degree
      // half-axis at e = 45, so point(0.5) widens the box; the one at 0 degrees is 315 away and is
      // skipped. The test on balayage above also keeps the division from being by zero.
      for (int q = 0; q < 4; ++q) {
        const double e = ecart(m.angle_debut, q * std::numbers::pi / 2, m.balayage > 0);
        if (e > balayage) continue;
        const apercu::Point p = m.point(e / balayage);
        for (int k = 0; k < 3; ++k) {
          bas[k] = std::min(bas[k], p[k]);
          haut[k] = std::max(haut[k], p[k]);
        }
      }
    }
    for (int k = 0; k < 3; ++k) {
      if (!donnee[k] || (k == 2 && m.longueur_outil)) continue;
      const double e = k == 0 ? echelle_x : 1;
      const double mini = std::min(bas[k] * e, haut[k] * e), maxi = std::max(bas[k] * e, haut[k] * e);
      // With a maximum of 100, 100.0005 passes and 100.002 is reported. A diameter X is doubled
      // first, so a radius of 60 is compared as 120. The value kept is that of the first move to
      // overrun, even if a later one goes farther.
      if (!vu[k][1] && maxi > course[k].max + TOLERANCE) {
        vu[k][1] = true;
        --restants;
        c.depassements.push_back({k, true, maxi, course[k].max, m.ligne});
      }
      // Not an else: one wide arc can leave the range at both ends and then gives two entries.
      if (!vu[k][0] && mini < course[k].min - TOLERANCE) {
        vu[k][0] = true;
        --restants;
        c.depassements.push_back({k, false, mini, course[k].min, m.ligne});
      }
    }
  });
  return c;
}

bool Suivre_course(const texte::Texte& programme, const reglages::Machine& machine, Course_suivie& course,
                   commun::Avancement& avancement) {
  apercu::Parcours p;
  // On a stop, course is left as the caller passed it.
  if (!apercu::Interpreter(programme, p, avancement, apercu::Options_de(machine))) return false;
  course = Course_du_parcours(p, machine);
  return true;
}

namespace {

const std::string CR_LF = "\r\n";

// Setting bit 0x20 folds upper case onto lower case, so one range test serves both.
bool lettre_ascii(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The axis word of the line, where the program box goes: its letter and number; the line's
// start, nothing selected, when the line does not write that axis (an arc's extreme).
void placer(const texte::Texte& programme, size_t ligne, char lettre, Entree& e) {
  // Lines count from 1 in reports but from 0 in Texte.
  const size_t l = ligne > 0 ? ligne - 1 : 0;
  const size_t debut = programme.debut_ligne(l);
  std::string tampon;
  const std::string_view t = programme.vue(debut, programme.fin_ligne(l) - debut, tampon);
  e.position = debut;
  e.longueur = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '(') {
      const size_t f = t.find(')', i);
      // A comment still open at the end of the line hides the rest of it, so the search ends with
      // nothing selected.
      if (f == std::string_view::npos) break;
      i = f;
      continue;
    }
    if (t[i] == ';') break;
    // A letter right after another belongs to a longer word and is not an axis. In "N10 G1 X-12.5
    // Y3" the X at index 7 is taken; the run stops at Y, its trailing space is dropped, and the
    // length is 6.
    if ((t[i] & ~0x20) != lettre || (i > 0 && lettre_ascii(t[i - 1]))) continue;
    size_t j = i + 1;
    while (j < t.size() && (t[j] == ' ' || t[j] == '-' || t[j] == '+' || t[j] == '.' ||
                            (t[j] >= '0' && t[j] <= '9')))
      ++j;
    while (j > i + 1 && t[j - 1] == ' ') --j;
    // An axis letter with no number after it is passed over, and a later one may still match.
    if (j == i + 1) continue;
    e.position = debut + i;
    e.longueur = j - i;
    return;
  }
}

void ecrire_depassement(const texte::Texte& programme, const Depassement& d, Verification& v) {
  if (!v.rapport.empty()) v.rapport += CR_LF + CR_LF;
  Entree e;
  // Taken after the separator, so debut is the first character of the entry itself; the window
  // ends the previous entry's selection 4 characters earlier, which is the length of this
  // separator.
  e.debut = v.rapport.size();
  e.ligne = static_cast<size_t>(std::max(d.ligne, 1));
  placer(programme, e.ligne, LETTRES[d.axe], e);
  // When the line has no number, this is the label of the nearest numbered line above it, unless a
  // program start comes between.
  const std::string etiquette = Etiquette_ligne(programme, e.ligne);
  const std::string ligne = commun::entier(static_cast<long long>(e.ligne));
  v.rapport += commun::cp850(" Erreur trouvée dans le programme ISO :") + CR_LF + CR_LF;
  if (etiquette.empty())
    v.rapport += commun::cp850(" Le déplacement de la ligne ") + ligne;
  else
    v.rapport += commun::cp850(" Le déplacement du bloc ") + etiquette + " (ligne " + ligne + ")";
  v.rapport += " sort de la course en ";
  v.rapport += LETTRES[d.axe];
  v.rapport += " : ";
  v.rapport += LETTRES[d.axe];
  v.rapport += " " + apercu::Nombre(d.valeur, DECIMALES);
  v.rapport += d.au_dela ? commun::cp850(" au-delà de ") : commun::cp850(" en deçà de ");
  v.rapport += apercu::Nombre(d.limite, DECIMALES) + ".";
  v.entrees.push_back(e);
  ++v.erreurs;
}

// The work's progress from one part of it, told as its share of the whole.
struct Partie : commun::Avancement {
  commun::Avancement& tout;
  size_t rang, parties;
  Partie(commun::Avancement& t, size_t r, size_t n) : tout(t), rang(r), parties(n) {}
  bool continuer(size_t fait, size_t total) override {
    constexpr size_t PART = 1000;
    // Part 1 of 2, half done, reports 1500 of 2000. An empty total stays at the start of the
    // share, and min keeps a part from running into the next one's.
    const size_t f = total == 0 ? 0 : static_cast<size_t>(static_cast<double>(fait) / static_cast<double>(total) * PART);
    return tout.continuer(rang * PART + std::min(f, PART), parties * PART);
  }
  void etape(size_t n) override { tout.etape(n); }
};

}  // namespace

Verification Verifier_avec_course(const texte::Texte& programme, const std::vector<Regle>* table,
                                  const reglages::Machine& machine, commun::Avancement& avancement) {
  const bool course = Course_donnee(machine);
  const size_t parties = (table ? 1 : 0) + (course ? 1 : 0);
  Verification v;
  if (table) {
    Partie regles(avancement, 0, parties);
    v = Verifier(programme, *table, regles);
    // After a stop or an unclosed comment the travel is not checked, and the caller reads the
    // cause from the flags.
    if (v.arrete || v.commentaire_non_ferme || !course) return v;
  }
  if (!course) return v;
  Partie suivi(avancement, table ? 1 : 0, parties);
  suivi.etape(ETAPE_COURSE);
  Course_suivie c;
  if (!Suivre_course(programme, machine, c, suivi)) {
    // A fresh result, so the entries already written by the rules are dropped on a stop.
    Verification arretee;
    arretee.arrete = true;
    return arretee;
  }
  for (const Depassement& d : c.depassements) ecrire_depassement(programme, d, v);

  // The notes, before the entries, which move down as much.
  std::string notes;
  if (!table) notes = commun::cp850(" Pas de fichier de vérification pour cette machine : seule la course est vérifiée.");
  if (c.non_suivis.nombre > 0) {
    if (!notes.empty()) notes += CR_LF + CR_LF;
    const std::string n = commun::entier(c.non_suivis.nombre), l = commun::entier(c.non_suivis.premiere_ligne);
    notes += c.non_suivis.nombre == 1
                 ? commun::cp850(" Déplacements non suivis : 1 bloc, ligne ") + l
                 : commun::cp850(" Déplacements non suivis : ") + n + " blocs, le premier ligne " + l;
    notes += commun::cp850(" : la course n'y est pas vérifiée.");
  }
  if (!notes.empty()) {
    if (!v.rapport.empty()) notes += CR_LF + CR_LF;
    // notes already includes its separator here: 60 characters of notes and 4 of separator move an
    // entry from 0 to 64. Without this shift, selecting an entry in the window would highlight the
    // wrong text.
    for (Entree& e : v.entrees) e.debut += notes.size();
    v.rapport.insert(0, notes);
  }
  return v;
}

}  // namespace verification
