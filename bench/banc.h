#pragma once
// For the benchmarks of the view (the program box, the drawing): a window shown by the view
// itself on a pseudo-terminal that nobody displays, keys handed to its focused control as
// the toolkit hands them, the actions they post run, and the changed cells written out as
// for a real terminal.
#include <memory>
#include <string>

#include "ui/modele.h"

namespace ui::terminal {

// The main window's program box holding texte, with the caret's place beside it as the
// main window shows it, the caret in the middle of the text.
void remplir_fenetre_principale(Fenetre& f, std::string texte);

class Banc_zone_texte {
 public:
  // Shows f on a pseudo-terminal of 80 x 25; nullptr when none can be had. Made at the
  // first call, once per process: the toolkit stays made until the end. A later call with
  // another window shows that one in place of the one before.
  static Banc_zone_texte* ouvrir(Fenetre& f);
  ~Banc_zone_texte();
  // Shows f anew in place of the window shown, the terminal updated (between commencer()
  // and terminer()).
  void montrer(Fenetre& f);

  // From here to terminer(), the toolkit writes to the pseudo-terminal.
  void commencer();
  void terminer();
  // A typed character (Unicode), or Backspace; the terminal updated after it.
  void taper(char32_t caractere);
  void effacer_avant();
  void presser(Touche t);  // a key that moves (an arrow, Home)
  // Ctrl+Home, Ctrl+End and PgDn in the program box.
  enum class Saut { debut_du_texte, fin_du_texte, page_suivante };
  void sauter(Saut s);

  struct Etat;

 private:
  explicit Banc_zone_texte(std::unique_ptr<Etat> e);
  std::unique_ptr<Etat> e_;
};

}  // namespace ui::terminal
