#pragma once
// The focus: who has the keys, and how it shows. The colours of a focused control are
// chosen here and drawn by the control itself. The terminal cursor shows only in the
// controls that take typing, the text boxes and one-line fields (zone_texte_vue.cpp): every
// other control hides it when it takes the focus, so that nobody types into a box that no
// longer has the keys.
#include <final/final.h>

namespace ui::terminal {

using finalcut::FColor;

// Gives w the toolkit's focus, and the keys of the batch being read.
void focaliser(finalcut::FWidget* w);

// The terminal cursor hidden while w has the focus.
void cacher_curseur(finalcut::FWidget& w);

struct Encre_fond {
  FColor encre, fond;
};
// A button with the focus, or held down by the mouse: its own colours reversed, which
// every terminal shows, whatever its colours.
Encre_fond couleurs_bouton_focalise(FColor encre, FColor fond);
// The highlighted row of a list drawn in encre on fond, with or without the focus.
Encre_fond couleurs_rangee_choisie(bool focus, FColor encre, FColor fond);

}  // namespace ui::terminal
