// The lines of a program that computes, read once into their compact form: words,
// parameter settings, expressions in reverse Polish order, and the jumps of the loops and
// of the o-words matched when the whole program is read.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "apercu/macro.h"
#include "apercu/macro_ops.h"
#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace apercu {

namespace {

using P = Programme_macro;

// A line as it is read: its two expressions beside it until it is kept.
struct Lue : P::Ligne {
  P::Expr condition, second;
};

// Capitals alone count. The line is normalised before any reading, so lower case is found inside
// <> names, which nom() takes whole.
bool est_lettre(char c) { return c >= 'A' && c <= 'Z'; }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

// A line as the controls read it: comments and blanks removed, letters in upper case,
// names in <> in lower case (LinuxCNC ignores both). The first comment is kept: the text of
// an alarm.
void normaliser(std::string_view l, std::string& s, std::string& commentaire) {
  // s and commentaire are the caller's buffers, emptied here and filled again, so nothing of the
  // previous line may survive in them.
  s.clear();
  commentaire.clear();
  bool premier = true, nom = false;
  for (size_t i = 0; i < l.size(); ++i) {
    char c = l[i];
    if (c == ';') break;
    if (c == '(') {
      size_t f = l.find(')', i);
      // An unclosed comment runs to the end of the line; i = f then ends the loop.
      if (f == std::string_view::npos) f = l.size();
      if (premier) commentaire = commun::sans_blancs(l.substr(i + 1, f - i - 1));
      premier = false;
      i = f;
      continue;
    }
    // Dropping blanks joins what they separated: "G 1 X 1 0" becomes "G1X10". The tests further
    // on, such as the one for "IF[", count on this.
    if (c == ' ' || c == '\t' || static_cast<unsigned char>(c) < 0x20) continue;
    if (c == '<') nom = true;
    if (c == '>') nom = false;
    // Names go to lower case so that #<Depth> and #<DEPTH> intern to one index, while keywords and
    // word letters outside <> go to capitals for the comparisons of the reader.
    if (nom && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (!nom && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    s += c;
  }
}

// The tallest evaluation stack an expression may need; lire_expr refuses more. Twice this bounds
// the counted reading calls, since a bracket costs two of them: one expression and one unaire.
constexpr int PILE_MAX = 64;

// Recursive descent over one normalised line. Operations go straight to the end of p.ops as they
// are read. A method that returns false may leave the cursor and p.ops partway through;
// ajouter_ligne then cuts the program's arrays back to their sizes before the line.
struct Lecteur {
  P& p;
  std::string_view s;
  size_t i = 0;
  int profondeur = 0, profondeur_max = 0;
  int imbrication = 0;  // of the reading's calls: a line of a million '[' does not read

  bool fin() const { return i >= s.size(); }
  char c() const { return i < s.size() ? s[i] : '\0'; }
  bool prendre(char x) {
    if (c() != x) return false;
    ++i;
    return true;
  }
  bool prendre(std::string_view mot) {
    if (s.substr(i, mot.size()) != mot) return false;
    i += mot.size();
    return true;
  }
  bool devant(std::string_view mot) const { return s.substr(i, mot.size()) == mot; }

  // Follows the stack height the run will need, without computing anything. For [1+[2*3]] the
  // three constants raise it to 3, then the two operators bring it back to 1; profondeur_max keeps
  // the 3.
  void emettre(std::uint8_t code, std::uint32_t n = 0, double v = 0) {
    p.ops.push_back({code, n, v});
    profondeur += effet_pile(code);
    profondeur_max = std::max(profondeur_max, profondeur);
  }

  // Digits with one point; avec_point when it has one.
  bool nombre(double& v, bool& avec_point) {
    // v and avec_point are written even when no digit is found, so a caller may read them before
    // testing the result. For 12.5, entier reaches 12, then pas becomes 0.1 and fraction 0.5. A
    // lone '.' is passed over and returns false.
    double entier = 0, fraction = 0, pas = 1;
    bool chiffres = false;
    avec_point = false;
    for (; i < s.size(); ++i) {
      char x = s[i];
      if (est_chiffre(x)) {
        chiffres = true;
        if (avec_point) fraction += (x - '0') * (pas /= 10);
        else entier = entier * 10 + (x - '0');
      } else if (x == '.' && !avec_point) {
        avec_point = true;
      } else {
        break;
      }
    }
    v = entier + fraction;
    return chiffres;
  }

  std::uint32_t nom() {  // after '<', up to '>'
    // An empty name or a missing '>' gives UINT32_MAX, the mark of failure for the callers, and
    // leaves i where it was.
    size_t f = s.find('>', i);
    if (f == std::string_view::npos || f == i) return UINT32_MAX;
    std::string_view n = s.substr(i, f - i);
    i = f + 1;
    return interner(p, n);
  }

  // After '#': the parameter read, its value on the stack.
  bool parametre() {
    if (prendre('<')) {
      std::uint32_t n = nom();
      if (n == UINT32_MAX) return false;
      emettre(OP_NOM, n);
      return true;
    }
    if (est_chiffre(c())) {
      double v;
      bool point;
      if (!nombre(v, point) || point) return false;
      // Capped before the cast, because converting a double beyond the range of the integer type
      // is undefined. #99999999999 thus becomes number 1000000000.
      emettre(OP_NUM, static_cast<std::uint32_t>(std::min(v, 1e9)));
      return true;
    }
    if (c() == '#' || c() == '[') {
      // The number is itself computed first. ##5 emits OP_NUM 5, then OP_NUM_CALCULE, which takes
      // the value of #5 as the number of the parameter to read.
      if (!primaire()) return false;
      emettre(OP_NUM_CALCULE);
      return true;
    }
    return false;
  }

  // A function's name, then its argument in brackets (two for ATAN, POW).
  bool fonction() {
    size_t d = i;
    while (est_lettre(c())) ++i;
    std::uint8_t code = fonction_de(s.substr(d, i - d));
    if (code == OP_AUCUN || c() != '[') return false;
    ++i;
    // The parameter is named but not read: the operation carries the index of the name, and no
    // OP_NOM is emitted for it.
    if (code == OP_EXISTE) {
      if (!prendre("#<")) return false;
      std::uint32_t n = nom();
      if (n == UINT32_MAX || !prendre(']')) return false;
      emettre(OP_EXISTE, n);
      return true;
    }
    if (!expression(0)) return false;
    bool deux = false;
    if ((code == OP_ATAN || code == OP_PUIS) && p.langage == Langage_macro::fanuc && prendre(',')) {
      if (!expression(0)) return false;
      deux = true;
    }
    if (!prendre(']')) return false;
    // ATAN[1]/[2] is one function of two arguments, not a division: the '/' is skipped and the
    // second bracket read as an operand. Without a bracket after it, as in ATAN[1]/2, the '/'
    // stays for expression() to take as a division. So it does after the comma form, where deux is
    // already set.
    if (code == OP_ATAN && !deux && devant("/[")) {
      ++i;
      if (!primaire()) return false;
      deux = true;
    }
    if (code == OP_PUIS && !deux) return false;
    emettre(code == OP_ATAN && deux ? static_cast<std::uint8_t>(OP_ATAN2) : code);
    return true;
  }

  bool primaire() {
    char x = c();
    if (est_chiffre(x) || x == '.') {
      double v;
      bool point;
      if (!nombre(v, point)) return false;
      emettre(OP_CONST, 0, v);
      return true;
    }
    if (x == '#') {
      ++i;
      return parametre();
    }
    if (x == '[') {
      ++i;
      return expression(0) && prendre(']');
    }
    if (est_lettre(x)) return fonction();
    return false;
  }

  bool unaire() {
    // The destructor takes the count back on every return path, failures included, so the count
    // measures the nesting under way and not the number of calls made.
    struct Garde {
      int& n;
      ~Garde() { --n; }
    } garde{++imbrication};
    if (imbrication > 2 * PILE_MAX) return false;
    if (prendre('+')) return unaire();
    if (prendre('-')) {
      if (!unaire()) return false;
      // The sign is applied before any binary operator is looked for, so in LinuxCNC [-2**2] emits
      // 2, NEG, 2, power: the square of -2, which is 4.
      emettre(OP_NEG);
      return true;
    }
    return primaire();
  }

  // The operator at i, with its length, or OP_AUCUN.
  std::uint8_t operateur(size_t& n) const {
    static constexpr struct {
      std::string_view texte;
      std::uint8_t code;
    } OPERATEURS[] = {
        {"**", OP_PUIS}, {"+", OP_ADD}, {"-", OP_SUB}, {"*", OP_MUL}, {"/", OP_DIV},
        {"MOD", OP_MOD}, {"EQ", OP_EQ}, {"NE", OP_NE}, {"GT", OP_GT}, {"GE", OP_GE},
        {"LT", OP_LT}, {"LE", OP_LE}, {"AND", OP_ET}, {"OR", OP_OU}, {"XOR", OP_XOU},
    };
    // The first match wins, so "**" must stand before "*" in the table. In Fanuc it is skipped and
    // the first '*' read as a product; the second then fails as an operand and the line does not
    // read.
    for (const auto& o : OPERATEURS)
      if (devant(o.texte)) {
        if (o.code == OP_PUIS && p.langage != Langage_macro::linuxcnc) continue;
        n = o.texte.size();
        return o.code;
      }
    return OP_AUCUN;
  }

  // Precedence climbing: the operators of at least level min, left to right.
  bool expression(int min) {
    struct Garde {
      int& n;
      ~Garde() { --n; }
    } garde{++imbrication};
    if (imbrication > 2 * PILE_MAX || !unaire()) return false;
    for (;;) {
      size_t n = 0;
      std::uint8_t op = operateur(n);
      if (op == OP_AUCUN) return true;
      int niveau = niveau_de(op, p.langage);
      // An operator of too low a level is left unconsumed for the caller that is waiting for it.
      if (niveau < min) return true;
      i += n;
      // Asking for one level more on the right makes equal operators group from the left: 8-3-2
      // emits 8, 3, SUB, 2, SUB and gives 3, where the same level would give 8-[3-2], or 7.
      if (!expression(niveau + 1)) return false;
      emettre(op);
    }
  }

  // An expression read by f, kept apart; false when it does not read or is too deep.
  template <class F>
  bool lire_expr(P::Expr& e, F&& f) {
    // The expression is the stretch of p.ops added from here on, so f must not itself call
    // lire_expr: the inner range would fall inside the outer one.
    std::uint32_t debut = static_cast<std::uint32_t>(p.ops.size());
    profondeur = profondeur_max = 0;
    if (!f()) return false;
    if (profondeur_max > PILE_MAX) return false;
    // A lone constant leaves p.ops and goes into the Expr. debut then equals fin but is not
    // ABSENTE, which is how a constant differs from an absent expression. -5 makes two operations,
    // a constant and a negation, and is not folded.
    if (p.ops.size() == debut + 1 && p.ops.back().code == OP_CONST) {
      e.constante = p.ops.back().v;
      p.ops.pop_back();
    }
    e.debut = debut;
    e.fin = static_cast<std::uint32_t>(p.ops.size());
    return true;
  }
  bool valeur(P::Expr& e) {
    // Stops before any binary operator: X[#1+2] reads, but in X#1+2 the value is #1 alone, and the
    // '+' left over makes instructions() refuse the line.
    return lire_expr(e, [&] { return unaire(); });
  }
  bool crochets(P::Expr& e) {
    return c() == '[' && lire_expr(e, [&] { return primaire(); });
  }
  // A setting's value: Fanuc takes a whole expression, LinuxCNC one value (its operators
  // stand in brackets).
  bool membre_droit(P::Expr& e) {
    // With "#1=#2+1", Fanuc takes the sum; LinuxCNC takes #2 and the line fails on the '+'.
    if (p.langage == Langage_macro::fanuc) return lire_expr(e, [&] { return expression(0); });
    return valeur(e);
  }

  // Words and settings up to the end; appended to the program's instructions.
  bool instructions(Lue& l) {
    // A line's instructions are contiguous from premiere. The loop ends at the end of the text or
    // at the first thing that does not read, so true means that the whole line was consumed.
    l.premiere = static_cast<std::uint32_t>(p.instructions.size());
    while (!fin()) {
      P::Instruction in{};
      char x = c();
      if (x == '#') {
        ++i;
        if (prendre('<')) {
          std::uint32_t n = nom();
          if (n == UINT32_MAX) return false;
          in.cible = 2;
          in.numero = static_cast<std::int32_t>(n);
        } else if (est_chiffre(c())) {
          double v;
          bool point;
          if (!nombre(v, point) || point) return false;
          in.cible = 0;
          in.numero = static_cast<std::int32_t>(std::min(v, 1e9));
        } else if (c() == '[' || c() == '#') {
          in.cible = 1;
          P::Expr indice;
          // The first '#' is already passed. In ##5=1 the second one leads to parametre(), and the
          // index expression is the value of #5; in #[#1+2]=1 primaire() reads the brackets.
          if (!lire_expr(indice, [&] {
                if (prendre('#')) return parametre();
                return primaire();
              }))
            return false;
          // For a computed number, numero holds the place of the index expression in
          // p.expressions, not a parameter number.
          in.numero = static_cast<std::int32_t>(p.expressions.size());
          p.expressions.push_back(indice);
        } else {
          return false;
        }
        if (!prendre('=') || !membre_droit(in.valeur)) return false;
      } else if (est_lettre(x) || (p.langage == Langage_macro::linuxcnc && (x == '@' || x == '^'))) {
        ++i;
        in.lettre = x;
        size_t d = i;
        double v;
        bool point;
        bool moins = prendre('-');
        if (!moins) prendre('+');
        // A plain literal skips the expression reader. X-5 stores -5 with debut equal to fin, the
        // same form that lire_expr gives a constant, and constante() relies on it to recognise
        // codes.
        if (nombre(v, point)) {
          in.valeur.constante = moins ? -v : v;
          in.avec_point = point;
          in.valeur.debut = in.valeur.fin = static_cast<std::uint32_t>(p.ops.size());
        } else {
          // Back to before the sign, so that X-#1 hands its '-' to unaire(). A letter with no
          // value fails here too, since what follows it is not an operand.
          i = d;
          if (!valeur(in.valeur)) return false;
          // A computed value counts as written with a point, whatever its result.
          in.avec_point = true;
        }
      } else {
        return false;
      }
      p.instructions.push_back(in);
    }
    l.nombre = static_cast<std::uint32_t>(p.instructions.size()) - l.premiere;
    return true;
  }
};

// Turns the line itself into the stop: reaching it in the run gives this message. Its other fields
// are left as they are.
void erreur(P::Ligne& l, P& p, std::string message) {
  l.genre = P::erreur;
  l.texte = static_cast<std::uint32_t>(p.textes.size());
  p.textes.push_back(std::move(message));
}

bool constante(const P::Instruction& in, double v) {
  // True for literals alone: the 98 of M#1 cannot be known while reading, so such a word does not
  // make the line a call.
  return in.valeur.presente() && in.valeur.debut == in.valeur.fin && in.valeur.constante == v;
}

// M98, M99, G65, M2, M30 among the words: the line becomes a call or a return; the words
// that make the call leave the block.
void appels(P& p, Lue& l) {
  // The words must be the last ones of p.instructions, since the end of the array is cut below. It
  // therefore runs straight after instructions() and before another line is read.
  auto debut = p.instructions.begin() + l.premiere;
  auto fin = debut + l.nombre;
  bool fanuc = p.langage == Langage_macro::fanuc;
  for (auto it = debut; it != fin; ++it) {
    if (it->lettre == 'M' && (constante(*it, 2) || constante(*it, 30))) l.fin_programme = true;
    if (!fanuc) continue;
    if (it->lettre == 'M' && constante(*it, 98)) l.genre = P::appel_m98;
    else if (it->lettre == 'M' && constante(*it, 99)) l.genre = P::retour_m99;
    else if (it->lettre == 'G' && constante(*it, 65)) l.genre = P::appel_g65;
  }
  // An ordinary block keeps all its words; fin_programme may still have been set above.
  if (l.genre == P::simple) return;
  // Compacts in place, garde writing at or behind it. G65P9010L2A5 puts 9010 in condition and 2 in
  // second, and leaves the single word A5, so nombre becomes 1. L stays in the block with M99, and
  // a second G65 stays as a word.
  auto garde = debut;
  bool g65_vu = false;
  for (auto it = debut; it != fin; ++it) {
    if (it->lettre == 'M' && (constante(*it, 98) || constante(*it, 99))) continue;
    if (l.genre == P::appel_g65 && it->lettre == 'G' && constante(*it, 65) && !g65_vu) {
      g65_vu = true;
      continue;
    }
    if (it->lettre == 'P') {
      l.condition = it->valeur;
      continue;
    }
    if (it->lettre == 'L' && l.genre != P::retour_m99) {
      l.second = it->valeur;
      continue;
    }
    *garde++ = *it;
  }
  l.nombre = static_cast<std::uint32_t>(garde - debut);
  p.instructions.resize(l.premiere + l.nombre);
}

// Tried in this order as prefixes: ELSEIF must come before ELSE, which would match its start and
// leave "IF" unread. GENRES_O follows the same order, index for index.
const std::string_view MOTS_O[] = {"ENDSUB", "SUB", "CALL", "ELSEIF", "ELSE", "ENDIF", "IF",
                                   "ENDWHILE", "WHILE", "DO", "ENDREPEAT", "REPEAT", "BREAK",
                                   "CONTINUE", "RETURN"};
const P::Genre GENRES_O[] = {P::o_endsub, P::o_sub, P::o_call, P::o_elseif, P::o_else,
                             P::o_endif, P::o_if, P::o_endwhile, P::o_while, P::o_do,
                             P::o_endrepeat, P::o_repeat, P::o_break, P::o_continue, P::o_return};

// An o-word of LinuxCNC: its label, its keyword, what follows it.
bool ligne_o(Lecteur& lc, Lue& l) {
  P& p = lc.p;
  std::string etiquette;
  if (lc.prendre('<')) {
    size_t f = lc.s.find('>', lc.i);
    if (f == std::string_view::npos || f == lc.i) return false;
    // The brackets stay in the label, so o<100> and o100 are two different labels.
    etiquette = joindre({"<", lc.s.substr(lc.i, f - lc.i), ">"});
    lc.i = f + 1;
  } else {
    double v;
    bool point;
    if (!lc.nombre(v, point) || point) return false;
    // Going through the number drops leading zeros: o0100 and o100 share one label.
    etiquette = commun::entier(entier_long(v));
  }
  l.etiquette = static_cast<std::int32_t>(interner(p, etiquette));
  size_t k = 0;
  for (; k < std::size(MOTS_O); ++k)
    if (lc.prendre(MOTS_O[k])) break;
  if (k == std::size(MOTS_O)) return false;
  l.genre = GENRES_O[k];
  switch (l.genre) {
    case P::o_if: case P::o_elseif: case P::o_while: case P::o_repeat:
      if (!lc.crochets(l.condition)) return false;
      break;
    case P::o_return: case P::o_endsub:
      if (!lc.fin() && !lc.valeur(l.condition)) return false;
      break;
    case P::o_call:
      // The arguments lie side by side in p.expressions from premier_argument. This holds because
      // valeur() adds to p.ops but not to p.expressions.
      l.premier_argument = static_cast<std::uint32_t>(p.expressions.size());
      while (!lc.fin()) {
        P::Expr e;
        if (!lc.valeur(e)) return false;
        p.expressions.push_back(e);
      }
      l.arguments = static_cast<std::uint32_t>(p.expressions.size()) - l.premier_argument;
      break;
    default:
      break;
  }
  // Anything left after the keyword and its values makes the line unreadable.
  return lc.fin();
}

// Fanuc's words of macro B at the start of a block: IF, GOTO, WHILE … DO, DO, END.
// False when the line has none of them (it is then words and settings).
bool ligne_fanuc(Lecteur& lc, Lue& l, bool& lu) {
  // Two answers: the result says whether the line belongs to macro B, lu whether it was read
  // properly. When the result is false the cursor has not moved, so ajouter_ligne can read the
  // same text as words.
  lu = true;
  if (lc.prendre("IF[")) {
    // Puts the '[' back, because crochets() expects to find it.
    --lc.i;
    if (!lc.crochets(l.condition)) return lu = false, true;
    if (lc.prendre("GOTO")) {
      l.genre = P::si_aller;
      lu = lc.valeur(l.second) && lc.fin();
    } else if (lc.prendre("THEN")) {
      l.genre = P::si_alors;
      lu = lc.instructions(l);
    } else {
      lu = false;
    }
    return true;
  }
  if (lc.prendre("GOTO")) {
    l.genre = P::aller;
    lu = lc.valeur(l.condition) && lc.fin();
    return true;
  }
  auto numero = [&](P::Genre g) {
    double v;
    bool point;
    l.genre = g;
    lu = lc.nombre(v, point) && !point && lc.fin();
    l.etiquette = entier(v);
  };
  if (lc.prendre("WHILE[")) {
    --lc.i;
    if (!lc.crochets(l.condition) || !lc.prendre("DO")) return lu = false, true;
    numero(P::tant_que);
    return true;
  }
  // A digit must follow, else the text is left to the reading of words; 'x' stands in when the
  // line ends too soon.
  if (lc.devant("DO") && est_chiffre(lc.s.size() > lc.i + 2 ? lc.s[lc.i + 2] : 'x')) {
    lc.i += 2;
    numero(P::faire);
    return true;
  }
  if (lc.devant("END") && est_chiffre(lc.s.size() > lc.i + 3 ? lc.s[lc.i + 3] : 'x')) {
    lc.i += 3;
    numero(P::fin_boucle);
    return true;
  }
  return false;
}

}  // namespace

// Entries are not removed or moved, so an index stays valid for the life of the program, and two
// labels are equal when their indexes are. The search is linear over the names met so far.
std::uint32_t interner(Programme_macro& p, std::string_view nom) {
  for (size_t k = 0; k < p.noms.size(); ++k)
    if (p.noms[k] == nom) return static_cast<std::uint32_t>(k);
  p.noms.emplace_back(nom);
  return static_cast<std::uint32_t>(p.noms.size() - 1);
}

void commencer_programme(Programme_macro& p, Langage_macro langage) {
  p = Programme_macro{};
  p.langage = langage;
  // Interned first, so "_value" has index 0 in every program. It is the parameter in which
  // LinuxCNC leaves the value of a return or endsub.
  interner(p, "_value");
}

void ajouter_ligne(Programme_macro& p, std::string_view texte) {
  // Kept from one call to the next to reuse their memory. The reader below holds a view of s, so s
  // must not change until the line is done.
  static thread_local std::string s, commentaire;
  normaliser(texte, s, commentaire);
  // The line is emptied, not skipped: every call must add one entry to lignes, since a line's
  // index plus 1 is its source line.
  if (!s.empty() && s[0] == '%') s.clear();  // the tape's start or end, and its title
  Lue l{};
  Lecteur lc{p, s};
  // Sizes to return to if the line does not read.
  const size_t ops = p.ops.size(), instructions = p.instructions.size(), expressions = p.expressions.size();
  bool fanuc = p.langage == Langage_macro::fanuc;
  // The optional block mark is passed over and not recorded, so the block is kept like any other.
  lc.prendre('/');
  if (lc.prendre('N')) {
    double v;
    bool point;
    // A number no control reads as a block's (negative, or past 32 bits) names none.
    const bool lu_n = lc.nombre(v, point);
    if (lu_n && v >= 0 && v < 1e9) l.numero = static_cast<std::int32_t>(std::lround(v));
    // The program count fills the high 32 bits and N the low ones, so the same N in two programs
    // gives two keys: N100 in the second program is 2 * 4294967296 + 100 = 8589934692. Lines
    // before the first O belong to program 0.
    if (lu_n && fanuc && v >= 0 && v < 4294967296.0)
      p.sequences.push_back(
          {(static_cast<std::uint64_t>(p.programme_courant) << 32) | static_cast<std::uint32_t>(v),
           static_cast<std::int32_t>(p.lignes.size())});
  }
  bool lu = true, macro = false;
  if (fanuc && (lc.c() == 'O' || lc.c() == ':') && lc.i + 1 < s.size() && est_chiffre(s[lc.i + 1])) {
    ++lc.i;
    double v;
    bool point;
    lc.nombre(v, point);
    // Raised before programme_de is filled at the end, so the O line counts as part of the program
    // it opens.
    ++p.programme_courant;
    p.programmes.push_back({entier_long(v), static_cast<std::int32_t>(p.lignes.size())});
    l.genre = P::programme;
    lu = lc.instructions(l);
  } else if (!fanuc && lc.c() == 'O') {
    ++lc.i;
    macro = true;
    lu = ligne_o(lc, l);
  } else if (fanuc && ligne_fanuc(lc, l, lu)) {
    macro = true;
  } else {
    lu = lc.instructions(l);
    // Only once the whole line has read: appels() removes words and cuts the array.
    if (lu) appels(p, l);
  }
  if (!lu) {
    // Nothing of a line that does not read is kept; one with a setting or an expression
    // stops the run (what follows would be computed from a wrong value).
    p.ops.resize(ops);
    p.instructions.resize(instructions);
    p.expressions.resize(expressions);
    // Everything found on the line is dropped, its numero and expressions included. What went into
    // sequences, programmes and noms stays, as those are not cut back.
    l = Lue{};
    if (macro || s.find_first_of("#[") != std::string::npos)
      erreur(l, p, joindre({commun::cp850("bloc illisible : "), commun::sans_blancs(texte)}));
    else
      l.genre = P::illisible;
  } else if (fanuc && l.nombre > 0) {
    // #3000 = n (text): the alarm's text is the line's comment.
    for (std::uint32_t k = l.premiere; k < l.premiere + l.nombre; ++k)
      if (p.instructions[k].lettre == 0 && p.instructions[k].cible == 0 && p.instructions[k].numero == 3000) {
        l.texte = static_cast<std::uint32_t>(p.textes.size());
        p.textes.push_back(commentaire);
      }
  }
  // Pushed as a pair even when one is absent, because second() looks at exprs + 1. It comes after
  // the cut above, so a refused line leaves none, and before the line is stored, since storing it
  // as a Ligne drops the two extra fields of Lue.
  if (l.condition.presente() || l.second.presente()) {
    l.exprs = static_cast<std::uint32_t>(p.expressions.size());
    p.expressions.push_back(l.condition);
    p.expressions.push_back(l.second);
  }
  p.programme_de.push_back(p.programme_courant);
  p.lignes.push_back(l);
}

namespace {

std::string nom_etiquette(const P& p, std::int32_t e) { return joindre({"o", p.noms[static_cast<size_t>(e)]}); }

std::string mot_o(P::Genre g) {
  for (size_t k = 0; k < std::size(GENRES_O); ++k)
    if (GENRES_O[k] == g) {
      std::string m(MOTS_O[k]);
      for (char& c : m) c = static_cast<char>(c - 'A' + 'a');
      return m;
    }
  return "";
}

// Fanuc: each END n closes the open DO n; one program after the other.
void fermer_fanuc(P& p) {
  // The loops still open, as line indexes, the innermost last.
  std::vector<std::int32_t> ouverts;
  auto sans_fin = [&] {
    for (std::int32_t k : ouverts)
      erreur(p.lignes[k], p, joindre({"DO", commun::entier(p.lignes[k].etiquette), " sans END",
                                         commun::entier(p.lignes[k].etiquette)}));
    ouverts.clear();
  };
  for (size_t k = 0; k < p.lignes.size(); ++k) {
    P::Ligne& l = p.lignes[k];
    // A loop cannot span two programs: those still open at an O line become errors there.
    if (l.genre == P::programme) sans_fin();
    if (l.genre == P::tant_que || l.genre == P::faire) ouverts.push_back(static_cast<std::int32_t>(k));
    if (l.genre == P::fin_boucle) {
      // Only the innermost open loop may be closed. With DO1, DO2, END1, END2, the END1 is refused
      // because DO2 is on top, END2 closes DO2, and DO1 is reported as unclosed at the end.
      if (ouverts.empty() || p.lignes[ouverts.back()].etiquette != l.etiquette) {
        erreur(l, p, joindre({"END", commun::entier(l.etiquette), " sans DO", commun::entier(l.etiquette)}));
        continue;
      }
      l.cible = ouverts.back();
      p.lignes[ouverts.back()].cible = static_cast<std::int32_t>(k);
      ouverts.pop_back();
    }
  }
  sans_fin();
  std::sort(p.sequences.begin(), p.sequences.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Stable, so programs that share a number keep their order in the file.
  std::stable_sort(p.programmes.begin(), p.programmes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// LinuxCNC: each o-word with the one that opens its construct, by label.
void fermer_linuxcnc(P& p) {
  struct Ouvert {
    std::int32_t ligne;
    std::int32_t branche;  // if: its last branch
  };
  std::vector<Ouvert> pile;
  auto haut = [&](P::Genre g, std::int32_t etiquette) {
    // Both kind and label must match the innermost open construct, so constructs that cross each
    // other are refused.
    return !pile.empty() && p.lignes[pile.back().ligne].genre == g &&
           p.lignes[pile.back().ligne].etiquette == etiquette;
  };
  auto sans = [&](P::Ligne& l, const char* ouvrant) {
    // The message takes the keyword from l.genre, so it has to be built before erreur() overwrites
    // the genre.
    erreur(l, p, joindre({nom_etiquette(p, l.etiquette), " ", mot_o(l.genre), " sans ", ouvrant}));
  };
  for (size_t k = 0; k < p.lignes.size(); ++k) {
    P::Ligne& l = p.lignes[k];
    const auto i = static_cast<std::int32_t>(k);
    switch (l.genre) {
      case P::o_sub: case P::o_if: case P::o_do: case P::o_repeat:
        pile.push_back({i, i});
        break;
      case P::o_while:
        // The same keyword ends a do and opens a while. It closes when the innermost open
        // construct is a do with this label; the line then becomes o_dowhile and the two lines
        // point at each other. Otherwise it opens a loop of its own.
        if (haut(P::o_do, l.etiquette)) {
          l.genre = P::o_dowhile;
          l.cible = pile.back().ligne;
          p.lignes[pile.back().ligne].autre = i;
          pile.pop_back();
        } else {
          pile.push_back({i, i});
        }
        break;
      case P::o_endsub:
        if (!haut(P::o_sub, l.etiquette)) {
          sans(l, "sub");
          break;
        }
        l.cible = pile.back().ligne;
        p.lignes[pile.back().ligne].autre = i;
        pile.pop_back();
        break;
      case P::o_elseif: case P::o_else: case P::o_endif:
        // After an else, only the endif is still accepted for this if.
        if (!haut(P::o_if, l.etiquette) ||
            (l.genre != P::o_endif && p.lignes[pile.back().branche].genre == P::o_else)) {
          sans(l, "if");
          break;
        }
        // Chains the branches: each one's autre is the next. This must come before the walk below,
        // which relies on the chain reaching the endif.
        p.lignes[pile.back().branche].autre = i;
        if (l.genre == P::o_endif) {
          // Gives every branch its way out. With if, elseif, else and endif at indexes 0, 3, 6 and
          // 9, the walk goes 0, 3, 6 and sets each cible to 9.
          for (std::int32_t b = pile.back().ligne; b != i; b = p.lignes[b].autre) p.lignes[b].cible = i;
          pile.pop_back();
        } else {
          pile.back().branche = i;
        }
        break;
      case P::o_endwhile: case P::o_endrepeat: {
        P::Genre ouvrant = l.genre == P::o_endwhile ? P::o_while : P::o_repeat;
        if (!haut(ouvrant, l.etiquette)) {
          sans(l, ouvrant == P::o_while ? "while" : "repeat");
          break;
        }
        l.cible = pile.back().ligne;
        p.lignes[pile.back().ligne].autre = i;
        pile.pop_back();
        break;
      }
      case P::o_break: case P::o_continue: case P::o_return: {
        bool retour = l.genre == P::o_return;
        // Searched from the innermost outward, not just on top, since these words usually stand
        // inside an if and may leave several loops at once. The target is the opening line: its
        // end has not been read yet, and will be found through its autre.
        auto it = std::find_if(pile.rbegin(), pile.rend(), [&](const Ouvert& o) {
          const P::Ligne& q = p.lignes[o.ligne];
          if (q.etiquette != l.etiquette) return false;
          return retour ? q.genre == P::o_sub
                        : q.genre == P::o_while || q.genre == P::o_do || q.genre == P::o_repeat;
        });
        if (it == pile.rend()) sans(l, retour ? "sub" : "boucle");
        else l.cible = it->ligne;
        break;
      }
      default:
        break;
    }
  }
  // What is still on the stack was never closed; its opening line becomes the error.
  for (const Ouvert& o : pile) {
    P::Ligne& l = p.lignes[o.ligne];
    const char* fin = l.genre == P::o_sub ? "endsub" : l.genre == P::o_if ? "endif"
                      : l.genre == P::o_while ? "endwhile" : l.genre == P::o_do ? "while" : "endrepeat";
    erreur(l, p, joindre({nom_etiquette(p, l.etiquette), " ", mot_o(l.genre), " sans ", fin}));
  }
  // A call to a sub of the file: its line; else none (another file's).
  std::vector<std::int32_t> sub_de(p.noms.size(), -1);
  // Walked backwards so that, of several subs with one label, the first in the file is written
  // last and wins. All labels are interned by now, so each has its slot in sub_de.
  for (size_t k = p.lignes.size(); k-- > 0;)
    if (p.lignes[k].genre == P::o_sub) sub_de[p.lignes[k].etiquette] = static_cast<std::int32_t>(k);
  for (P::Ligne& l : p.lignes)
    if (l.genre == P::o_call) l.autre = sub_de[l.etiquette];
}

}  // namespace

// To be called once, after the last line. A second pass over LinuxCNC lines would find the closing
// while already changed to o_dowhile and report its do as unclosed.
void fermer_programme(Programme_macro& p) {
  if (p.langage == Langage_macro::fanuc) fermer_fanuc(p);
  else fermer_linuxcnc(p);
  // The arrays may move here without harm, since lines refer to each other and to their words by
  // index, not by pointer.
  p.lignes.shrink_to_fit();
  p.instructions.shrink_to_fit();
  p.ops.shrink_to_fit();
  p.sequences.shrink_to_fit();
  p.programme_de.shrink_to_fit();
}

// The result keeps no view of texte: names, labels and messages are copied into its own strings.
Programme_macro lire_programme(std::string_view texte, Langage_macro langage) {
  Programme_macro p;
  commencer_programme(p, langage);
  commun::Lecteur_lignes lignes(texte);
  while (!lignes.fin()) ajouter_ligne(p, lignes.ligne());
  fermer_programme(p);
  return p;
}

}  // namespace apercu
