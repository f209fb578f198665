// The program text read as a control reads it: words of a letter and a number, modal
// motion, plane and distance mode, arcs by centre or radius, drilling cycles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "apercu/parcours.h"
#include "commun/avancement.h"
#include "commun/lignes.h"
#include "texte/texte.h"

namespace apercu {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double VALEUR_MAX = 1e9;

// The letters of a block: the last value of each, and every G code (tenths: G59.1 is 591).
struct Bloc {
  bool present[26] = {};
  double valeur[26] = {};
  std::vector<int> codes_g;
  bool m98 = false;

  bool a(char l) const { return present[l - 'A']; }
  double v(char l) const { return valeur[l - 'A']; }
};

bool lettre(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool chiffre(unsigned char c) { return c >= '0' && c <= '9'; }

// A number after its letter: blanks, a sign, digits with one point. False when no digit.
bool lire_nombre(std::string_view l, size_t& i, double& v) {
  while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
  bool negatif = false;
  if (i < l.size() && (l[i] == '+' || l[i] == '-')) negatif = l[i++] == '-';
  double entier = 0, fraction = 0, pas = 1;
  bool chiffres = false, point = false;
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

// A block's words; false when a part of it reads as no word (nothing of it is then done).
// Comments in parentheses or after ';', blanks, block numbers and program numbers
// ('%', 'O', ':') and the block-skip slash are passed over.
bool lire_bloc(std::string_view l, Bloc& b, bool& vide) {
  vide = true;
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
      size_t j = i;
      if (!lire_nombre(l, j, v)) j = i;
      i = j;
      continue;
    }
    if (!lettre(c)) return false;
    char lt = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    ++i;
    double v = 0;
    if (!lire_nombre(l, i, v)) return false;
    if (lt == 'N' || lt == 'O') continue;
    vide = false;
    if (lt == 'G') b.codes_g.push_back(static_cast<int>(std::lround(v * 10)));
    if (lt == 'M' && std::lround(v * 10) == 980) b.m98 = true;
    b.present[lt - 'A'] = true;
    b.valeur[lt - 'A'] = v;
  }
  return true;
}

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

struct Lecteur {
  Parcours p;
  Point pos, decalage;
  int mouvement = 0;         // G0 to G3
  int cycle = 0;             // 81 to 89 while a drilling cycle is on
  int plan = 170;
  bool increments = false;
  bool par_tour = false;     // G95, or a lathe's G99
  int code_par_tour = 95;
  double avance = 0;         // F
  // Drilling cycle: levels along the axis across the plane.
  double niveau_initial = 0, niveau_r = 0, fond = 0;
  bool r_donne = false, fond_donne = false;
  bool retour_initial = true;  // G98; G99 goes back to the R level
  bool premier = true;         // no move yet
  int ligne = 0;

  void etendre(const Point& q) {
    for (int k = 0; k < 3; ++k) {
      p.mini[k] = std::min(p.mini[k], q[k]);
      p.maxi[k] = std::max(p.maxi[k], q[k]);
    }
  }

  void ajouter(Mouvement m) {
    m.ligne = ligne;
    if (premier) {
      premier = false;
      p.tour = plan == 180;
    }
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
      m.longueur = std::sqrt((m.fin.x - m.debut.x) * (m.fin.x - m.debut.x) +
                             (m.fin.y - m.debut.y) * (m.fin.y - m.debut.y) +
                             (m.fin.z - m.debut.z) * (m.fin.z - m.debut.z));
    }
    etendre(m.debut);
    etendre(m.fin);
    if (m.rapide) {
      p.longueur_rapide += m.longueur;
    } else {
      p.longueur_travail += m.longueur;
      if (par_tour) {
        p.temps = Temps::g95;
        p.code_par_tour = code_par_tour;
      }
      else if (avance <= 0 && p.temps == Temps::connu) p.temps = Temps::sans_avance;
      else if (avance > 0) p.minutes += m.longueur / avance;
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
  Point cible(const Bloc& b) const {
    Point q = pos;
    for (int k = 0; k < 3; ++k)
      if (b.a(LETTRE_AXE[k])) q[k] = increments ? pos[k] + b.v(LETTRE_AXE[k]) : decalage[k] + b.v(LETTRE_AXE[k]);
    return q;
  }

  void arc(const Bloc& b, const Point& fin, bool horaire) {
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
      ca = pos[pl.a] + (b.a(LETTRE_CENTRE[pl.a]) ? b.v(LETTRE_CENTRE[pl.a]) : 0);
      cb = pos[pl.b] + (b.a(LETTRE_CENTRE[pl.b]) ? b.v(LETTRE_CENTRE[pl.b]) : 0);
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
    m.balayage = horaire ? -s : s;
    ajouter(m);
  }

  // One hole of a drilling cycle at the block's position.
  void trou(const Bloc& b) {
    const int axe = plan_de(plan).n;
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
    Point q = cible(b);
    q[axe] = pos[axe];
    if (q.x != pos.x || q.y != pos.y || q.z != pos.z) droit(q, true);
    if (pos[axe] != niveau_r) {
      q[axe] = niveau_r;
      droit(q, true);
    }
    q[axe] = fond;
    droit(q, false, true);
    const double sortie = retour_initial ? niveau_initial : niveau_r;
    if (cycle == 84 || cycle == 85 || cycle == 89) {  // tapping and boring feed out
      q[axe] = niveau_r;
      droit(q, false);
    }
    if (pos[axe] != sortie) {
      q[axe] = sortie;
      droit(q, true);
    }
  }

  void executer(const Bloc& b) {
    bool non_suivi = false, sans_deplacement = false, shift = false, g98 = false, g99 = false;
    int nouveau_mouvement = -1, nouveau_cycle = -1;
    const bool axes = b.a('X') || b.a('Y') || b.a('Z');
    for (int g : b.codes_g) {
      switch (g) {
        case 0: case 10: case 20: case 30: nouveau_mouvement = g / 10; break;
        case 170: case 180: case 190: plan = g; break;
        case 900: increments = false; break;
        case 910: increments = true; break;
        case 940: par_tour = false; break;
        case 950: par_tour = true; code_par_tour = 95; non_suivi = true; break;
        case 800: nouveau_cycle = 0; break;
        case 810: case 820: case 830: case 840: case 850: case 860: case 870: case 880: case 890:
          nouveau_cycle = g / 10;
          break;
        case 980: retour_initial = true; g98 = true; break;
        case 990: retour_initial = false; g99 = true; break;
        case 40: sans_deplacement = true; break;  // dwell: X or P is its time
        // Exact stop, metric, compensations off, path modes, spindle speed modes.
        case 90: case 210: case 400: case 490: case 610: case 640: case 960: case 970: break;
        case 590:
          // With axes, the programmed origin shift of the engraving programs; alone, a
          // work offset whose values the control keeps.
          if (axes) shift = true;
          else non_suivi = true;
          break;
        // Position set, offsets, reference returns, machine coordinates: data, no move here.
        case 100: case 280: case 290: case 300: case 500: case 520: case 530: case 920:
          sans_deplacement = true;
          non_suivi = true;
          break;
        default: non_suivi = true; break;  // inch, compensations, work offsets, unknown
      }
    }
    for (char l : {'A', 'B', 'C', 'U', 'V', 'W'})
      if (b.a(l)) non_suivi = true;
    if (b.m98) non_suivi = true;
    if (b.a('F')) avance = b.v('F');

    if (nouveau_mouvement >= 0) {
      mouvement = nouveau_mouvement;
      cycle = 0;
    }
    if (nouveau_cycle == 0) cycle = 0;
    if (nouveau_cycle > 0) {
      if (cycle == 0) {
        niveau_initial = pos[plan_de(plan).n];
        r_donne = fond_donne = false;
      }
      cycle = nouveau_cycle;
    }

    // On a lathe (plane G18), G99 and G98 outside a drilling cycle are the feed per revolution
    // and per minute; a mill's G99 and G98 choose the cycles' return level.
    if (plan == 180 && cycle == 0) {
      if (g99) {
        par_tour = true;
        code_par_tour = 99;
        non_suivi = true;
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

    if (cycle != 0) {
      if (axes || b.a('R')) {
        for (char l : {'K', 'L'})
          if (b.a(l) && b.v(l) != 1) p.non_suivis.ajouter(ligne);
        trou(b);
      }
      return;
    }
    const bool centre = b.a('I') || b.a('J') || b.a('K') || b.a('R');
    if (mouvement >= 2 && (axes || centre)) {
      arc(b, cible(b), mouvement == 2);
    } else if (axes) {
      Point q = cible(b);
      droit(q, mouvement == 0);
    }
  }
};

}  // namespace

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

// The blocks one after the other, from any reader of lines; false when stopped.
template <class Lignes>
bool interpreter(Lignes& lignes, Parcours& sortie, commun::Avancement& avancement, size_t taille) {
  Lecteur l;
  while (!lignes.fin()) {
    if (l.ligne % 4096 == 0 && !avancement.continuer(lignes.position_lue(), taille)) return false;
    std::string_view texte = lignes.ligne();
    ++l.ligne;
    Bloc b;
    bool vide = true;
    if (!lire_bloc(texte, b, vide)) {
      l.p.sautes.ajouter(l.ligne);
      continue;
    }
    if (!vide) l.executer(b);
  }
  if (l.premier) l.p.tour = l.plan == 180;
  sortie = std::move(l.p);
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

Parcours Interpreter(std::string_view programme) {
  Parcours p;
  Lignes_vue lignes{commun::Lecteur_lignes(programme)};
  interpreter(lignes, p, commun::sans_avancement(), programme.size());
  return p;
}

bool Interpreter(const texte::Texte& programme, Parcours& parcours, commun::Avancement& avancement) {
  Lignes_blocs lignes{texte::Lignes_texte(programme)};
  return interpreter(lignes, parcours, avancement, programme.size());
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
