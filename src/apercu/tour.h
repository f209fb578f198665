#pragma once
// A lathe's cycles in its plane: the passes each one makes, from where the tool stands and
// the words of the cycle. Points are (x, z), x a radius, in mm.
#include <vector>

namespace apercu {

enum class Genre_pas { rapide, travail, filetage };

struct Pas_tour {
  double x, z;
  Genre_pas genre;
  double pas_filet = 0;  // filetage: the lead along the move, mm a revolution
  // An arc to (x, z) about its centre, clockwise with Z to the right and X upwards.
  bool arc = false;
  double centre_x = 0, centre_z = 0;
  bool horaire = false;
};

// G90 (turning), G92 (threading) and G94 (facing) of the Fanuc lathe: out to the cut, along
// it to (x, z), back and home to (x0, z0). r: the taper (radius at the start of the cut
// less the one at its end; along Z for G94). pas: G92's lead.
std::vector<Pas_tour> Cycle_simple(int code, double x0, double z0, double x, double z, double r, double pas);

// G76 of the Fanuc lathe, two-block form. From (x0, z0) to the root (x, z); hauteur: the
// thread's height; premiere: the first depth; mini: the least depth a pass adds;
// surepaisseur: what the last roughing pass leaves to the finishing ones; angle: the tool's
// (degrees), whose half the tool goes in along; finitions: passes at full depth.
struct Filetage_fanuc {
  double x0, z0, x, z, conicite, hauteur, premiere, mini, surepaisseur, angle, pas;
  int finitions;
};
std::vector<Pas_tour> Filetage_g76_fanuc(const Filetage_fanuc& f);

// G76 as LinuxCNC reads it: the drive line from (x0, z0) to z; i from it to the crests, j
// the first depth, k the full depth, r the degression (depth J n^(1/R) at pass n), q the
// compound angle, h spring passes, e and l the tapered ends.
struct Filetage_linuxcnc {
  double x0, z0, z, pas, i, j, k, r, q;
  int h;
  double e;
  int l;
};
std::vector<Pas_tour> Filetage_g76_linuxcnc(const Filetage_linuxcnc& f);

// The roughing passes of G71 (along Z, stepping in X) or G72 (along X, stepping in Z)
// down to a profile (points from its first end on, allowances added), from (x0, z0): each
// pass into the depth, along to the profile, out by degagement at 45 degrees and back.
std::vector<Pas_tour> Ebauche(const std::vector<std::pair<double, double>>& profil, double x0, double z0,
                              double prise, double degagement, bool g72);

// A piece of a lathe's profile from (x0, z0) to (x1, z1): straight, or an arc about
// (cx, cz) turning sens (1 counter-clockwise with Z to the right and X upwards, -1 clockwise).
struct Element_profil {
  double x0, z0, x1, z1;
  bool arc = false;
  double cx = 0, cz = 0;
  int sens = 1;
};

// LinuxCNC's G70, G71 and G72 on a profile starting at (x0, z0), from (x, z). The profile is
// followed at the distance d from it, on the side its X (G70, G71) or its Z (G72) goes
// towards, corners rounded outside and cut inside. G71 and G72: passes along Z (G71) or X
// (G72) every prise towards the profile's start, each out by retrait at 45 degrees and back,
// then the profile and out to the start's X (G71) or Z (G72). G70: passes passes along the
// profile, at distances from d down to e.
struct Cycle_g7x {
  int code;  // 70, 71, 72
  double x, z, d, e;
  int passes;
  double prise, retrait;
};
std::vector<Pas_tour> Cycle_g7x_linuxcnc(const std::vector<Element_profil>& profil, double x0, double z0,
                                         const Cycle_g7x& c);

// G74 (pecks along Z, stepping in X) and G75 (pecks along X, stepping in Z) from (x0, z0)
// to (x, z): pas_x and pas_z the steps, retrait the way back after each peck.
std::vector<Pas_tour> Debourrage(bool g75, double x0, double z0, double x, double z, double pas_x, double pas_z,
                                 double retrait);

}  // namespace apercu
