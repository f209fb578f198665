#pragma once
// The toolpath of a program: its text read block by block into the moves of the tool, as
// the control would make them, with what the reading could not follow.
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "commun/avancement.h"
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
  static constexpr std::uint32_t INDEX = DEBUT - 1;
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

struct Parcours {
  Mouvements mouvements;
  // Extents of every point the tool reaches, its start at X0 Y0 Z0 included.
  Point mini, maxi;
  double longueur_travail = 0, longueur_rapide = 0;  // mm
  // Time of the feed moves, in minutes; connu only when every feed move had its feed in
  // mm/min.
  double minutes = 0;
  Temps temps = Temps::connu;
  int code_par_tour = 95;  // with Temps::g95: the G code that set the feed per revolution
  Compte sautes;      // blocks not read (nothing of them drawn)
  Compte douteux;     // arcs that cannot be, drawn straight
  Compte non_suivis;  // blocks with words that change where the tool goes, not followed
  bool tour = false;  // G18 before the first move: a lathe program, seen in XZ
};

// A radius from the centre to the start and one to the end further apart than this, or
// a chord longer than the diameter by more, and the arc cannot be made.
inline constexpr double TOLERANCE_ARC = 0.01;

Parcours Interpreter(std::string_view programme);
// The same, read line by line from a text box's text; false when the user stopped it.
bool Interpreter(const texte::Texte& programme, Parcours& parcours, commun::Avancement& avancement);

// The line (from 1) of the character at a position of the text.
int Ligne_de(std::string_view texte, size_t position);

}  // namespace apercu
