// The colours of a row of the program box: any bytes, as one row. The segments must cover it
// in order, two neighbours never of one class, each byte of the class a plain reading written
// here gives it; and the piece of the row that a window shows, coloured from a place where no
// word goes on in the mode the row is in there (found from a text in blocks and a kept place,
// as the view finds it), must have the classes the whole row gives it.
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/terminal/coloration.h"

namespace {

using ui::terminal::Classe_iso;

bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool chiffre(char c) { return c >= '0' && c <= '9'; }

Classe_iso classe_lettre(char c) {
  switch (c & ~0x20) {
    case 'N': return Classe_iso::numero;
    case 'G': case 'M': return Classe_iso::fonction;
    case 'F': case 'S': case 'T': return Classe_iso::technologie;
    default: return Classe_iso::axe;
  }
}

// Byte by byte: comments first, then the heading, then the words.
std::vector<Classe_iso> reference(const std::string& t) {
  std::vector<Classe_iso> c(t.size(), Classe_iso::texte);
  size_t premier = t.find_first_not_of(" \t");
  bool entete = premier != std::string::npos &&
                (t[premier] == '%' || ((t[premier] & ~0x20) == 'O' && premier + 1 < t.size() && chiffre(t[premier + 1])));
  for (size_t p = 0; p < t.size();) {
    if (t[p] == ';' || t[p] == '(') {
      size_t fin = t[p] == '(' ? t.find(')', p + 1) : std::string::npos;
      fin = fin == std::string::npos ? t.size() : fin + 1;
      for (; p < fin; ++p) c[p] = Classe_iso::commentaire;
      continue;
    }
    if (entete) {
      c[p++] = Classe_iso::programme;
      continue;
    }
    if (lettre(t[p]) && (p == 0 || !lettre(t[p - 1]))) {
      size_t q = p + 1;
      if (q < t.size() && (t[q] == '+' || t[q] == '-')) ++q;
      if (q < t.size() && t[q] == '#') ++q;
      bool un_chiffre = false;
      size_t v = q;
      while (v < t.size() && (chiffre(t[v]) || t[v] == '.')) un_chiffre |= chiffre(t[v++]);
      if (v > q && un_chiffre) {
        for (size_t k = p; k < v; ++k) c[k] = classe_lettre(t[p]);
        p = v;
        continue;
      }
    }
    ++p;
  }
  return c;
}

std::vector<Classe_iso> par_octet(const std::vector<ui::terminal::Segment_iso>& s, size_t n) {
  std::vector<Classe_iso> c;
  size_t attendu = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].debut != attendu || s[i].fin <= s[i].debut) std::abort();
    if (i > 0 && s[i - 1].classe == s[i].classe) std::abort();
    c.insert(c.end(), s[i].fin - s[i].debut, s[i].classe);
    attendu = s[i].fin;
  }
  if (attendu != n) std::abort();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string rangee(reinterpret_cast<const char*>(data), size);
  std::vector<ui::terminal::Segment_iso> s;
  ui::terminal::colorer_rangee(rangee, s);
  const std::vector<Classe_iso> tout = par_octet(s, rangee.size());
  if (tout != reference(rangee)) std::abort();

  // The row in a text of blocks, after a first line, as the view reads it.
  const std::string avant = "%\r\n";
  const texte::Texte t(avant + rangee);
  const bool entete = ui::terminal::rangee_entete(rangee);
  ui::terminal::Repere_iso repere;
  for (size_t k = 0; k <= rangee.size(); k += 1 + k / 8) {
    size_t debut = k;
    while (debut > 0 && ui::terminal::octet_de_mot(rangee[debut - 1])) --debut;
    ui::terminal::Mode_iso m = ui::terminal::mode_en(t, avant.size(), avant.size() + debut, &repere);
    if (m != ui::terminal::mode_apres(std::string_view(rangee).substr(0, debut), ui::terminal::Mode_iso::mots))
      std::abort();
    ui::terminal::colorer_morceau(std::string_view(rangee).substr(debut), entete, m, s);
    std::vector<Classe_iso> morceau = par_octet(s, rangee.size() - debut);
    if (!std::equal(morceau.begin(), morceau.end(), tout.begin() + static_cast<std::ptrdiff_t>(debut))) std::abort();
  }
  return 0;
}
