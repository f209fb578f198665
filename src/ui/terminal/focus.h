#pragma once
// The focus: who has the keys, and how it shows. The colours of a focused control are
// chosen here and drawn by the control itself; the terminal cursor is placed by the
// controls that take typing: the text boxes (zone_texte_vue.cpp) and, on its highlighted
// row, the list (liste_vue.cpp). The boxes' buttons and field are the toolkit's own.
#include <final/final.h>

namespace ui::terminal {

using finalcut::FColor;

// Gives w the toolkit's focus, and the keys of the batch being read.
void focaliser(finalcut::FWidget* w);

struct Encre_fond {
  FColor encre, fond;
};
// A button with the focus, or held down by the mouse.
Encre_fond couleurs_bouton_focalise();
// The highlighted row of a list drawn in encre on fond, with or without the focus.
Encre_fond couleurs_rangee_choisie(bool focus, FColor encre, FColor fond);

}  // namespace ui::terminal
