// The run of a program that computes, from its compact form: values and parameters as each
// control keeps them, expressions, jumps, loops, calls, and the blocks handed on.
#include "apercu/macro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "apercu/macro_ops.h"
#include "commun/cp850.h"
#include "commun/nombres.h"

namespace apercu {

namespace {

using P = Programme_macro;

// Factor from degrees to radians: the trigonometric operators multiply their angle by it, and the
// inverse ones divide their result by it.
constexpr double DEGRE = std::numbers::pi / 180;
// Fanuc's locals are #1 to #33. Each level's array has one slot more, so that the variable number
// serves directly as the index.
constexpr int LOCAUX_FANUC = 33;
constexpr int LOCAUX_LINUXCNC = 30;
constexpr int PARAMETRES_LINUXCNC = 5602;
// Last LinuxCNC parameter that lire and ecrire take from storage. From 5001 to 5602 a read goes to
// systeme and a write stops the run.
constexpr int DERNIER_UTILISATEUR_LINUXCNC = 5000;
// Bound on open calls of all kinds together, checked before a frame is pushed. It stops a program
// that calls itself without end before the frames pile up.
constexpr size_t APPELS_MAX = 200;

// A value; vide for Fanuc's empty (#0, a variable never set).
struct Valeur {
  // Stays 0 when vide is set, and arithmetic counts an empty value as 0; only comparisons,
  // conditions and words of a block tell empty from zero.
  double v = 0;
  bool vide = false;
};

// Fanuc's argument list I: the local each letter of a G65 sets (0: not an argument).
int local_argument(char lettre) {
  static constexpr int LOCAL[26] = {1, 2, 3, 7, 8, 9, 0, 11, 4, 5, 6, 0, 13,
                                    0, 0, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
  return lettre >= 'A' && lettre <= 'Z' ? LOCAL[lettre - 'A'] : 0;
}

// One open call, pushed by appeler, appeler_o or cycle_de_tour and popped by retour_m99 or
// retour_o. Lines here are indexes into the program, counted from 0.
struct Cadre {
  std::int32_t retour;        // the line after the call
  std::int32_t debut;         // the sub's first line
  long long reste = 1;        // M98 L: passes still to run, this one included
  bool g65 = false;           // Fanuc: a level of locals of its own
  std::array<double, LOCAUX_LINUXCNC> sauves{};  // LinuxCNC: the caller's #1 to #30
  size_t repetitions = 0;     // LinuxCNC: the repeat counts open at the call
};

// A setting already computed but perhaps not yet stored. With cible 2, numero is an index into the
// names; otherwise it is the number of the variable, once executer has resolved a computed one.
struct Affectation {
  std::uint8_t cible;
  std::int32_t numero;
  Valeur v;
};

// State of one run. Methods that return bool give false when the run must end, and callers pass
// that straight up; the reason, if there is one, is already in r. The program, the control's state
// and the receiver are only referred to, so they must outlive the run.
struct Machine {
  const P& p;
  const Etat_commande* etat;
  const std::function<bool(const Bloc&)>& recevoir;
  Rapport_macro r;
  const bool fanuc;
  std::int32_t ligne = 0;  // the line being run

  std::vector<Valeur> globaux;  // Fanuc: #0 to #999; LinuxCNC: #0 to #5602
  // donne marks numbers the program has set; signale marks those already reported as read before
  // being set, so that each is reported once.
  std::vector<char> donne, signale;
  // The last level is the current one. The first belongs to the main program and stays; only G65
  // adds levels, while M98 shares its caller's.
  std::vector<std::array<Valeur, LOCAUX_FANUC + 1>> locaux{1};  // Fanuc, by level
  std::vector<Valeur> noms_globaux;
  std::vector<std::vector<Valeur>> noms_locaux{1};
  std::vector<Cadre> cadres;
  std::vector<std::pair<std::int32_t, long long>> repetitions;  // repeat's line, passes left
  std::vector<char> illisible_signale, appel_signale;
  std::vector<Affectation> en_attente;
  // One buffer reused from line to line: executer clears and refills it, so whoever needs a block
  // beyond the next line must copy it.
  Bloc bloc;
  int profil = 0;  // inside the sub of a lathe cycle's profile

  Machine(const P& prog, const Etat_commande* e, const std::function<bool(const Bloc&)>& f)
      : p(prog), etat(e), recevoir(f), fanuc(prog.langage == Langage_macro::fanuc) {
    size_t n = fanuc ? 1000 : PARAMETRES_LINUXCNC + 1;
    // A Fanuc variable starts empty, a LinuxCNC numbered parameter starts at 0.
    globaux.assign(n, Valeur{0, fanuc});
    donne.assign(n, 0);
    signale.assign(n, 0);
    for (auto& v : locaux[0]) v.vide = true;
    // For names, empty means not defined, in both the global and the local tables.
    noms_globaux.assign(p.noms.size(), Valeur{0, true});
    noms_locaux[0].assign(p.noms.size(), Valeur{0, true});
    illisible_signale.assign(p.lignes.size(), 0);
    appel_signale.assign(p.lignes.size(), 0);
  }

  bool arreter(std::string message) {
    // The first stop wins: a later message does not replace the one that explains the end. The
    // constant false lets callers write return arreter(...).
    if (!r.arret) r.arret = Arret_macro{std::move(message), ligne};
    return false;
  }
  bool non_suivie(const std::string& nom) {
    return arreter(joindre({commun::cp850("variable système "), nom, commun::cp850(" non suivie")}));
  }

  // --- Parameters

  bool systeme(long n, double& v) {
    const Etat_commande* e = etat;
    // Without a control state no number is answered, and the read ends the run as not followed.
    if (e && fanuc) {
      switch (n) {
        case 4001: v = e->mouvement; return true;
        case 4002: v = e->plan; return true;
        case 4003: v = e->increments ? 91 : 90; return true;
        case 4005: v = e->par_tour ? 95 : 94; return true;
        case 4006: v = e->pouces ? 20 : 21; return true;
        case 4009: v = e->cycle; return true;
        case 4010: v = e->retour_initial ? 98 : 99; return true;
        case 4014: v = 53 + e->repere; return true;
        case 4109: v = e->avance; return true;
        case 4119: v = e->vitesse; return true;
        case 4120: v = e->outil; return true;
        default: break;
      }
      if ((n >= 5001 && n <= 5005) || (n >= 5041 && n <= 5045)) {
        // Both ranges fold onto the same axes: 5001 and 5041 give index 0, 5005 and 5045 give
        // index 4.
        v = e->position[(n - 1) % 20];
        return true;
      }
    } else if (e) {
      if (n == 5220) return v = e->repere, true;
      if (n == 5400) return v = e->outil, true;
      if (n >= 5420 && n <= 5428) return v = e->position[n - 5420], true;
    }
    return non_suivie(joindre({"#", commun::entier(n)}));
  }

  bool numero(double x, long& n) {
    // Written as a negation so that NaN is refused too. The upper limit keeps the rounded number
    // within a 32-bit integer, which executer relies on when it stores it.
    if (!(x > -0.5 && x < 1e9)) return arreter(joindre({commun::cp850("numéro de variable impossible : "),
                                                        commun::forme_standard_sans_signe(x)}));
    // Rounds to the nearest, so a computed 2.9999999 means #3 and not #2.
    n = std::lround(x);
    return true;
  }

  // Order matters here: Fanuc's #0 and locals are answered first, then LinuxCNC's upper limit is
  // checked, then system numbers are sent to systeme, and only what remains indexes globaux.
  bool lire(long n, Valeur& v) {
    if (fanuc) {
      if (n == 0) return v = {0, true}, true;
      if (n <= LOCAUX_FANUC) return v = locaux.back()[n], true;
    } else if (n > PARAMETRES_LINUXCNC) {
      return arreter(joindre({commun::cp850("paramètre #"), commun::entier(n), commun::cp850(" hors limites")}));
    }
    const long dernier = fanuc ? 999 : DERNIER_UTILISATEUR_LINUXCNC;
    if (n > dernier) {
      // The target may be a stack slot that held an empty value before, and systeme fills in only
      // the number.
      v.vide = false;
      return systeme(n, v.v);
    }
    // Reading a common variable that the program has not set yet is no error: its number goes into
    // the report once, and the initial value is used.
    if (n >= 100 && n <= 999 && !donne[n] && !signale[n]) {
      signale[n] = 1;
      r.communs_lus_avant.push_back(static_cast<int>(n));
    }
    v = globaux[n];
    return true;
  }

  bool lire_nom(std::uint32_t id, Valeur& v) {
    const std::string& nom = p.noms[id];
    // A leading underscore makes a name global. A value the program has stored comes before the
    // control's own, since predefini is asked only when the slot is empty.
    if (nom[0] == '_') {
      v = noms_globaux[id];
      if (!v.vide) return true;
      v.vide = false;
      return predefini(nom, v.v);
    }
    v = noms_locaux.back()[id];
    if (v.vide) return arreter(joindre({commun::cp850("paramètre #<"), nom, commun::cp850("> non défini")}));
    return true;
  }

  // LinuxCNC's named parameters of the control's state.
  bool predefini(const std::string& nom, double& v) {
    static constexpr std::string_view AXES[] = {"_x", "_y", "_z", "_a", "_b", "_c", "_u", "_v", "_w"};
    const Etat_commande* e = etat;
    // The value before any sub has returned one; it needs no control state. Once retour_o has
    // stored a value, lire_nom finds that first.
    if (nom == "_value") return v = 0, true;
    if (e) {
      for (int k = 0; k < 9; ++k)
        if (nom == AXES[k]) return v = e->position[k], true;
      if (nom == "_feed") return v = e->avance, true;
      if (nom == "_rpm") return v = e->vitesse, true;
      if (nom == "_current_tool") return v = e->outil, true;
      // These codes are ten times the G number: plane 17 gives 170.
      if (nom == "_plane") return v = e->plan * 10, true;
      if (nom == "_absolute") return v = e->increments ? 0 : 1, true;
      if (nom == "_incremental") return v = e->increments ? 1 : 0, true;
      if (nom == "_metric") return v = e->pouces ? 0 : 1, true;
      if (nom == "_imperial") return v = e->pouces ? 1 : 0, true;
      // 80 stands for no canned cycle, so the motion mode answers then: cycle 81 gives 810, while
      // cycle 80 with motion 1 gives 10.
      if (nom == "_motion_mode") return v = (e->cycle != 80 ? e->cycle : e->mouvement) * 10, true;
      // Systems 1 to 6 go by tens, from 540 to 590; the following ones by units, so 7 gives 591
      // and 9 gives 593.
      if (nom == "_coord_system") return v = e->repere <= 6 ? 530 + 10 * e->repere : 590 + e->repere - 6, true;
    }
    return non_suivie(joindre({"#<", nom, ">"}));
  }

  // texte is used only for the message of a Fanuc alarm. Of the system numbers none is stored:
  // they are ignored or end the run.
  bool ecrire(long n, Valeur v, std::uint32_t texte) {
    if (fanuc) {
      if (n == 0) return arreter(commun::cp850("#0 ne se donne pas"));
      if (n <= LOCAUX_FANUC) return locaux.back()[n] = v, true;
      if (n <= 999) {
        globaux[n] = v;
        donne[n] = 1;
        return true;
      }
      // Setting #3000 ends the run by design: a value of 5 gives "alarme 3005", followed by the
      // line's text when there is one. An index past the end of the texts means no text.
      if (n == 3000) {
        std::string alarme = joindre({"alarme ", commun::entier(3000 + std::lround(v.v))});
        if (texte < p.textes.size() && !p.textes[texte].empty()) alarme = joindre({alarme, " : ", p.textes[texte]});
        return arreter(alarme);
      }
      // Clocks, message stops and parts counts: nothing of the path.
      if ((n >= 3001 && n <= 3006) || n == 3901 || n == 3902) return true;
      return non_suivie(joindre({"#", commun::entier(n)}));
    }
    if (n == 0 || n > PARAMETRES_LINUXCNC)
      return arreter(joindre({commun::cp850("paramètre #"), commun::entier(n), commun::cp850(" hors limites")}));
    if (n > DERNIER_UTILISATEUR_LINUXCNC) return non_suivie(joindre({"#", commun::entier(n)}));
    globaux[n] = v;
    donne[n] = 1;
    return true;
  }

  bool affecter(const Affectation& a, std::uint32_t texte) {
    // A computed number has been resolved to a plain one by executer before it gets here, so only
    // names need telling apart.
    if (a.cible == 2) {
      const std::string& nom = p.noms[a.numero];
      (nom[0] == '_' ? noms_globaux : noms_locaux.back())[a.numero] = a.v;
      return true;
    }
    return ecrire(a.numero, a.v, texte);
  }

  // --- Expressions

  bool comparer(double a, double b, bool egal_vide, std::uint8_t op) {
    const double tolerance = fanuc ? 1e-9 : 1e-4;  // LinuxCNC's own for EQ and NE
    // egal_vide says that both sides are empty or neither is. So an empty variable is not equal to
    // one that holds 0, although both come in as 0; the order comparisons do see them as equal.
    bool egal = egal_vide && std::fabs(a - b) < tolerance;
    switch (op) {
      case OP_EQ: return egal;
      case OP_NE: return !egal;
      case OP_GT: return a > b;
      case OP_GE: return a >= b;
      case OP_LT: return a < b;
      default: return a <= b;
    }
  }

  bool evaluer(const P::Expr& e, Valeur& resultat) {
    // An empty range of operations means a constant, returned without touching the stack.
    if (e.debut == e.fin) return resultat = {e.constante, false}, true;
    // The operations are in postfix order. With #1 at 3, #1+2 pushes 3, pushes 2, then OP_ADD
    // leaves 5 in pile[0]. Expressions must not need more than these 72 places at once.
    Valeur pile[72];
    int h = 0;
    for (std::uint32_t k = e.debut; k < e.fin; ++k) {
      const P::Op& op = p.ops[k];
      switch (op.code) {
        case OP_CONST: pile[h++] = {op.v, false}; continue;
        case OP_NUM:
          if (!lire(op.n, pile[h++])) return false;
          continue;
        case OP_NUM_CALCULE: {
          long n;
          // The top of the stack is both the number to look up and the place for the value found,
          // so the height does not change.
          if (!numero(pile[h - 1].v, n) || !lire(n, pile[h - 1])) return false;
          continue;
        }
        case OP_NOM:
          if (!lire_nom(op.n, pile[h++])) return false;
          continue;
        case OP_EXISTE: {
          const bool global = p.noms[op.n][0] == '_';
          // Looks at the slot directly instead of calling lire_nom, which would stop the run on a
          // local name that is not defined.
          pile[h++] = {(global ? noms_globaux : noms_locaux.back())[op.n].vide ? 0.0 : 1.0, false};
          continue;
        }
        case OP_NEG:
          pile[h - 1].v = -pile[h - 1].v;  // an empty stays empty: X-#1 is left out too
          continue;
        default:
          break;
      }
      // Relies on the codes of the two-operand operators being contiguous, from OP_ADD to OP_XOU;
      // a new one must be placed within that range.
      if (op.code >= OP_ADD && op.code <= OP_XOU) {
        Valeur b = pile[--h];
        Valeur& a = pile[h - 1];
        // Empty operands count as 0 here, and the result is a real value: empty plus empty is 0,
        // not empty.
        double x = a.vide ? 0 : a.v, y = b.vide ? 0 : b.v;
        double z = 0;
        switch (op.code) {
          case OP_ADD: z = x + y; break;
          case OP_SUB: z = x - y; break;
          case OP_MUL: z = x * y; break;
          case OP_DIV:
          case OP_MOD:
            if (y == 0) return arreter(commun::cp850("division par zéro"));
            if (op.code == OP_DIV) {
              z = x / y;
            } else {
              z = std::fmod(x, y);
              // fmod takes the sign of x. For -7 MOD 3 it gives -1, which Fanuc keeps and LinuxCNC
              // brings up to 2.
              if (!fanuc && z < 0) z += std::fabs(y);
            }
            break;
          case OP_PUIS:
            z = std::pow(x, y);
            // NaN comes for instance from a negative number raised to a fractional power. An
            // overflow to infinity is left to the test at the end.
            if (std::isnan(z)) return arreter(commun::cp850("puissance impossible"));
            break;
          case OP_EQ: case OP_NE: case OP_GT: case OP_GE: case OP_LT: case OP_LE:
            z = comparer(x, y, a.vide == b.vide, op.code) ? 1 : 0;
            break;
          default: {
            if (fanuc) {  // bit by bit on whole numbers
              long long i = std::llround(x), j = std::llround(y);
              z = static_cast<double>(op.code == OP_ET ? (i & j) : op.code == OP_OU ? (i | j) : (i ^ j));
            } else {
              bool i = x != 0, j = y != 0;
              z = (op.code == OP_ET ? (i && j) : op.code == OP_OU ? (i || j) : (i != j)) ? 1 : 0;
            }
          }
        }
        a = {z, false};
        continue;
      }
      // The first operand is y, the second x. ATAN of -1 over 1 is -45 degrees, which becomes 315
      // for Fanuc and stays -45 for LinuxCNC.
      if (op.code == OP_ATAN2) {
        Valeur b = pile[--h];
        Valeur& a = pile[h - 1];
        double y = a.vide ? 0 : a.v, x = b.vide ? 0 : b.v;
        if (x == 0 && y == 0) return arreter(commun::cp850("ATAN de 0/0"));
        double z = std::atan2(y, x) / DEGRE;
        if (fanuc && z < 0) z += 360;  // Fanuc's from 0 to 360
        a = {z, false};
        continue;
      }
      // What is left are the functions of one operand: they replace the top of the stack, and an
      // empty operand counts as 0.
      Valeur& a = pile[h - 1];
      double x = a.vide ? 0 : a.v, z = 0;
      switch (op.code) {
        case OP_SIN: z = std::sin(x * DEGRE); break;
        case OP_COS: z = std::cos(x * DEGRE); break;
        case OP_TAN: z = std::tan(x * DEGRE); break;
        case OP_ASIN:
        case OP_ACOS:
          if (x < -1 || x > 1)
            return arreter(joindre({op.code == OP_ASIN ? "ASIN" : "ACOS", commun::cp850(" d'un nombre hors de -1 à 1")}));
          z = (op.code == OP_ASIN ? std::asin(x) : std::acos(x)) / DEGRE;
          break;
        case OP_ATAN: z = std::atan(x) / DEGRE; break;
        case OP_SQRT:
          if (x < 0) return arreter(commun::cp850("racine d'un nombre négatif"));
          z = std::sqrt(x);
          break;
        case OP_ABS: z = std::fabs(x); break;
        case OP_ROUND: z = std::round(x); break;
        // Fanuc drops the fraction and FUP goes away from 0; LinuxCNC goes down and up.
        case OP_FIX: z = fanuc ? std::trunc(x) : std::floor(x); break;
        // FUP of -1.2 gives -2 for Fanuc and -1 for LinuxCNC; for 1.2 both give 2.
        case OP_FUP: z = fanuc ? (x < 0 ? std::floor(x) : std::ceil(x)) : std::ceil(x); break;
        case OP_EXP: z = std::exp(x); break;
        case OP_LN:
          if (x <= 0) return arreter(commun::cp850("logarithme d'un nombre nul ou négatif"));
          z = std::log(x);
          break;
        default: break;
      }
      a = {z, false};
    }
    resultat = pile[0];
    // Catches a final result that overflowed, such as EXP of 1000, before it reaches a variable or
    // a word. An empty result passes as it is.
    if (!resultat.vide && !std::isfinite(resultat.v)) return arreter(commun::cp850("valeur trop grande"));
    return true;
  }

  // An empty value is false, and any number other than 0 is true, negative ones included.
  bool vrai(const P::Expr& e, bool& oui) {
    Valeur v;
    if (!evaluer(e, v)) return false;
    oui = !v.vide && v.v != 0;
    return true;
  }

  // --- Blocks

  // The words and settings of a line. LinuxCNC sets the parameters once the whole line is
  // read; Fanuc at once, in order. The block goes on when it has words (passer).
  bool executer(std::int32_t k, bool passer) {
    const P::Ligne& l = p.lignes[k];
    bloc.ligne = k + 1;
    bloc.numero = l.numero;
    bloc.profil = profil > 0;
    bloc.mots.clear();
    en_attente.clear();
    for (std::uint32_t k = l.premiere; k < l.premiere + l.nombre; ++k) {
      const P::Instruction& in = p.instructions[k];
      Valeur v;
      if (!evaluer(in.valeur, v)) return false;
      if (in.lettre) {
        // A word whose value is empty is left out: with #1 never set, X#1 gives no X at all, which
        // differs from X0.
        if (!v.vide) bloc.mots.push_back({in.lettre, v.v, in.avec_point});
        continue;
      }
      Affectation a{in.cible, in.numero, v};
      // The number on the left is itself an expression. It is computed after the value, then
      // turned into a plain number so that affecter can store it.
      if (in.cible == 1) {
        Valeur n;
        long i;
        if (!evaluer(p.expressions[in.numero], n) || !numero(n.v, i)) return false;
        a.cible = 0;
        a.numero = static_cast<std::int32_t>(i);
      }
      // With #1 at 0, a line that sets #1 to 2 and then uses X#1 gives X2 for Fanuc but X0 for
      // LinuxCNC, because the setting waits there until the words are read.
      if (fanuc) {
        if (!affecter(a, l.texte)) return false;
      } else {
        en_attente.push_back(a);
      }
    }
    for (const Affectation& a : en_attente)
      if (!affecter(a, l.texte)) return false;
    // The settings are done before the block is handed on. A line without words hands on nothing,
    // and a refusal by the receiver ends the run as interrupted.
    if (passer && !bloc.mots.empty() && !recevoir(bloc)) {
      r.interrompu = true;
      return false;
    }
    return true;
  }

  std::int32_t programme(double numero) const {
    // Binary search: the programs must be sorted by number. The result is the index of the
    // program's line, or -1 when there is none.
    auto it = std::lower_bound(p.programmes.begin(), p.programmes.end(), static_cast<long long>(std::llround(numero)),
                               [](const auto& a, long long n) { return a.first < n; });
    return it != p.programmes.end() && it->first == std::llround(numero) ? it->second : -1;
  }

  // The line of N n in the program of line k; -1 when none.
  std::int32_t sequence(std::int32_t k, double n) const {
    // The number must fit the low 32 bits of the key, and 4e9 is just below that limit.
    if (n < 0 || n > 4e9) return -1;
    // The key has the program's index in its high half and N in its low half, so the same N in two
    // programs gives two keys. The sequences must be sorted by this key for the search to work.
    std::uint64_t cle = (static_cast<std::uint64_t>(p.programme_de[k]) << 32) |
                        static_cast<std::uint32_t>(std::llround(n));
    auto it = std::lower_bound(p.sequences.begin(), p.sequences.end(), cle,
                               [](const auto& a, std::uint64_t c) { return a.first < c; });
    return it != p.sequences.end() && it->first == cle ? it->second : -1;
  }

  // depuis decides in which program N is looked up. On failure pc is left as it was and the run
  // stops.
  bool aller(std::int32_t depuis, double n, std::int32_t& pc) {
    std::int32_t k = sequence(depuis, n);
    if (k < 0) return arreter(joindre({"N", commun::forme_standard_sans_signe(n), " introuvable"}));
    pc = k;
    return true;
  }

  void non_suivi(std::int32_t k, std::string nom) {
    // A call inside a loop is reported once for its line, not once per pass.
    if (appel_signale[k]) return;
    appel_signale[k] = 1;
    r.non_suivis.push_back({k + 1, std::move(nom)});
  }

  static std::string nom_programme(double n) {
    std::string t = commun::entier(std::llround(n));
    // Pads to four digits: 10 gives O0010, while 12345 stays O12345.
    return joindre({"O", std::string(t.size() < 4 ? 4 - t.size() : 0, '0'), t});
  }

  bool appeler(std::int32_t k, std::int32_t& pc) {
    const P::Ligne& l = p.lignes[k];
    const bool g65 = l.genre == P::appel_g65;
    Valeur pv{0, true}, lv{1, false};
    if (!p.condition(l).presente()) return arreter(commun::cp850(g65 ? "G65 sans P" : "M98 sans P"));
    if (!evaluer(p.condition(l), pv) || (p.second(l).presente() && !evaluer(p.second(l), lv))) return false;
    double numero = pv.v;
    long long fois = std::llround(lv.v);
    // Only for M98 without an L: 30010 divided by 10000 gives 3 passes, and the remainder 10 is
    // the program.
    if (!p.second(l).presente() && !g65 && numero > 9999) {  // M98 P30010: three times O0010
      fois = std::llround(numero) / 10000;
      numero = static_cast<double>(std::llround(numero) % 10000);
    }
    std::int32_t debut = programme(numero);
    // A program that is not in the file does not end the run: the call is noted and the run goes
    // on at the next line.
    if (debut < 0) {
      non_suivi(k, nom_programme(numero));
      pc = k + 1;
      return true;
    }
    if (fois <= 0) {
      pc = k + 1;
      return true;
    }
    if (cadres.size() >= APPELS_MAX) return arreter(commun::cp850("appels trop imbriqués"));
    Cadre c;
    // The run resumes below the call and starts below the program's own line, so that line is not
    // taken for the start of another program.
    c.retour = k + 1;
    c.debut = debut + 1;
    c.reste = fois;
    c.g65 = g65;
    if (g65) {
      std::array<Valeur, LOCAUX_FANUC + 1> niveau;
      for (auto& v : niveau) v = {0, true};
      // The arguments are computed while the caller's level is still the current one; pushing
      // niveau earlier would make them read the new, empty locals. Locals without an argument stay
      // empty.
      for (std::uint32_t i = l.premiere; i < l.premiere + l.nombre; ++i) {
        const P::Instruction& in = p.instructions[i];
        int local = local_argument(in.lettre);
        if (local == 0) continue;
        if (!evaluer(in.valeur, niveau[local])) return false;
      }
      locaux.push_back(niveau);
    }
    cadres.push_back(c);
    pc = c.debut;
    return true;
  }

  bool appeler_o(std::int32_t k, std::int32_t& pc) {
    const P::Ligne& l = p.lignes[k];
    if (l.autre < 0) {
      non_suivi(k, joindre({"o", p.noms[l.etiquette]}));
      pc = k + 1;
      return true;
    }
    if (cadres.size() >= APPELS_MAX) return arreter(commun::cp850("appels trop imbriqués"));
    std::array<double, LOCAUX_LINUXCNC> args{};
    // All arguments are computed before any parameter is overwritten, so a call with [#2] [#1]
    // really swaps the two. Those beyond the thirtieth are ignored.
    for (std::uint32_t i = 0; i < l.arguments && i < LOCAUX_LINUXCNC; ++i) {
      Valeur v;
      if (!evaluer(p.expressions[l.premier_argument + i], v)) return false;
      args[i] = v.v;
    }
    Cadre c;
    c.retour = k + 1;
    c.debut = l.autre + 1;
    c.repetitions = repetitions.size();
    // Saves the caller's value and puts the argument in its place in one pass; parameters without
    // an argument become 0 for the sub.
    for (int i = 0; i < LOCAUX_LINUXCNC; ++i) {
      c.sauves[i] = globaux[i + 1].v;
      globaux[i + 1] = {args[i], false};
    }
    cadres.push_back(c);
    noms_locaux.emplace_back(p.noms.size(), Valeur{0, true});
    pc = c.debut;
    return true;
  }

  bool retour_o(const P::Ligne& l, std::int32_t& pc) {
    if (p.condition(l).presente()) {
      // The value is computed first, while the sub's own parameters and names are still in place.
      Valeur v;
      if (!evaluer(p.condition(l), v)) return false;
      // Index 0 of the names is taken to be _value; lire_nom reads it back from there.
      noms_globaux[0] = v;  // #<_value>
    }
    // A return outside any call puts pc past the last line, which ends the loop in courir.
    if (cadres.empty()) return pc = static_cast<std::int32_t>(p.lignes.size()), true;
    const Cadre& c = cadres.back();
    for (int i = 0; i < LOCAUX_LINUXCNC; ++i) globaux[i + 1] = {c.sauves[i], false};
    // Drops the counts of repeats that the sub left open by returning from inside them, and keeps
    // the caller's.
    repetitions.resize(c.repetitions);
    noms_locaux.pop_back();
    // c refers to the last frame, so everything needed from it is read before it is popped.
    pc = c.retour;
    cadres.pop_back();
    return true;
  }

  // The counts of repeat inside the loop at line boucle (itself included when tout).
  void fermer_repetitions(std::int32_t boucle, bool tout) {
    const std::int32_t fin = p.lignes[boucle].autre;
    // Loops are recognised by line: an open count belongs here when its repeat stands between the
    // loop's first and last lines. A break drops the loop's own count too; a continue keeps it, as
    // the end line still needs it.
    while (!repetitions.empty() && repetitions.back().first >= boucle + (tout ? 0 : 1) &&
           repetitions.back().first <= fin)
      repetitions.pop_back();
  }

  // The sub named by the Q of a LinuxCNC lathe cycle (G70 to G72) in the block just
  // computed: its line, or -1 (no such cycle, or no such sub in the file).
  std::int32_t sub_du_profil() const {
    bool cycle = false;
    double q = -1;
    for (const Mot& m : bloc.mots) {
      // Multiplied by ten and rounded so that decimal codes compare as whole numbers: G71.2 gives
      // 712.
      const long g = m.lettre == 'G' ? std::lround(m.valeur * 10) : 0;
      if (g == 700 || g == 710 || g == 711 || g == 712 || g == 720 || g == 721 || g == 722) cycle = true;
      if (m.lettre == 'Q') q = m.valeur;
    }
    // Without a Q, q is still -1 and fails the range test. A fractional Q names no sub.
    if (!cycle || !(q >= 0 && q < 1e9) || q != std::floor(q)) return -1;
    const std::string nom = commun::entier(static_cast<long long>(q));
    for (size_t k = 0; k < p.lignes.size(); ++k)
      if (p.lignes[k].genre == P::o_sub && p.noms[static_cast<size_t>(p.lignes[k].etiquette)] == nom)
        return static_cast<std::int32_t>(k);
    return -1;
  }

  // A LinuxCNC lathe cycle: its profile's sub run as a call, its blocks handed marked as
  // the profile's (the position they reach answers #<_x> and #<_z>), then the cycle's block.
  // False when the run ends.
  bool cycle_de_tour(std::int32_t k, std::int32_t sub, size_t borne) {
    // A copy, because the lines of the profile's sub refill bloc before the cycle's own block is
    // handed on.
    Bloc cycle = bloc;
    if (cadres.size() >= APPELS_MAX) return arreter(commun::cp850("appels trop imbriqués"));
    Cadre c;
    c.retour = k + 1;
    c.debut = sub + 1;
    c.repetitions = repetitions.size();
    // Unlike appeler_o, this saves #1 to #30 but leaves them in place, so the profile's sub sees
    // the caller's values; retour_o restores them.
    for (int i = 0; i < LOCAUX_LINUXCNC; ++i) c.sauves[i] = globaux[i + 1].v;
    cadres.push_back(c);
    noms_locaux.emplace_back(p.noms.size(), Valeur{0, true});
    ++profil;
    // The depth given includes the frame just pushed, so the inner run ends when that frame is
    // popped, not when a sub called from the profile returns. While profil is set no other cycle
    // is looked for, so courir nests only once.
    const bool suite = courir(borne, c.debut, cadres.size());
    --profil;
    if (!suite) return false;
    if (!recevoir(cycle)) {
      r.interrompu = true;
      return false;
    }
    return true;
  }

  // From line depart until the end, or (fond > 0) until the sub of depth fond returns: true
  // then, false when the run ends.
  bool courir(size_t borne, std::int32_t depart = 0, size_t fond = 0) {
    const auto n = static_cast<std::int32_t>(p.lignes.size());
    std::int32_t pc = depart;
    // Tells whether something of the main program has run. A program line met before that is its
    // own heading; one met afterwards, with no call open, ends the run.
    bool commence = fond > 0;
    while (pc < n) {
      const P::Ligne& l = p.lignes[pc];
      ligne = pc + 1;
      // The count is in r, so the inner run of a profile draws on the same limit. With a limit of
      // 100, the 101st line stops the run and the count goes back to 100.
      if (++r.blocs_executes > borne) {
        r.blocs_executes = borne;
        arreter(commun::cp850("arrêté : boucle trop longue ?"));
        return false;
      }
      const std::int32_t k = pc;
      // The next line is the default; the cases below overwrite pc only to jump, and use k for the
      // line being run.
      pc = k + 1;
      bool oui = false;
      Valeur v;
      switch (l.genre) {
        case P::simple:
          if (!fanuc && profil == 0 && l.nombre) {
            // Computed without being handed on, because a lathe cycle must have its profile's
            // blocks sent first. Any other block is handed on just below.
            if (!executer(k, false)) return false;
            const std::int32_t sub = sub_du_profil();
            if (sub >= 0) {
              if (!cycle_de_tour(k, sub, borne)) return false;
            } else if (!bloc.mots.empty() && !recevoir(bloc)) {
              r.interrompu = true;
              return false;
            }
          } else if (!executer(k, true)) {
            return false;
          }
          if (l.fin_programme) return false;
          if (l.nombre) commence = true;
          break;
        case P::illisible:
          // An unreadable line is noted once and skipped; the run goes on.
          if (!illisible_signale[k]) {
            illisible_signale[k] = 1;
            r.lignes_illisibles.push_back(k + 1);
          }
          commence = true;
          break;
        case P::erreur:
          arreter(p.textes[l.texte]);
          return false;
        case P::programme:
          // The start of another program: the one that runs has ended.
          if (!cadres.empty()) {
            // Running into the next program from within a call counts as that call's M99, further
            // passes included.
            if (!retour_m99(l, pc)) return false;
            break;
          }
          if (commence) return false;
          if (!executer(k, true)) return false;
          break;
        case P::aller:
          if (!evaluer(p.condition(l), v) || !aller(k, v.v, pc)) return false;
          break;
        case P::si_aller:
          if (!vrai(p.condition(l), oui)) return false;
          if (oui && (!evaluer(p.second(l), v) || !aller(k, v.v, pc))) return false;
          break;
        case P::si_alors:
          if (!vrai(p.condition(l), oui)) return false;
          if (oui && !executer(k, true)) return false;
          break;
        case P::tant_que:
          if (!vrai(p.condition(l), oui)) return false;
          // cible is the line that ends the loop; that line jumps back to this one, so the
          // condition is tested again before each pass.
          if (!oui) pc = l.cible + 1;
          break;
        case P::faire:
          break;
        case P::fin_boucle:
          pc = l.cible;
          break;
        case P::appel_m98:
          // The line's own words go out before the call, and the call then sets pc.
          if (!executer(k, true) || !appeler(k, pc)) return false;
          if (l.fin_programme) return false;
          break;
        case P::appel_g65:
          if (!appeler(k, pc)) return false;
          break;
        case P::retour_m99:
          if (!executer(k, true)) return false;
          if (cadres.empty()) {
            r.fin_par_m99 = true;
            return false;
          }
          if (!retour_m99(l, pc)) return false;
          break;
        case P::o_sub:
          // Met in the normal flow, a sub is only a definition and is stepped over. Calls start
          // one line lower and do not pass here.
          pc = l.autre + 1;
          break;
        case P::o_endsub:
        case P::o_return:
          if (!retour_o(l, pc)) return false;
          // Only the inner run of a profile has a fond above 0; for the main run this test is
          // false.
          if (cadres.size() < fond) return true;
          break;
        case P::o_call:
          if (!appeler_o(k, pc)) return false;
          break;
        case P::o_if: {
          if (!vrai(p.condition(l), oui)) return false;
          std::int32_t j = k;
          // Follows the chain from if to each elseif until a condition holds. An else or the endif
          // ends the search whatever came before, and the run goes on just below the line found.
          while (!oui) {
            j = p.lignes[j].autre;
            const P::Ligne& b = p.lignes[j];
            if (b.genre == P::o_elseif && !vrai(p.condition(b), oui)) return false;
            if (b.genre != P::o_elseif) oui = true;
          }
          pc = j + 1;
          break;
        }
        // Reached only by running off the end of a branch that was taken, so the rest of the chain
        // is skipped.
        case P::o_elseif:
        case P::o_else:
          pc = l.cible + 1;
          break;
        case P::o_endif:
        case P::o_do:
          break;
        case P::o_while:
          if (!vrai(p.condition(l), oui)) return false;
          if (!oui) pc = l.autre + 1;
          break;
        case P::o_endwhile:
          pc = l.cible;
          break;
        case P::o_dowhile:
          if (!vrai(p.condition(l), oui)) return false;
          if (oui) pc = l.cible + 1;
          break;
        case P::o_repeat:
          if (!evaluer(p.condition(l), v)) return false;
          // The count is rounded once, on entry. Zero or less skips the whole loop and opens no
          // count, so the end line has nothing to close.
          if (std::llround(v.v) > 0) repetitions.push_back({k, std::llround(v.v)});
          else pc = l.autre + 1;
          break;
        case P::o_endrepeat:
          // The count falls at the end of each pass: with 3 it becomes 2 and 1, jumping back both
          // times, then 0, which falls to the branch below and closes it. That makes three passes.
          if (!repetitions.empty() && repetitions.back().first == l.cible && --repetitions.back().second > 0) {
            pc = l.cible + 1;
          } else if (!repetitions.empty() && repetitions.back().first == l.cible) {
            repetitions.pop_back();
          }
          break;
        case P::o_break:
          fermer_repetitions(l.cible, true);
          pc = p.lignes[l.cible].autre + 1;
          break;
        case P::o_continue:
          fermer_repetitions(l.cible, false);
          // A while is tested again at its first line; the other loops go to their end line, where
          // the condition is tested or the passes are counted.
          pc = p.lignes[l.cible].genre == P::o_while ? l.cible : p.lignes[l.cible].autre;
          break;
      }
    }
    return false;
  }

  // M99: the next pass of M98 L, or back to the caller (to its N P when given).
  bool retour_m99(const P::Ligne& l, std::int32_t& pc) {
    Cadre& c = cadres.back();
    // With L3, reste goes 3, 2, 1 and starts the sub again twice, then reaches 0 and returns. An
    // M99 with a P returns at once and gives up the passes left. Passes of a G65 share one level
    // of locals.
    if (!p.condition(l).presente() && --c.reste > 0) {
      pc = c.debut;
      return true;
    }
    // Copied before the pop, after which c no longer refers to a frame.
    const std::int32_t retour = c.retour;
    if (c.g65) locaux.pop_back();
    cadres.pop_back();
    pc = retour;
    if (p.condition(l).presente()) {
      Valeur v;
      // The P is computed after the pop, so with the caller's locals, and retour - 1 is the
      // calling line, so N is looked up in the caller's program.
      if (!evaluer(p.condition(l), v) || !aller(retour - 1, v.v, pc)) return false;
    }
    return true;
  }
};

}  // namespace

Rapport_macro executer_macro(const Programme_macro& p, const Etat_commande* etat,
                             const std::function<bool(const Bloc&)>& bloc, size_t borne) {
  Machine m(p, etat, bloc);
  // The result is not needed: however the run ends, the reason is in the report. The variables
  // read before being set were noted in order of reading, hence the sort that follows.
  m.courir(borne);
  std::sort(m.r.communs_lus_avant.begin(), m.r.communs_lus_avant.end());
  return std::move(m.r);
}

}  // namespace apercu
