#pragma once
// The toolpath of a program: its text read block by block into the moves of the tool, as
// the control would make them, with what the reading could not follow.
#include <string_view>
#include <vector>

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
  std::vector<Mouvement> mouvements;
  // Extents of every point the tool reaches, its start at X0 Y0 Z0 included.
  Point mini, maxi;
  double longueur_travail = 0, longueur_rapide = 0;  // mm
  // Time of the feed moves, in minutes; connu only when every feed move had its feed in
  // mm/min.
  double minutes = 0;
  Temps temps = Temps::connu;
  Compte sautes;      // blocks not read (nothing of them drawn)
  Compte douteux;     // arcs that cannot be, drawn straight
  Compte non_suivis;  // blocks with words that change where the tool goes, not followed
  bool tour = false;  // G18 before the first move: a lathe program, seen in XZ
};

// A radius from the centre to the start and one to the end further apart than this, or
// a chord longer than the diameter by more, and the arc cannot be made.
inline constexpr double TOLERANCE_ARC = 0.01;

Parcours Interpreter(std::string_view programme);

// The line (from 1) of the character at a position of the text.
int Ligne_de(std::string_view texte, size_t position);

}  // namespace apercu
