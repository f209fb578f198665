/*
 * Edits the text of a box, moves its selection and caret, and keeps its undo history in step.
 * Typing, deleting, pasting and appending end in remplacer, which bounds the range, checks the
 * length limit, records the step and changes the text; fixer_texte, annuler and retablir change it
 * by their own paths. These four then hand the edited range to the view through texte_change,
 * while selection moves go through selection_changee. The history keeps the version of the text it
 * last followed, so a text changed elsewhere is noticed before an old step is applied to it.
 * Curseur_zone turns key moves into selections, using the rows of Mise_en_page.
 */
#include "ui/zone_texte.h"

#include <algorithm>
#include <cstdio>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace ui {

namespace {

// The length of the start two texts share, and of the end.
size_t prefixe_commun(const texte::Texte& a, const texte::Texte& b) {
  size_t n = std::min(a.size(), b.size()), p = 0;
  std::string ta, tb;
  // Compared a block at a time; ta and tb are the buffers vue may use for a piece that is not in
  // one run.
  while (p < n) {
    size_t k = std::min<size_t>(n - p, texte::Texte::BLOC);
    std::string_view x = a.vue(p, k, ta), y = b.vue(p, k, tb);
    auto m = std::mismatch(x.begin(), x.end(), y.begin());
    if (m.first != x.end()) return p + static_cast<size_t>(m.first - x.begin());
    p += k;
  }
  return n;
}

size_t suffixe_commun(const texte::Texte& a, const texte::Texte& b) {
  size_t n = std::min(a.size(), b.size()), q = 0;
  std::string ta, tb;
  while (q < n) {
    size_t k = std::min<size_t>(n - q, texte::Texte::BLOC);
    // The pieces are taken back from each text's own end, so the offsets differ when the sizes do;
    // reverse iterators then find the last differing byte.
    std::string_view x = a.vue(a.size() - q - k, k, ta), y = b.vue(b.size() - q - k, k, tb);
    auto m = std::mismatch(x.rbegin(), x.rend(), y.rbegin());
    if (m.first != x.rend()) return q + static_cast<size_t>(m.first - x.rbegin());
    q += k;
  }
  return n;
}

}  // namespace

std::string Longueur_max_en_clair() { return commun::entier_groupe(static_cast<long long>(LONGUEUR_MAX_TEXTE)); }

std::string Message_trop_long() {
  return commun::cp850("Le programme dépasserait ") + Longueur_max_en_clair() + commun::cp850(" caractères.");
}

// ---- the text box

void Controle::selection_changee(size_t ancre_avant, size_t curseur_avant) {
  // A caret that moved ends the run of keystrokes being recorded.
  if (ancre != ancre_avant || curseur != curseur_avant) historique.couper();
  notifier();
  if (sur_selection) sur_selection();
}

// The view hears of the edit before the callbacks run, so a callback that asks it about rows finds
// it already told. Callers set the text, anchor and caret first.
void Controle::texte_change(size_t position, size_t retire, size_t insere) {
  if (vue.texte) vue.texte(*this, position, retire, insere);
  if (sur_changement) sur_changement();
  if (sur_selection) sur_selection();
}

void Controle::fixer_texte(texte::Texte s) {
  verifier_fil_des_formes();
  size_t ancien = texte.size();
  // A text changed behind the history: its steps no longer apply, this one does.
  if (historique.version() != texte.version()) historique.vider();
  if (historique.actif) {
    // Only what differs is kept: the common start and end are not part of the step, and
    // the old middle leaves the box as it stands, its blocks moved.
    size_t n = std::min(ancien, s.size());
    size_t debut = prefixe_commun(texte, s);
    // The end may not overlap the start already counted. From "aa" to "aaa" both run to 2, but n -
    // debut is 0, so fin is 0 and the step is an insertion of 1 byte at 2.
    size_t fin = std::min(suffixe_commun(texte, s), n - debut);
    if (debut < ancien - fin || debut < s.size() - fin) {
      // From here until the new text is moved in, texte lacks its middle; nothing may be notified
      // in between.
      texte::Texte retire = texte.couper(debut, ancien - fin - debut);
      historique.noter(debut, std::move(retire), s.size() - fin - debut, {ancre, curseur}, {0, 0},
                       texte::Nature::autre, s.size());
    }
  }
  texte = std::move(s);
  // Without this the next edit would see a version the history does not know and empty it.
  historique.suivre(texte.version());
  ancre = curseur = 0;
  historique.couper();
  // The view is told of a whole replacement, even though the history kept just the part that
  // differs.
  texte_change(0, ancien, texte.size());
}

std::string Controle::texte_selectionne() const {
  return texte.substr(sel_debut(), sel_longueur());
}

void Controle::fixer_sel_debut(size_t n) {
  verifier_fil_des_formes();
  size_t a = ancre, c = curseur;
  ancre = curseur = std::min(n, texte.size());
  selection_changee(a, c);
}

void Controle::fixer_sel_longueur(size_t n) {
  verifier_fil_des_formes();
  size_t a = ancre, c = curseur;
  // Read before the anchor changes, since the start depends on both ends. The caret lands at the
  // end of the new selection, even if it was at its start before.
  size_t d = sel_debut();
  ancre = d;
  curseur = d + std::min(n, texte.size() - d);
  selection_changee(a, c);
}

void Controle::fixer_selection(size_t a_, size_t c_) {
  verifier_fil_des_formes();
  size_t a = ancre, c = curseur;
  ancre = std::min(a_, texte.size());
  curseur = std::min(c_, texte.size());
  selection_changee(a, c);
}

bool Controle::tient(size_t retire, size_t insere) const {
  // A limit of 0 means none. retire must not exceed the text's size, or the unsigned subtraction
  // wraps. With a limit of 10 and a full box, replacing 3 bytes by 3 still fits.
  return longueur_max == 0 || texte.size() - retire + insere <= longueur_max;
}

// Returns false only when the limit refuses the edit, with text, selection and history untouched.
// An out-of-range position or length is cut to the text rather than refused.
bool Controle::remplacer(size_t d, size_t l, std::string_view s, texte::Nature nature) {
  verifier_fil_des_formes();
  d = std::min(d, texte.size());
  l = std::min(l, texte.size() - d);
  if (!tient(l, s.size())) return false;
  if (l == 0 && s.empty()) return true;  // nothing changes
  texte::Selection avant{ancre, curseur};
  texte::Selection apres{d + s.size(), d + s.size()};
  // A text changed behind the history: its steps no longer apply, this one does.
  if (historique.version() != texte.version()) historique.vider();
  if (historique.actif) {
    // couper hands over the removed piece, which the step keeps for undo; with the history off, a
    // plain replace is enough.
    texte::Texte retire = texte.couper(d, l);
    texte.insert(d, s);
    historique.noter(d, std::move(retire), s.size(), avant, apres, nature, texte.size());
  } else {
    texte.replace(d, l, s);
  }
  historique.suivre(texte.version());
  ancre = apres.ancre;
  curseur = apres.curseur;
  texte_change(d, l, s.size());
  return true;
}

bool Controle::remplacer_selection(std::string_view s, texte::Nature nature) {
  return remplacer(sel_debut(), sel_longueur(), s, nature);
}

bool Controle::saisir(std::string_view s, texte::Nature nature) {
  return remplacer_selection(texte::lignes_a_part(texte, sel_debut(), sel_debut() + sel_longueur(), s), nature);
}

size_t Controle::precedent(size_t p) const {
  if (p == 0) return 0;
  // A CR LF is stepped over whole: in "a\r\nb", from 3 back to 1. From between the two, the step
  // is a single byte.
  if (p >= 2 && texte[p - 1] == '\n' && texte[p - 2] == '\r') return p - 2;
  return p - 1;
}

size_t Controle::suivant(size_t p) const {
  if (p >= texte.size()) return texte.size();
  if (texte[p] == '\r' && p + 1 < texte.size() && texte[p + 1] == '\n') return p + 2;
  return p + 1;
}

void Controle::effacer(bool arriere) {
  verifier_fil_des_formes();
  if (sel_longueur() > 0) {
    remplacer_selection("", arriere ? texte::Nature::effacement_arriere : texte::Nature::effacement_avant);
    return;
  }
  // Without a selection, the range is the one character beside the caret, or a whole CR LF. At
  // either end of the text it is empty and nothing happens.
  size_t a = arriere ? precedent(curseur) : curseur, b = arriere ? curseur : suivant(curseur);
  if (a >= b) return;
  remplacer(a, b - a, "", arriere ? texte::Nature::effacement_arriere : texte::Nature::effacement_avant);
}

bool Controle::annuler() {
  verifier_fil_des_formes();
  const texte::Pas_historique* p = historique.a_annuler();
  if (!p) return false;
  // A text changed behind the history's back: its steps no longer apply.
  if (historique.version() != texte.version()) {
    historique.vider();
    return false;
  }
  // Undoing swaps the lengths: a step that replaced 3 bytes by 5 now removes 5 and inserts 3. If
  // the result would pass the limit, the step stays undone-able and the text is unchanged.
  if (!tient(p->longueur_insere, p->longueur_retire)) return false;
  // Copied out before the history acts, so that nothing below relies on p, which points into it.
  size_t position = p->position, retire = p->longueur_insere, insere = p->longueur_retire;
  texte::Selection s = p->avant;
  historique.annuler(texte);
  ancre = std::min(s.ancre, texte.size());
  curseur = std::min(s.curseur, texte.size());
  texte_change(position, retire, insere);
  return true;
}

bool Controle::retablir() {
  verifier_fil_des_formes();
  const texte::Pas_historique* p = historique.a_retablir();
  if (!p) return false;
  if (historique.version() != texte.version()) {
    historique.vider();
    return false;
  }
  // The mirror of annuler: the step's lengths are taken in their original direction, and the
  // selection restored is the one after the edit.
  if (!tient(p->longueur_retire, p->longueur_insere)) return false;
  size_t position = p->position, retire = p->longueur_retire, insere = p->longueur_insere;
  texte::Selection s = p->apres;
  historique.retablir(texte);
  ancre = std::min(s.ancre, texte.size());
  curseur = std::min(s.curseur, texte.size());
  texte_change(position, retire, insere);
  return true;
}

Controle::Ligne_colonne Controle::ligne_colonne() const {
  size_t c = std::min(curseur, texte.size());
  Ligne_colonne r;
  size_t l = texte.ligne_de(c);
  // Lines and columns are reported from 1: a caret at 14 on a line that starts at 10 is in column
  // 5.
  r.ligne = l + 1;
  // Right after a CR (the middle of a CR LF too), the column is the first.
  r.colonne = (c > 0 && texte[c - 1] == '\r') ? 1 : c - texte.debut_ligne(l) + 1;
  return r;
}

bool Controle::ajouter_a_la_fin(std::string_view s) {
  std::string bloc(s);
  bloc += "\r\n";
  // Checked before the selection moves, so a refusal leaves the caret where it was. The two bytes
  // of the line end count too.
  if (!tient(0, bloc.size())) return false;
  fixer_sel_longueur(0);
  fixer_sel_debut(texte.size());
  return remplacer_selection(bloc);
}

// False means refused, by a read-only box or by the limit; having nothing to copy or paste counts
// as done.
bool editer_presse_papiers(Controle& c, Touche t, std::string& presse_papiers) {
  if (t == Touche::ctrl_c || t == Touche::ctrl_x) {
    if (c.sel_longueur() == 0) return true;
    // Tested before the clipboard is written, so a refused cut keeps its former content.
    if (t == Touche::ctrl_x && c.lecture_seule) return false;
    presse_papiers = c.texte_selectionne();
    return t == Touche::ctrl_c || c.remplacer_selection("");
  }
  if (t != Touche::ctrl_v) return true;
  if (presse_papiers.empty()) return true;
  if (c.lecture_seule) return false;
  std::string_view s = presse_papiers;
  // A one-line box takes only the first line: "ab\r\ncd" pastes "ab". With no line end,
  // find_first_of gives npos and the whole is kept.
  if (c.genre == Genre::ligne_texte) s = s.substr(0, s.find_first_of("\r\n"));
  return s.empty() || c.saisir(s);
}

// The converted text is built in full before the box is touched, so a refusal midway changes
// nothing.
Resultat_collage coller(Controle& c, std::u32string_view colle) {
  if (c.lecture_seule) return {Collage::lecture_seule, {}};
  const std::string_view fin = c.texte.fin_de_ligne_du_texte();
  std::string s;
  // Some spare room, as a lone CR or LF may become two bytes; the string still grows if that is
  // too little.
  s.reserve(colle.size() + colle.size() / 16);
  size_t ligne = 1;
  for (size_t i = 0; i < colle.size(); ++i) {
    char32_t u = colle[i];
    if (u == U'\r' || u == U'\n') {
      // Stopping here also means that a character missing from the code page further on does not
      // refuse the paste.
      if (c.genre == Genre::ligne_texte) break;
      if (u == U'\r' && i + 1 < colle.size() && colle[i + 1] == U'\n') ++i;
      s += fin;
      ++ligne;
      continue;
    }
    int o = commun::cp850_de(u);
    if (o < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
      return {Collage::caractere_absent,
              commun::cp850("Collage refusé : le caractère ") + code + commun::cp850(" de la ligne ") +
                  std::to_string(ligne) + commun::cp850(" n'existe pas en page de code 850.")};
    }
    s.push_back(static_cast<char>(o));
  }
  // Nothing to insert, for instance a line end alone in a one-line box: reported as done, and the
  // selection is not deleted.
  if (s.empty()) return {};
  if (!c.saisir(s)) {
    if (c.longueur_max == LONGUEUR_MAX_TEXTE) return {Collage::trop_long, Message_trop_long()};
    return {Collage::trop_long, commun::cp850("Le texte collé dépasserait les ") +
                                    commun::entier_groupe(static_cast<long long>(c.longueur_max)) +
                                    commun::cp850(" caractères de ce champ.")};
  }
  return {};
}

// ---- the caret's moves

namespace {

bool blanc(const texte::Texte& t, size_t p) {
  char c = t[p];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// In "ab  cd", from 0 or 2 this gives 4; from 4 it gives 6, the end of the text.
size_t mot_suivant(const texte::Texte& t, size_t p) {
  size_t n = t.size();
  p = std::min(p, n);
  while (p < n && !blanc(t, p)) ++p;
  while (p < n && blanc(t, p)) ++p;
  return p;
}

// Blanks first, then the word: in "ab  cd", 5 goes to 4, and 4 goes to 0.
size_t mot_precedent(const texte::Texte& t, size_t p) {
  p = std::min(p, t.size());
  while (p > 0 && blanc(t, p - 1)) --p;
  while (p > 0 && !blanc(t, p - 1)) --p;
  return p;
}

const Curseur_zone::Place& Curseur_zone::place(const Controle& c, const Mise_en_page& m) {
  const texte::Texte& t = c.texte;
  // Text version, caret and wrapping width together decide the row, so a change in one of them
  // recomputes it. The starting values of SIZE_MAX and UINT64_MAX force the first search.
  if (place_.version != t.version() || place_.curseur != c.curseur || place_.largeur != m.largeur_retour) {
    place_.version = t.version();
    place_.curseur = c.curseur;
    place_.largeur = m.largeur_retour;
    place_.rangee = m.rangee_de(t, c.curseur);
    place_.debut = m.rangee(t, place_.rangee).debut;
  }
  return place_;
}

void Curseur_zone::retenir_colonne(const Controle& c, const Mise_en_page& m) {
  // The column on the screen: a tab before the caret takes it further than one.
  colonne_voulue = colonne(c, m);
}

size_t Curseur_zone::colonne(const Controle& c, const Mise_en_page& m) {
  return colonne_dans(c.texte, place(c, m).debut, c.curseur, &repere_);
}

void Curseur_zone::deplacer(Controle& c, const Mise_en_page& m, Deplacement d, bool etendre, size_t rangees) {
  const texte::Texte& t = c.texte;
  auto aller = [&](size_t p) {
    p = std::min(p, t.size());
    c.fixer_selection(etendre ? c.ancre : p, p);
  };
  if (d == Deplacement::haut || d == Deplacement::bas) {
    // The row as many rows away, at the column kept, which this move does not change.
    size_t r = m.rangee_de(t, c.curseur), dernier = m.nombre_rangees(t) - 1;
    // Both directions stop at the edge rows: from row 2, 5 up gives 0; from row 7 of a last row 9,
    // 5 down gives 9. Bounding rangees by dernier first keeps a huge count from overflowing the
    // sum.
    r = d == Deplacement::haut ? (r > rangees ? r - rangees : 0) : std::min(dernier, r + std::min(rangees, dernier));
    aller(m.position_de(t, r, colonne_voulue));
    return;
  }
  size_t p = c.curseur;
  // Without Shift, an arrow across a selection stops at its end, as in every editor.
  bool replier = !etendre && c.sel_longueur() > 0;
  switch (d) {
    case Deplacement::gauche: p = replier ? c.sel_debut() : c.precedent(p); break;
    case Deplacement::droite: p = replier ? c.sel_debut() + c.sel_longueur() : c.suivant(p); break;
    case Deplacement::mot_precedent: p = mot_precedent(t, p); break;
    case Deplacement::mot_suivant: p = mot_suivant(t, p); break;
    case Deplacement::debut_rangee: p = m.rangee(t, m.rangee_de(t, p)).debut; break;
    // SIZE_MAX asks for a column beyond any row, which stands for the row's end.
    case Deplacement::fin_rangee: p = m.position_de(t, m.rangee_de(t, p), SIZE_MAX); break;
    case Deplacement::debut_texte: p = 0; break;
    case Deplacement::fin_texte: p = t.size(); break;
    case Deplacement::haut: case Deplacement::bas: break;
  }
  aller(p);
  // Must follow aller, as the column is measured from the caret's new place.
  retenir_colonne(c, m);
}

}  // namespace ui
