#include "ui/terminal/boites.h"

#include <algorithm>

#include "commun/cp850.h"
#include "ui/mise_en_page.h"
#include "ui/terminal/boucle.h"
#include "ui/terminal/bureau.h"
#include "ui/terminal/fenetre_vue.h"
#include "ui/terminal/focus.h"
#include "ui/terminal/textes_touches.h"

namespace ui::terminal {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FWidget;

namespace {

// A text's lines, each cut at blanks to at most largeur characters.
std::vector<std::string> lignes_coupees(std::string_view texte, size_t largeur) {
  // Made a text once: a string given to coupure() would become one anew for each row.
  const texte::Texte t(lignes_lf(texte));
  std::vector<std::string> r;
  size_t s = 0;
  while (true) {
    size_t e = t.find('\n', s);
    if (e == texte::Texte::npos) e = t.size();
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
  explicit Texte_boite(FWidget* parent) : FWidget(parent) { setFocusable(false); }
  void fixer(std::vector<std::wstring> lignes) { lignes_ = std::move(lignes); }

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

}  // namespace

Boite::Boite(FWidget* parent, Contexte& ctx, std::string_view titre, std::string_view texte,
             bool saisie, Boutons boutons)
    : FDialog(en_fstring(titre), parent), ctx_(ctx), texte_(texte), titre_taille_(titre.size()) {
  franciser_menu_fenetre(*this);
  const auto& th = getColorTheme();
  const int fond = static_cast<int>(th->dialog_bg), encre = static_cast<int>(th->dialog_fg);
  setResizeable(false);
  setMinimizable(false);
  setShadow(ctx.couleurs[3] != 0);
  texte_vue_ = new Texte_boite(this);

  std::vector<std::string> noms;
  if (saisie) noms = {"OK", "Annuler"};
  else if (boutons != Boutons::oui_non) noms = {"OK"};
  else noms = {"&Oui", "&Non"};
  modele.nom = "Boite";
  std::vector<Controle*> controles;
  if (saisie) {
    champ_ = &modele.ajouter(Genre::ligne_texte, "Reponse", 0, 2, 1, 1, 15, 0);
    champ_->longueur_max = 255;
    champ_->sur_entree = [this] { repondre(0); };
    controles.push_back(champ_);
  }
  for (size_t i = 0; i < noms.size(); ++i) {
    Controle& b = modele.ajouter(Genre::bouton, "Bouton" + std::to_string(i), 0, 0, 3, 1, fond, encre);
    b.legende = noms[i];
    int r = static_cast<int>(i);
    b.sur_clic = [this, r] { repondre(r); };
    controles.push_back(&b);
    boutons_.push_back(&b);
  }
  disposer();
  for (Controle* c : controles) vues_.push_back(creer_vue(*c, *this));
  modele.focus = controles.front()->nom;
}

void Boite::disposer() {
  // As wide as the text and the title need, up to the screen less the column of the shadow;
  // longer lines wrap at blanks. 80 columns keep whole the widest lines the program shows,
  // the 73-column rulers of the font report.
  size_t tw = getDesktopWidth(), th_ = getDesktopHeight();
  bureau_ = FSize{tw, th_};
  size_t large_max = std::max<size_t>(tw, 30) - 1 - 6;
  std::vector<std::wstring> lignes;
  for (const auto& l : lignes_coupees(texte_, large_max)) lignes.push_back(en_unicode(l));
  size_t large_texte = 0;
  for (const auto& l : lignes) large_texte = std::max(large_texte, l.size());

  size_t large_bouton = 10;
  for (const Controle* b : boutons_) large_bouton = std::max(large_bouton, b->legende.size() + 4);
  const size_t ecart = 3;
  size_t large_boutons = boutons_.size() * large_bouton + (boutons_.size() - 1) * ecart;
  size_t large_champ = champ_ ? 50 : 0;
  size_t interieur = std::max({large_texte, large_boutons, large_champ, titre_taille_ + 6, size_t{24}});
  interieur = std::min(interieur, std::max(large_max, large_boutons));

  // Rows: a blank, the text, a blank, the field and a blank, the framed buttons. The text
  // gives up its last lines rather than the buttons on a short screen.
  size_t fixe = 1 + 1 + (champ_ ? 2 : 0) + 3;
  size_t haut_max = std::max<size_t>(th_, 12) - 2 - 3;  // below the bar, less the shadow and frame
  size_t n = std::max<size_t>(1, std::min(lignes.size(), haut_max > fixe ? haut_max - fixe : 1));
  size_t ch = fixe + n;
  setGeometry(FPoint{1, 1}, FSize{interieur + 6, ch + 3}, false);
  centrer();

  lignes.resize(std::min(lignes.size(), n));
  auto* t = static_cast<Texte_boite*>(texte_vue_);
  t->fixer(std::move(lignes));
  t->setGeometry(FPoint{3, 2}, FSize{interieur, n});
  int haut_boutons = static_cast<int>(ch) - 3;
  if (champ_) champ_->placer(haut_boutons - 2, 2, 1, static_cast<int>(interieur));
  int bx = 2 + static_cast<int>((interieur - large_boutons) / 2);
  for (size_t i = 0; i < boutons_.size(); ++i)
    boutons_[i]->placer(haut_boutons, bx + static_cast<int>(i * (large_bouton + ecart)), 3,
                        static_cast<int>(large_bouton));
}

Boite::~Boite() {
  vivante_.reset();
  for (Controle& c : modele.controles) c.vue = {};
  if (isShown()) hide();
}

void Boite::show() { FWindow::show(); }
void Boite::hide() { FWindow::hide(); }

void Boite::centrer() {
  FPoint p = au_milieu({getDesktopWidth(), getDesktopHeight()}, getSize());
  if (getPos() != p) setPos(p, false);
}

void Boite::adjustSize() {
  FDialog::adjustSize();
  static bool en_cours = false;
  if (en_cours) return;
  en_cours = true;
  // Another screen size: the text wrapped again to fit it, then in the middle.
  if (FSize{getDesktopWidth(), getDesktopHeight()} != bureau_) {
    disposer();
    redraw();
  } else {
    centrer();
  }
  en_cours = false;
}

int Boite::executer() {
  ctx_.entrer_modal(this);
  show();
  tabuler(nullptr, 1);
  redraw();
  ctx_.boucle([this] { return reponse_ != -2; });
  hide();
  ctx_.sortir_modal(this);
  return reponse_;
}

std::string Boite::texte_saisi() const { return champ_ ? champ_->texte.chaine() : std::string(); }

bool Boite::tabuler(const Controle* de, int sens) { return focaliser_controle(arret_suivant(modele, de, sens)); }

bool Boite::focaliser_controle(const Controle* c) {
  for (auto* v : vues_)
    if (&v->controle() == c) {
      modele.focus = c->nom;
      focaliser(&v->focalisable());
      return true;
    }
  return false;
}

void Boite::agir(std::function<void()> a) {
  std::weak_ptr<int> vivante = vivante_;
  ctx_.poster([vivante, a = std::move(a)] {
    if (!vivante.expired()) a();
  });
}

void Boite::repondre(int r) {
  if (reponse_ != -2) return;
  reponse_ = r;
  ctx_.reveiller();
}

void Boite::onKeyUp(finalcut::FKeyEvent* ev) { ctx_.touche_relachee(ev); }

void Boite::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ctx_.touche_en_ordre(ev)) return;
  FKey k = ev->key();
  if (finalcut::isEscapeKey(k) || k == FKey::F28) {  // F28: Ctrl+F4
    ev->accept();
    repondre(-1);
    return;
  }
  Controle* focus = modele.chercher(modele.focus);
  if (k == FKey::Tab || k == FKey::Back_tab) {
    ev->accept();
    tabuler(focus, k == FKey::Tab ? 1 : -1);
    return;
  }
  // The arrows go from one button to the next, the field left out.
  int sens = k == FKey::Right || k == FKey::Down ? 1 : k == FKey::Left || k == FKey::Up ? -1 : 0;
  if (sens != 0 && focus && focus->genre == Genre::bouton) {
    ev->accept();
    Controle* b = focus;
    do b = arret_suivant(modele, b, sens);
    while (b && b != focus && b->genre != Genre::bouton);
    if (b && b != focus) focaliser_controle(b);
    return;
  }
  FDialog::onKeyPress(ev);
}

void Boite::onClose(finalcut::FCloseEvent* ev) {
  ev->ignore();
  repondre(-1);
}

}  // namespace ui::terminal
