#include "ui/terminal/ecran_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "commun/cp850.h"
#include "ui/terminal/vue.h"

namespace ui {

namespace terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

// ---- texts and keys

std::wstring en_unicode(std::string_view cp850) {
  std::wstring w;
  w.reserve(cp850.size());
  for (char o : cp850) {
    unsigned char b = static_cast<unsigned char>(o);
    if (b == '\n') {
      w.push_back(L'\n');
      continue;
    }
    char32_t u = commun::unicode_de(b);
    w.push_back(u < 0x20 || u == 0x7f ? L' ' : static_cast<wchar_t>(u));
  }
  return w;
}

std::string lignes_lf(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      r.push_back('\n');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      r.push_back(s[i]);
    }
  }
  return r;
}

int octet_tape(FKey k, bool& manque) {
  manque = false;
  auto v = static_cast<uint32_t>(k);
  if (v < 0x20 || v == 0x7f || v >= 0x01000000) return -1;
  int o = commun::cp850_de(static_cast<char32_t>(v));
  if (o < 0 || o < 0x20 || o == 0x7f) {
    manque = true;
    return -1;
  }
  return o;
}

Touche touche_de(FKey k) {
  switch (k) {
    case FKey::Ctrl_o: return Touche::ctrl_o;
    case FKey::Ctrl_s: return Touche::ctrl_s;
    case FKey::Ctrl_p: return Touche::ctrl_p;
    case FKey::Ctrl_q: return Touche::ctrl_q;
    case FKey::Ctrl_x: return Touche::ctrl_x;
    case FKey::Ctrl_c: return Touche::ctrl_c;
    case FKey::Ctrl_v: return Touche::ctrl_v;
    case FKey::Ctrl_z: return Touche::ctrl_z;
    case FKey::Ctrl_y: return Touche::ctrl_y;
    case FKey::Ctrl_g: return Touche::ctrl_g;
    case FKey::Ctrl_h: return Touche::ctrl_h;
    case FKey::F13:
    case FKey::F15: return Touche::maj_f3;
    case FKey::F14:
    case FKey::F16: return Touche::maj_f4;
    case FKey::F2: return Touche::f2;
    case FKey::F3: return Touche::f3;
    case FKey::F4: return Touche::f4;
    case FKey::F5: return Touche::f5;
    case FKey::F6: return Touche::f6;
    case FKey::F7: return Touche::f7;
    case FKey::F8: return Touche::f8;
    case FKey::F9: return Touche::f9;
    case FKey::F11: return Touche::f11;
    case FKey::F12: return Touche::f12;
    default: return Touche::aucune;
  }
}

FColor couleur(int n) { return static_cast<FColor>(std::clamp(n, 0, 15)); }

// ---- the application and its loops

void Application_terminal::processExternalUserEvent() {
  if (entre_evenements) entre_evenements();
}

// A terminal that has gone (its window closed) is a hang-up, even when the signal went to
// another process: without this the toolkit would read an endless end of file.
static void surveiller_terminal() {
  static bool signale = false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (!signale && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    signale = true;
    std::raise(SIGHUP);
  }
}

void Contexte::entre_evenements() {
  verifier_taille();
  if (ecran && ecran->veille) {
    auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - derniere_veille >= std::chrono::milliseconds(100)) {
      derniere_veille = maintenant;
      surveiller_terminal();
      ecran->veille();
    }
  }
  // A loop that is over (its box answered, its window closed) leaves what is still waiting,
  // the keys typed after the answer among them, to the loop it returns to.
  while (!actions.empty() && !boucle_finie()) {
    std::function<void()> a = std::move(actions.front());
    actions.pop_front();
    a();
  }
  // Only now, the keys of the read all handed over: the toolkit drops those left in a read
  // once its loop is told to end.
  if (reveil) {
    reveil = false;
    if (app && !boucles.empty()) app->exitLoop();
  }
}

// Where the toolkit sends a key read now: the open menu, else the focus.
static FWidget* cible_des_touches() {
  FWidget* m = FWidget::getOpenMenu();
  return m ? m : FWidget::getFocusWidget();
}

// A key delivered as the toolkit delivers it: to its target and up its parents, then to the
// accelerators of the active window and of the desktop.
static void livrer_touche(FKey k) {
  FWidget* f = cible_des_touches();
  if (!f) return;
  finalcut::FApplication::setKeyboardWidget(f);
  finalcut::FKeyEvent ev{finalcut::Event::KeyPress, k};
  finalcut::FApplication::sendEvent(f, &ev);
  if (ev.isAccepted() || FWidget::getOpenMenu()) return;
  for (FWidget* w : {static_cast<FWidget*>(FWidget::getActiveWindow()), f->getRootWidget()}) {
    if (!w) continue;
    for (const auto& a : w->getAcceleratorList()) {
      if (a.key != k) continue;
      finalcut::FAccelEvent ae{finalcut::Event::Accelerator, f};
      finalcut::FApplication::sendEvent(a.object, &ae);
      if (ae.isAccepted()) return;
      break;
    }
  }
}

bool Contexte::touche_en_ordre(finalcut::FKeyEvent* ev) {
  // The toolkit picks the receiver once for all the keys of a read.
  FWidget* destinataire = finalcut::FApplication::getKeyboardWidget();
  auto& souris = finalcut::FMouseControl::getInstance();
  if (souris.hasDataInQueue()) souris.processQueuedInput();
  FKey k = ev->key();
  if (!livraison && (!actions.empty() || boucle_finie())) {
    ev->accept();
    poster([this, k] {
      livraison = true;
      postes_en_livraison = 0;
      livrer_touche(k);
      livraison = false;
    });
    return true;
  }
  // A click, a menu or the menu bar took the keys since the read began.
  if (FWidget* c = cible_des_touches(); c && c != destinataire) {
    ev->accept();
    livrer_touche(k);
    return true;
  }
  return false;
}

// The flag and the toolkit's count are set here, not by setModal, which empties the
// keyboard's buffer: an Escape typed ahead with the key that opens the window was lost. The
// one below loses its flag meanwhile but stays counted.
void Contexte::entrer_modal(finalcut::FDialog* d) {
  if (!modales.empty()) modales.back()->setFlags().modal = false;
  modales.push_back(d);
  d->setFlags().modal = true;
  ++Application_terminal::compte_modal();
  if (modales.size() == 1 && modaux_change) modaux_change();
}

void Contexte::sortir_modal(finalcut::FDialog* d) {
  d->setFlags().modal = false;
  --Application_terminal::compte_modal();
  modales.erase(std::remove(modales.begin(), modales.end(), d), modales.end());
  if (!modales.empty()) modales.back()->setFlags().modal = true;
  else if (modaux_change) modaux_change();
}

void Contexte::boucle(const std::function<bool()>& fini) {
  boucles.push_back(fini);
  while (!fini() && !finalcut::FApplication::isQuit()) app->enterLoop();
  boucles.pop_back();
  // An enclosing window may have been unloaded meanwhile: its loop ends once this returns.
  if (!boucles.empty() && boucles.back()()) app->exitLoop();
}

void Contexte::reveiller() { reveil = true; }

void Contexte::reprendre() {
  if (!fenetres.empty()) fenetres.back()->reprendre();
}

void Contexte::sonner() const {
  if (app) finalcut::FVTerm::getFOutput()->beep();
}

void Contexte::verifier_taille() {
  if (!trop_petit || !bureau) return;
  trop_petit->montrer_si(bureau->getDesktopWidth() < 80 || bureau->getDesktopHeight() < 25);
}

// ---- menu bar: its keys, like every view's, keep their order

void Barre_vue::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ctx_.touche_en_ordre(ev)) return;
  FMenuBar::onKeyPress(ev);
}

// ---- desktop

Bureau::Bureau(FWidget* parent, Contexte& ctx) : FWidget(parent), ctx_(ctx) {}

void Bureau::draw() {
  const auto& th = getColorTheme();
  setColor(th->term_fg, th->term_bg);
  std::wstring ligne(getWidth(), motif);
  for (int y = 1; y <= static_cast<int>(getHeight()); ++y) {
    print() << FPoint{1, y} << ligne;
  }
}

void Bureau::onResize(finalcut::FResizeEvent* ev) {
  FWidget::onResize(ev);
  setGeometry(FPoint{1, 1}, FSize{getDesktopWidth(), std::max<size_t>(getDesktopHeight(), 2) - 1});
  ctx_.verifier_taille();
}

// ---- terminal too small

Trop_petit::Trop_petit(FWidget* parent) : FWindow(parent) {
  setAlwaysOnTop();
  setVisible(false);
}

void Trop_petit::montrer_si(bool trop_petit) {
  if (trop_petit) {
    setGeometry(FPoint{1, 1}, FSize{getDesktopWidth(), getDesktopHeight()}, false);
    if (!isShown() || !isVisible()) {
      setVisible(true);
      show();
      raiseWindow();
    }
    // A window opened meanwhile (a box at start-up) is the one to give the keys back to.
    if (getFocusWidget() != this) focus_avant_ = getFocusWidget();
    if (getActiveWindow() != this) fenetre_avant_ = getActiveWindow();
    setFocusWidget(this);
    FWidget::setActiveWindow(this);
    redraw();
  } else if (isVisible()) {
    hide();
    setVisible(false);
    // Back to the window that had the input, unless it went away meanwhile.
    auto* dialogues = getDialogList();
    if (fenetre_avant_ && dialogues && finalcut::isInFWidgetList(dialogues, fenetre_avant_)) {
      FWidget::setActiveWindow(fenetre_avant_);
      if (focus_avant_ && finalcut::FWindow::getWindowWidget(focus_avant_) == fenetre_avant_)
        focaliser(focus_avant_);
      else
        focaliser(fenetre_avant_);
      fenetre_avant_->redraw();
    }
    focus_avant_ = fenetre_avant_ = nullptr;
    if (getRootWidget()) getRootWidget()->redraw();
  }
}

void Trop_petit::draw() {
  const auto& th = getColorTheme();
  setColor(th->term_fg, th->term_bg);
  size_t l = getWidth(), h = getHeight();
  std::wstring vide(l, L' ');
  for (int y = 1; y <= static_cast<int>(h); ++y) print() << FPoint{1, y} << vide;
  // No-break spaces keep each size on one row.
  std::wstring texte = L"Quelmar a besoin d'un terminal d'au moins 80\u00a0x\u00a025 caractères (il a " +
                       std::to_wstring(l) + L"\u00a0x\u00a0" + std::to_wstring(h) +
                       L"). Agrandissez la fenêtre du terminal.";
  // Cut at blanks to the width.
  std::vector<std::wstring> lignes;
  size_t s = 0;
  while (s < texte.size()) {
    size_t e = std::min(texte.size(), s + l);
    if (e < texte.size()) {
      size_t b = texte.rfind(L' ', e);
      if (b != std::wstring::npos && b > s) e = b;
    }
    lignes.push_back(texte.substr(s, e - s));
    s = e;
    while (s < texte.size() && texte[s] == L' ') ++s;
  }
  int y0 = std::max(1, static_cast<int>(h) / 2 - static_cast<int>(lignes.size()) / 2);
  for (size_t i = 0; i < lignes.size() && y0 + static_cast<int>(i) <= static_cast<int>(h); ++i) {
    int x = 1 + static_cast<int>((l - std::min(l, lignes[i].size())) / 2);
    print() << FPoint{x, y0 + static_cast<int>(i)} << lignes[i];
  }
}

void Trop_petit::onKeyPress(finalcut::FKeyEvent* ev) { ev->accept(); }

// ---- message and input boxes

namespace {

// A text's lines, each cut at blanks to at most largeur characters.
std::vector<std::string> lignes_coupees(std::string_view texte, size_t largeur) {
  std::string t = lignes_lf(texte);
  std::vector<std::string> r;
  size_t s = 0;
  while (true) {
    size_t e = t.find('\n', s);
    if (e == std::string::npos) e = t.size();
    size_t d = s;
    do {
      size_t c = coupure(t, d, e, largeur);
      size_t f = c;
      while (f > d && f < e && t[f - 1] == ' ') --f;  // the blank at a cut is not shown
      r.push_back(t.substr(d, f - d));
      d = c;
    } while (d < e);
    if (e >= t.size()) break;
    s = e + 1;
  }
  return r;
}

// Lines of text drawn as they are, '&' included.
class Texte_boite : public FWidget {
 public:
  Texte_boite(FWidget* parent, std::vector<std::wstring> lignes)
      : FWidget(parent), lignes_(std::move(lignes)) {
    setFocusable(false);
  }

 protected:
  void draw() override {
    const auto& th = getColorTheme();
    setColor(th->dialog_fg, th->dialog_bg);
    for (size_t y = 0; y < getHeight(); ++y) {
      std::wstring l = y < lignes_.size() ? lignes_[y] : L"";
      l.resize(getWidth(), L' ');
      print() << FPoint{1, static_cast<int>(y) + 1} << l;
    }
  }

 private:
  std::vector<std::wstring> lignes_;
};

// A box's button: its keys (Enter, the arrows) keep their order like every view's.
class Bouton_boite : public finalcut::FButton {
 public:
  Bouton_boite(FString&& texte, FWidget* parent, Contexte& ctx)
      : FButton(std::move(texte), parent), ctx_(ctx) {}
  void onKeyPress(finalcut::FKeyEvent* ev) override {
    if (ctx_.touche_en_ordre(ev)) return;
    FButton::onKeyPress(ev);
  }

 private:
  Contexte& ctx_;
};

// A one-line field that refuses the characters code page 850 lacks.
class Champ_boite : public finalcut::FLineEdit {
 public:
  Champ_boite(FWidget* parent, Contexte& ctx) : FLineEdit(parent), ctx_(ctx) {}
  void onKeyPress(finalcut::FKeyEvent* ev) override {
    if (ctx_.touche_en_ordre(ev)) return;
    bool manque = false;
    octet_tape(ev->key(), manque);
    if (manque) {
      ctx_.sonner();
      ev->accept();
      return;
    }
    FLineEdit::onKeyPress(ev);
  }

 private:
  Contexte& ctx_;
};

}  // namespace

void franciser_menu_fenetre(finalcut::FDialog& d) {
  for (auto* enfant : d.getChildren()) {
    auto* menu = dynamic_cast<finalcut::FMenu*>(enfant);
    if (!menu) continue;
    for (auto* e : menu->getItemList()) {
      std::wstring t = e->getText().toWString();
      if (t == L"&Move/Size") e->setText(L"&Déplacer");
      else if (t == L"&Zoom") e->setText(L"&Agrandir");
      else if (t == L"&Minimize") e->setText(L"&Réduire");
      else if (t == L"&Close") e->setText(L"&Fermer");
    }
  }
}

Boite::Boite(FWidget* parent, Contexte& ctx, std::string_view titre, std::string_view texte,
             bool saisie, Boutons boutons)
    : FDialog(en_fstring(titre), parent), ctx_(ctx) {
  franciser_menu_fenetre(*this);
  std::vector<std::wstring> lignes;
  // 73 columns: the widest lines the program shows, the rulers of the font report, stay whole.
  for (const auto& l : lignes_coupees(texte, saisie ? 60 : 73)) lignes.push_back(en_unicode(l));
  size_t large_texte = 0;
  for (const auto& l : lignes) large_texte = std::max(large_texte, l.size());

  std::vector<std::wstring> noms;
  if (saisie) noms = {L"OK", L"Annuler"};
  else if (boutons == Boutons::ok) noms = {L"OK"};
  else noms = {L"&Oui", L"&Non"};
  const size_t large_bouton = 10, ecart = 3;
  size_t large_boutons = noms.size() * large_bouton + (noms.size() - 1) * ecart;
  size_t large_champ = saisie ? 50 : 0;
  size_t interieur = std::max({large_texte, large_boutons, large_champ, titre.size() + 6, size_t{24}});
  size_t cw = interieur + 4;
  size_t ch = 1 + lignes.size() + 1 + (saisie ? 2 : 0) + 2;
  size_t w = cw + 2, h = ch + 3;
  size_t tw = getDesktopWidth(), th = getDesktopHeight();
  w = std::min(w, std::max<size_t>(tw, 10));
  h = std::min(h, std::max<size_t>(th, 6) - 1);
  int x = 1 + static_cast<int>((tw > w ? tw - w : 0) / 2);
  int y = 1 + static_cast<int>((th - 1 > h ? th - 1 - h : 0) / 2);
  setGeometry(FPoint{x, y}, FSize{w, h}, false);
  setResizeable(false);
  setMinimizable(false);
  setShadow(ctx.couleurs[3] != 0);

  size_t n = std::max<size_t>(1, lignes.size());
  auto* t = new Texte_boite(this, std::move(lignes));
  t->setGeometry(FPoint{3, 2}, FSize{interieur, n});
  int ligne_boutons = static_cast<int>(ch) - 1;
  if (saisie) {
    champ_ = new Champ_boite(this, ctx);
    champ_->unsetShadow();
    champ_->setGeometry(FPoint{3, ligne_boutons - 2}, FSize{interieur, 1});
    champ_->addCallback("activate", [this] { repondre(0); });
  }
  int bx = 3 + static_cast<int>((interieur - large_boutons) / 2);
  for (size_t i = 0; i < noms.size(); ++i) {
    auto* b = new Bouton_boite(FString(noms[i]), this, ctx);
    b->setGeometry(FPoint{bx + static_cast<int>(i * (large_bouton + ecart)), ligne_boutons},
                   FSize{large_bouton, 1});
    b->setShadow(ctx.couleurs[15] != 0);
    int r = static_cast<int>(i);
    b->addCallback("clicked", [this, r] { repondre(r); });
    boutons_.push_back(b);
  }
}

Boite::~Boite() {
  if (isShown()) hide();
}

void Boite::show() { FWindow::show(); }
void Boite::hide() { FWindow::hide(); }

int Boite::executer() {
  ctx_.entrer_modal(this);
  show();
  FWidget* premier = champ_ ? static_cast<FWidget*>(champ_) : boutons_.front();
  focaliser(premier);
  redraw();
  ctx_.boucle([this] { return reponse_ != -2; });
  hide();
  ctx_.sortir_modal(this);
  return reponse_;
}

std::string Boite::texte_saisi() const {
  std::string s;
  if (!champ_) return s;
  for (wchar_t c : champ_->getText().toWString()) {
    int o = commun::cp850_de(static_cast<char32_t>(c));
    if (o >= 0) s.push_back(static_cast<char>(o));
  }
  return s;
}

void Boite::repondre(int r) {
  if (reponse_ != -2) return;
  reponse_ = r;
  ctx_.reveiller();
}

void Boite::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ctx_.touche_en_ordre(ev)) return;
  FKey k = ev->key();
  if (finalcut::isEscapeKey(k) || k == FKey::F28) {  // F28: Ctrl+F4
    ev->accept();
    repondre(-1);
    return;
  }
  FDialog::onKeyPress(ev);
}

void Boite::onClose(finalcut::FCloseEvent* ev) {
  ev->ignore();
  repondre(-1);
}

}  // namespace terminal

// ---- the screen

using terminal::Contexte;

Ecran_terminal::Ecran_terminal() : ctx_(std::make_unique<Contexte>()) { ctx_->ecran = this; }

Ecran_terminal::~Ecran_terminal() {
  if (ctx_->app) {
    ctx_->actions.clear();
    ctx_->app.reset();
  }
}

bool Ecran_terminal::ouvrir() {
  if (ctx_->app) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("Quelmar doit être lancé dans un terminal (l'entrée et la sortie standard "
               "ne sont pas un terminal).\n",
               stderr);
    return false;
  }
  // The toolkit draws and reads UTF-8 only.
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");

  auto& options = finalcut::FStartOptions::getInstance();
  options.terminal_detection = false;     // no answerback wait
  options.terminal_data_request = false;  // no colour and title queries
  options.color_change = false;           // the terminal's own palette stays

  // The program has no command line: the toolkit sees none.
  static int argc = 1;
  static char nom[] = "quelmar";
  static char* argv[] = {nom, nullptr};
  ctx_->app = std::make_unique<terminal::Application_terminal>(argc, argv);
  // After the application, which sets its own: Escape alone is read after 25 ms, not 100.
  finalcut::FKeyboard::setKeypressTimeout(25000);
  finalcut::FKeyboard::setReadBlockingTime(10000);
  Contexte* ctx = ctx_.get();
  ctx_->app->entre_evenements = [ctx] { ctx->entre_evenements(); };

  auto* bureau = new terminal::Bureau(ctx_->app.get(), *ctx_);
  bureau->setGeometry(finalcut::FPoint{1, 1},
                      finalcut::FSize{bureau->getDesktopWidth(),
                                      std::max<size_t>(bureau->getDesktopHeight(), 2) - 1});
  finalcut::FWidget::setMainWidget(bureau);
  ctx_->bureau = bureau;
  ctx_->barre = new terminal::Barre_vue(bureau, *ctx_);
  ctx_->trop_petit = new terminal::Trop_petit(bureau);
  couleurs_interface(ctx_->couleurs);
  bureau->show();
  ctx_->verifier_taille();
  return true;
}

Reponse Ecran_terminal::message(std::string_view titre, std::string_view texte, Boutons boutons) {
  if (!ctx_->app) return boutons == Boutons::ok ? Reponse::ok : Reponse::non;
  int r;
  {
    terminal::Boite b(ctx_->bureau, *ctx_, titre, texte, false, boutons);
    r = b.executer();
  }
  // Once the box is gone: its end leaves no window active.
  ctx_->reprendre();
  if (boutons == Boutons::ok) return Reponse::ok;
  return r == 0 ? Reponse::oui : Reponse::non;
}

std::string Ecran_terminal::saisie(std::string_view titre, std::string_view invite) {
  if (!ctx_->app) return "";
  std::string texte;
  {
    terminal::Boite b(ctx_->bureau, *ctx_, titre, invite, true, Boutons::ok);
    if (b.executer() == 0) texte = b.texte_saisi();
  }
  ctx_->reprendre();
  return texte;
}

void Ecran_terminal::modal(Fenetre& f) {
  if (!charger(f)) return;
  if (!ctx_->app) return;
  auto vue = std::make_unique<terminal::Fenetre_vue>(ctx_->bureau, *ctx_, f, false);
  ctx_->entrer_modal(vue.get());
  vue->montrer();
  ctx_->boucle([&f] { return f.dechargee; });
  vue->detacher();
  vue->hide();
  ctx_->sortir_modal(vue.get());
  vue.reset();
  ctx_->reprendre();
}

void Ecran_terminal::executer(Fenetre& f) {
  if (!charger(f)) return;
  if (!ctx_->app) return;
  auto vue = std::make_unique<terminal::Fenetre_vue>(ctx_->bureau, *ctx_, f, true);
  vue->montrer();
  ctx_->boucle([&f] { return f.dechargee; });
  vue->detacher();
  vue->hide();
  vue.reset();
}

// The 18 settings, read as the DOS toolkit's control panel, in this order:
//  0 access key letters (menus, buttons)     -> hotkey foregrounds
//  1, 2 active title bar back / fore          -> titlebar_active_bg / fg
//  3 window shadow on/off                      -> shadows of windows and boxes
//  4 shadow colour                             -> shadow_bg / fg
//  5, 6 desktop back / fore                    -> term_bg / fg
//  7 desktop pattern, a code page 850 character (0 = blank) -> the desktop's fill
//  8 disabled items                            -> inactive foregrounds
//  9, 10 menu back / fore                      -> menu_active (and inactive) bg / fg
// 11, 12 selected menu item back / fore        -> menu_active_focus bg / fg
// 13, 14 scroll bar back / fore                -> scrollbar and its buttons
// 15 3-D on/off                                -> buttons with a shadow or flat
// 16, 17 title bar of inactive windows back / fore -> titlebar_inactive bg / fg
void Ecran_terminal::couleurs_interface(const std::array<int, 18>& v) {
  ctx_->couleurs = v;
  if (!ctx_->app) return;
  auto& th = finalcut::FWidget::getColorTheme();
  using terminal::couleur;
  th->menu_hotkey_fg = th->button_hotkey_fg = th->label_hotkey_fg = th->statusbar_hotkey_fg =
      couleur(v[0]);
  th->titlebar_active_bg = couleur(v[1]);
  th->titlebar_active_fg = couleur(v[2]);
  th->titlebar_button_bg = couleur(v[1]);
  th->titlebar_button_fg = couleur(v[2]);
  th->shadow_bg = th->shadow_fg = couleur(v[4]);
  th->term_bg = couleur(v[5]);
  th->term_fg = couleur(v[6]);
  unsigned char motif = static_cast<unsigned char>(std::clamp(v[7], 0, 255));
  char32_t u = motif == 0 ? U' ' : commun::unicode_de(motif);
  ctx_->bureau->motif = u < 0x20 ? L' ' : static_cast<wchar_t>(u);
  th->menu_inactive_fg = th->button_inactive_fg = th->label_inactive_fg = couleur(v[8]);
  th->menu_active_bg = th->menu_inactive_bg = th->menu_hotkey_bg = couleur(v[9]);
  th->menu_active_fg = couleur(v[10]);
  th->menu_active_focus_bg = couleur(v[11]);
  th->menu_active_focus_fg = couleur(v[12]);
  th->scrollbar_bg = th->scrollbar_button_bg = th->scrollbar_button_inactive_bg = couleur(v[13]);
  th->scrollbar_fg = th->scrollbar_button_fg = couleur(v[14]);
  th->titlebar_inactive_bg = couleur(v[16]);
  th->titlebar_inactive_fg = couleur(v[17]);
  if (ctx_->barre) {
    ctx_->barre->resetColors();
    ctx_->barre->redraw();
  }
  ctx_->bureau->redraw();
}

void Ecran_terminal::sonnerie() { ctx_->sonner(); }

void Ecran_terminal::arreter(int statut, const std::string& ligne) {
  // The terminal first goes back to its normal state, then the line can be read.
  if (ctx_->app) finalcut::FVTerm::getFOutput()->finishTerminal();
  if (!ligne.empty()) std::fprintf(stderr, "%s\n", ligne.c_str());
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(statut);
}

}  // namespace ui
