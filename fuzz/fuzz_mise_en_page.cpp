// The rows of the program box on any bytes: a text, a wrapping width, then edits (a place,
// characters taken out, characters put in) and changes of width, all taken from the input.
// The text in blocks is edited as a plain string is; after each step its line index, kept
// up to date, must equal one made afresh from the string, and the rows must cover the text
// line by line: no line end inside a row, none wider than the wrapping width, the caret
// placed on a row staying on it, each cell showing its byte (a tab to the next multiple of
// 8, a control byte as a mark of two cells).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "ui/mise_en_page.h"

namespace {

using texte::Texte;
using ui::Mise_en_page;
using ui::Rangee;

constexpr size_t LARGEUR_MAX = 100;  // the box is at most 80 columns; past that, any width
constexpr size_t RANGEES_VUES = 12;  // rows looked at closely after each step
constexpr int PAS_MAX = 64;          // edits per input: each one is checked against a fresh index

void verifier_rangee(const Mise_en_page& m, const Texte& tt, std::string_view t, size_t r, size_t x0) {
  const Rangee g = m.rangee(tt, r);
  if (g.debut > g.fin || g.fin > t.size()) std::abort();
  for (size_t k = g.debut; k < g.fin; ++k)
    if (t[k] == '\r' || t[k] == '\n') std::abort();
  if (m.largeur_retour && g.fin - g.debut > m.largeur_retour) std::abort();
  if (m.rangee_de(tt, g.debut) != r) std::abort();
  for (size_t colonne : {size_t{0}, (g.fin - g.debut) / 2, size_t{1} << 20}) {
    const size_t p = m.position_de(tt, r, colonne);
    if (p < g.debut || p > g.fin || m.rangee_de(tt, p) != r) std::abort();
  }
  if (r + 1 < m.nombre_rangees(tt) && m.rangee(tt, r + 1).debut < g.fin) std::abort();

  // What the row shows from column x0 on 80 cells: the row expanded, tabs to the next
  // multiple of 8, control bytes as ^ and their letter.
  std::wstring cellules;
  ui::cellules(tt, g, x0, 80, cellules);
  if (cellules.size() != 80) std::abort();
  std::wstring deplie;
  for (size_t k = g.debut; k < g.fin && deplie.size() < x0 + 80; ++k) {
    const auto o = static_cast<unsigned char>(t[k]);
    const char32_t u = commun::unicode_de(o);
    if (o == '\t') {
      do deplie += L' '; while (deplie.size() % 8 != 0);
    } else if (u < 0x20 || u == 0x7f) {
      deplie += L'^';
      deplie += o == 0x7f ? L'?' : static_cast<wchar_t>(o + 0x40);
    } else {
      deplie += static_cast<wchar_t>(u);
    }
  }
  deplie.resize(std::max(deplie.size(), x0 + 80), L' ');
  if (cellules != deplie.substr(x0, 80)) std::abort();
}

// The line starts of a plain string.
std::vector<size_t> debuts(std::string_view t) {
  std::vector<size_t> d{0};
  for (size_t q = 1; q <= t.size(); ++q)
    if (t[q - 1] == '\n' || (t[q - 1] == '\r' && (q == t.size() || t[q] != '\n'))) d.push_back(q);
  return d;
}

void verifier(const Mise_en_page& m, const Texte& tt, std::string_view t, size_t x0) {
  if (!(tt == t)) std::abort();
  const Texte neuf(t);
  Mise_en_page neuve;
  neuve.refaire(neuf);
  if (m.largeur_retour) neuve.fixer_retour(neuf, m.largeur_retour);
  if (m.rangees_par_ligne != neuve.rangees_par_ligne || m.rangees_avant != neuve.rangees_avant) std::abort();

  const std::vector<size_t> d = debuts(t);
  if (m.nombre_lignes(tt) != d.size()) std::abort();
  size_t plus_longue = 0;
  for (size_t l = 0; l < d.size(); ++l) {
    if (m.debut_ligne(tt, l) != d[l]) std::abort();
    const size_t fin = m.fin_ligne(tt, l);
    if (fin < d[l] || fin > t.size()) std::abort();
    if (m.ligne_de(tt, d[l]) != l) std::abort();
    plus_longue = std::max(plus_longue, fin - d[l]);
  }
  if (m.plus_longue_ligne(tt) != plus_longue) std::abort();
  if (m.ligne_de(tt, t.size()) != d.size() - 1) std::abort();

  const size_t n = m.nombre_rangees(tt);
  if (n < d.size()) std::abort();
  if (!m.largeur_retour && n != d.size()) std::abort();
  // The first and last rows, and some spread between them.
  const size_t pas = std::max<size_t>(1, n / RANGEES_VUES);
  for (size_t r = 0; r < n; r += pas) verifier_rangee(m, tt, t, r, x0);
  verifier_rangee(m, tt, t, n - 1, x0);
  if (m.rangee(tt, n - 1).fin != t.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider entree(data, size);
  size_t largeur = entree.ConsumeIntegralInRange<size_t>(0, LARGEUR_MAX);
  std::string t = entree.ConsumeRandomLengthString(4096);
  Texte tt(t);
  Mise_en_page m;
  m.refaire(tt);
  if (largeur) m.fixer_retour(tt, largeur);
  verifier(m, tt, t, 0);

  for (int pas = 0; pas < PAS_MAX && entree.remaining_bytes() > 0; ++pas) {
    const uint8_t genre = entree.ConsumeIntegral<uint8_t>();
    if (genre % 8 == 0) {
      m.fixer_retour(tt, entree.ConsumeIntegralInRange<size_t>(0, LARGEUR_MAX));
    } else {
      const size_t position = entree.ConsumeIntegralInRange<size_t>(0, t.size());
      // Mostly a keystroke or two, sometimes a block.
      const size_t retire = entree.ConsumeIntegralInRange<size_t>(0, genre % 4 == 0 ? t.size() - position
                                                                                       : std::min<size_t>(2, t.size() - position));
      const std::string insere = entree.ConsumeRandomLengthString(genre % 4 == 1 ? 256 : 4);
      t.replace(position, retire, insere);
      tt.replace(position, retire, insere);
      m.modifier(tt, position, retire, insere.size());
    }
    verifier(m, tt, t, genre % 3 == 0 ? 0 : genre % 40);
  }
  return 0;
}
