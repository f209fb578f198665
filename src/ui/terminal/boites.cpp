#include "ui/terminal/boites.h"

#include <algorithm>

#include "commun/cp850.h"
#include "ui/mise_en_page.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/focus.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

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

}  // namespace ui::terminal
