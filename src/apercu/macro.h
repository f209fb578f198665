#pragma once
// Programs that compute: parameters, expressions, jumps, loops and subprograms, run as the
// control runs them. Each line is read once into a compact form; the run goes from that
// form, block after block, and hands each block's words, their values computed, to the
// reader of the path. Two languages: Fanuc's macro B and LinuxCNC's.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apercu/bloc.h"

namespace apercu {

enum class Langage_macro { fanuc, linuxcnc };

// True when the text has anything only the evaluator reads: '#', '[', a LinuxCNC o-word
// (o100 sub, o<nom> call…), M98, M99, G65, GOTO or WHILE, outside comments. A program
// without is read block by block as before. One pass over the bytes.
bool a_besoin_du_macro(std::string_view texte);

// What a line tells of its language: LinuxCNC for an o-word with its keyword, a named
// parameter #<…>, '**' or EXISTS; Fanuc for IF, GOTO, WHILE … DO, END n, M98, M99 or G65;
// nothing for the others.
std::optional<Langage_macro> indice_langage(std::string_view ligne);
// The language of a program: that of its first line that tells one, else par_defaut.
Langage_macro langage_du_programme(std::string_view texte, Langage_macro par_defaut);

// What the reader of the path knows of the control's state when a block is to be
// computed, for the system variables: kept up to date by the one who receives the blocks.
struct Etat_commande {
  double position[9] = {};  // X Y Z A B C U V W, work coordinates, program units
  double outil = 0;         // T
  double avance = 0;        // F
  double vitesse = 0;       // S
  int mouvement = 0;        // 0 to 3 (G0 to G3)
  int cycle = 80;           // 80, or 81 to 89 while a drilling cycle is on
  int plan = 17;            // 17, 18, 19
  bool increments = false;  // G91
  bool par_tour = false;    // G95
  bool pouces = false;      // G20
  bool retour_initial = true;  // G98 (else G99)
  int repere = 1;           // 1 for G54 to 6 for G59 (LinuxCNC: to 9 for G59.3)
};

// Where a run stopped before its end, and why (code page 850).
struct Arret_macro {
  std::string message;
  int ligne = 0;
};

// A subprogram called but not in the file (LinuxCNC looks for it in a file of its name).
struct Appel_non_suivi {
  int ligne = 0;
  std::string nom;  // "O1234", "o100", "o<nom>"
};

struct Rapport_macro {
  size_t blocs_executes = 0;           // every line the run went through, each time
  std::vector<int> communs_lus_avant;  // #100 to #999 read before set, in order of number
  std::optional<Arret_macro> arret;
  bool fin_par_m99 = false;            // M99 in the main program: one pass only
  bool interrompu = false;             // the receiver of the blocks asked to stop
  std::vector<int> lignes_illisibles;  // blocks of words that do not read (each line once)
  std::vector<Appel_non_suivi> non_suivis;  // each line once
};

// The compact form of a program.
struct Programme_macro {
  Langage_macro langage = Langage_macro::fanuc;

  enum Genre : std::uint8_t {
    simple, illisible, programme, erreur, aller, si_aller, si_alors, tant_que, faire, fin_boucle,
    appel_m98, retour_m99, appel_g65,
    o_sub, o_endsub, o_call, o_if, o_elseif, o_else, o_endif, o_while, o_endwhile, o_do,
    o_dowhile, o_repeat, o_endrepeat, o_break, o_continue, o_return,
  };
  // An operation of an expression, in reverse Polish order.
  struct Op {
    std::uint8_t code;
    std::uint32_t n;
    double v;
  };
  static constexpr std::uint32_t ABSENTE = UINT32_MAX;
  // An expression: its operations [debut, fin), or a constant alone (no operation).
  struct Expr {
    std::uint32_t debut = ABSENTE, fin = ABSENTE;
    double constante = 0;
    bool presente() const { return debut != ABSENTE; }
  };
  // A word or a parameter setting.
  struct Instruction {
    char lettre;  // 0 for a setting
    bool avec_point;
    std::uint8_t cible;  // setting: 0 numbered, 1 computed number, 2 named
    // Setting: its parameter's number, its name, or (computed) its number's expression.
    std::int32_t numero;
    Expr valeur;
  };
  // A line; its source line is its index plus 1.
  struct Ligne {
    Genre genre = simple;
    bool fin_programme = false;  // M2 or M30 in the block
    std::uint32_t premiere = 0, nombre = 0;  // its instructions
    // Two expressions, when it has some. The first: IF's and WHILE's condition, GOTO's N,
    // the P of M98, G65 and M99, an o-word's condition, repeat's count, the value of
    // return and endsub. The second: the N of IF GOTO, the L of M98 and G65.
    std::uint32_t exprs = ABSENTE;
    std::int32_t cible = -1;   // the jump: WHILE to past its END, END to its WHILE…
    std::int32_t autre = -1;   // o-words: if's next branch, a loop's end, call's sub
    std::int32_t etiquette = -1;  // LinuxCNC label (a name), Fanuc DO number
    std::uint32_t premier_argument = 0, arguments = 0;  // o-word call
    std::uint32_t texte = 0;   // erreur: its message; #3000: its alarm's text
    std::int32_t numero = -1;  // its N, -1 when none (handed on with its block)
  };
  const Expr& condition(const Ligne& l) const { return l.exprs == ABSENTE ? aucune : expressions[l.exprs]; }
  const Expr& second(const Ligne& l) const { return l.exprs == ABSENTE ? aucune : expressions[l.exprs + 1]; }

  std::vector<Ligne> lignes;
  std::vector<Instruction> instructions;
  std::vector<Op> ops;
  std::vector<Expr> expressions;  // of the lines, of o-word calls, of computed numbers
  std::vector<std::string> noms;  // named parameters (lower case) and labels
  Expr aucune;
  std::vector<std::string> textes;
  // Sequence numbers: (program, N) with its line; programs by number; subs by label.
  std::vector<std::pair<std::uint64_t, std::int32_t>> sequences;
  std::vector<std::pair<long long, std::int32_t>> programmes;
  std::vector<std::int32_t> programme_de;  // each line's Fanuc program (count of O lines)
  std::int32_t programme_courant = 0;
};

// Reads a program's lines one after the other, then closes it (loops and jumps matched).
void commencer_programme(Programme_macro& p, Langage_macro langage);
void ajouter_ligne(Programme_macro& p, std::string_view ligne);
void fermer_programme(Programme_macro& p);
Programme_macro lire_programme(std::string_view texte, Langage_macro langage);

inline constexpr size_t BORNE_BLOCS = 10'000'000;

// Runs the program from its first line. Each block with words is handed to bloc (its words
// in their order, their values computed, its N apart, without O and the words of a call: M98 P L,
// M99 P, G65 and its arguments; the line that made it), which returns false to stop the run. etat, when given, answers the system variables the
// reader follows (it is read as each block is computed).
Rapport_macro executer_macro(const Programme_macro& p, const Etat_commande* etat,
                             const std::function<bool(const Bloc&)>& bloc,
                             size_t borne = BORNE_BLOCS);

}  // namespace apercu
