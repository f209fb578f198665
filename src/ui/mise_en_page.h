#pragma once
// The rows of a multi-line text box, apart from the toolkit: how a line wraps, and what a
// row shows. The lines are the text's own index (texte::Texte), kept by each edit; a box that
// wraps keeps the count of rows of each line beside it, which an edit updates for the
// lines it touched. Nothing here scans the whole text on an edit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "texte/texte.h"

namespace ui {

// Where a row of the box begins and ends in the text (end = before the line end).
struct Rangee {
  size_t debut = 0, fin = 0;
};

// A line ends at CR LF, at a lone LF or at a lone CR. A final line end starts one more
// (empty) line, where the caret goes after the last block.
struct Mise_en_page {
  // Wrapping at blanks, for a box without a horizontal scroll bar: 0 = no wrapping.
  size_t largeur_retour = 0;
  std::vector<uint32_t> rangees_par_ligne;  // only when wrapping
  std::vector<size_t> rangees_avant;         // rows before each line, and the total at the end

  // The whole text anew.
  void refaire(const texte::Texte& t);
  // After an edit of t (already done): at position, retire characters gave way to insere.
  void modifier(const texte::Texte& t, size_t position, size_t retire, size_t insere);
  // Wrapping width (0 = none); recomputes the rows.
  void fixer_retour(const texte::Texte& t, size_t largeur);

  size_t nombre_lignes(const texte::Texte& t) const { return t.nombre_lignes(); }
  size_t ligne_de(const texte::Texte& t, size_t position) const { return t.ligne_de(position); }
  size_t debut_ligne(const texte::Texte& t, size_t l) const { return t.debut_ligne(l); }
  size_t fin_ligne(const texte::Texte& t, size_t l) const { return t.fin_ligne(l); }

  // Rows as shown: lines, or pieces of lines when wrapping.
  size_t nombre_rangees(const texte::Texte& t) const;
  Rangee rangee(const texte::Texte& t, size_t r) const;
  size_t rangee_de(const texte::Texte& t, size_t position) const;
  // The position shown at column colonne of row r (clamped to the row's end).
  size_t position_de(const texte::Texte& t, size_t r, size_t colonne) const;
  // The longest line, for the horizontal scroll bar.
  size_t plus_longue_ligne(const texte::Texte& t) const { return t.plus_longue_ligne(); }

 private:
  uint32_t compter_rangees(const texte::Texte& t, size_t debut, size_t fin) const;  // of the line [debut, fin)
  void recompter(const texte::Texte& t, size_t de, size_t a);  // lines [de, a) changed
};

// The characters a row shows from column x0, on largeur cells: each CP850 byte as its
// character, a tab and a control character as a blank. Cells past the row's end are blanks.
void cellules(const texte::Texte& t, Rangee r, size_t x0, size_t largeur, std::wstring& sortie);
// The same from the row's own bytes.
void cellules(std::string_view rangee, size_t x0, size_t largeur, std::wstring& sortie);

// Start of the row that follows the one starting at debut, in a line ending at fin
// (wrapping at the last blank within largeur, or cut at largeur).
size_t coupure(const texte::Texte& t, size_t debut, size_t fin, size_t largeur);

}  // namespace ui
