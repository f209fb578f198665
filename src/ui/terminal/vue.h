#pragma once
// Inside the terminal view: the toolkit's widgets that show the forms.
#include <algorithm>
#include <final/final.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/ecran.h"
#include "ui/modele.h"
#include "ui/mise_en_page.h"

namespace ui::terminal {

using finalcut::FColor;
using finalcut::FKey;
using finalcut::FString;

// ---- texts and keys

std::wstring en_unicode(std::string_view cp850);
inline FString en_fstring(std::string_view cp850) { return FString(en_unicode(cp850)); }
// A caption's line breaks (CR LF, lone CR, lone LF) as LF.
std::string lignes_lf(std::string_view s);
// A typed printable character as a CP850 byte: -1 when the key is not one (or CP850 lacks it:
// then manque is set).
int octet_tape(FKey k, bool& manque);
Touche touche_de(FKey k);
FColor couleur(int n);
// Gives w the toolkit's focus, and the keys of the batch being read.
void focaliser(finalcut::FWidget* w);

// ---- the application and its loops

class Application_terminal : public finalcut::FApplication {
 public:
  using finalcut::FApplication::FApplication;
  std::function<void()> entre_evenements;  // run by the loop between two events
  static uInt& compte_modal() { return setModalDialogCounter(); }  // windows modal for the toolkit

 protected:
  void processExternalUserEvent() override;
};

class Bureau;
class Fenetre_vue;
class Trop_petit;

struct Contexte {
  std::unique_ptr<Application_terminal> app;
  Bureau* bureau = nullptr;           // owned by app
  finalcut::FMenuBar* barre = nullptr;  // owned by the desktop
  Trop_petit* trop_petit = nullptr;
  std::array<int, 18> couleurs{15, 7, 0, 1, 0, 0, 15, 0, 0, 7, 1, 0, 7, 8, 0, 1, 4, 15};
  std::vector<std::function<bool()>> boucles;  // end conditions of the running loops
  std::vector<Fenetre_vue*> fenetres;          // the windows shown, the active one last
  // The user's actions (clicks, choices, closes) run between two events, never inside the
  // toolkit's own handling of a key or a click: they may open modal windows.
  std::deque<std::function<void()>> actions;

  std::function<void()> modaux_change;  // the main window greys its menus meanwhile
  Ecran* ecran = nullptr;               // for its watch (veille), run ten times a second
  std::chrono::steady_clock::time_point derniere_veille{};
  bool livraison = false;  // a held key is being delivered
  size_t postes_en_livraison = 0;

  // What a held key's delivery posts runs before the keys held behind it.
  void poster(std::function<void()> a) {
    if (livraison)
      actions.insert(actions.begin() + static_cast<std::ptrdiff_t>(postes_en_livraison++),
                     std::move(a));
    else
      actions.push_back(std::move(a));
  }
  // Keeps a key in its order among the clicks and choices of the same read of the terminal:
  // the toolkit hands over all the keys of a read before its clicks, and choices run only
  // after the read. Called first by every view's key handler; true when it took the key,
  // to be delivered where the focus is once they have run.
  bool touche_en_ordre(finalcut::FKeyEvent* ev);
  // A modal window or box opened, or closed. Only the innermost stays modal for the toolkit,
  // which would otherwise let a click raise one below it over the box that waits.
  void entrer_modal(finalcut::FDialog* d);
  void sortir_modal(finalcut::FDialog* d);
  std::vector<finalcut::FDialog*> modales;  // the modal windows and boxes up, innermost last
  bool modal_ouvert() const { return !modales.empty(); }
  void entre_evenements();
  // Runs the events until fini() holds.
  void boucle(const std::function<bool()>& fini);
  // A loop may be over: the innermost returns to check, between two events.
  void reveiller();
  bool reveil = false;
  bool boucle_finie() const { return !boucles.empty() && boucles.back()(); }
  // After a modal box or window: the window below takes the input again, its focus as the
  // model names it.
  void reprendre();
  void sonner() const;
  void verifier_taille();
};

class Barre_vue : public finalcut::FMenuBar {
 public:
  Barre_vue(finalcut::FWidget* parent, Contexte& ctx) : FMenuBar(parent), ctx_(ctx) {}
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  Contexte& ctx_;
};

// The desktop: the toolkit's main widget, parent of every window and of the menu bar.
class Bureau : public finalcut::FWidget {
 public:
  Bureau(finalcut::FWidget* parent, Contexte& ctx);
  wchar_t motif = L' ';

 protected:
  void draw() override;
  void onResize(finalcut::FResizeEvent* ev) override;

 private:
  Contexte& ctx_;
};

// Shown over everything while the terminal is below 80 x 25.
class Trop_petit : public finalcut::FWindow {
 public:
  explicit Trop_petit(finalcut::FWidget* parent);
  void montrer_si(bool trop_petit);

 protected:
  void draw() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  finalcut::FWidget* focus_avant_ = nullptr;
  finalcut::FWidget* fenetre_avant_ = nullptr;
};

// ---- the windows

// What every control view answers to.
class Vue_controle {
 public:
  Vue_controle(Controle& c, Fenetre_vue& f) : c_(c), fen_(f) {}
  virtual ~Vue_controle() = default;
  virtual finalcut::FWidget& widget() = 0;
  virtual finalcut::FWidget& focalisable() { return widget(); }
  virtual void synchroniser() = 0;  // the control's properties changed
  virtual void texte_modifie(size_t, size_t, size_t) { synchroniser(); }
  Controle& controle() { return c_; }
  // Place, size (kept inside the window: what passes its edge is cut), state, visibility.
  void synchroniser_commun();

 protected:
  void focus_recu();
  Controle& c_;
  Fenetre_vue& fen_;
};

class Fenetre_vue : public finalcut::FDialog {
 public:
  Fenetre_vue(finalcut::FWidget* parent, Contexte& ctx, Fenetre& f, bool principale);
  ~Fenetre_vue() override;

  void montrer();
  void reprendre();
  void detacher();
  void synchroniser();
  void focus_recu(Controle& c) { f_.focus = c.nom; }
  // Tab and Shift+Tab from control c: the next visible, enabled tab stop in tab order.
  bool tabuler(const Controle* c, int sens);
  bool est_principale() const { return principale_; }
  // A label was drawn: the controls over it are drawn again.
  void redessiner_dessus(const Controle& etiquette);
  Fenetre& fenetre() { return f_; }
  Contexte& contexte() { return ctx_; }
  // A user's action on this window, run between two events while the window is loaded.
  void agir(std::function<void()> a);
  void ouverture_menu(size_t m);
  // With menu m open, key k opens the next menu of the bar that has the same access key
  // (Fichier and Fonctions share F), as desktop menu bars do. True when it did.
  bool menu_suivant(size_t m, FKey k);
  void show() override;  // no loop of its own: the loops are Contexte::boucle
  void hide() override;
  void adjustSize() override;

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onClose(finalcut::FCloseEvent* ev) override;
  void resetColors() override;

 private:
  void creer_controles();
  void creer_menus();
  void construire_menu(size_t i);
  void synchroniser_menus();
  void placer();
  void donner_focus();
  Vue_controle* vue_de(std::string_view nom);

  Contexte& ctx_;
  Fenetre& f_;
  bool principale_;
  bool masquee_ = false;
  bool detachee_ = false;
  std::shared_ptr<int> vivante_ = std::make_shared<int>(0);
  std::vector<Vue_controle*> vues_;  // widgets owned by the dialog
  std::vector<finalcut::FMenu*> menus_;  // owned by the menu bar until this view goes
  std::vector<std::vector<finalcut::FMenuItem*>> elements_;
  std::vector<std::vector<bool>> cochables_;
};

// ---- message and input boxes

// The title-bar menu of a window, in French.
void franciser_menu_fenetre(finalcut::FDialog& d);

class Boite : public finalcut::FDialog {
 public:
  Boite(finalcut::FWidget* parent, Contexte& ctx, std::string_view titre, std::string_view texte,
        bool saisie, Boutons boutons);
  ~Boite() override;
  // Runs modally; the answer: 0 first button, 1 second, -1 Escape or close.
  int executer();
  std::string texte_saisi() const;
  void show() override;
  void hide() override;

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onClose(finalcut::FCloseEvent* ev) override;

 private:
  void repondre(int r);
  Contexte& ctx_;
  std::vector<finalcut::FButton*> boutons_;
  finalcut::FLineEdit* champ_ = nullptr;
  int reponse_ = -2;
};

// The new first row (or column) after a scroll bar's move: page rows (columns) are
// shown of total, from position.
inline size_t defiler(const finalcut::FScrollbar& barre, size_t position, size_t page, size_t total) {
  long p = static_cast<long>(position);
  using T = finalcut::FScrollbar::ScrollType;
  switch (barre.getScrollType()) {
    case T::Jump: p = barre.getValue(); break;
    case T::StepBackward: --p; break;
    case T::StepForward: ++p; break;
    case T::PageBackward: p -= static_cast<long>(page); break;
    case T::PageForward: p += static_cast<long>(page); break;
    case T::WheelUp: p -= 3; break;
    case T::WheelDown: p += 3; break;
    default: break;
  }
  return static_cast<size_t>(std::clamp(p, 0L, static_cast<long>(total > page ? total - page : 0)));
}

// ---- list box: drawn here, so that its colours are the control's

class Liste_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Liste_vue(Controle& c, Fenetre_vue& f);
  ~Liste_vue() override;
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;
  void show() override;
  void setGeometry(const finalcut::FPoint& p, const finalcut::FSize& s, bool ajuster = true) override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;
  void onMouseUp(finalcut::FMouseEvent* ev) override;
  void onMouseMove(finalcut::FMouseEvent* ev) override;
  void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;
  void onWheel(finalcut::FWheelEvent* ev) override;
  void onFocusIn(finalcut::FFocusEvent* ev) override;
  void onFocusOut(finalcut::FFocusEvent* ev) override;

 protected:
  void draw() override;
  bool focusNextChild() override;
  bool focusPrevChild() override;

 private:
  bool bordure() const { return getHeight() >= 3 && getWidth() >= 3; }
  size_t rangees() const;
  size_t largeur_interieure() const;
  int entree_sous(const finalcut::FPoint& p) const;  // -1 outside the entries
  void surligner(int i);     // moves the highlight (the model's index), no event
  void choisir(bool double_clic);
  void disposer();
  void cb_barre(const finalcut::FWidget*);

  finalcut::FScrollbarPtr vbar_;
  size_t yoffset_ = 0;
  int appui_ = -1;           // entry under the mouse press
  bool apres_double_ = false;
};

// ---- the multi-line text box (and, on one row, the one-line text box)

class Zone_texte_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Zone_texte_vue(Controle& c, Fenetre_vue& f, bool une_ligne = false);
  ~Zone_texte_vue() override;
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;
  void texte_modifie(size_t position, size_t retire, size_t insere) override;

  void show() override;
  void resetColors() override;
  void setGeometry(const finalcut::FPoint& p, const finalcut::FSize& s, bool ajuster = true) override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;
  void onMouseMove(finalcut::FMouseEvent* ev) override;
  void onMouseUp(finalcut::FMouseEvent* ev) override;
  void onWheel(finalcut::FWheelEvent* ev) override;
  void onFocusIn(finalcut::FFocusEvent* ev) override;
  void onFocusOut(finalcut::FFocusEvent* ev) override;

  const Mise_en_page& mise_en_page() const { return mise_; }
  bool une_ligne() const { return une_ligne_; }

 protected:
  void draw() override;
  bool focusNextChild() override;
  bool focusPrevChild() override;

 private:
  using Carte = std::unordered_map<FKey, std::function<void()>, finalcut::EnumHash<FKey>>;
  size_t largeur_texte() const;
  size_t hauteur_texte() const;
  void disposer();           // scroll bars and wrapping for the current size
  void montrer_curseur();    // scrolls to the caret, places the terminal cursor
  void aller(size_t position, bool etendre);
  void remplacer(std::string_view s);
  void effacer(bool avant);
  void deplacer_rangee(long n, bool etendre);
  void page(int sens, bool etendre);
  size_t gauche(size_t p) const;
  size_t droite(size_t p) const;
  size_t position_souris(const finalcut::FPoint& p) const;
  void dessiner_texte();
  void regler_barres();
  void cb_verticale(const finalcut::FWidget*);
  void cb_horizontale(const finalcut::FWidget*);

  Mise_en_page mise_;
  bool une_ligne_;
  finalcut::FScrollbarPtr vbar_, hbar_;
  Carte touches_;
  size_t xoffset_ = 0, yoffset_ = 0;
  size_t colonne_voulue_ = 0;
  size_t curseur_vu_ = SIZE_MAX, ancre_vu_ = SIZE_MAX;
  bool glisse_ = false;
  std::wstring ligne_;
};

}  // namespace ui::terminal
