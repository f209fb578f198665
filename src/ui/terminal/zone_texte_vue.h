#pragma once
// The multi-line text box (and, on one row, the one-line text box): only the visible rows
// are drawn, and every edit goes through the model (selection, then replacement), which
// tells the row index what changed.
#include <final/final.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/terminal/coloration.h"
#include "ui/mise_en_page.h"
#include "ui/zone_texte.h"
#include "ui/terminal/vue_controle.h"

namespace ui::terminal {

class Zone_texte_vue : public finalcut::FWidget, public Vue_controle {
 public:
  Zone_texte_vue(Controle& c, Fenetre_hote& f, bool une_ligne = false);
  ~Zone_texte_vue() override;
  finalcut::FWidget& widget() override { return *this; }
  void synchroniser() override;
  void texte_modifie(size_t position, size_t retire, size_t insere) override;

  void show() override;
  void resetColors() override;
  void setGeometry(const finalcut::FPoint& p, const finalcut::FSize& s, bool ajuster = true) override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onKeyUp(finalcut::FKeyEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;
  void onMouseMove(finalcut::FMouseEvent* ev) override;
  void onMouseUp(finalcut::FMouseEvent* ev) override;
  void onMouseDoubleClick(finalcut::FMouseEvent* ev) override;
  void onWheel(finalcut::FWheelEvent* ev) override;
  void onFocusIn(finalcut::FFocusEvent* ev) override;
  void onFocusOut(finalcut::FFocusEvent* ev) override;

  // A paste from the terminal, as one edit (coller, zone_texte.h); a refusal is told.
  void coller(std::u32string_view colle);
  const Mise_en_page& mise_en_page() const { return mise_; }
  bool une_ligne() const { return une_ligne_; }

 protected:
  void draw() override;
  bool focusNextChild() override;
  bool focusPrevChild() override;

 private:
  using Carte = std::unordered_map<finalcut::FKey, std::function<void()>,
                                   finalcut::EnumHash<finalcut::FKey>>;
  size_t largeur_texte() const;
  size_t hauteur_texte() const;
  void disposer();           // scroll bars and wrapping for the current size
  void montrer_curseur();    // scrolls to the caret, places the terminal cursor
  // The caret's column on its row, which Up and Down keep from now on.
  void retenir_colonne();
  void aller(size_t position, bool etendre);
  void remplacer(std::string_view s, texte::Nature nature = texte::Nature::autre);
  void effacer(bool avant);
  void page(int sens, bool etendre);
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
  Curseur_zone curseur_;
  size_t curseur_vu_ = SIZE_MAX, ancre_vu_ = SIZE_MAX;
  bool glisse_ = false;
  std::wstring ligne_;
  std::string tampon_;                           // a row that lies across two blocks
  std::vector<finalcut::FColor> encres_;         // the ink of each cell of the row being drawn
  std::vector<size_t> octets_;                   // the byte of the row each cell shows
  std::vector<bool> choisis_, marques_;          // the cells selected, the marks of control bytes
  std::vector<Segment_iso> segments_;   // its words, when the box colours them
  std::string tampon_mots_;                      // the piece of a row that is coloured
  // Of each row shown, a byte near the window's left edge and its column, and its mode for the
  // colours: a long row is read from there, not from its start.
  std::vector<Repere> reperes_;
  std::vector<Repere_iso> reperes_iso_;
};

}  // namespace ui::terminal
