#pragma once
// The toolpath of a program: its text read block by block into the moves of the tool, as
// the control would make them, with what the reading could not follow.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apercu/bloc.h"
#include "commun/avancement.h"
#include "reglages/reglages.h"
#include "texte/texte.h"

namespace apercu {

struct Point {
  double x = 0, y = 0, z = 0;
  double& operator[](int axe) { return axe == 0 ? x : axe == 1 ? y : z; }
  double operator[](int axe) const { return axe == 0 ? x : axe == 1 ? y : z; }
};

// A straight move, or an arc about an axis (helical when the third axis moves too).
struct Mouvement {
  Point debut, fin;
  bool rapide = false;
  bool trou = false;      // the plunge of a drilling cycle
  bool arc = false;
  bool longueur_outil = false;  // made under a tool length (G43): its Z is the tool tip's
  // Arc: in the plane of the axes a and b (a x b points along the third), centre in that
  // plane, radius, start angle and swept angle (negative clockwise), in radians.
  int a = 0, b = 1;
  double centre_a = 0, centre_b = 0, rayon = 0, angle_debut = 0, balayage = 0;
  double longueur = 0;
  int ligne = 0;          // line of the block, from 1

  // The point at t (0 to 1) along the move.
  Point point(double t) const;
};

// The moves of a path, in little room: a program of many megabytes has hundreds of
// thousands. Each keeps its end, its length, its line and its kind; its start is the end of
// the move before (the tool goes from one to the next); an arc's centre, radius and angles
// stand apart, for the few moves that are arcs. Stored in packets, never moved as they
// grow. A move is read back whole, by value.
class Mouvements {
 public:
  void push_back(const Mouvement& m);
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  Mouvement operator[](size_t i) const;
  Mouvement front() const { return (*this)[0]; }
  Mouvement back() const { return (*this)[n_ - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Mouvement;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Mouvement;
    const_iterator(const Mouvements* m, size_t i) : m_(m), i_(i) {}
    Mouvement operator*() const { return (*m_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const Mouvements* m_;
    size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, n_}; }
  // Every move in order, handed as one move written anew each time (the drawing's loop:
  // nothing made or copied per move but what changes).
  template <class F>
  void parcourir(F&& f) const {
    Mouvement m;
    size_t i = 0;
    for (const auto& paquet : paquets_)
      for (const Compact& c : paquet) {
        m.debut = (c.genre & DEBUT) ? debut_explicite(i) : m.fin;
        lire(c, m);
        f(static_cast<const Mouvement&>(m));
        ++i;
      }
  }

 private:
  struct Compact {
    Point fin;
    double longueur;
    std::uint32_t ligne;
    std::uint32_t genre;  // the flags below, and the index of its arc or of its start
  };
  struct Arc {
    int a, b;
    double centre_a, centre_b, rayon, angle_debut, balayage;
  };
  static constexpr std::uint32_t RAPIDE = 1u << 31, TROU = 1u << 30, ARC = 1u << 29, DEBUT = 1u << 28;
  static constexpr std::uint32_t LONGUEUR = 1u << 27;
  static constexpr std::uint32_t INDEX = LONGUEUR - 1;
  static constexpr size_t PAR_PAQUET = 4096;
  const Compact& compact(size_t i) const { return paquets_[i / PAR_PAQUET][i % PAR_PAQUET]; }
  // All of a move but its start, from its compact form.
  void lire(const Compact& c, Mouvement& m) const {
    m.fin = c.fin;
    m.longueur = c.longueur;
    m.ligne = static_cast<int>(c.ligne);
    m.rapide = (c.genre & RAPIDE) != 0;
    m.trou = (c.genre & TROU) != 0;
    m.arc = (c.genre & ARC) != 0;
    m.longueur_outil = (c.genre & LONGUEUR) != 0;
    if (m.arc) remplir_arc(m, c.genre & INDEX);
  }
  Point debut_explicite(size_t i) const;
  void remplir_arc(Mouvement& m, size_t arc) const;

  std::vector<std::vector<Compact>> paquets_;
  std::vector<Arc> arcs_;
  // A start that is not the end of the move before (the first move's, or never else):
  // its index in the moves and the point.
  std::vector<std::pair<size_t, Point>> debuts_;
  size_t n_ = 0;
};

// A count of blocks, with the line of the first one (0 when there is none).
struct Compte {
  int nombre = 0;
  int premiere_ligne = 0;
  void ajouter(int ligne) {
    if (nombre++ == 0) premiere_ligne = ligne;
  }
};

enum class Temps { connu, g95, sans_avance };

// What the machine's settings tell the reading of a program.
struct Options {
  bool iso = true;               // codes_g = iso: G92 is an offset; tour_a: a lathe's cycle
  bool codes_donnes = false;     // codes_g given; else G98/G99 in G18 are read as a lathe's
  bool tour = false;             // type = tour
  bool type_donne = false;       // type given; else G18 without Y tells a lathe
  bool diametre = false;         // x = diametre: X written as a diameter
  bool avance_par_tour = false;  // avance = tour: per revolution until the program says
  bool pouces = false;           // unites = pouce: inches until G21
  bool microns = false;          // nombres_sans_point = microns
  bool sans_point_donne = false; // nombres_sans_point given in the settings
  double rapide = 0;             // mm/min; 0 when not given
  double changement_outil = -1;  // s per tool change; < 0 when not given
  // A program that computes: the most blocks it may run, and the most moves it may make,
  // before it is stopped as a runaway loop.
  size_t borne_blocs = 10'000'000;
  size_t borne_mouvements = 2'000'000;
};
Options Options_de(const reglages::Machine& machine);

// A subprogram called but not in the text, with its line.
struct Appel_absent {
  int ligne = 0;
  std::string nom;  // "O1234", "o<nom>"
};

// What the run of a program that computes tells: how many blocks it went through, where
// it stopped before its end and why, what it read before it was set.
struct Execution {
  bool calculee = false;       // run by the evaluator of parameters, loops and calls
  size_t blocs_executes = 0;   // each line each time it was run
  size_t blocs_texte = 0;      // the text's lines
  std::string arret;           // the reason of a stop before the end (code page 850), or ""
  int ligne_arret = 0;
  std::vector<int> communs_lus_avant;  // #100 to #999 read before set
  bool fin_par_m99 = false;    // M99 at the end of the main program: one pass drawn
  std::vector<Appel_absent> appels_absents;
};

struct Parcours {
  Mouvements mouvements;
  // Extents of every point the tool reaches, its start at X0 Y0 Z0 included. Lengths and
  // points are in mm whatever the program's units.
  Point mini, maxi;
  double longueur_travail = 0, longueur_rapide = 0;  // mm
  // Time of the feed moves, in minutes; connu only when every feed move had its feed in
  // mm/min or in inverse time.
  double minutes = 0;
  Temps temps = Temps::connu;
  int code_par_tour = 95;  // with Temps::g95: the G code that set the feed per revolution
  bool temps_inverse = false;  // some feed moves under G93: their time is 1/F minutes
  // With the settings' rapid rate: the rapid moves' time (minutes); with their tool change
  // time, the changes (M6, or T on a lathe) and their time.
  double minutes_rapide = 0;
  bool rapide_connu = false;
  int changements_outil = 0;
  double minutes_changements = 0;
  bool changement_connu = false;
  bool pouces = false;            // moves made under G20: the summary is in inches
  bool sans_point_donne = false;  // the settings said what numbers without a point mean
  Compte sautes;      // blocks not read (nothing of them drawn)
  Compte douteux;     // arcs that cannot be, drawn straight
  Compte non_suivis;  // blocks with words that change the path drawn, not followed
  bool tour = false;  // a lathe's program (settings, or G18 and no Y), seen in XZ
  bool diametre = false;  // X written as a diameter: halved in the path, doubled in the extents
  Execution execution;  // of a program that computes
};

// The machine as a program drives it: blocks executed one after the other, in the order
// the control runs them, into the path. What reads the text (as written, or computing its
// parameters and loops) hands each block in turn.
struct Etat_machine;
struct Etat_commande;
class Interpretation {
 public:
  explicit Interpretation(const Options& options = {});
  ~Interpretation();
  Interpretation(const Interpretation&) = delete;
  Interpretation& operator=(const Interpretation&) = delete;
  void executer(const Bloc& bloc);
  // A block that could not be read: counted, nothing done.
  void sauter(int ligne);
  // Where the tool stands, in mm from the program's origin.
  Point position() const;
  // The control's state for the system variables: position in the program's units and
  // coordinates, modal codes (T, F and S are the caller's, from the words it hands).
  void decrire(Etat_commande& etat) const;
  // The moves made so far.
  size_t mouvements() const;
  // The path, once the last block is executed.
  Parcours terminer();

 private:
  std::unique_ptr<Etat_machine> e_;
};

// A radius from the centre to the start and one to the end further apart than this, or
// a chord longer than the diameter by more, and the arc cannot be made.
inline constexpr double TOLERANCE_ARC = 0.01;

Parcours Interpreter(std::string_view programme, const Options& options = {});
// The same, read line by line from a text box's text; false when the user stopped it.
bool Interpreter(const texte::Texte& programme, Parcours& parcours, commun::Avancement& avancement,
                 const Options& options = {});

// The line (from 1) of the character at a position of the text.
int Ligne_de(std::string_view texte, size_t position);

}  // namespace apercu
