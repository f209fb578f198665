#pragma once
// The machine's travel: the program followed as the preview reads it, each move checked
// against the range its settings give each axis (course_x, course_y, course_z: the range
// the program's coordinates may take, from the usual work zero).
//
// A move is checked at its end, an arc also at its extreme points in its plane (its start
// is the end of the move before). Moves in machine coordinates (G53) are not followed, so
// not checked; Z is not checked while a tool length (G43) is in force, the program's Z
// being then the tool tip's. On a lathe whose X is a diameter, X is compared as written.
#include <cstddef>
#include <vector>

#include "apercu/parcours.h"
#include "commun/avancement.h"
#include "reglages/reglages.h"
#include "texte/texte.h"
#include "verification/moteur.h"
#include "verification/regles.h"

namespace verification {

// Whether the settings give the travel of at least one axis.
bool Course_donnee(const reglages::Machine& machine);

// A move that leaves the range of an axis.
struct Depassement {
  int axe = 0;          // 0 X, 1 Y, 2 Z
  bool au_dela = true;  // past the maximum; else short of the minimum
  double valeur = 0;    // the farthest the move goes that way (mm, X as written)
  double limite = 0;
  int ligne = 0;        // the move's line, from 1
  bool operator==(const Depassement&) const = default;
};

struct Course_suivie {
  // The first move of each axis and direction that leaves its range, in the order the
  // moves are made.
  std::vector<Depassement> depassements;
  // Blocks the path does not follow (their moves unchecked): unread, not followed, or
  // past the point where the run of a program that computes stopped.
  apercu::Compte non_suivis;
};

// The check along a path already read.
Course_suivie Course_du_parcours(const apercu::Parcours& parcours, const reglages::Machine& machine);
// The program read with the settings, then checked; false when the user stopped it.
bool Suivre_course(const texte::Texte& programme, const reglages::Machine& machine, Course_suivie& course,
                   commun::Avancement& avancement);

// The step the progress is told while the travel is checked (the rules' steps count from 1).
inline constexpr size_t ETAPE_COURSE = 0;

// The rules of the machine's file (none when table is null: the machine has no file), then
// the travel when its settings give one, in one report: its notes first (no rule file,
// the blocks not followed), then the rules' entries, then the travel's. A stop gives
// arrete and nothing else.
Verification Verifier_avec_course(const texte::Texte& programme, const std::vector<Regle>* table,
                                  const reglages::Machine& machine, commun::Avancement& avancement);

}  // namespace verification
