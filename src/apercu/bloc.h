#pragma once
// A block as the machine executes it: its words, each a letter and a number, with the line
// it came from. Reading a line into its words stands apart from the motion that consumes
// them, so that a block whose values were computed (parameters, expressions) is executed
// the same way as a block read as written.
#include <climits>
#include <string_view>
#include <vector>

namespace apercu {

// A word's value taken as a count or a label: past int's range it stays at its end (a value
// no program means, which matches nothing and bounds every loop).
inline long long entier_long(double v) {
  if (!(v == v)) return 0;
  if (v >= 9.2e18) return 9200000000000000000LL;
  if (v <= -9.2e18) return -9200000000000000000LL;
  return static_cast<long long>(v);
}
inline int entier(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

struct Mot {
  char lettre;      // 'A' to 'Z', or LinuxCNC's polar words '@' (radius) and '^' (angle)
  double valeur;    // G and M codes as written: 33.1 for G33.1
  bool avec_point;  // written with a decimal point (what nombres_sans_point looks at)
};

struct Bloc {
  int ligne = 0;  // of the text, from 1
  long numero = -1;  // its N, -1 when none (a lathe's profile cycles name blocks by it)
  bool profil = false;  // a block of the profile of the LinuxCNC lathe cycle handed next
  std::vector<Mot> mots;
};

enum class Lecture { vide, mots, illisible };

// The words of one line (comments, blanks, block and program numbers passed over). The
// words' vector is cleared and refilled, its room kept: reading a program allocates for its
// longest block only. illisible when a part of it reads as no word.
Lecture Lire_bloc(std::string_view ligne, int numero, Bloc& bloc);

}  // namespace apercu
