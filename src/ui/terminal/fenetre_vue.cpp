#include "ui/terminal/fenetre_vue.h"

#include <algorithm>

#include "commun/cp850.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bouton_vue.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/couleurs.h"
#include "ui/terminal/dessin_vue.h"
#include "ui/terminal/etiquette_vue.h"
#include "ui/terminal/focus.h"
#include "ui/terminal/grille_vue.h"
#include "ui/terminal/liste_vue.h"
#include "ui/terminal/textes_touches.h"
#include "ui/terminal/zone_texte_vue.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

namespace {

// ---- menus: the opening event runs before the items are drawn

class Menu_vue : public finalcut::FMenu {
 public:
  Menu_vue(FString&& texte, FWidget* parent, Fenetre_vue& f, size_t i)
      : FMenu(std::move(texte), parent), fen_(f), i_(i) {
    addPreprocessingHandler(F_PREPROC_HANDLER(this, &Menu_vue::marquer_inactifs));
  }
  ~Menu_vue() override { delPreprocessingHandler(this); }
  void show() override {
    if (!isShown()) fen_.ouverture_menu(i_);
    FMenu::show();
  }
  void onKeyPress(finalcut::FKeyEvent* ev) override {
    if (fen_.contexte().touche_en_ordre(ev)) return;
    if (fen_.menu_suivant(i_, ev->key())) {
      ev->accept();
      return;
    }
    FMenu::onKeyPress(ev);
  }
  void onKeyUp(finalcut::FKeyEvent* ev) override { fen_.contexte().touche_relachee(ev); }

 private:
  // The toolkit draws a disabled item in the settings' dark grey, which a terminal of fewer
  // than 16 colours shows as black: the item's row gets the mark of couleurs.h each time the
  // menu goes to the screen. Row j + 1 is element j (separators included).
  void marquer_inactifs() {
    auto* zone = getVWin();
    const auto& menus = fen_.fenetre().menus;
    if (!zone || !zone->data || i_ >= menus.size()) return;
    const auto& elements = menus[i_].elements;
    int pas = zone->width + zone->right_shadow;
    for (size_t j = 0; j < elements.size(); ++j) {
      int y = static_cast<int>(j) + 1;
      if (elements[j].separateur || elements[j].actif || y >= zone->height - 1) continue;
      for (int x = 1; x < zone->width - 1; ++x) marquer_inactif(zone->data[y * pas + x]);
    }
  }

  Fenetre_vue& fen_;
  size_t i_;
};

}  // namespace

// ---- the window

Fenetre_vue::Fenetre_vue(FWidget* parent, Contexte& ctx, Fenetre& f, bool principale)
    : FDialog(en_fstring(f.legende), parent), ctx_(ctx), f_(f), principale_(principale) {
  franciser_menu_fenetre(*this);
  setResizeable(false);
  setMinimizable(false);
  placer();
  resetColors();
  creer_controles();
  if (principale_) {
    creer_menus();
    ctx_.modaux_change = [this] { synchroniser_menus(); };
  }
  f_.vue = [this](Fenetre&) { synchroniser(); };
}

Fenetre_vue::~Fenetre_vue() {
  detacher();
  // Hidden first: the toolkit's own deletion of its title-bar menu activates the previous
  // window, and would draw this half-deleted one if it were still the active one.
  if (isShown()) hide();
}

void Fenetre_vue::creer_controles() {
  // Labels are drawn on the window itself, under the other controls: they are made first.
  std::vector<Controle*> ordre;
  for (Controle& c : f_.controles)
    if (c.genre == Genre::etiquette) ordre.push_back(&c);
  for (Controle& c : f_.controles)
    if (c.genre != Genre::etiquette) ordre.push_back(&c);
  for (Controle* c : ordre) vues_.push_back(creer_vue(*c, *this));
}

Vue_controle* creer_vue(Controle& c, Fenetre_hote& f) {
  Vue_controle* v = nullptr;
  switch (c.genre) {
    case Genre::etiquette: v = new Etiquette_vue(c, f); break;
    case Genre::bouton:
    case Genre::case_a_cocher: v = new Bouton_vue(c, f); break;
    case Genre::liste: v = new Liste_vue(c, f); break;
    case Genre::ligne_texte: v = new Zone_texte_vue(c, f, true); break;
    case Genre::zone_texte: v = new Zone_texte_vue(c, f); break;
    case Genre::dessin: v = new Dessin_vue(c, f); break;
    case Genre::grille: v = new Grille_vue(c, f); break;
  }
  c.vue.proprietes = [v](Controle&) { v->synchroniser(); };
  c.vue.texte = [v](Controle&, size_t p, size_t r, size_t i) { v->texte_modifie(p, r, i); };
  return v;
}

// The access key of a caption, in upper case (0 when it has none).
static wchar_t lettre_acces(std::string_view legende) {
  for (size_t p = 0; p + 1 < legende.size(); ++p) {
    if (legende[p] != '&') continue;
    if (legende[p + 1] == '&') {
      ++p;
      continue;
    }
    return static_cast<wchar_t>(commun::majuscule(static_cast<unsigned char>(legende[p + 1])));
  }
  return 0;
}

bool Fenetre_vue::menu_suivant(size_t m, FKey k) {
  auto code = static_cast<uInt32>(k), meta = static_cast<uInt32>(FKey::Meta_offset);
  bool avec_alt = code > meta && code < meta + 0x80;
  if (!avec_alt && code >= 0x80) return false;
  auto lettre = static_cast<wchar_t>(
      commun::majuscule(static_cast<unsigned char>(avec_alt ? code - meta : code)));
  if (m >= f_.menus.size() || lettre == 0 || lettre_acces(f_.menus[m].legende) != lettre)
    return false;
  // A plain letter is first the access key of an item of the open menu.
  if (!avec_alt)
    for (const auto& e : f_.menus[m].elements)
      if (!e.separateur && lettre_acces(e.legende) == lettre) return false;
  size_t n = f_.menus.size();
  for (size_t d = 1; d < n; ++d) {
    size_t j = (m + d) % n;
    if (lettre_acces(f_.menus[j].legende) != lettre) continue;
    finalcut::FAccelEvent ev{finalcut::Event::Accelerator, getFocusWidget()};
    menus_[j]->onAccel(&ev);
    return true;
  }
  return false;
}

void Fenetre_vue::creer_menus() {
  if (!ctx_.barre) return;
  for (size_t i = 0; i < f_.menus.size(); ++i) {
    const Menu& m = f_.menus[i];
    menus_.push_back(new Menu_vue(en_fstring(m.legende), ctx_.barre, *this, i));
    elements_.emplace_back();
    cochables_.emplace_back(m.elements.size(), false);
    legendes_.emplace_back();
    for (size_t j = 0; j < m.elements.size(); ++j) cochables_[i][j] = m.elements[j].coche;
    construire_menu(i);
  }
  synchroniser_menus();
  // The bar was shown before these items existed, and the toolkit's arrow keys only move
  // among shown items (with none, they loop for ever).
  for (auto* it : ctx_.barre->getItemList()) it->show();
  ctx_.barre->redraw();
}

// The items of menu i, anew. An element once checked is a check item from then on: the
// toolkit draws check marks only for those, and only in menus made with them.
namespace {

// The toolkit names Ctrl+H after Backspace, whose old code it is: such an item shows the
// key in its caption, where the others show theirs.
bool nom_trompeur(Touche t) { return t == Touche::ctrl_h; }

size_t largeur_legende(std::string_view l) {
  return l.size() - static_cast<size_t>(std::count(l.begin(), l.end(), '&'));
}

size_t largeur_element(const Element_menu& e) {
  size_t l = largeur_legende(e.legende);
  if (e.raccourci == Touche::aucune) return l;
  if (nom_trompeur(e.raccourci)) return l + 2 + nom_touche(e.raccourci).size();
  return l + 2 + finalcut::FKeyboard::getInstance().getKeyName(fkey_de(e.raccourci)).getLength();
}

}  // namespace

void Fenetre_vue::construire_menu(size_t i) {
  for (auto* it : elements_[i]) delete it;
  elements_[i].clear();
  const Menu& m = f_.menus[i];
  auto* menu = menus_[i];
  cochables_[i].resize(m.elements.size(), false);
  legendes_[i].clear();
  for (const Element_menu& e : m.elements) legendes_[i].push_back(e.legende);
  std::vector<FWidget*> a_purger;
  size_t largeur = 0;
  for (const Element_menu& e : m.elements) largeur = std::max(largeur, largeur_element(e));
  for (size_t j = 0; j < m.elements.size(); ++j) {
    const Element_menu& e = m.elements[j];
    finalcut::FMenuItem* it = nullptr;
    if (e.separateur || e.legende == "-") {
      it = new finalcut::FMenuItem(menu);
      it->setSeparator();
    } else if (nom_trompeur(e.raccourci) && !cochables_[i][j]) {
      std::string nom = nom_touche(e.raccourci);
      std::string l = e.legende + std::string(largeur - largeur_legende(e.legende) - nom.size(), ' ') + nom;
      it = new finalcut::FMenuItem(en_fstring(l), menu);
    } else if (cochables_[i][j]) {
      it = new finalcut::FCheckMenuItem(en_fstring(e.legende), menu);
      if (e.raccourci != Touche::aucune) {
        it->addAccelerator(fkey_de(e.raccourci), it);
        a_purger.push_back(it);
      }
    } else if (e.raccourci != Touche::aucune) {
      it = new finalcut::FMenuItem(fkey_de(e.raccourci), en_fstring(e.legende), menu);
      a_purger.push_back(it);
    } else {
      it = new finalcut::FMenuItem(en_fstring(e.legende), menu);
    }
    it->addCallback("clicked", [this, i, j] {
      agir([this, i, j] {
        Element_menu& el = f_.menus[i].elements[j];
        if (el.actif && el.sur_choix && !ctx_.modal_ouvert()) el.sur_choix();
        synchroniser_menus();  // a check item toggled itself: the model says
      });
    });
    elements_[i].push_back(it);
  }
  // The shortcuts are shown by the items but dispatched by this window (onKeyPress):
  // the toolkit's own would fire under a modal window too.
  auto& liste = ctx_.app->setAcceleratorList();
  liste.erase(std::remove_if(liste.begin(), liste.end(),
                             [&](const FWidget::FAccelerator& a) {
                               return std::find(a_purger.begin(), a_purger.end(), a.object) !=
                                      a_purger.end();
                             }),
              liste.end());
}

void Fenetre_vue::synchroniser_menus() {
  for (size_t i = 0; i < elements_.size() && i < f_.menus.size(); ++i) {
    const Menu& m = f_.menus[i];
    bool refaire = false;
    for (size_t j = 0; j < m.elements.size() && j < cochables_[i].size(); ++j)
      if (m.elements[j].coche && !cochables_[i][j]) refaire = cochables_[i][j] = true;
    // Items the program made anew (the last programs of a menu): their captions changed.
    for (size_t j = 0; j < m.elements.size() && j < legendes_[i].size(); ++j)
      if (m.elements[j].legende != legendes_[i][j]) refaire = true;
    if ((refaire || elements_[i].size() != m.elements.size()) && !menus_[i]->isShown())
      construire_menu(i);
    for (size_t j = 0; j < elements_[i].size() && j < m.elements.size(); ++j) {
      const Element_menu& e = m.elements[j];
      finalcut::FMenuItem* it = elements_[i][j];
      if (e.separateur) continue;
      if (it->isEnabled() != e.actif) it->setEnable(e.actif);
      if (it->isCheckable() && e.coche != it->isChecked()) {
        if (e.coche) it->setChecked();
        else it->unsetChecked();
      }
    }
  }
  // Under a modal window the bar is greyed. Its items' flag is set directly: the toolkit's
  // setEnable on a menu's bar item calls itself back without end.
  if (!principale_ || !ctx_.barre) return;
  bool libre = !ctx_.modal_ouvert();
  bool change = false;
  for (auto* it : ctx_.barre->getItemList())
    if (it->isEnabled() != libre) {
      it->setFlags().active = libre;
      change = true;
    }
  if (change) ctx_.barre->redraw();
}

void Fenetre_vue::ouverture_menu(size_t i) {
  if (i < f_.menus.size() && f_.menus[i].sur_ouverture && !ctx_.modal_ouvert())
    f_.menus[i].sur_ouverture();
  synchroniser_menus();
}

void Fenetre_vue::detacher() {
  if (detachee_) return;
  detachee_ = true;
  ctx_.fenetres.erase(std::remove(ctx_.fenetres.begin(), ctx_.fenetres.end(), this),
                      ctx_.fenetres.end());
  vivante_.reset();
  if (principale_) ctx_.modaux_change = nullptr;
  if (f_.vue) f_.vue = nullptr;
  for (Controle& c : f_.controles) c.vue = {};
  for (auto* m : menus_) delete m;
  menus_.clear();
  elements_.clear();
  cochables_.clear();
  legendes_.clear();
  if (ctx_.barre) ctx_.barre->redraw();
}

void Fenetre_vue::agir(std::function<void()> a) {
  std::weak_ptr<int> vivante = vivante_;
  Fenetre* f = &f_;
  Contexte* ctx = &ctx_;
  const Fenetre_vue* vue = this;
  ctx_.poster([vivante, f, ctx, vue, a = std::move(a)] {
    if (vivante.expired() || f->dechargee) return;
    // A box came up over the window before its turn (a long operation's progress, a
    // message): what was clicked is no longer what the user sees, and the window's controls
    // are held still meanwhile. Dropped.
    if (ctx->modal_au_dessus(vue)) return;
    a();
  });
}

void Fenetre_vue::show() { FWindow::show(); }

void Fenetre_vue::hide() { FWindow::hide(); }

void Fenetre_vue::montrer() {
  ctx_.fenetres.push_back(this);
  show();
  donner_focus();
  redraw();
}

void Fenetre_vue::reprendre() {
  if (f_.dechargee || !isShown()) return;
  activateDialog();
  donner_focus();
  redraw();
}

void reprendre_fenetre(Contexte& ctx) {
  if (!ctx.fenetres.empty()) ctx.fenetres.back()->reprendre();
}

void Fenetre_vue::placer() {
  size_t tw = getDesktopWidth(), th = getDesktopHeight();
  FPoint p;
  FSize s;
  // The layout follows the terminal's size; below 80 x 25 it stays at 80 x 25, under the notice.
  f_.redimensionner(static_cast<int>(tw), static_cast<int>(th));
  if (f_.maximisee) {
    if (hasBorder()) setBorder(false);
    // Below the menu bar, the whole screen: the client area is 80 columns wide.
    p = FPoint{1, 1};
    s = FSize{std::max<size_t>(tw, 10), std::max<size_t>(th, 3) - 1};
    setShadow(false);
  } else {
    if (!hasBorder()) setBorder(true);
    // The toolkit's title bar is a row of its own above the border.
    size_t w = static_cast<size_t>(std::max(f_.largeur, 10));
    size_t h = static_cast<size_t>(std::max(f_.hauteur + 1, 4));
    // Designed on an 80 x 25 screen: on a larger one, where it was on 80 x 25 in its middle.
    int x = f_.gauche + 1 + f_.colonnes_en_plus() / 2, y = std::max(1, f_.haut) + f_.lignes_en_plus() / 2;
    if (f_.centree) {
      FPoint m = au_milieu({tw, th}, {w, h});
      x = m.getX();
      y = m.getY();
    }
    if (x + static_cast<int>(w) - 1 > static_cast<int>(tw)) x = std::max(1, static_cast<int>(tw) - static_cast<int>(w) + 1);
    if (y + static_cast<int>(h) - 1 > static_cast<int>(th) - 1)
      y = std::max(1, static_cast<int>(th) - static_cast<int>(h));
    p = FPoint{x, y};
    s = FSize{w, h};
    setShadow(ctx_.couleurs[3] != 0);
  }
  if (getPos() != p || getSize() != s) {
    setGeometry(p, s);
    for (auto* v : vues_) v->synchroniser_commun();
  }
}

void Fenetre_vue::adjustSize() {
  FDialog::adjustSize();
  static bool en_cours = false;
  if (en_cours) return;
  en_cours = true;
  placer();
  en_cours = false;
}

void Fenetre_vue::resetColors() {
  FDialog::resetColors();
  setForegroundColor(couleur(f_.encre));
  setBackgroundColor(couleur(f_.fond));
}

void Fenetre_vue::redessiner_dessus(const Controle& e) {
  if (!isShown()) return;
  for (auto* v : vues_) {
    const Controle& c = v->controle();
    if (c.genre == Genre::etiquette || !c.visible) continue;
    bool croise = c.gauche < e.gauche + e.largeur && e.gauche < c.gauche + c.largeur &&
                  c.haut < e.haut + e.hauteur && e.haut < c.haut + c.hauteur;
    if (croise) v->widget().redraw();
  }
}

Vue_controle* Fenetre_vue::vue_de(std::string_view nom) {
  Controle* c = f_.chercher(nom);
  if (!c) return nullptr;
  for (auto* v : vues_)
    if (&v->controle() == c) return v;
  return nullptr;
}

void Fenetre_vue::donner_focus() {
  if (!isShown()) return;
  Vue_controle* v = f_.focus.empty() ? nullptr : vue_de(f_.focus);
  if (v && v->controle().visible && v->controle().actif) {
    focaliser(&v->focalisable());
    return;
  }
  // No usable focus named: the first tab stop, unless a control of this window has it.
  FWidget* actuel = getFocusWidget();
  for (auto* x : vues_)
    if (&x->focalisable() == actuel && x->controle().visible && x->controle().actif) return;
  // With no control to take it, the window itself has the keys (Escape, Ctrl+F4).
  if (!tabuler(nullptr, 1)) focaliser(this);
}

bool Fenetre_vue::tabuler(const Controle* de, int sens) {
  // The order is the model's: hidden and disabled controls never take the focus.
  Controle* c = arret_suivant(f_, de, sens);
  Vue_controle* v = c ? vue_de(c->nom) : nullptr;
  if (!v) return false;
  f_.focus = c->nom;
  focaliser(&v->focalisable());
  return true;
}

void Fenetre_vue::synchroniser() {
  if (f_.dechargee) {
    if (!masquee_) {
      masquee_ = true;
      hide();
      ctx_.reveiller();
    }
    return;
  }
  FString t = en_fstring(f_.legende);
  if (t != getText()) setText(t);
  placer();
  resetColors();
  synchroniser_menus();
  donner_focus();
  redraw();
}

void Fenetre_vue::onKeyUp(finalcut::FKeyEvent* ev) { ctx_.touche_relachee(ev); }

void Fenetre_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ctx_.touche_en_ordre(ev)) return;
  FKey k = ev->key();
  if (k == FKey::F28) {  // Ctrl+F4, the toolkit's close
    ev->accept();
    agir([this] { f_.fermer_par_boite(); });
    return;
  }
  if (finalcut::isEscapeKey(k)) {
    // The focused control's first (a lower catalogue list's is Annule), else a secondary
    // window closes; the main window ignores it.
    ev->accept();
    agir([this] {
      if (!echapper(f_) && !principale_) f_.fermer_par_boite();
    });
    return;
  }
  // Tab and Shift+Tab from the control that has the focus, as the model names it.
  if ((k == FKey::Tab || k == FKey::Back_tab) &&
      tabuler(f_.focus.empty() ? nullptr : f_.chercher(f_.focus), k == FKey::Tab ? 1 : -1)) {
    ev->accept();
    return;
  }
  // A report box that Tab does not reach (Verif1's) still scrolls from the keyboard: the page
  // keys that the focused control leaves go to it.
  if (k == FKey::Page_up || k == FKey::Page_down || k == FKey::Ctrl_home || k == FKey::Ctrl_end)
    for (auto* v : vues_) {
      auto* z = dynamic_cast<Zone_texte_vue*>(&v->widget());
      const Controle& c = v->controle();
      if (!z || z->une_ligne() || c.arret_tab || !c.visible) continue;
      finalcut::FKeyEvent page{finalcut::Event::KeyPress, k};
      z->onKeyPress(&page);
      ev->accept();
      return;
    }
  if (principale_) {
    Touche t = touche_de(k);
    if (t != Touche::aucune) {
      ev->accept();
      if (ctx_.modal_ouvert() || !f_.element_raccourci(t)) return;
      agir([this, t] {
        if (!ctx_.modal_ouvert() && presser_raccourci(f_, t)) synchroniser_menus();
      });
      return;
    }
  }
  // A window's own keys (F7 in Burinex), from whichever of its controls.
  if (!principale_) {
    Touche t = touche_de(k);
    if (t != Touche::aucune && std::any_of(f_.raccourcis.begin(), f_.raccourcis.end(),
                                           [t](const Raccourci& r) { return r.touche == t; })) {
      ev->accept();
      agir([this, t] { presser_raccourci(f_, t); });
      return;
    }
  }
  FDialog::onKeyPress(ev);
}

void Fenetre_vue::onClose(finalcut::FCloseEvent* ev) {
  ev->ignore();
  agir([this] { f_.fermer_par_boite(); });
}

}  // namespace ui::terminal
