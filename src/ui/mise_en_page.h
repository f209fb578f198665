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
  // The position shown at column colonne of row r (clamped to the row's end): the byte whose
  // cells cover that column (colonne_de).
  size_t position_de(const texte::Texte& t, size_t r, size_t colonne) const;
  // The longest line, for the horizontal scroll bar.
  size_t plus_longue_ligne(const texte::Texte& t) const { return t.plus_longue_ligne(); }

 private:
  uint32_t compter_rangees(const texte::Texte& t, size_t debut, size_t fin) const;  // of the line [debut, fin)
  void recompter(const texte::Texte& t, size_t de, size_t a);  // lines [de, a) changed
};

// How a row is shown, nothing of the text changed: a tab reaches the next column that is a
// multiple of 8, a control byte shows as a mark of two cells (^Z; ^? for DEL), every other
// byte as its CP850 character on one cell. Columns count cells from 0.
bool octet_de_controle(unsigned char o);
size_t largeur_octet(unsigned char o, size_t colonne);  // the cells byte o takes at colonne
size_t colonne_de(std::string_view rangee, size_t k);    // the column byte k starts at
// The byte whose cells cover column colonne (past the row's end, its length).
size_t octet_de_colonne(std::string_view rangee, size_t colonne);

// The cells a row shows from column x0, on largeur cells; past the row's end, blanks. With
// octets, the byte (its index in the row) each cell shows, npos past the end.
void cellules(const texte::Texte& t, Rangee r, size_t x0, size_t largeur, std::wstring& sortie);
// The same from the row's own bytes, or from a piece of it that starts at column debut.
void cellules(std::string_view rangee, size_t x0, size_t largeur, std::wstring& sortie,
              std::vector<size_t>* octets = nullptr, size_t debut = 0);

// A byte of a long row whose column is known, so that the columns further right are counted
// from there, not from the row's start: a key at the end of a line of many megabytes costs
// what it costs on a short one. Kept by a view, good until the text changes before it.
struct Repere {
  size_t debut = SIZE_MAX;  // the row's start; SIZE_MAX: none
  size_t position = 0, colonne = 0;
  uint64_t version = 0;     // of the text it was found on
  // An edit at position p made t what it is: the place stays when the edit came after it.
  // A text changed without this is read again from the row's start.
  void modifie(const texte::Texte& t, size_t p) {
    if (p < position) debut = SIZE_MAX;
    else version = t.version();
  }
  bool vaut(const texte::Texte& t, size_t d) const { return debut == d && version == t.version(); }
};
// The column byte p of the row starting at debut begins at, the bytes read where they stand
// (nothing copied); from r when it stands on that row before p, and r is left at p.
size_t colonne_dans(const texte::Texte& t, size_t debut, size_t p, Repere* r = nullptr);
// The first byte of the row [debut, fin) whose cells reach past column c (fin when none), and
// in colonne the column it begins at. From r as above, and r is left there.
size_t octet_en_colonne(const texte::Texte& t, size_t debut, size_t fin, size_t c, size_t& colonne,
                        Repere* r = nullptr);

// Start of the row that follows the one starting at debut, in a line ending at fin
// (wrapping at the last blank within largeur cells, or cut at largeur cells).
size_t coupure(const texte::Texte& t, size_t debut, size_t fin, size_t largeur);

}  // namespace ui
