/*
 * Cuts a row of ISO code into segments by class, and finds whether a given place in a long row
 * lies inside a comment. colorer_morceau colours a piece from the state at its start, which
 * mode_en finds by running mode_apres from the row's beginning, or from a marker the caller keeps.
 * Both passes must agree on what opens and closes a comment, or a piece would be coloured unlike
 * its whole row.
 */
#include "ui/terminal/coloration.h"

#include <algorithm>
#include <string>

namespace ui::terminal {

namespace {

bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool chiffre(char c) { return c >= '0' && c <= '9'; }
char majuscule(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// End of the value that starts at p (a sign, then digits and points with one digit at
// least, or a # variable); p when there is none.
size_t fin_valeur(std::string_view t, size_t p) {
  size_t q = p;
  if (q < t.size() && (t[q] == '+' || t[q] == '-')) ++q;
  if (q < t.size() && t[q] == '#') ++q;
  size_t debut = q;
  bool un_chiffre = false;
  while (q < t.size() && (chiffre(t[q]) || t[q] == '.')) {
    un_chiffre = un_chiffre || chiffre(t[q]);
    ++q;
  }
  // For "X-12.5" with p = 1 this returns 6; "X-" or "X." gives back 1, which the caller takes as
  // no word.
  return (q > debut && un_chiffre) ? q : p;
}

Classe_iso classe_du_mot(char l) {
  switch (majuscule(l)) {
    case 'N': return Classe_iso::numero;
    case 'G':
    case 'M': return Classe_iso::fonction;
    case 'F':
    case 'S':
    case 'T': return Classe_iso::technologie;
    default: return Classe_iso::axe;
  }
}

void ajouter(std::vector<Segment_iso>& s, size_t debut, size_t fin, Classe_iso c) {
  if (debut >= fin) return;
  // Touching segments of one class are joined: "G1G2" yields a single segment from 0 to 4.
  if (!s.empty() && s.back().classe == c && s.back().fin == debut) {
    s.back().fin = fin;
    return;
  }
  s.push_back({debut, fin, c});
}

}  // namespace

bool rangee_entete(std::string_view t) {
  size_t premier = t.find_first_not_of(" \t");
  if (premier == std::string_view::npos) return false;
  char c = majuscule(t[premier]);
  return c == '%' || (c == 'O' && premier + 1 < t.size() && chiffre(t[premier + 1]));
}

bool octet_de_mot(char c) { return lettre(c) || chiffre(c) || c == '+' || c == '-' || c == '#' || c == '.'; }

Mode_iso mode_apres(std::string_view t, Mode_iso m) {
  for (char c : t) {
    // Nothing ends this mode, not even a line break, so t must stay within one row. Parentheses do
    // not nest: the first ')' closes.
    if (m == Mode_iso::point_virgule) return m;
    if (m == Mode_iso::parenthese) {
      if (c == ')') m = Mode_iso::mots;
    } else if (c == '(') {
      m = Mode_iso::parenthese;
    } else if (c == ';') {
      m = Mode_iso::point_virgule;
    }
  }
  return m;
}

Mode_iso mode_en(const texte::Texte& t, size_t debut, size_t p, Repere_iso* r) {
  size_t q = debut;
  Mode_iso m = Mode_iso::mots;
  // The marker serves only for the same row start and text version, and not beyond p, since the
  // scan cannot run backwards.
  if (r && r->debut == debut && r->version == t.version() && r->position <= p) {
    q = r->position;
    m = r->mode;
  }
  std::string tampon;
  auto avancer = [&](size_t jusqua) {
    while (q < jusqua && m != Mode_iso::point_virgule) {
      size_t n = std::min(jusqua - q, texte::Texte::BLOC);
      m = mode_apres(t.vue(q, n, tampon), m);
      q += n;
    }
    // After a semicolon the loop stops early; the bytes left are skipped unread, as the mode can
    // no longer change.
    q = std::max(q, jusqua);
  };
  // Kept this far behind: an edit just before the place asked, or a move to its left, finds
  // it good.
  constexpr size_t RECUL = 4096;
  // p must not be below debut, or this unsigned difference wraps. With debut 0, p 10000 and no
  // marker, the scan records its state at 5904, then reads the last 4096 bytes.
  if (p - q > RECUL) {
    avancer(p - RECUL);
    if (r) *r = {debut, q, t.version(), m};
  } else if (r && !(r->debut == debut && r->version == t.version())) {
    *r = {debut, q, t.version(), m};
  }
  avancer(p);
  return m;
}

void colorer_rangee(std::string_view t, std::vector<Segment_iso>& s) {
  colorer_morceau(t, rangee_entete(t), Mode_iso::mots, s);
}

void colorer_morceau(std::string_view t, bool entete, Mode_iso mode, std::vector<Segment_iso>& s) {
  s.clear();
  size_t n = t.size();
  size_t p = 0;
  // A comment begun before the piece.
  if (mode == Mode_iso::point_virgule) {
    ajouter(s, 0, n, Classe_iso::commentaire);
    return;
  }
  if (mode == Mode_iso::parenthese) {
    size_t ferme = t.find(')');
    p = ferme == std::string_view::npos ? n : ferme + 1;
    ajouter(s, 0, p, Classe_iso::commentaire);
  }
  while (p < n) {
    char c = t[p];
    if (c == '(' || c == ';') {
      size_t fin = n;
      if (c == '(') {
        size_t ferme = t.find(')', p + 1);
        if (ferme != std::string_view::npos) fin = ferme + 1;
      }
      ajouter(s, p, fin, Classe_iso::commentaire);
      p = fin;
      continue;
    }
    if (entete) {
      size_t fin = t.find_first_of("(;", p);
      if (fin == std::string_view::npos) fin = n;
      ajouter(s, p, fin, Classe_iso::programme);
      p = fin;
      continue;
    }
    // A letter right after another starts no word, so "IF5" stays plain text. At p = 0 the byte
    // before is unknown, so a piece cut inside a word may be coloured differently.
    if (lettre(c) && (p == 0 || !lettre(t[p - 1]))) {
      size_t fin = fin_valeur(t, p + 1);
      if (fin > p + 1) {
        ajouter(s, p, fin, classe_du_mot(c));
        p = fin;
        continue;
      }
    }
    // Plain text up to the next place where a word or a comment may start.
    size_t q = p + 1;
    while (q < n && t[q] != '(' && t[q] != ';' && !(lettre(t[q]) && !lettre(t[q - 1]))) ++q;
    ajouter(s, p, q, Classe_iso::texte);
    p = q;
  }
}

int couleur_iso(Classe_iso c, int encre) {
  switch (c) {
    case Classe_iso::texte: return encre;
    case Classe_iso::numero: return 14;       // yellow
    case Classe_iso::fonction: return 10;     // light green
    case Classe_iso::axe: return 11;          // light cyan
    case Classe_iso::technologie: return 13;  // light magenta
    case Classe_iso::commentaire: return 7;   // light grey
    case Classe_iso::programme: return 12;    // light red
  }
  // Reached only by a value outside the enumeration.
  return encre;
}

}  // namespace ui::terminal
