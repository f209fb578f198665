#pragma once
// The form model: windows made of controls with properties and events.
// The logic of every room is written against it; the terminal view (ui/terminal)
// and the headless twin (ui/sans_ecran) are its two back ends. The text box's editing is
// defined in zone_texte.cpp, beside its caret's moves (zone_texte.h).
// Every text is code page 850.
#include <cassert>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/cellules.h"
#include "texte/historique.h"
#include "texte/texte.h"

namespace ui {

// The longest program text a box holds: 64 MiB, CAM output of many megabytes.
inline constexpr size_t LONGUEUR_MAX_TEXTE = size_t{64} << 20;
// The limit as messages give it, "67 108 864", and the message of an edit it refuses:
// "Le programme dépasserait 67 108 864 caractères."
std::string Longueur_max_en_clair();
std::string Message_trop_long();

// The forms' thread: the one that made the application. Every setter of a control and of a
// window checks, in debug builds, that it runs there; a long operation's work, on a thread
// of its own, touches none. True, too, while no application was made.
void retenir_fil_des_formes();
bool sur_le_fil_des_formes();
inline void verifier_fil_des_formes() { assert(sur_le_fil_des_formes() && "une forme touchée hors de son fil"); }

// A check box is a button whose click turns its mark on or off, then runs its Click.
// A drawing shows a grid of cells of dots and hears the keys typed in it.
// A grid shows rows of characters, each in its own colours (what its window puts in sight),
// and hears the keys typed in it as a drawing does, and Enter.
enum class Genre { etiquette, bouton, liste, zone_texte, ligne_texte, case_a_cocher, dessin, grille };

enum class Touche {
  aucune,
  ctrl_o, ctrl_s, ctrl_p, ctrl_q, ctrl_x, ctrl_c, ctrl_v,
  ctrl_z, ctrl_y, ctrl_g, ctrl_h, ctrl_t,
  f2, f3, f4, f5, f6, f7, f8, f9, f11, f12,
  maj_f3, maj_f4,   // terminals send Shift+F3 as F13 or F15, Shift+F4 as F14 or F16
  maj_f8,           // Shift+F8 as F20 (xterm, tmux) or F18 (Linux console)
  // Keys that move, never shortcuts: what a drawing hears.
  haut, bas, gauche, droite, debut, fin, page_haut, page_bas, tab, maj_tab,
};
// "Ctrl+O", "F12", as shown after a menu caption ("" for the keys that move).
std::string nom_touche(Touche t);

// A key typed in a control: a named key, or else a printable character (code page 850).
struct Frappe {
  Touche touche = Touche::aucune;
  char caractere = 0;
};

// The cells of a drawing control, as the preview's drawing makes them.
using commun::bit_point;
using commun::caractere_simple;
using commun::Cellule;
using commun::Trait;

// A character of a grid and its colours (0-15).
struct Case {
  char caractere = ' ';
  unsigned char fond = 0, encre = 7;
  bool operator==(const Case&) const = default;
};

struct Controle;

// What the view hears of a change. For a text edit: position, characters removed, inserted.
struct Observateur {
  std::function<void(Controle&)> proprietes;   // caption, place, colours, visibility, list entries...
  std::function<void(Controle&, size_t position, size_t retire, size_t insere)> texte;
};

// One control. A plain record whose kind says which fields are used; the setters
// tell the view what changed.
struct Controle {
  std::string nom;
  Genre genre = Genre::etiquette;
  int haut = 0, gauche = 0, hauteur = 1, largeur = 1;
  int fond = 7, encre = 0;                  // colours 0-15
  int ordre_tab = 0;
  bool arret_tab = false;
  bool visible = true;
  bool actif = true;

  // Label and button: the caption ('&' marks the access key of a button);
  // a label's caption may hold line breaks (CR LF or CR).
  std::string legende;
  bool a_droite = false;                     // label: its rows end at its right edge
  // A one-row label too long for its width is drawn as "..." and its end (a full file
  // name keeps its file name in sight); the caption itself stays whole.
  bool raccourcir_a_gauche = false;
  bool coche = false;                        // check box

  // List box.
  std::vector<std::string> entrees;
  int index = -1;                            // selected entry, -1 = none

  // Drawing: hauteur rows of largeur cells, row by row (missing cells are empty).
  std::vector<Cellule> cellules;
  // Grid: hauteur rows of largeur characters, row by row (missing ones are blank).
  std::vector<Case> cases;

  // Text boxes.
  bool barre_horizontale = false, barre_verticale = false;
  bool lecture_seule = false;
  size_t longueur_max = 0;                   // 0 = no limit beyond memory
  texte::Texte texte;                               // read directly; change it through the setters
  size_t ancre = 0, curseur = 0;             // selection = between the anchor and the caret
  texte::Historique historique;                     // off unless the box's window turns it on
  bool colorer = false;                      // the words of an ISO program in their colours

  // Events.
  std::function<void()> sur_clic;            // button click, list choice
  std::function<void()> sur_double_clic;     // list double click
  std::function<void()> sur_changement;      // text change, typed or by code
  std::function<void()> sur_entree;          // Enter in a one-line text box or a grid
  std::function<void()> sur_echap;           // Escape while the control has the focus
  std::function<void()> sur_selection;       // text box: after any edit or move of the caret;
                                             // list: after the selected entry changed
  // A key typed in a drawing: the keys that move and the printable characters; the others
  // (Escape, the function keys, Ctrl and Alt with a letter) stay the window's.
  std::function<void(const Frappe&)> sur_touche;

  Observateur vue;                           // set by the terminal view

  // Properties.
  void montrer(bool v);
  void activer(bool a);
  void placer(int h, int g, int ht, int l);
  void fixer_legende(std::string_view s);
  void cocher(bool c);
  void fixer_cellules(std::vector<Cellule> c);  // drawing
  void fixer_cases(std::vector<Case> c);        // grid

  // List box.
  void ajouter(std::string_view entree);
  void retirer(int i);
  int nombre() const { return static_cast<int>(entrees.size()); }
  void selectionner(int i);                  // -1 = none
  std::string texte_courant() const;         // text of the selected entry, "" if none

  // Text boxes. Positions are 0-based characters.
  // The whole text (its blocks taken over); caret at 0; always raises the change.
  void fixer_texte(texte::Texte s);
  size_t sel_debut() const { return ancre < curseur ? ancre : curseur; }
  size_t sel_longueur() const { return ancre < curseur ? curseur - ancre : ancre - curseur; }
  std::string texte_selectionne() const;
  void fixer_sel_debut(size_t n);            // caret at n (clamped), nothing selected
  void fixer_sel_longueur(size_t n);         // selects n characters from the selection start (clamped)
  void fixer_selection(size_t ancre_, size_t curseur_);
  // Replaces the selection by s and leaves the caret after it. Refused (false, nothing
  // changed) when the text would pass longueur_max. A typed character (frappe) continues
  // the undo step of the characters typed just before it.
  bool remplacer_selection(std::string_view s, texte::Nature nature = texte::Nature::autre);
  // What the user puts in place of the selection (Enter, a paste): s with its line ends kept
  // apart from those beside it (lignes_a_part).
  bool saisir(std::string_view s, texte::Nature nature = texte::Nature::autre);
  // The same for longueur characters from position, as one undo step; the caret goes after s.
  bool remplacer(size_t position, size_t longueur, std::string_view s, texte::Nature nature = texte::Nature::autre);
  // The caret's steps: the position one character before or after p, a CR LF as one.
  size_t precedent(size_t p) const;
  size_t suivant(size_t p) const;
  // Backspace (arriere) or Delete: the selection, or else the character before or after the
  // caret, a CR LF as one.
  void effacer(bool arriere);
  // Undo and redo: the step's edit reversed or made again, with the selection it had.
  // False when there is none, or when redoing would pass longueur_max.
  bool annuler();
  bool retablir();
  // Line and column of the caret, from 1 (a line ends at CR LF, lone LF or lone CR).
  struct Ligne_colonne {
    size_t ligne = 1, colonne = 1;
  };
  Ligne_colonne ligne_colonne() const;
  // The append operation: nothing selected, caret at the end, s + CR LF inserted there.
  bool ajouter_a_la_fin(std::string_view s);

  void notifier();

 private:
  // Whether the text stays within longueur_max once retire characters give way to insere.
  bool tient(size_t retire, size_t insere) const;
  void selection_changee(size_t ancre_avant, size_t curseur_avant);
  void texte_change(size_t position, size_t retire, size_t insere);
};

struct Element_menu {
  std::string nom;
  std::string legende;           // '&' marks the access key; "-" for a separator
  Touche raccourci = Touche::aucune;
  Touche raccourci_bis = Touche::aucune;   // a second key where some terminals lack the first
  bool separateur = false;
  bool coche = false;
  bool actif = true;
  std::function<void()> sur_choix;
};

struct Menu {
  std::string nom;
  std::string legende;
  std::vector<Element_menu> elements;
  std::function<void()> sur_ouverture;

  Element_menu& element(std::string_view nom);
};

// A key of a window's own, that acts from any of its controls (a window without menus).
struct Raccourci {
  Touche touche = Touche::aucune;
  std::function<void()> action;
};

// The smallest screen the windows are drawn on; a smaller terminal shows a notice instead.
inline constexpr int COLONNES_MIN = 80, LIGNES_MIN = 25;

struct Fenetre {
  std::string nom;
  std::string legende;
  int haut = 0, gauche = 0, hauteur = 25, largeur = 80;
  int fond = 7, encre = 0;
  bool maximisee = false;
  bool centree = false;              // in the middle of the screen, again after a resize
  // The screen's size as the view (or a test) last gave it, never below 80 x 25. A maximised
  // window lays its controls out from it in sur_redimensionnement.
  int colonnes_ecran = COLONNES_MIN, lignes_ecran = LIGNES_MIN;
  std::deque<Controle> controles;    // a deque keeps addresses stable
  std::vector<Menu> menus;
  std::vector<Raccourci> raccourcis;
  std::string focus;                 // name of the control that has the focus
  bool chargee = false;
  bool dechargee = false;

  std::function<void()> sur_chargement;
  // Once the loaded window is shown, before the user's first event (its boxes then stand
  // over it).
  std::function<void()> sur_affichage;
  // The toolkit's own close command (close box, Ctrl+F4, Escape for a secondary window).
  // Unset: the window is simply unloaded.
  std::function<void()> sur_fermeture;

  // The layout for the screen's size: run once the window is loaded, and again whenever the
  // size changes. At 80 x 25 the controls stand where they were designed.
  std::function<void()> sur_redimensionnement;

  std::function<void(Fenetre&)> vue;  // set by the terminal view: caption, focus, unload...

  // Name, caption, place and colours, as designed.
  void definir(std::string_view nom, std::string_view legende, int haut, int gauche, int hauteur,
               int largeur, int fond, int encre);
  Controle& ajouter(Genre genre, std::string_view nom, int haut, int gauche, int hauteur,
                    int largeur, int fond, int encre);
  Controle& operator[](std::string_view nom);              // the control, which must exist
  const Controle& operator[](std::string_view nom) const;
  Controle* chercher(std::string_view nom);               // by name, ignoring case; nullptr
  Menu& menu(std::string_view nom);
  Element_menu* element_menu(std::string_view nom);       // in any menu; nullptr
  Element_menu* element_raccourci(Touche t);

  void fixer_legende(std::string_view s);
  // The screen's size (raised to 80 x 25); a loaded window is laid out anew if it changed.
  void redimensionner(int colonnes, int lignes);
  // What the screen has beyond 80 x 25, which the stretching controls take.
  int colonnes_en_plus() const { return colonnes_ecran - COLONNES_MIN; }
  int lignes_en_plus() const { return lignes_ecran - LIGNES_MIN; }
  void donner_focus(std::string_view nom);
  void decharger();                                       // unloads: a modal run returns
  void fermer_par_boite();                                // the toolkit's close command
  void notifier();
};

// Whether c can take the focus: a visible, enabled tab stop (labels never do).
bool peut_avoir_focus(const Controle& c);
// The tab stop after (sens > 0) or before de in tab order, going round; from a control that
// is not a stop (or nullptr), the first one after its place (the first or the last).
// nullptr when the window has none.
Controle* arret_suivant(Fenetre& f, const Controle* de, int sens);
// Tab (sens 1) and Shift+Tab (-1) from the control that has the focus. False when no control
// can take it.
bool tabuler(Fenetre& f, int sens);
// Escape in the window: the Escape of the control that has the focus, when it has one and
// may act. False when nothing took it (a secondary window then closes).
bool echapper(Fenetre& f);
// The clipboard keys of a text box: Ctrl+C copies the selection, Ctrl+X cuts it, Ctrl+V puts
// the clipboard in its place (its first line only in a one-line box). False when refused: a
// read-only box, or a text that would pass the box's limit (the view rings). Nothing selected
// to copy or cut, or an empty clipboard, does nothing.
bool editer_presse_papiers(Controle& c, Touche t, std::string& presse_papiers);

// A shortcut key: its item, if enabled. An item that the last opening of its menu disabled
// is first enabled or not anew by the menu's opening event, as the program stands now.
// With no item for it, the window's own key. False when neither has that key.
bool presser_raccourci(Fenetre& f, Touche t);

}  // namespace ui
