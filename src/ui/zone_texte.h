#pragma once
// The caret's moves in a text box, by character, word, row and page, over the rows its view
// lays out (Mise_en_page). The box's edits, its selection and its history are Controle's
// (modele.h); both are defined in zone_texte.cpp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texte/texte.h"
#include "ui/mise_en_page.h"
#include "ui/modele.h"

namespace ui {

// Words, as in every text box: a blank (space, tab, line end) separates them.
// Ctrl+Right: the start of the next word, past the rest of this one and the blanks after it.
size_t mot_suivant(const texte::Texte& t, size_t p);
// Ctrl+Left: the start of this word, or of the one before when p stands at a word's start.
size_t mot_precedent(const texte::Texte& t, size_t p);

// A paste from the terminal, as one edit in place of the selection: its characters (Unicode,
// as the terminal sent them) in code page 850, each of its line ends (CR, LF, CR LF) written
// as the text's own, the box's limit checked once, one undo step. In a one-line box it stops
// at its first line end. A character that code page 850 lacks refuses it whole.
enum class Collage { fait, lecture_seule, caractere_absent, trop_long };
struct Resultat_collage {
  Collage etat = Collage::fait;
  std::string message;  // why it was refused, to be shown; empty when done or read-only
};
Resultat_collage coller(Controle& c, std::u32string_view colle);

enum class Deplacement {
  gauche, droite,              // a character, a CR LF as one
  mot_precedent, mot_suivant,  // Ctrl+Left, Ctrl+Right
  debut_rangee, fin_rangee,    // Home, End: of the row shown
  debut_texte, fin_texte,      // Ctrl+Home, Ctrl+End
  haut, bas,                   // Up, Down, and a page as many rows
};

// The caret of one text box as its keys move it. Up and Down keep the column the caret had
// after its last other move or edit, across the rows too short for it.
struct Curseur_zone {
  size_t colonne_voulue = 0;  // a column on the screen (tabs and marks take more than one)

  // Moves the caret of c. With etendre (Shift) the anchor stays, and the selection follows
  // the caret; without it, Left and Right across a selection stop at its end. haut and bas
  // go rangees rows, no further than the first and the last.
  void deplacer(Controle& c, const Mise_en_page& m, Deplacement d, bool etendre, size_t rangees = 1);
  // The caret's column on its row becomes the one kept: after an edit, a click, an undo.
  void retenir_colonne(const Controle& c, const Mise_en_page& m);
  // The caret's column on its row, counted from the last one found when on the same row.
  size_t colonne(const Controle& c, const Mise_en_page& m);
  // An edit at position of c's text, told by its view: the columns found before it stay.
  void texte_modifie(const Controle& c, size_t position) { repere_.modifie(c.texte, position); }

  // The caret's row and where that row starts, found once for each text, caret and width.
  struct Place {
    uint64_t version = UINT64_MAX;
    size_t curseur = SIZE_MAX, largeur = SIZE_MAX;
    size_t rangee = 0, debut = 0;
  };
  const Place& place(const Controle& c, const Mise_en_page& m);

 private:
  Place place_;
  Repere repere_;
};

}  // namespace ui
