#include "ui/terminal/zone_texte_vue.h"

#include <algorithm>
#include <optional>
#include <string>

#include "commun/lignes.h"
#include "ui/terminal/coloration.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/defilement.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

Zone_texte_vue::Zone_texte_vue(Controle& c, Fenetre_hote& f, bool une_ligne)
    : FWidget(&f.dialogue()), Vue_controle(c, f), une_ligne_(une_ligne) {
  setFocusable(true);
  setVisibleCursor(true);
  if (c.barre_verticale && !une_ligne_)
    finalcut::initScrollbar(vbar_, finalcut::Orientation::Vertical, this, &Zone_texte_vue::cb_verticale);
  if (c.barre_horizontale && !une_ligne_)
    finalcut::initScrollbar(hbar_, finalcut::Orientation::Horizontal, this,
                            &Zone_texte_vue::cb_horizontale);

  auto bouger = [this](Deplacement d, bool etendre) {
    return [this, d, etendre] { curseur_.deplacer(c_, mise_, d, etendre); };
  };
  for (bool e : {false, true}) {
    touches_[e ? FKey::Shift_left : FKey::Left] = bouger(Deplacement::gauche, e);
    touches_[e ? FKey::Shift_right : FKey::Right] = bouger(Deplacement::droite, e);
    touches_[e ? FKey::Shift_home : FKey::Home] = bouger(Deplacement::debut_rangee, e);
    touches_[e ? FKey::Shift_end : FKey::End] = bouger(Deplacement::fin_rangee, e);
    touches_[e ? FKey::Shift_Ctrl_left : FKey::Ctrl_left] = bouger(Deplacement::mot_precedent, e);
    touches_[e ? FKey::Shift_Ctrl_right : FKey::Ctrl_right] = bouger(Deplacement::mot_suivant, e);
    touches_[e ? FKey::Shift_Ctrl_home : FKey::Ctrl_home] = bouger(Deplacement::debut_texte, e);
    touches_[e ? FKey::Shift_Ctrl_end : FKey::Ctrl_end] = bouger(Deplacement::fin_texte, e);
    touches_[e ? FKey::Shift_up : FKey::Up] = bouger(Deplacement::haut, e);
    touches_[e ? FKey::Shift_down : FKey::Down] = bouger(Deplacement::bas, e);
    touches_[e ? FKey::Shift_page_up : FKey::Page_up] = [this, e] { page(-1, e); };
    touches_[e ? FKey::Shift_page_down : FKey::Page_down] = [this, e] { page(1, e); };
  }
  touches_[FKey::Backspace] = [this] { effacer(true); };
  // Ctrl+H has Backspace's old code: it erases too, unless the window gives it a command.
  if (!f.a_raccourci(Touche::ctrl_h)) touches_[FKey::Erase] = [this] { effacer(true); };
  touches_[FKey::Del_char] = [this] { effacer(false); };
  // A new line ends as the text's lines do (CR LF in a text that has none yet).
  auto nouvelle_ligne = [this] { remplacer(c_.texte.fin_de_ligne_du_texte()); };
  touches_[FKey::Return] = nouvelle_ligne;
  touches_[FKey::Enter] = nouvelle_ligne;
  // Undo and redo of a box with a history, in a window whose menus do not have them
  // (Burinex's program box: the main window's shortcuts do not act under it).
  if (c_.historique.actif)
    for (auto [k, t] : {std::pair{FKey::Ctrl_z, Touche::ctrl_z}, std::pair{FKey::Ctrl_y, Touche::ctrl_y}})
      if (!f.a_raccourci(t))
        touches_[k] = [this, t] {
          bool fait = t == Touche::ctrl_z ? c_.annuler() : c_.retablir();
          if (!fait) fen_.contexte().sonner();
          retenir_colonne();
        };
  if (une_ligne_) {
    // One row: Enter and the vertical moves are the window's.
    for (FKey k : {FKey::Return, FKey::Enter, FKey::Up, FKey::Down, FKey::Page_up, FKey::Page_down,
                   FKey::Shift_up, FKey::Shift_down, FKey::Shift_page_up, FKey::Shift_page_down})
      touches_.erase(k);
    // Enter in a field presses what the window made its default, when it has one.
    if (c_.sur_entree)
      for (FKey k : {FKey::Return, FKey::Enter})
        touches_[k] = [this] {
          Controle* c = &c_;
          fen_.agir([c] {
            if (c->visible && c->actif && c->sur_entree) c->sur_entree();
          });
        };
  } else if (c_.lecture_seule && c_.sur_entree) {
    // A box to read, whose window gives Enter a meaning (a report's entry to go to).
    for (FKey k : {FKey::Return, FKey::Enter})
      touches_[k] = [this] {
        Controle* c = &c_;
        fen_.agir([c] {
          if (c->visible && c->actif && c->sur_entree) c->sur_entree();
        });
      };
  }

  mise_.refaire(c_.texte);
  synchroniser();
}

Zone_texte_vue::~Zone_texte_vue() {
  // The bars are children too: they go before the toolkit's own deletion of children.
  vbar_.reset();
  hbar_.reset();
}

size_t Zone_texte_vue::largeur_texte() const {
  size_t w = getWidth();
  if (vbar_ && w > 1) --w;
  return std::max<size_t>(w, 1);
}

size_t Zone_texte_vue::hauteur_texte() const {
  size_t h = getHeight();
  if (hbar_ && h > 1) --h;
  return std::max<size_t>(h, 1);
}

void Zone_texte_vue::setGeometry(const FPoint& p, const FSize& s, bool ajuster) {
  FWidget::setGeometry(p, s, ajuster);
  disposer();
}

void Zone_texte_vue::disposer() {
  size_t w = largeur_texte(), h = hauteur_texte();
  if (vbar_) {
    vbar_->setGeometry(FPoint{static_cast<int>(getWidth()), 1}, FSize{1, h});
  }
  if (hbar_) {
    hbar_->setGeometry(FPoint{1, static_cast<int>(getHeight())}, FSize{w, 1});
  }
  // Without a horizontal bar, long lines wrap at blanks (one column kept for the caret).
  size_t retour = (hbar_ || une_ligne_) ? 0 : std::max<size_t>(1, w > 1 ? w - 1 : 1);
  if (retour != mise_.largeur_retour) {
    mise_.fixer_retour(c_.texte, retour);
    xoffset_ = 0;
  }
  montrer_curseur();
  regler_barres();
}

void Zone_texte_vue::show() {
  FWidget::show();
  regler_barres();
}

void Zone_texte_vue::resetColors() {
  FWidget::resetColors();
  setForegroundColor(couleur(c_.encre));
  setBackgroundColor(couleur(c_.fond));
}

void Zone_texte_vue::synchroniser() {
  synchroniser_commun();
  resetColors();
  montrer_curseur();
  regler_barres();
  redraw();
}

void Zone_texte_vue::texte_modifie(size_t position, size_t retire, size_t insere) {
  mise_.modifier(c_.texte, position, retire, insere);
  curseur_.texte_modifie(c_, position);
  for (Repere& r : reperes_) r.modifie(c_.texte, position);
  for (Repere_iso& r : reperes_iso_) r.modifie(c_.texte, position);
  // A whole new text is shown from its start, wherever the old one was scrolled to.
  if (position == 0 && insere == c_.texte.size()) {
    yoffset_ = xoffset_ = 0;
    curseur_vu_ = ancre_vu_ = std::string::npos;
  }
  montrer_curseur();
  regler_barres();
  redraw();
}

void Zone_texte_vue::montrer_curseur() {
  const texte::Texte& t = c_.texte;
  size_t n = mise_.nombre_rangees(c_.texte);
  size_t h = hauteur_texte(), w = largeur_texte();
  if (c_.curseur > t.size()) c_.curseur = t.size();
  if (c_.ancre > t.size()) c_.ancre = t.size();
  const Curseur_zone::Place& place = curseur_.place(c_, mise_);
  size_t r = place.rangee;
  // The caret's column on the screen: tabs and marks before it take more than one cell.
  size_t col = curseur_.colonne(c_, mise_);
  // Scroll only when the caret moved: the user may have scrolled it out of view.
  if (c_.curseur != curseur_vu_ || c_.ancre != ancre_vu_) {
    if (r < yoffset_) yoffset_ = r;
    if (r >= yoffset_ + h) yoffset_ = r - h + 1;
    if (!mise_.largeur_retour) {
      // Sideways by a quarter of the width more than needed, not one column at a time.
      if (col < xoffset_) xoffset_ = col > w / 4 ? col - w / 4 : 0;
      if (col >= xoffset_ + w) xoffset_ = col - w + 1 + w / 4;
    }
    curseur_vu_ = c_.curseur;
    ancre_vu_ = c_.ancre;
  }
  if (yoffset_ > 0 && yoffset_ + h > n) yoffset_ = n > h ? n - h : 0;
  if (mise_.largeur_retour) xoffset_ = 0;
  bool visible = r >= yoffset_ && r < yoffset_ + h && col >= xoffset_ && col < xoffset_ + w;
  if (visible)
    setCursorPos(FPoint{static_cast<int>(col - xoffset_) + 1, static_cast<int>(r - yoffset_) + 1});
  else
    setCursorPos(FPoint{-1, -1});
  setVisibleCursor(visible);
}

void Zone_texte_vue::regler_barres() {
  size_t h = hauteur_texte(), w = largeur_texte();
  if (vbar_) {
    int n = static_cast<int>(mise_.nombre_rangees(c_.texte));
    vbar_->setMinimum(0);
    vbar_->setMaximum(std::max(0, n - static_cast<int>(h)));
    vbar_->setPageSize(n, static_cast<int>(h));
    vbar_->setValue(static_cast<int>(yoffset_));
    vbar_->calculateSliderValues();
    if (isShown() && !vbar_->isShown()) {
      vbar_->setVisible(true);
      vbar_->show();
    }
    if (vbar_->isShown()) vbar_->redraw();
  }
  if (hbar_) {
    int n = static_cast<int>(mise_.plus_longue_ligne(c_.texte)) + 1;
    hbar_->setMinimum(0);
    hbar_->setMaximum(std::max(0, n - static_cast<int>(w)));
    hbar_->setPageSize(n, static_cast<int>(w));
    hbar_->setValue(static_cast<int>(xoffset_));
    hbar_->calculateSliderValues();
    if (isShown() && !hbar_->isShown()) {
      hbar_->setVisible(true);
      hbar_->show();
    }
    if (hbar_->isShown()) hbar_->redraw();
  }
}

void Zone_texte_vue::cb_verticale(const FWidget*) {
  yoffset_ = defiler(*vbar_, yoffset_, hauteur_texte(), mise_.nombre_rangees(c_.texte));
  montrer_curseur();
  regler_barres();
  redraw();
}

void Zone_texte_vue::cb_horizontale(const FWidget*) {
  xoffset_ = defiler(*hbar_, xoffset_, largeur_texte(), mise_.plus_longue_ligne(c_.texte) + 1);
  montrer_curseur();
  regler_barres();
  redraw();
}

// ---- caret and edits

void Zone_texte_vue::retenir_colonne() { curseur_.retenir_colonne(c_, mise_); }

void Zone_texte_vue::aller(size_t position, bool etendre) {
  position = std::min(position, c_.texte.size());
  c_.fixer_selection(etendre ? c_.ancre : position, position);
}

void Zone_texte_vue::page(int sens, bool etendre) {
  size_t pas = std::max<size_t>(1, hauteur_texte() - 1);
  // The view turns a page with the caret, which keeps its row on the screen.
  yoffset_ = sens > 0 ? yoffset_ + pas : (yoffset_ > pas ? yoffset_ - pas : 0);
  curseur_.deplacer(c_, mise_, sens > 0 ? Deplacement::bas : Deplacement::haut, etendre, pas);
  montrer_curseur();
  regler_barres();
  redraw();
}

void Zone_texte_vue::remplacer(std::string_view s, texte::Nature nature) {
  if (c_.lecture_seule) {
    fen_.contexte().sonner();
    return;
  }
  if (!c_.saisir(s, nature)) fen_.contexte().sonner();  // past the longest text
  retenir_colonne();
}

void Zone_texte_vue::coller(std::u32string_view colle) {
  Resultat_collage r = ui::coller(c_, colle);
  retenir_colonne();
  if (r.etat == Collage::fait) return;
  if (r.message.empty() || !fen_.contexte().ecran) fen_.contexte().sonner();
  else fen_.contexte().ecran->message("Quelmar", r.message, Boutons::ok);
}

void Zone_texte_vue::effacer(bool avant) {
  if (c_.lecture_seule) {
    fen_.contexte().sonner();
    return;
  }
  c_.effacer(avant);
  retenir_colonne();
}

void Zone_texte_vue::onKeyUp(finalcut::FKeyEvent* ev) { fen_.contexte().touche_relachee(ev); }

void Zone_texte_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (fen_.contexte().touche_en_ordre(ev)) return;
  FKey k = ev->key();
  auto it = touches_.find(k);
  if (it != touches_.end()) {
    ev->accept();
    it->second();
    return;
  }
  // The clipboard keys, where no menu of the window takes them: the program's own clipboard.
  if (Touche t = touche_de(k);
      (t == Touche::ctrl_c || t == Touche::ctrl_x || t == Touche::ctrl_v) && !fen_.a_raccourci(t)) {
    ev->accept();
    std::string* presse = fen_.contexte().ecran ? fen_.contexte().ecran->presse_papiers : nullptr;
    if (!presse || !editer_presse_papiers(c_, t, *presse)) fen_.contexte().sonner();
    retenir_colonne();
    return;
  }
  bool manque = false;
  int o = octet_tape(k, manque);
  if (o >= 0 || manque) {
    ev->accept();
    if (manque) fen_.contexte().sonner();  // code page 850 lacks it
    else remplacer(std::string(1, static_cast<char>(o)), texte::Nature::frappe);
    return;
  }
  // Tab, Shift+Tab, Escape and the shortcuts are the window's.
}

// ---- mouse

size_t Zone_texte_vue::position_souris(const FPoint& p) const {
  long n = static_cast<long>(mise_.nombre_rangees(c_.texte));
  long r = static_cast<long>(yoffset_) + p.getY() - 1;
  r = std::clamp(r, 0L, n - 1);
  long col = static_cast<long>(xoffset_) + p.getX() - 1;
  return mise_.position_de(c_.texte, static_cast<size_t>(r), static_cast<size_t>(std::max(0L, col)));
}

void Zone_texte_vue::onMouseDown(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left) return;
  prendre_focus();
  if (ev->getX() > static_cast<int>(largeur_texte()) || ev->getY() > static_cast<int>(hauteur_texte()))
    return;
  glisse_ = true;
  aller(position_souris(ev->getPos()), false);
  retenir_colonne();
}

void Zone_texte_vue::onMouseMove(finalcut::FMouseEvent* ev) {
  if (!glisse_ || ev->getButton() != finalcut::MouseButton::Left) return;
  aller(position_souris(ev->getPos()), true);
}

void Zone_texte_vue::onMouseUp(finalcut::FMouseEvent*) { glisse_ = false; }

void Zone_texte_vue::onMouseDoubleClick(finalcut::FMouseEvent* ev) {
  if (ev->getButton() != finalcut::MouseButton::Left || !c_.sur_double_clic) return;
  if (ev->getX() > static_cast<int>(largeur_texte()) || ev->getY() > static_cast<int>(hauteur_texte()))
    return;
  aller(position_souris(ev->getPos()), false);
  Controle* c = &c_;
  fen_.agir([c] {
    if (c->visible && c->actif && c->sur_double_clic) c->sur_double_clic();
  });
}

void Zone_texte_vue::onWheel(finalcut::FWheelEvent* ev) {
  size_t n = mise_.nombre_rangees(c_.texte), h = hauteur_texte();
  long y = static_cast<long>(yoffset_) + (ev->getWheel() == finalcut::MouseWheel::Up ? -3 : 3);
  long max = static_cast<long>(n > h ? n - h : 0);
  yoffset_ = static_cast<size_t>(std::clamp(y, 0L, max));
  montrer_curseur();
  regler_barres();
  redraw();
}

void Zone_texte_vue::onFocusIn(finalcut::FFocusEvent* ev) {
  focus_recu();
  FWidget::onFocusIn(ev);
  montrer_curseur();
}

void Zone_texte_vue::onFocusOut(finalcut::FFocusEvent* ev) { FWidget::onFocusOut(ev); }

bool Zone_texte_vue::focusNextChild() { return fen_.tabuler(&c_, 1); }
bool Zone_texte_vue::focusPrevChild() { return fen_.tabuler(&c_, -1); }

// ---- drawing: the visible rows only

void Zone_texte_vue::draw() {
  dessiner_texte();
  montrer_curseur();  // the terminal cursor follows the focus only from here
  if (vbar_ && vbar_->isShown()) vbar_->redraw();
  if (hbar_ && hbar_->isShown()) hbar_->redraw();
}

void Zone_texte_vue::dessiner_texte() {
  const texte::Texte& t = c_.texte;
  size_t w = largeur_texte(), h = hauteur_texte();
  size_t n = mise_.nombre_rangees(c_.texte);
  size_t sa = c_.sel_debut(), sb = sa + c_.sel_longueur();
  FColor encre = couleur(c_.encre), fond = couleur(c_.fond);
  reperes_.resize(h);
  reperes_iso_.resize(h);
  for (size_t y = 0; y < h; ++y) {
    size_t r = yoffset_ + y;
    setColor(encre, fond);
    print() << FPoint{1, static_cast<int>(y) + 1};
    if (r >= n) {
      ligne_.assign(w, L' ');
      print(ligne_);
      continue;
    }
    // Only what the window shows of the row is read: from the byte at its left edge (which
    // may begin left of it, a tab), as many bytes as it has cells, each taking one at least.
    Rangee g = mise_.rangee(t, r);
    size_t colonne_gauche = 0;
    size_t gauche = octet_en_colonne(t, g.debut, g.fin, xoffset_, colonne_gauche, &reperes_[y]);
    size_t bout = std::min(g.fin, gauche + (xoffset_ - colonne_gauche) + w);
    std::string_view contenu = t.vue(gauche, bout - gauche, tampon_);
    cellules(contenu, xoffset_, w, ligne_, &octets_, colonne_gauche);
    for (size_t& o : octets_)
      if (o != std::string_view::npos) o += gauche - g.debut;
    // Cell k shows byte octets_[k] of the row (counted from its start).
    const size_t decalage = gauche - g.debut;
    auto octet_vu = [&](size_t k) { return contenu[octets_[k] - decalage]; };
    // The row's end shown, when it is in the window: the cell after its last byte.
    Repere jusqua_fin = reperes_[y];
    size_t colonne_fin = bout == g.fin ? colonne_dans(t, g.debut, g.fin, &jusqua_fin) : SIZE_MAX;
    // The selection is shown in reverse, with the line end it covers as the cell after the
    // row's last.
    size_t fin_sel = std::min(sb, g.fin + ((sb > g.fin && g.fin < t.size()) ? 1 : 0));
    choisis_.assign(w, false);
    if (sa != sb)
      for (size_t k = 0; k < w; ++k) {
        size_t p = octets_[k] != std::string_view::npos ? g.debut + octets_[k]
                   : xoffset_ + k == colonne_fin     ? g.fin
                                                     : std::string_view::npos;
        choisis_[k] = p != std::string_view::npos && p >= sa && p < fin_sel;
      }
    // The ink of each cell: the word's colour, or the box's own; a control byte's mark in
    // the ink of what is disabled.
    encres_.assign(w, encre);
    if (c_.colorer) {
      // The words from the last place before the edge where none goes on, in the mode the
      // row is in there, to past the last cell where a word shown may still go on.
      size_t debut_mots = gauche;
      while (debut_mots > g.debut && octet_de_mot(t[debut_mots - 1])) --debut_mots;
      size_t fin_mots = bout;
      while (fin_mots < g.fin && octet_de_mot(t[fin_mots])) ++fin_mots;
      Mode_iso mode = mode_en(t, g.debut, debut_mots, &reperes_iso_[y]);
      // A heading is told by the row's first byte that is no blank.
      size_t premier = g.debut;
      while (premier < g.fin && (t[premier] == ' ' || t[premier] == '\t')) ++premier;
      std::string deux;
      bool entete = rangee_entete(t.vue(premier, std::min<size_t>(g.fin - premier, 2), deux));
      colorer_morceau(t.vue(debut_mots, fin_mots - debut_mots, tampon_mots_), entete, mode, segments_);
      const size_t d = debut_mots - g.debut;
      for (const Segment_iso& s : segments_) {
        if (s.classe == Classe_iso::texte) continue;
        FColor e = couleur(couleur_iso(s.classe, c_.encre));
        for (size_t k = 0; k < w; ++k)
          if (octets_[k] != std::string_view::npos && octets_[k] >= d + s.debut && octets_[k] < d + s.fin)
            encres_[k] = e;
      }
    }
    marques_.assign(w, false);
    for (size_t k = 0; k < w; ++k)
      if (octets_[k] != std::string_view::npos && octet_vu(k) != '\t' &&
          octet_de_controle(static_cast<unsigned char>(octet_vu(k))))
        marques_[k] = true;
    const Apparence_inactive inactive = apparence_inactive(encre, fond);
    // Runs of cells drawn alike; the selection keeps the box's colours, reversed.
    for (size_t k = 0; k < w;) {
      bool choisi = choisis_[k], marque = marques_[k] && !choisi;
      size_t fin = k + 1;
      while (fin < w && choisis_[fin] == choisi && (marques_[fin] && !choisis_[fin]) == marque &&
             (choisi || encres_[fin] == encres_[k]))
        ++fin;
      setColor(choisi ? encre : marque ? inactive.encre : encres_[k], fond);
      if (choisi) setReverse(true);
      if (marque && inactive.pale) setDim(true);
      if (marque && inactive.gras) setBold(true);
      print(ligne_.substr(k, fin - k));
      if (choisi) setReverse(false);
      if (marque && inactive.pale) setDim(false);
      if (marque && inactive.gras) setBold(false);
      k = fin;
    }
  }
}

}  // namespace ui::terminal
