#include "ui/terminal/progression.h"

#include <algorithm>
#include <deque>

#include "commun/cp850.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/focus.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;

namespace {

// The stop button: a click stops, no key does (neither Enter, Space nor its letter): the
// keys go up to the box, which holds them.
class Bouton_arret final : public finalcut::FButton {
 public:
  using FButton::FButton;
  void onKeyPress(finalcut::FKeyEvent*) override {}
};

}  // namespace

Boite_progression::Boite_progression(finalcut::FWidget* parent, Contexte& ctx, std::string_view libelle)
    : FDialog(en_fstring("Quelmar"), parent), ctx_(ctx), libelle_(en_unicode(libelle)) {
  franciser_menu_fenetre(*this);
  const size_t interieur = std::max<size_t>(libelle_.size() + 8, 40);
  const size_t w = interieur + 6, h = 8;  // the button's shadow inside the frame
  const size_t tw = getDesktopWidth(), th = getDesktopHeight();
  setGeometry(au_milieu({tw, th}, {w, h}), FSize{std::min(w, tw), h}, false);
  setResizeable(false);
  setMinimizable(false);
  setShadow(ctx.couleurs[3] != 0);
  ligne_ = new finalcut::FLabel(this);
  ligne_->setGeometry(FPoint{3, 2}, FSize{interieur, 1});
  bouton_ = new Bouton_arret(en_fstring(commun::cp850("Arrêter (Échap)")), this);
  bouton_->setGeometry(FPoint{3 + static_cast<int>((interieur - 20) / 2), 4}, FSize{20, 1});
  bouton_->setShadow(ctx.couleurs[15] != 0);
  bouton_->addCallback("clicked", [this] { demander_arret(); });
  montrer_pourcent(0);
}

Boite_progression::~Boite_progression() {
  if (isShown()) hide();
}

// Shown as a window: the dialog's own show would run a modal loop of its own.
void Boite_progression::show() { FWindow::show(); }
void Boite_progression::hide() { FWindow::hide(); }

void Boite_progression::montrer_pourcent(int p) {
  // Called at each turn of the loop, so an unchanged value costs no redraw.
  if (p == pourcent_) return;
  pourcent_ = p;
  std::wstring t = libelle_ + L" : " + std::to_wstring(p) + L" %";
  if (arret_demande_) t = libelle_ + L" : " + en_unicode(commun::cp850("arrêt..."));
  ligne_->setText(FString(t));
  ligne_->redraw();
}

// The first words make the box wider and a row taller, the button one row down.
void Boite_progression::montrer_detail(const std::string& d) {
  if (d == detail_montre_) return;
  detail_montre_ = d;
  if (!detail_) {
    const size_t tw = getDesktopWidth(), th = getDesktopHeight();
    const size_t w = std::min<size_t>(std::max<size_t>(getWidth(), 76), tw), h = 9;
    const size_t interieur = w > 6 ? w - 6 : w;
    setGeometry(au_milieu({tw, th}, {w, h}), FSize{w, h}, false);
    ligne_->setGeometry(FPoint{3, 2}, FSize{interieur, 1});
    detail_ = new finalcut::FLabel(this);
    detail_->setGeometry(FPoint{3, 3}, FSize{interieur, 1});
    bouton_->setGeometry(FPoint{3 + static_cast<int>((interieur - 20) / 2), 5}, FSize{20, 1});
    detail_->show();
    redraw();
  }
  detail_->setText(en_fstring(d));
  detail_->redraw();
}

void Boite_progression::demander_arret() {
  if (arret_demande_) return;
  // Set before arreter_() is called, so that further requests, even one made during that call, do
  // not stop the work twice.
  arret_demande_ = true;
  if (arreter_) arreter_();
  // -1 gets past the equality test in montrer_pourcent() even when 0 was on show. The 0 passed
  // next is never displayed: the stop text takes its place.
  pourcent_ = -1;
  montrer_pourcent(0);
}

void Boite_progression::executer(const std::function<bool()>& fini, const std::function<int()>& pourcent,
                                 const std::function<void()>& arreter, const std::function<std::string()>& detail) {
  arreter_ = arreter;
  ctx_.entrer_modal(this);
  show();
  focaliser(bouton_);
  redraw();
  // Between two events the loop looks at the work: its progress drawn, its end waited for.
  auto avant = ctx_.pendant_travail;
  ctx_.pendant_travail = [this, &fini, &pourcent, &detail] {
    if (!arret_demande_) montrer_pourcent(pourcent());
    if (detail) {
      const std::string d = detail();
      if (!d.empty()) montrer_detail(d);
    }
    if (fini()) ctx_.reveiller();
  };
  std::deque<std::function<void()>> retenues;
  auto* retenues_avant = ctx_.retenues;
  ctx_.retenues = &retenues;
  ctx_.boucle(fini);
  ctx_.retenues = retenues_avant;
  for (auto& a : retenues) ctx_.poster(std::move(a));
  ctx_.pendant_travail = avant;
  hide();
  ctx_.sortir_modal(this);
}

void Boite_progression::onKeyPress(finalcut::FKeyEvent* ev) {
  FKey k = ev->key();
  ev->accept();
  if (k == COLLAGE_DEBUT || ctx_.collage_en_cours) {
    ctx_.recevoir_collage(k);
    return;
  }
  if (finalcut::isEscapeKey(k) || k == FKey::F28) {  // F28: Ctrl+F4, the close command
    demander_arret();
    return;
  }
  if (k == FOCUS_REVENU || k == FOCUS_PARTI) {
    if (k == FOCUS_REVENU) ctx_.au_premier_plan = true;
    return;
  }
  ctx_.retenir_touche(k);
}

void Boite_progression::onClose(finalcut::FCloseEvent* ev) {
  // The box must not close under executer(), whose loop is still using it.
  ev->ignore();
  demander_arret();
}

}  // namespace ui::terminal
