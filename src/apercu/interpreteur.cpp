// The program text read as a control reads it: words of a letter and a number, modal
// motion, plane, units and distance mode, arcs by centre or radius, drilling cycles.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "apercu/macro.h"
#include "apercu/parcours.h"
#include "commun/cp850.h"
#include "apercu/tour.h"
#include "commun/avancement.h"
#include "commun/lignes.h"
#include "texte/texte.h"

namespace apercu {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double VALEUR_MAX = 1e9;
constexpr double POUCE = 25.4;
// LinuxCNC's clearances of the peck cycles: 0.010 inch above the last depth (G83) or
// back from it (G73).
constexpr double DEGAGEMENT_PERCAGE = 0.010 * POUCE;
// Bounds on what one block may make: a cycle's repeats and the pecks of each hole.
constexpr long REPETITIONS_MAX = 1000;
constexpr double PECKS_MAX = 1000;

bool lettre(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool chiffre(unsigned char c) { return c >= '0' && c <= '9'; }

// A number after its letter: blanks, a sign, digits with one point. False when no digit.
bool lire_nombre(std::string_view l, size_t& i, double& v, bool& point) {
  while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
  bool negatif = false;
  if (i < l.size() && (l[i] == '+' || l[i] == '-')) negatif = l[i++] == '-';
  double entier = 0, fraction = 0, pas = 1;
  bool chiffres = false;
  point = false;
  for (; i < l.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(l[i]);
    if (chiffre(c)) {
      chiffres = true;
      if (point) fraction += (c - '0') * (pas /= 10);
      else entier = entier * 10 + (c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  v = negatif ? -(entier + fraction) : entier + fraction;
  // No control takes more than nine digits before the point; beyond, the drawing's sums
  // would lose their meaning.
  return chiffres && std::fabs(v) < VALEUR_MAX;
}

}  // namespace

// Comments in parentheses or after ';', blanks, block numbers and program numbers ('%',
// 'O', ':') and the block-skip slash are passed over.
Lecture Lire_bloc(std::string_view l, int numero, Bloc& b) {
  b.ligne = numero;
  b.numero = -1;
  b.mots.clear();
  size_t i = 0;
  while (i < l.size()) {
    unsigned char c = static_cast<unsigned char>(l[i]);
    if (c == ';') break;
    if (c == '(') {
      size_t f = l.find(')', i);
      i = f == std::string_view::npos ? l.size() : f + 1;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '/' || c < 0x20) {
      ++i;
      continue;
    }
    if (c == '%' || c == ':') {
      ++i;
      double v;
      bool point;
      size_t j = i;
      if (!lire_nombre(l, j, v, point)) j = i;
      i = j;
      continue;
    }
    if (!lettre(c) && c != '@' && c != '^') return Lecture::illisible;
    char lt = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    ++i;
    double v = 0;
    bool point = false;
    if (!lire_nombre(l, i, v, point)) return Lecture::illisible;
    if (lt == 'N' && b.numero < 0 && v >= 0) b.numero = std::lround(v);
    if (lt == 'N' || lt == 'O') continue;
    b.mots.push_back({lt, v, point});
  }
  return b.mots.empty() ? Lecture::vide : Lecture::mots;
}

namespace {

// Axes of a plane: a and b in it (a x b along n), n across it.
struct Plan {
  int a, b, n;
};
Plan plan_de(int g) {
  if (g == 180) return {2, 0, 1};
  if (g == 190) return {1, 2, 0};
  return {0, 1, 2};
}

const char LETTRE_AXE[3] = {'X', 'Y', 'Z'};
const char LETTRE_CENTRE[3] = {'I', 'J', 'K'};

double normaliser(double angle) {  // to [0, 2 pi)
  angle = std::fmod(angle, 2 * PI);
  return angle < 0 ? angle + 2 * PI : angle;
}

// Letters whose values are lengths: what the units and nombres_sans_point change.
bool longueur(char l) {
  switch (l) {
    case 'X': case 'Y': case 'Z': case 'I': case 'J': case 'K': case 'R': case 'Q':
    case 'U': case 'V': case 'W':
      return true;
    default: return false;
  }
}

// The words of a block gathered by letter (the last value of each counts), lengths in mm,
// and its G codes in tenths (G59.1 is 591), its M codes in tenths too.
struct Mots {
  bool present[26] = {};
  double valeur[26] = {};
  static constexpr int MAX_CODES = 16;
  int g[MAX_CODES];
  int n_g = 0;
  int m[MAX_CODES];
  int n_m = 0;

  // LinuxCNC's polar words: '@' the radius (mm), '^' the angle (degrees).
  bool a_rayon = false, a_angle = false;
  double rayon = 0, angle = 0;
  double p_longueur = 0;  // P as a length (G5's offset), in mm

  bool polaire() const { return a_rayon || a_angle; }
  bool a(char l) const { return present[l - 'A']; }
  double v(char l) const { return valeur[l - 'A']; }
  bool code_m(int c) const {
    for (int i = 0; i < n_m; ++i)
      if (m[i] == c) return true;
    return false;
  }
};

}  // namespace

struct Etat_machine {
  Options o;
  Parcours p;
  Point pos, decalage;
  int mouvement = 0;         // G0 to G3
  int cycle = 0;             // 73, 81 to 89 while a drilling cycle is on
  int plan = 170;
  bool increments = false;
  bool centre_absolu = false;  // G90.1
  bool pouces = false;       // G20
  bool par_tour = false;     // G95, or a lathe's G99
  bool inverse = false;      // G93
  bool longueur_outil = false;  // G43, G43.1 until G49
  int code_par_tour = 95;
  int decalage_travail = 540;  // G54 to G59.3, in tenths
  double avance = 0;         // F, mm/min
  // Drilling cycle: levels along the axis across the plane.
  double niveau_initial = 0, niveau_r = 0, fond = 0, pas_q = 0;
  bool r_donne = false, fond_donne = false;
  bool retour_initial = true;  // G98; G99 goes back to the R level
  bool premier = true;         // no move yet
  int ligne = 0;
  double avance_bloc = 0;      // F of the block (inverse time), 0 when none
  double dernier_pq[2] = {};   // the last G5's P and Q (mm)
  // A lathe's.
  bool tour_a = false;            // the Fanuc lathe's codes
  bool diametre = false;          // X written as a diameter (the settings; LinuxCNC's G7, G8)
  double vitesse = 0;             // S: rpm, or the cutting speed under G96 (m/min)
  bool vitesse_constante = false; // G96
  double vitesse_max = 0;         // rpm: G50 S, or LinuxCNC's G96 D; 0 when none
  double pas_filet = 0;           // the lead of the thread move under way (mm a revolution)
  double pas_g33 = 0;             // LinuxCNC's G33 K
  bool y_vu = false, g18_vu = false;
  int cycle_bloc = 0;             // G70 to G76 in the block (tenths), 0 when none
  // The first blocks of G71 to G76, kept for the second.
  double prise = 0, degagement = 0, relief_x = 0, relief_z = 0, repetitions_g73 = 1;
  double g76_mini = 0, g76_surepaisseur = 0, g76_angle = 60, retrait_g74 = 0;
  int g76_finitions = 1;
  // A profile cycle waiting for its blocks N(P) to N(Q), which follow it.
  int profil_code = 0;
  long profil_p = -1, profil_q = -1;
  int ligne_profil = 0;
  Point depart_profil;
  double profil_u = 0, profil_w = 0;
  std::vector<Bloc> profil_recu;
  std::vector<std::pair<std::pair<long, long>, std::vector<Bloc>>> profils;  // by P and Q, for G70
  bool dans_profil = false;
  const Bloc* bloc_courant = nullptr;
  Point cible_cycle;  // the end of the last G90, G92 or G94
  std::unique_ptr<Etat_machine> profil_iso;  // the profile of LinuxCNC's cycle to come
  std::unique_ptr<Etat_machine> profil_du_bloc;

  void etendre(const Point& q) {
    for (int k = 0; k < 3; ++k) {
      p.mini[k] = std::min(p.mini[k], q[k]);
      p.maxi[k] = std::max(p.maxi[k], q[k]);
    }
  }

  void ajouter(Mouvement m) {
    m.ligne = ligne;
    m.longueur_outil = longueur_outil;
    if (premier) {
      premier = false;
      p.tour = o.tour || plan == 180;
    }
    if (pouces) p.pouces = true;
    if (m.arc) {
      const int n = 3 - m.a - m.b;
      const double dn = m.fin[n] - m.debut[n];
      m.longueur = std::hypot(std::fabs(m.balayage) * m.rayon, dn);
      // The ends of the arc, and where it crosses each half-axis of its plane.
      for (int k = 0; k < 4; ++k) {
        double theta = k * PI / 2;
        double ecart = m.balayage >= 0 ? normaliser(theta - m.angle_debut)
                                       : normaliser(m.angle_debut - theta);
        if (ecart <= std::fabs(m.balayage)) etendre(m.point(ecart / std::fabs(m.balayage)));
      }
    } else {
      const double dx = m.fin.x - m.debut.x, dy = m.fin.y - m.debut.y, dz = m.fin.z - m.debut.z;
      m.longueur = std::sqrt(dx * dx + dy * dy + dz * dz);
      // Coordinates past 1e154 square beyond a double: the slower sum that cannot.
      if (!std::isfinite(m.longueur)) m.longueur = std::hypot(dx, std::hypot(dy, dz));
    }
    etendre(m.debut);
    etendre(m.fin);
    if (m.rapide) {
      p.longueur_rapide += m.longueur;
      if (o.rapide > 0) p.minutes_rapide += m.longueur / o.rapide;
    } else {
      p.longueur_travail += m.longueur;
      if (par_tour || pas_filet > 0) {
        minutes_par_tour(m);
      } else if (inverse) {
        // Inverse time: the block's F says how many times a minute the move is made.
        p.temps_inverse = true;
        if (avance_bloc > 0) p.minutes += 1 / avance_bloc;
        else if (p.temps == Temps::connu) p.temps = Temps::sans_avance;
      } else if (avance <= 0 && p.temps == Temps::connu) {
        p.temps = Temps::sans_avance;
      } else if (avance > 0) {
        p.minutes += m.longueur / avance;
      }
    }
    pos = m.fin;
    p.mouvements.push_back(m);
  }

  void droit(const Point& fin, bool rapide, bool trou = false) {
    Mouvement m;
    m.debut = pos;
    m.fin = fin;
    m.rapide = rapide;
    m.trou = trou;
    ajouter(m);
  }

  // The end point of a move: the axes written, absolute (from the shifted origin) or
  // incremental; the others stay.
  Point cible(const Mots& b) const {
    Point q = pos;
    for (int k = 0; k < 3; ++k)
      if (b.a(LETTRE_AXE[k])) q[k] = increments ? pos[k] + b.v(LETTRE_AXE[k]) : decalage[k] + b.v(LETTRE_AXE[k]);
    polaire(b, q);
    if (diametre || tour_a) cible_de_tour(b, q);
    return q;
  }

  // LinuxCNC's polar words: X and Y from a radius and an angle about the origin; in G91
  // added to the radius and the angle where the tool stands. The one not written stays.
  void polaire(const Mots& b, Point& q) const {
    if (!b.polaire()) return;
    const double x = pos.x - decalage.x, y = pos.y - decalage.y;
    double r = std::hypot(x, y), t = std::atan2(y, x);
    const double angle = b.angle * PI / 180;
    if (increments) {
      if (b.a_rayon) r += b.rayon;
      if (b.a_angle) t += angle;
    } else {
      if (b.a_rayon) r = b.rayon;
      if (b.a_angle) t = angle;
    }
    q.x = decalage.x + r * std::cos(t);
    q.y = decalage.y + r * std::sin(t);
  }

  // G5 (cubic: I J from the start to its first control point, P Q from the end to its
  // second; without I J after a G5, the last P Q reversed) and G5.1 (quadratic: I J to its
  // control point), in the XY plane, drawn as LinuxCNC's preview draws them: 15 straight
  // feeds per control point, even steps of the curve's parameter.
  void spline(const Mots& b, const Point& fin, bool cubique) {
    const Point p0 = pos;
    Point c1 = p0, c2 = fin;
    if (cubique) {
      const bool ij = b.a('I') || b.a('J');
      c1.x += ij ? (b.a('I') ? b.v('I') : 0) : -dernier_pq[0];
      c1.y += ij ? (b.a('J') ? b.v('J') : 0) : -dernier_pq[1];
      dernier_pq[0] = b.a('P') ? b.p_longueur : 0;
      dernier_pq[1] = b.a('Q') ? b.v('Q') : 0;
      c2.x += dernier_pq[0];
      c2.y += dernier_pq[1];
    } else {
      c1.x += b.a('I') ? b.v('I') : 0;
      c1.y += b.a('J') ? b.v('J') : 0;
    }
    const int n = cubique ? 60 : 45;
    for (int k = 1; k <= n; ++k) {
      const double t = static_cast<double>(k) / n, u = 1 - t;
      Point q = fin;
      if (k < n) {
        for (int a = 0; a < 2; ++a)
          q[a] = cubique ? u * u * u * p0[a] + 3 * u * u * t * c1[a] + 3 * u * t * t * c2[a] + t * t * t * fin[a]
                         : u * u * p0[a] + 2 * u * t * c1[a] + t * t * fin[a];
        q.z = p0.z + t * (fin.z - p0.z);
      }
      droit(q, false);
    }
  }

  // G33.1: to the end and back to the start, the feed tied to the spindle (a pitch a turn).
  // Rigid tapping to the end and back, the feed tied to the spindle: timed at its lead when
  // the spindle's speed is known.
  void taraudage(const Point& fin, double pas) {
    const bool par_tour_avant = par_tour;
    const int code_avant = code_par_tour;
    const double pas_avant = pas_filet;
    par_tour = true;
    code_par_tour = 33;
    pas_filet = pas > 0 ? pas : -1;
    const Point depart = pos;
    droit(fin, false);
    droit(depart, false);
    par_tour = par_tour_avant;
    code_par_tour = code_avant;
    pas_filet = pas_avant;
  }

  void arc(const Mots& b, const Point& fin, bool horaire) {
    const Plan pl = plan_de(plan);
    const double da = fin[pl.a] - pos[pl.a], db = fin[pl.b] - pos[pl.b];
    const double corde = std::hypot(da, db);
    double ca, cb, r;
    bool possible = true;
    if (b.a('R')) {
      r = std::fabs(b.v('R'));
      // The centre on the chord's perpendicular: to the left going along it for an arc
      // counter-clockwise up to a half turn, to the right clockwise; the other side over it.
      if (corde == 0 || corde > 2 * r + TOLERANCE_ARC) {
        possible = false;
        ca = cb = 0;
      } else {
        double h = std::sqrt(std::max(0.0, r * r - corde * corde / 4));
        double cote = (horaire ? -1 : 1) * (b.v('R') < 0 ? -1 : 1);
        ca = pos[pl.a] + da / 2 - cote * h * db / corde;
        cb = pos[pl.b] + db / 2 + cote * h * da / corde;
        r = std::max(r, corde / 2);
      }
    } else {
      const char la = LETTRE_CENTRE[pl.a], lb = LETTRE_CENTRE[pl.b];
      if (centre_absolu) {
        ca = b.a(la) ? decalage[pl.a] + b.v(la) : pos[pl.a];
        cb = b.a(lb) ? decalage[pl.b] + b.v(lb) : pos[pl.b];
      } else {
        ca = pos[pl.a] + (b.a(la) ? b.v(la) : 0);
        cb = pos[pl.b] + (b.a(lb) ? b.v(lb) : 0);
      }
      r = std::hypot(pos[pl.a] - ca, pos[pl.b] - cb);
      double r_fin = std::hypot(fin[pl.a] - ca, fin[pl.b] - cb);
      possible = r > 0 && std::fabs(r - r_fin) <= TOLERANCE_ARC;
      if (possible && corde > 0) {
        // Within the tolerance the ends are not quite on one circle: the centre goes onto the
        // chord's perpendicular bisector, so that the arc drawn meets both ends and its
        // extents are those of the arc drawn.
        const double ma = pos[pl.a] + da / 2, mb = pos[pl.b] + db / 2;
        const double na = -db / corde, nb = da / corde;
        const double d = (ca - ma) * na + (cb - mb) * nb;
        ca = ma + d * na;
        cb = mb + d * nb;
        r = std::hypot(pos[pl.a] - ca, pos[pl.b] - cb);
      }
    }
    if (!possible) {
      p.douteux.ajouter(ligne);
      droit(fin, false);
      return;
    }
    Mouvement m;
    m.debut = pos;
    m.fin = fin;
    m.arc = true;
    m.a = pl.a;
    m.b = pl.b;
    m.centre_a = ca;
    m.centre_b = cb;
    m.rayon = r;
    m.angle_debut = std::atan2(pos[pl.b] - cb, pos[pl.a] - ca);
    double angle_fin = std::atan2(fin[pl.b] - cb, fin[pl.a] - ca);
    // The way round from the start to the end; an end back at the start's angle closes
    // a full circle.
    double s = corde == 0 ? 0 : normaliser(horaire ? m.angle_debut - angle_fin : angle_fin - m.angle_debut);
    if (s < 1e-9) s = 2 * PI;
    // LinuxCNC's P: the number of turns of a helix, the last one ending at the end point.
    if (o.iso && b.a('P') && b.v('P') >= 2 && b.v('P') < 1e4) s += 2 * PI * std::floor(b.v('P') - 1);
    m.balayage = horaire ? -s : s;
    ajouter(m);
  }

  // Along the cycle's axis, from the R level towards the bottom.
  void percer(Point q, int axe) {
    const double sens = fond < niveau_r ? -1 : 1;
    const double profondeur = std::fabs(fond - niveau_r);
    // A peck so small that the hole would take more moves than a program has is one plunge.
    const bool pecks = (cycle == 73 || cycle == 83) && (o.iso || tour_a) && pas_q > 0 && profondeur / pas_q <= PECKS_MAX;
    if (pecks) {
      // Each peck fed in from where the last one stopped; G83 goes out to the R level and
      // back near the last depth in rapid, G73 only breaks the chip.
      for (double d = pas_q; d < profondeur; d += pas_q) {
        q[axe] = niveau_r + sens * d;
        droit(q, false, true);
        if (cycle == 83) {
          q[axe] = niveau_r;
          droit(q, true);
        }
        q[axe] = niveau_r + sens * (d - DEGAGEMENT_PERCAGE);
        droit(q, true);
      }
    }
    q[axe] = fond;
    droit(q, false, true);
  }

  // The holes of a drilling cycle at the block's position, repeated L times.
  void trous(const Mots& b) {
    const int axe = tour_a ? 2 : plan_de(plan).n;
    if (b.a('R')) {
      niveau_r = increments ? niveau_initial + b.v('R') : decalage[axe] + b.v('R');
      r_donne = true;
    }
    if (!r_donne) niveau_r = niveau_initial;
    const char lettre_axe = LETTRE_AXE[axe];
    if (b.a(lettre_axe)) {
      fond = increments ? niveau_r + b.v(lettre_axe) : decalage[axe] + b.v(lettre_axe);
      fond_donne = true;
    }
    if (!fond_donne) fond = niveau_r;
    if (b.a('Q')) pas_q = std::fabs(b.v('Q'));
    const double repetitions = b.a('L') ? b.v('L') : b.a('K') ? b.v('K') : 1;
    const long n = std::clamp(std::lround(repetitions), 0L, REPETITIONS_MAX);
    // Out of the hole to the initial level (G98) or to the R level (G99); never below R.
    const double sens = fond < niveau_r ? -1 : 1;
    for (long i = 0; i < n; ++i) {
      Point q = pos;
      for (int k = 0; k < 3; ++k) {
        if (k == axe || !b.a(LETTRE_AXE[k])) continue;
        q[k] = increments ? pos[k] + b.v(LETTRE_AXE[k]) : decalage[k] + b.v(LETTRE_AXE[k]);
      }
      polaire(b, q);
      // Below the R level, up to it first.
      if ((pos[axe] - niveau_r) * sens > 0) {
        Point r = pos;
        r[axe] = niveau_r;
        droit(r, true);
      }
      q[axe] = pos[axe];
      if (q.x != pos.x || q.y != pos.y || q.z != pos.z) droit(q, true);
      const double depart = pos[axe];
      if (pos[axe] != niveau_r) {
        q[axe] = niveau_r;
        droit(q, true);
      }
      percer(q, axe);
      double sortie = retour_initial ? depart : niveau_r;
      if ((sortie - niveau_r) * sens > 0) sortie = niveau_r;
      if (cycle == 84 || cycle == 85 || cycle == 89) {  // tapping and boring feed out
        q[axe] = niveau_r;
        droit(q, false);
      }
      if (pos[axe] != sortie) {
        q[axe] = sortie;
        droit(q, true);
      }
    }
  }

  // ---- A lathe's: diameters, feed per revolution, its cycles.

  // X as a diameter, U and W incremental X and Z on the Fanuc lathe.
  void cible_de_tour(const Mots& b, Point& q) const {
    const double echelle = diametre ? 0.5 : 1;
    if (b.a('X')) q.x = increments ? pos.x + b.v('X') * echelle : decalage.x + b.v('X') * echelle;
    if (tour_a && b.a('U')) q.x = pos.x + b.v('U') * echelle;
    if (tour_a && b.a('W')) q.z = pos.z + b.v('W');
  }

  // The rotation at a point under G96: the cutting speed over the circumference there.
  double tours_minute(double x) const {
    if (!vitesse_constante) return vitesse;
    const double d = 2 * std::fabs(x - decalage.x);  // mm
    double n = d > 0 ? (pouces ? 12 * vitesse * POUCE : 1000 * vitesse) / (PI * d) : 0;
    if (vitesse_max > 0 && (n == 0 || n > vitesse_max)) n = vitesse_max;
    return n;
  }

  // A feed move per revolution: its length over F S, summed along it when S changes with X.
  void minutes_par_tour(const Mouvement& m) {
    const double f = pas_filet > 0 ? pas_filet : avance;
    if (vitesse <= 0 || f <= 0 || (vitesse_constante && m.longueur > 0 && tours_minute(m.debut.x) <= 0 &&
                                   tours_minute(m.fin.x) <= 0)) {
      p.temps = Temps::g95;
      p.code_par_tour = code_par_tour;
      return;
    }
    const int n = vitesse_constante && (m.arc || m.debut.x != m.fin.x) ? 64 : 1;
    double minutes = 0;
    for (int i = 0; i < n; ++i) {
      const double t = m.point((i + 0.5) / n).x;
      const double tours = tours_minute(n == 1 ? m.debut.x : t);
      if (tours > 0) minutes += m.longueur / n / (f * tours);
    }
    p.minutes += minutes;
  }

  // What a value written without a point means in a lathe cycle's P and Q: µm.
  static double microns(const Bloc& bloc, char l, double defaut, bool pouces_bloc) {
    double v = defaut;
    for (const Mot& m : bloc.mots)
      if (m.lettre == l) v = m.avec_point ? m.valeur : m.valeur * (pouces_bloc ? 0.0001 : 0.001);
    return pouces_bloc ? v * POUCE : v;
  }

  // The codes that mean something else on a lathe; true when the code is taken here.
  bool code_de_tour(int g, const Mots& b, int& nouveau_mouvement, bool& sans_deplacement) {
    if (g == 180) g18_vu = true;
    switch (g) {
      case 960:
        vitesse_constante = true;
        if (o.iso && b.a('D')) vitesse_max = b.v('D');
        return true;
      case 970: vitesse_constante = false; return true;
      default: break;
    }
    if (tour_a) {
      switch (g) {
        case 320: case 900: case 920: case 940:
          nouveau_mouvement = g / 10;
          cible_cycle = pos;
          return true;
        case 910: return true;  // U and W say what is incremental
        case 500:  // coordinates set where the tool stands, and the spindle's limit
          sans_deplacement = true;
          if (b.a('X') || b.a('U')) decalage.x = pos.x - (b.a('X') ? b.v('X') : b.v('U')) * (diametre ? 0.5 : 1);
          if (b.a('Z') || b.a('W')) decalage.z = pos.z - (b.a('Z') ? b.v('Z') : b.v('W'));
          if (b.a('S')) vitesse_max = b.v('S');
          return true;
        case 700: case 710: case 720: case 730: case 740: case 750: case 760:
          cycle_bloc = g;
          return true;
        default: return false;
      }
    }
    const bool tour = o.tour || plan == 180;
    switch (g) {
      case 70: if (!tour) return false; diametre = p.diametre = true; return true;
      case 80: if (!tour) return false; diametre = false; return true;
      case 330: nouveau_mouvement = 33; return true;
      case 700: case 710: case 720: case 760: if (!tour) return false; cycle_bloc = g; return true;
      default: return false;
    }
  }

  void passes(const std::vector<Pas_tour>& v) {
    for (const Pas_tour& s : v) {
      Point q = pos;
      q.x = s.x;
      q.z = s.z;
      if (q.x == pos.x && q.y == pos.y && q.z == pos.z) continue;
      pas_filet = s.genre == Genre_pas::filetage ? s.pas_filet : 0;
      if (s.arc) arc_de_tour(q, s.centre_x, s.centre_z, s.horaire);
      else droit(q, s.genre == Genre_pas::rapide);
    }
    pas_filet = 0;
  }

  // An arc of a cycle's pass in the XZ plane, to fin about (x, z).
  void arc_de_tour(const Point& fin, double x, double z, bool horaire) {
    Mouvement m;
    m.debut = pos;
    m.fin = fin;
    m.arc = true;
    m.a = 2;
    m.b = 0;
    m.centre_a = z;
    m.centre_b = x;
    m.rayon = std::hypot(pos.x - x, pos.z - z);
    m.angle_debut = std::atan2(pos.x - x, pos.z - z);
    const double angle_fin = std::atan2(fin.x - x, fin.z - z);
    const double s = normaliser(horaire ? m.angle_debut - angle_fin : angle_fin - m.angle_debut);
    m.balayage = horaire ? -s : s;
    ajouter(m);
  }

  // The blocks of the profile of LinuxCNC's G70 to G72, handed before the cycle: made by a
  // machine of their own from where the tool stands.
  void recueillir_profil_iso(const Bloc& bloc) {
    if (!profil_iso) {
      profil_iso = std::make_unique<Etat_machine>();
      Etat_machine& e = *profil_iso;
      e.o = o;
      e.diametre = diametre;
      e.plan = plan;
      e.pouces = pouces;
      e.increments = increments;
      e.pos = pos;
      e.decalage = decalage;
      e.mouvement = mouvement < 4 ? mouvement : 1;
      e.premier = false;
      e.dans_profil = true;
    }
    profil_iso->executer(bloc);
  }

  // LinuxCNC's G70, G71, G72: the profile its sub made (from its first move's end), the
  // passes from X Z.
  void g7x_linuxcnc(const Mots& b) {
    const std::unique_ptr<Etat_machine> lu = std::move(profil_du_bloc);
    const Mouvements* m = lu ? &lu->p.mouvements : nullptr;
    // A profile of more pieces than a part has: each pass would cross them all.
    if (!m || m->size() < 2 || m->size() > 10000) {
      p.non_suivis.ajouter(ligne);
      return;
    }
    std::vector<Element_profil> profil;
    for (size_t i = 1; i < m->size(); ++i) {
      const Mouvement& mv = (*m)[i];
      Element_profil e{mv.debut.x, mv.debut.z, mv.fin.x, mv.fin.z};
      if (mv.arc && mv.a == 2 && mv.b == 0) {
        e.arc = true;
        e.cx = mv.centre_b;
        e.cz = mv.centre_a;
        e.sens = mv.balayage < 0 ? -1 : 1;
      }
      profil.push_back(e);
    }
    const Point depart = cible(b);
    const double unite = pouces ? POUCE : 1;
    Cycle_g7x c{cycle_bloc / 10, depart.x, depart.z, b.a('D') ? std::fabs(b.v('D')) * unite : 0,
                b.a('E') ? std::fabs(b.v('E')) * unite : 0, b.a('P') ? entier(b.v('P')) : 1,
                b.a('I') ? b.v('I') : 0, b.a('R') ? b.v('R') : 0};
    passes(Cycle_g7x_linuxcnc(profil, (*m)[0].fin.x, (*m)[0].fin.z, c));
  }

  // The moves of a lathe's block: its cycles, its threads; false when it has none of them.
  bool executer_tour(const Mots& b, bool axes) {
    if (cycle_bloc != 0) {
      if (tour_a) cycle_fanuc(b, axes);
      else if (cycle_bloc == 760) g76_linuxcnc(b);
      else g7x_linuxcnc(b);
      return true;
    }
    if (mouvement == 32 || mouvement == 33) {
      if (!axes) return true;
      if (mouvement == 33 && b.a('K')) pas_g33 = std::fabs(b.v('K'));
      const Point q = cible(b);
      pas_filet = mouvement == 32 ? avance : pas_g33;
      if (pas_filet <= 0) pas_filet = -1;  // a thread without its lead: its time unknown
      droit(q, false);
      pas_filet = 0;
      return true;
    }
    if (mouvement == 90 || mouvement == 92 || mouvement == 94) {
      if (!axes) return true;
      // The cycle repeated: an axis not written keeps its last end.
      Point q = cible(b);
      if (!b.a('X') && !b.a('U')) q.x = cible_cycle.x;
      if (!b.a('Z') && !b.a('W')) q.z = cible_cycle.z;
      cible_cycle = q;
      const double r = b.a('R') ? b.v('R') : 0;
      passes(Cycle_simple(mouvement, pos.x, pos.z, q.x, q.z, r, avance));
      return true;
    }
    return false;
  }
  // G50 S in the block: S is the spindle's limit, not its speed.
  static bool decalage_bloc(const Mots& b) {
    for (int i = 0; i < b.n_g; ++i)
      if (b.g[i] == 500) return true;
    return false;
  }

  void g76_linuxcnc(const Mots& b) {
    Filetage_linuxcnc f{pos.x, pos.z, b.a('Z') ? decalage.z + b.v('Z') : pos.z, b.v('P'), b.v('I'), b.v('J'),
                        b.v('K'), b.a('R') ? b.v('R') : 1, b.a('Q') ? b.v('Q') : 29.5,
                        b.a('H') ? entier(b.v('H')) : 0, b.a('E') ? b.v('E') : 0,
                        b.a('L') ? entier(b.v('L')) : 0};
    // lire() scales the lengths it knows: here P and E are lengths too, R and Q are not.
    if (pouces) {
      f.pas *= POUCE;
      f.e *= POUCE;
      if (b.a('R')) f.r /= POUCE;
      if (b.a('Q')) f.q /= POUCE;
    }
    const Point depart = pos;
    passes(Filetage_g76_linuxcnc(f));
    Point q = pos;
    q.x = depart.x;
    if (q.x != pos.x) droit(q, true);
  }

  void cycle_fanuc(const Mots& b, bool axes) {
    const Bloc& bloc = *bloc_courant;
    const double echelle = diametre ? 0.5 : 1;
    const bool deuxieme = (cycle_bloc >= 710 && cycle_bloc <= 730) || cycle_bloc == 700
                              ? b.a('P') && b.a('Q')
                              : axes;
    if (!deuxieme) {
      // The first block: the cycle's depths and clearances.
      if (cycle_bloc == 710 && b.a('U')) prise = std::fabs(b.v('U'));
      if (cycle_bloc == 720 && b.a('W')) prise = std::fabs(b.v('W'));
      if ((cycle_bloc == 710 || cycle_bloc == 720) && b.a('R')) degagement = b.v('R');
      if (cycle_bloc == 730) {
        relief_x = b.a('U') ? b.v('U') : relief_x;
        relief_z = b.a('W') ? b.v('W') : relief_z;
        if (b.a('R')) repetitions_g73 = std::clamp(std::round(b.v('R')), 1.0, 1000.0);
      }
      if ((cycle_bloc == 740 || cycle_bloc == 750) && b.a('R')) retrait_g74 = b.v('R');
      if (cycle_bloc == 760) {
        if (b.a('P')) {
          const long v = std::lround(b.v('P'));
          g76_finitions = static_cast<int>(v / 10000);
          g76_angle = static_cast<double>(v % 100);
        }
        g76_mini = microns(bloc, 'Q', g76_mini, pouces);
        if (b.a('R')) g76_surepaisseur = b.v('R');
      }
      return;
    }
    const Point q = cible(b);
    if (cycle_bloc == 760) {
      Filetage_fanuc f{pos.x, pos.z, q.x, q.z, b.a('R') ? b.v('R') : 0, microns(bloc, 'P', 0, pouces),
                       microns(bloc, 'Q', 0, pouces), g76_mini, g76_surepaisseur, g76_angle, avance,
                       g76_finitions};
      passes(Filetage_g76_fanuc(f));
      return;
    }
    if (cycle_bloc == 740 || cycle_bloc == 750) {
      passes(Debourrage(cycle_bloc == 750, pos.x, pos.z, q.x, q.z, microns(bloc, 'P', 0, pouces),
                        microns(bloc, 'Q', 0, pouces), retrait_g74));
      return;
    }
    // The profile cycles: their blocks N(P) to N(Q), known already or read next.
    profil_code = cycle_bloc;
    profil_p = std::lround(b.v('P'));
    profil_q = std::lround(b.v('Q'));
    ligne_profil = ligne;
    depart_profil = pos;
    profil_u = b.a('U') ? b.v('U') * echelle : 0;
    profil_w = b.a('W') ? b.v('W') : 0;
    profil_recu.clear();
    for (const auto& [pq, blocs] : profils)
      if (pq.first == profil_p && pq.second == profil_q) {
        profil_recu = blocs;
        lancer_profil();
        return;
      }
  }

  // The blocks of a profile, one by one after its cycle; true when the block is taken.
  bool recueillir_profil(const Bloc& bloc) {
    if (profil_recu.empty() && bloc.numero != profil_p) {
      // The profile is not next: nothing drawn for the cycle.
      p.non_suivis.ajouter(ligne_profil);
      profil_code = 0;
      return false;
    }
    profil_recu.push_back(bloc);
    if (bloc.numero == profil_q || profil_recu.size() > 10000) {
      profils.push_back({{profil_p, profil_q}, profil_recu});
      const int l = ligne;
      lancer_profil();
      ligne = l;
    }
    return true;
  }

  // The moves of the profile from where the cycle started, as a machine of its own makes them.
  Mouvements moves_du_profil() const {
    Etat_machine e;
    e.o = o;
    e.tour_a = tour_a;
    e.diametre = diametre;
    e.plan = plan;
    e.pouces = pouces;
    e.pos = depart_profil;
    e.decalage = decalage;
    e.mouvement = mouvement < 4 ? mouvement : 1;
    e.premier = false;
    e.dans_profil = true;
    for (const Bloc& bl : profil_recu) e.executer(bl);
    return std::move(e.p.mouvements);
  }

  // The profile's moves shifted, the first one from where the tool stands.
  void profil_decale(const Mouvements& m, double dx, double dz) {
    bool premier_mouvement = true;
    for (Mouvement mv : m) {
      mv.debut.x += dx;
      mv.debut.z += dz;
      mv.fin.x += dx;
      mv.fin.z += dz;
      if (mv.arc) {
        (mv.a == 0 ? mv.centre_a : mv.centre_b) += dx;
        (mv.a == 2 ? mv.centre_a : mv.centre_b) += dz;
      }
      if (premier_mouvement) {
        premier_mouvement = false;
        droit(mv.fin, true);
        continue;
      }
      mv.debut = pos;
      ajouter(mv);
    }
  }

  void lancer_profil() {
    const int code = profil_code;
    profil_code = 0;
    ligne = ligne_profil;
    if (code == 700) {
      if (dans_profil) return;
      dans_profil = true;
      for (const Bloc& bl : profil_recu) executer(bl);
      dans_profil = false;
      ligne = ligne_profil;
      droit(depart_profil, true);
      return;
    }
    const Mouvements m = moves_du_profil();
    if (m.empty()) return;
    if (code == 710 || code == 720) {
      std::vector<std::pair<double, double>> profil;
      for (size_t i = 0; i < m.size(); ++i) {
        const Mouvement mv = m[i];
        const int n = mv.arc ? 16 : 1;
        for (int k = 1; k <= n; ++k) {
          const Point q = mv.point(static_cast<double>(k) / n);
          profil.emplace_back(q.x + profil_u, q.z + profil_w);
        }
      }
      passes(Ebauche(profil, depart_profil.x, depart_profil.z, prise, degagement, code == 720));
      profil_decale(m, profil_u, profil_w);
    } else {
      // Within a million moves, whatever R says.
      const int n = static_cast<int>(std::min(repetitions_g73, std::max(1.0, 1e6 / static_cast<double>(m.size()))));
      for (int j = 0; j < n; ++j) {
        const double f = n > 1 ? static_cast<double>(n - 1 - j) / (n - 1) : 0;
        profil_decale(m, profil_u + relief_x * f, profil_w + relief_z * f);
        droit(depart_profil, true);
      }
      return;
    }
    droit(depart_profil, true);
  }

  Mots lire(const Bloc& bloc) const {
    Mots b;
    // Units first: G20 and G21 hold for the values of their own block.
    bool en_pouces = pouces;
    for (const Mot& m : bloc.mots)
      if (m.lettre == 'G') {
        long g = std::lround(m.valeur * 10);
        if (g == 200) en_pouces = true;
        else if (g == 210) en_pouces = false;
      }
    for (const Mot& m : bloc.mots) {
      const int i = m.lettre - 'A';
      double v = m.valeur;
      if (longueur(m.lettre) || m.lettre == '@' || m.lettre == 'P') {
        if (o.microns && !m.avec_point) v *= en_pouces ? 0.0001 : 0.001;
        if (en_pouces) v *= POUCE;
      }
      if (m.lettre == '@') {
        b.a_rayon = true;
        b.rayon = v;
        continue;
      }
      if (m.lettre == '^') {
        b.a_angle = true;
        b.angle = m.valeur;
        continue;
      }
      if (m.lettre == 'P') {
        b.p_longueur = v;
        v = m.valeur;
      }
      if (i < 0 || i >= 26) continue;
      if (m.lettre == 'G' && b.n_g < Mots::MAX_CODES) b.g[b.n_g++] = static_cast<int>(std::lround(m.valeur * 10));
      if (m.lettre == 'M' && b.n_m < Mots::MAX_CODES) b.m[b.n_m++] = static_cast<int>(std::lround(m.valeur * 10));
      b.present[i] = true;
      b.valeur[i] = v;
    }
    return b;
  }

  void executer(const Bloc& bloc) {
    if (bloc.profil && !dans_profil) {
      recueillir_profil_iso(bloc);
      return;
    }
    profil_du_bloc = std::move(profil_iso);  // for this block's cycle only
    ligne = bloc.ligne;
    bloc_courant = &bloc;
    if (profil_code != 0 && recueillir_profil(bloc)) return;
    const Mots b = lire(bloc);
    cycle_bloc = 0;
    if (b.a('Y')) y_vu = true;
    if (b.a('S') && !(tour_a && decalage_bloc(b))) vitesse = b.v('S');
    // F is set before the block's G20 or G21 takes effect (LinuxCNC's order): in the units
    // in force before it.
    const bool pouces_avant = pouces;
    bool non_suivi = false, sans_deplacement = false, shift = false, g98 = false, g99 = false;
    bool pause = false, compensation = false;
    int nouveau_mouvement = -1, nouveau_cycle = -1;
    const bool axes = b.a('X') || b.a('Y') || b.a('Z') || b.polaire() || (tour_a && (b.a('U') || b.a('W')));
    for (int i = 0; i < b.n_g; ++i) {
      const int g = b.g[i];
      if (code_de_tour(g, b, nouveau_mouvement, sans_deplacement)) continue;
      switch (g) {
        case 0: case 10: case 20: case 30: nouveau_mouvement = g / 10; break;
        // Splines and rigid tapping, followed; NURBS not (their control points drawn straight).
        case 50: case 51: case 331: nouveau_mouvement = g; break;
        case 52:
          nouveau_mouvement = g;
          non_suivi = true;
          break;
        case 53: nouveau_mouvement = 1; break;
        case 170: case 180: case 190: plan = g; break;
        case 200: pouces = true; break;
        case 210: pouces = false; break;
        case 900: increments = false; break;
        case 910: increments = true; break;
        case 901: centre_absolu = true; break;
        case 911: centre_absolu = false; break;
        case 930: inverse = true; par_tour = false; break;
        case 940: inverse = false; par_tour = false; break;
        case 950: inverse = false; par_tour = true; code_par_tour = 95; break;
        case 800: nouveau_cycle = 0; break;
        case 730: case 810: case 820: case 830: case 840: case 850: case 860: case 870: case 880: case 890:
          nouveau_cycle = g / 10;
          break;
        case 980: retour_initial = true; g98 = true; break;
        case 990: retour_initial = false; g99 = true; break;
        case 40: pause = true; break;
        case 410: case 420: case 411: case 421: compensation = true; break;
        // Tool lengths: nothing of the path drawn, but the Z of the moves is then the
        // tool tip's, not the spindle's.
        case 430: case 431: case 490:
          longueur_outil = g != 490;
          break;
        // Exact stop, compensations off, path modes, spindle speed modes, polar and
        // rotation off, reference returns (to the machine's home, which the program does
        // not know) and their stored points: nothing of the path drawn.
        case 90: case 400: case 610: case 611: case 640: case 960: case 970:
        case 150: case 690: case 500:
          if (g == 500 && !o.iso) {  // a lathe's coordinates and spindle limit
            sans_deplacement = true;
            non_suivi = true;
          }
          break;
        case 280: case 281: case 300: case 301: sans_deplacement = true; break;
        case 540: case 550: case 560: case 570: case 580: case 590: case 591: case 592: case 593:
          if (g == 590 && axes) {
            // With axes, the programmed origin shift of the engraving programs.
            shift = true;
            break;
          }
          // A work offset whose values the control keeps: changed between moves, the path
          // drawn leaves the program's.
          if (g != decalage_travail && !premier) non_suivi = true;
          decalage_travail = g;
          break;
        case 100:  // data: only the offsets it sets move the path
          sans_deplacement = true;
          if (b.a('L') && (b.v('L') == 2 || b.v('L') == 20)) non_suivi = true;
          break;
        // Offsets set, local systems, moves in machine coordinates.
        case 920: case 921: case 922: case 923: case 520: case 530:
          sans_deplacement = true;
          non_suivi = true;
          break;
        default: non_suivi = true; break;  // scaling, rotation, polar, splines, unknown
      }
    }
    if (compensation && !(b.a('D') && b.v('D') == 0)) non_suivi = true;
    for (char l : {'A', 'B', 'C', 'U', 'V', 'W'})
      if (b.a(l) && !(tour_a && (l == 'U' || l == 'W'))) non_suivi = true;
    // Subprograms and macro calls: what they draw is not read here.
    if (b.code_m(980) || b.code_m(990) || b.code_m(970)) non_suivi = true;
    for (int i = 0; i < b.n_g; ++i)
      if (b.g[i] == 650 || b.g[i] == 660) non_suivi = true;
    if (b.code_m(60) || (p.tour && b.a('T') && !premier) || (o.tour && b.a('T'))) {
      ++p.changements_outil;
      if (o.changement_outil >= 0) p.minutes_changements += o.changement_outil / 60;
    }
    avance_bloc = 0;
    if (b.a('F')) {
      // F in inches a minute under G20, a number of times a minute under G93.
      const double f = b.v('F');
      if (inverse) avance_bloc = f;
      else avance = pouces_avant ? f * POUCE : f;
    }

    if (nouveau_mouvement >= 0) {
      mouvement = nouveau_mouvement;
      cycle = 0;
    }
    if (nouveau_cycle == 0) cycle = 0;
    if (nouveau_cycle > 0) {
      if (cycle == 0) {
        niveau_initial = pos[plan_de(plan).n];
        r_donne = fond_donne = false;
        pas_q = 0;
      }
      cycle = nouveau_cycle;
    }

    // Without the settings, a plane G18 before any cycle tells a lathe: G99 and G98 are its
    // feed per revolution and per minute; a mill's G99 and G98 choose the cycles' return
    // level. With them, tour_a says it.
    const bool avances_de_tour = o.codes_donnes ? !o.iso : plan == 180;
    if (avances_de_tour && cycle == 0) {
      if (g99) {
        par_tour = true;
        code_par_tour = 99;
      } else if (g98 && code_par_tour == 99) {
        par_tour = false;
      }
    }

    if (non_suivi) p.non_suivis.ajouter(ligne);
    if (shift) {
      for (int k = 0; k < 3; ++k)
        if (b.a(LETTRE_AXE[k])) decalage[k] = (increments ? decalage[k] : 0) + b.v(LETTRE_AXE[k]);
      return;
    }
    if (sans_deplacement) return;
    // A dwell: its time in P, the axes then go to the modal move (LinuxCNC's reading); in X
    // or U without P, a Fanuc dwell in seconds, never a move.
    if (pause && !b.a('P')) return;
    if (executer_tour(b, axes)) return;

    if (cycle != 0) {
      if (axes || b.a('R')) trous(b);
      return;
    }
    const bool centre = b.a('I') || b.a('J') || b.a('K') || b.a('R');
    if ((mouvement == 50 || mouvement == 51) && (axes || centre)) {
      spline(b, cible(b), mouvement == 50);
      return;
    }
    if (mouvement == 331 && axes) {
      taraudage(cible(b), b.a('K') ? std::fabs(b.v('K')) : 0);
      return;
    }
    if (mouvement == 52) {
      if (axes) droit(cible(b), false);
      return;
    }
    if (mouvement >= 2 && (axes || centre)) {
      arc(b, cible(b), mouvement == 2);
    } else if (axes) {
      Point q = cible(b);
      droit(q, mouvement == 0);
    }
  }

  void terminer() {
    p.tour = o.tour || (!o.type_donne && g18_vu && !y_vu);
    p.sans_point_donne = o.sans_point_donne;
    p.rapide_connu = o.rapide > 0;
    p.changement_connu = o.changement_outil >= 0;
    if (premier && pouces) p.pouces = true;
  }
};

Options Options_de(const reglages::Machine& m) {
  Options o;
  const reglages::Machine_en_vigueur v = reglages::en_vigueur(m);
  o.tour = m.type && *m.type == reglages::Type_machine::tour;
  o.type_donne = m.type.has_value();
  o.diametre = v.x == reglages::Mode_x::diametre;
  o.avance_par_tour = v.avance == reglages::Mode_avance::tour;
  o.iso = v.codes_g == reglages::Codes_g::iso;
  o.codes_donnes = m.codes_g.has_value() || m.type.has_value();
  o.pouces = v.unites == reglages::Unites::pouce;
  o.microns = v.nombres_sans_point == reglages::Nombres_sans_point::microns;
  o.sans_point_donne = m.nombres_sans_point.has_value();
  if (m.rapide) o.rapide = *m.rapide;
  if (m.changement_outil) o.changement_outil = *m.changement_outil;
  return o;
}

Interpretation::Interpretation(const Options& options) : e_(std::make_unique<Etat_machine>()) {
  e_->o = options;
  e_->pouces = options.pouces;
  e_->tour_a = !options.iso;
  e_->diametre = options.diametre;
  e_->p.diametre = options.diametre;
  if (options.tour) e_->plan = 180;
  if (options.avance_par_tour) {
    e_->par_tour = true;
    e_->code_par_tour = options.iso ? 95 : 99;
  }
}
Interpretation::~Interpretation() = default;
void Interpretation::executer(const Bloc& bloc) { e_->executer(bloc); }
size_t Interpretation::mouvements() const { return e_->p.mouvements.size(); }
void Interpretation::sauter(int ligne) { e_->p.sautes.ajouter(ligne); }
Point Interpretation::position() const { return e_->pos; }
void Interpretation::decrire(Etat_commande& c) const {
  // Within a cycle's profile, where its blocks take the tool.
  const Etat_machine& e = e_->profil_iso ? *e_->profil_iso : *e_;
  const double unite = e.pouces ? POUCE : 1;
  for (int k = 0; k < 3; ++k) c.position[k] = (e.pos[k] - e.decalage[k]) / unite;
  c.mouvement = e.mouvement;
  c.cycle = e.cycle == 0 ? 80 : e.cycle;
  c.plan = e.plan / 10;
  c.increments = e.increments;
  c.par_tour = e.par_tour;
  c.pouces = e.pouces;
  c.retour_initial = e.retour_initial;
  const int g = e.decalage_travail;
  c.repere = g <= 590 ? (g - 530) / 10 : 6 + (g - 590);
}
Parcours Interpretation::terminer() {
  e_->terminer();
  return std::move(e_->p);
}

Point Mouvement::point(double t) const {
  Point q;
  if (!arc) {
    for (int k = 0; k < 3; ++k) q[k] = debut[k] + t * (fin[k] - debut[k]);
    return q;
  }
  const int n = 3 - a - b;
  const double theta = angle_debut + t * balayage;
  q[a] = centre_a + rayon * std::cos(theta);
  q[b] = centre_b + rayon * std::sin(theta);
  q[n] = debut[n] + t * (fin[n] - debut[n]);
  if (t >= 1) q = fin;
  return q;
}

namespace {

constexpr int LIGNES_PAR_AVANCEMENT = 4096;

enum class Issue { fini, arrete, calcul };

// The blocks one after the other as written, from any reader of lines. At the first line
// that computes, the reading gives up: the program is then run by the evaluator.
template <class Lignes>
Issue interpreter_tel_quel(Lignes& lignes, Interpretation& machine, commun::Avancement& avancement, size_t taille) {
  Bloc b;
  int ligne = 0;
  while (!lignes.fin()) {
    if (ligne % LIGNES_PAR_AVANCEMENT == 0 && !avancement.continuer(lignes.position_lue(), taille))
      return Issue::arrete;
    std::string_view texte = lignes.ligne();
    ++ligne;
    if (a_besoin_du_macro(texte)) return Issue::calcul;
    switch (Lire_bloc(texte, ligne, b)) {
      case Lecture::illisible: machine.sauter(ligne); break;
      case Lecture::mots: machine.executer(b); break;
      case Lecture::vide: break;
    }
  }
  return Issue::fini;
}

// LinuxCNC's polar words '@' and '^' outside comments.
bool polaire(std::string_view l) {
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i] == ';') return false;
    if (l[i] == '(') {
      i = l.find(')', i);
      if (i == std::string_view::npos) return false;
    } else if (l[i] == '@' || l[i] == '^') {
      return true;
    }
  }
  return false;
}

// The program run as the control runs it: its language from its first line that tells one
// (polar words are LinuxCNC's; Fanuc's when none tells), every line read into the
// evaluator's form, then run, each block executed by the machine in the order the control
// makes it. The reading is the first half of the progress, the run the second (where it
// stands in the text). False when stopped.
template <class Nouvelles_lignes>
bool interpreter_calcul(Nouvelles_lignes nouvelles_lignes, Parcours& sortie, commun::Avancement& avancement,
                        size_t taille, const Options& options) {
  Langage_macro langage = Langage_macro::fanuc;
  {
    auto lignes = nouvelles_lignes();
    for (int ligne = 0; !lignes.fin(); ++ligne) {
      if (ligne % LIGNES_PAR_AVANCEMENT == 0 && !avancement.continuer(0, taille)) return false;
      std::string_view texte = lignes.ligne();
      std::optional<Langage_macro> indice;
      if (a_besoin_du_macro(texte)) indice = indice_langage(texte);
      if (!indice && polaire(texte)) indice = Langage_macro::linuxcnc;
      if (indice) {
        langage = *indice;
        break;
      }
    }
  }
  Programme_macro programme;
  commencer_programme(programme, langage);
  {
    auto lignes = nouvelles_lignes();
    for (int ligne = 0; !lignes.fin(); ++ligne) {
      if (ligne % LIGNES_PAR_AVANCEMENT == 0 && !avancement.continuer(lignes.position_lue() / 2, taille))
        return false;
      ajouter_ligne(programme, lignes.ligne());
    }
  }
  fermer_programme(programme);

  Interpretation machine(options);
  Etat_commande etat;
  machine.decrire(etat);
  const double lignes_texte = std::max<double>(1, static_cast<double>(programme.lignes.size()));
  size_t n = 0;
  int trop_de_mouvements = 0;
  const Rapport_macro r = executer_macro(programme, &etat, [&](const Bloc& b) {
    if (++n % LIGNES_PAR_AVANCEMENT == 0 &&
        !avancement.continuer(taille / 2 + static_cast<size_t>(b.ligne / lignes_texte * static_cast<double>(taille / 2)),
                              taille))
      return false;
    // A loop that moves as it runs: its moves are bounded as its blocks are, or its path
    // would fill the memory long before the blocks' bound.
    if (machine.mouvements() >= options.borne_mouvements) {
      trop_de_mouvements = b.ligne;
      return false;
    }
    // A computed value no control takes (past nine digits before the point, or not a
    // number): the block is not read, as a written one would not be.
    if (std::all_of(b.mots.begin(), b.mots.end(), [](const Mot& m) { return std::fabs(m.valeur) < VALEUR_MAX; }))
      machine.executer(b);
    else
      machine.sauter(b.ligne);
    for (const Mot& m : b.mots) {
      if (m.lettre == 'T') etat.outil = m.valeur;
      else if (m.lettre == 'F') etat.avance = m.valeur;
      else if (m.lettre == 'S') etat.vitesse = m.valeur;
    }
    machine.decrire(etat);
    return true;
  }, options.borne_blocs);
  if (r.interrompu && trop_de_mouvements == 0) return false;
  for (int ligne : r.lignes_illisibles) machine.sauter(ligne);
  sortie = machine.terminer();
  Execution& x = sortie.execution;
  x.calculee = true;
  x.blocs_executes = r.blocs_executes;
  x.blocs_texte = programme.lignes.size();
  if (r.arret) {
    x.arret = r.arret->message;
    x.ligne_arret = r.arret->ligne;
  } else if (trop_de_mouvements != 0) {
    x.arret = commun::cp850("arrêté : boucle trop longue ?");
    x.ligne_arret = trop_de_mouvements;
  }
  x.communs_lus_avant = r.communs_lus_avant;
  x.fin_par_m99 = r.fin_par_m99;
  for (const Appel_non_suivi& a : r.non_suivis) {
    x.appels_absents.push_back({a.ligne, a.nom});
    sortie.non_suivis.ajouter(a.ligne);
  }
  return true;
}

struct Lignes_vue {
  commun::Lecteur_lignes l;
  bool fin() const { return l.fin(); }
  std::string_view ligne() { return l.ligne(); }
  size_t position_lue() const { return l.position; }
};

struct Lignes_blocs {
  texte::Lignes_texte l;
  bool fin() const { return l.fin(); }
  std::string_view ligne() { return l.ligne(); }
  size_t position_lue() const { return l.position(); }
};

}  // namespace

Parcours Interpreter(std::string_view programme, const Options& options) {
  Parcours p;
  Interpretation machine(options);
  Lignes_vue lignes{commun::Lecteur_lignes(programme)};
  if (interpreter_tel_quel(lignes, machine, commun::sans_avancement(), programme.size()) == Issue::fini)
    return machine.terminer();
  interpreter_calcul([&] { return Lignes_vue{commun::Lecteur_lignes(programme)}; }, p, commun::sans_avancement(),
                     programme.size(), options);
  return p;
}

bool Interpreter(const texte::Texte& programme, Parcours& parcours, commun::Avancement& avancement,
                 const Options& options) {
  Interpretation machine(options);
  Lignes_blocs lignes{texte::Lignes_texte(programme)};
  switch (interpreter_tel_quel(lignes, machine, avancement, programme.size())) {
    case Issue::arrete: return false;
    case Issue::fini: parcours = machine.terminer(); return true;
    case Issue::calcul: break;
  }
  return interpreter_calcul([&] { return Lignes_blocs{texte::Lignes_texte(programme)}; }, parcours, avancement,
                            programme.size(), options);
}

int Ligne_de(std::string_view texte, size_t position) {
  int ligne = 1;
  position = std::min(position, texte.size());
  for (size_t i = 0; i < position; ++i) {
    if (texte[i] == '\n') ++ligne;
    else if (texte[i] == '\r' && (i + 1 >= texte.size() || texte[i + 1] != '\n')) ++ligne;
  }
  return ligne;
}

}  // namespace apercu
