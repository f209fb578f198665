/*
 * Holds the state of windows, their controls and menus, apart from what draws them. Most setters
 * check the thread, store the new value and then call the view's hook, so the view reads a state
 * already up to date. The end of the file works on that state for the keyboard: Tab order, Escape
 * and shortcuts, with focus kept as a control's name and looked up when needed.
 */
#include "ui/modele.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "commun/cp850.h"

namespace ui {

// The name is for display; movement and Tab keys give an empty one, just as aucune does.
std::string nom_touche(Touche t) {
  switch (t) {
    case Touche::aucune: return "";
    case Touche::ctrl_o: return "Ctrl+O";
    case Touche::ctrl_s: return "Ctrl+S";
    case Touche::ctrl_p: return "Ctrl+P";
    case Touche::ctrl_q: return "Ctrl+Q";
    case Touche::ctrl_x: return "Ctrl+X";
    case Touche::ctrl_c: return "Ctrl+C";
    case Touche::ctrl_v: return "Ctrl+V";
    case Touche::ctrl_z: return "Ctrl+Z";
    case Touche::ctrl_y: return "Ctrl+Y";
    case Touche::ctrl_g: return "Ctrl+G";
    case Touche::ctrl_h: return "Ctrl+H";
    case Touche::ctrl_t: return "Ctrl+T";
    case Touche::maj_f3: return "Maj+F3";
    case Touche::maj_f4: return "Maj+F4";
    case Touche::maj_f8: return "Maj+F8";
    case Touche::f2: return "F2";
    case Touche::f3: return "F3";
    case Touche::f4: return "F4";
    case Touche::f5: return "F5";
    case Touche::f6: return "F6";
    case Touche::f7: return "F7";
    case Touche::f8: return "F8";
    case Touche::f9: return "F9";
    case Touche::f11: return "F11";
    case Touche::f12: return "F12";
    case Touche::haut: case Touche::bas: case Touche::gauche: case Touche::droite:
    case Touche::debut: case Touche::fin: case Touche::page_haut: case Touche::page_bas:
    case Touche::tab: case Touche::maj_tab: return "";
  }
  return "";
}

namespace {
// A default id stands for no thread, which here means that none has been recorded yet.
std::atomic<std::thread::id> fil_des_formes{};
}  // namespace

void retenir_fil_des_formes() { fil_des_formes.store(std::this_thread::get_id(), std::memory_order_relaxed); }

// Until retenir_fil_des_formes has run, every thread is accepted. Relaxed order is enough because
// the id is the only thing passed between threads.
bool sur_le_fil_des_formes() {
  const std::thread::id f = fil_des_formes.load(std::memory_order_relaxed);
  return f == std::thread::id() || f == std::this_thread::get_id();
}

// ---- Controle

void Controle::notifier() {
  verifier_fil_des_formes();
  if (vue.proprietes) vue.proprietes(*this);
}

void Controle::montrer(bool v) {
  verifier_fil_des_formes();
  // Setting the same value again stops here, so the view is not told for nothing.
  if (visible == v) return;
  visible = v;
  notifier();
}

void Controle::activer(bool a) {
  verifier_fil_des_formes();
  if (actif == a) return;
  actif = a;
  notifier();
}

void Controle::placer(int h, int g, int ht, int l) {
  verifier_fil_des_formes();
  haut = h;
  gauche = g;
  hauteur = ht;
  largeur = l;
  notifier();
}

void Controle::fixer_legende(std::string_view s) {
  verifier_fil_des_formes();
  legende.assign(s);
  notifier();
}
void Controle::cocher(bool c) {
  verifier_fil_des_formes();
  if (coche == c) return;
  coche = c;
  notifier();
}

void Controle::fixer_cellules(std::vector<Cellule> c) {
  verifier_fil_des_formes();
  cellules = std::move(c);
  notifier();
}

void Controle::fixer_cases(std::vector<Case> c) {
  verifier_fil_des_formes();
  cases = std::move(c);
  notifier();
}

void Controle::ajouter(std::string_view entree) {
  verifier_fil_des_formes();
  entrees.emplace_back(entree);
  notifier();
}

void Controle::retirer(int i) {
  verifier_fil_des_formes();
  if (i < 0 || i >= nombre()) return;
  entrees.erase(entrees.begin() + i);
  // Keeps index within the entries: with three entries and index 2, a removal leaves index 1; when
  // the last entry goes, index becomes -1, no selection.
  if (index >= nombre()) index = nombre() - 1;
  notifier();
}

// An index out of range clears the selection (-1). The view is told each time, but sur_selection
// runs only for a list whose index really changed, and after the view.
void Controle::selectionner(int i) {
  verifier_fil_des_formes();
  int avant = index;
  index = (i >= 0 && i < nombre()) ? i : -1;
  notifier();
  if (genre == Genre::liste && index != avant && sur_selection) sur_selection();
}

std::string Controle::texte_courant() const {
  if (index < 0 || index >= nombre()) return "";
  return entrees[static_cast<size_t>(index)];
}


// ---- Menu, Fenetre

Element_menu& Menu::element(std::string_view n) {
  for (auto& e : elements)
    if (e.nom == n) return e;
  throw std::out_of_range("élément de menu inconnu : " + std::string(n));
}

// Sets the fields without calling the view, unlike fixer_legende.
void Fenetre::definir(std::string_view n, std::string_view l, int h, int g, int ht, int lg, int f,
                      int e) {
  nom = n;
  legende = l;
  haut = h;
  gauche = g;
  hauteur = ht;
  largeur = lg;
  fond = f;
  encre = e;
}

Controle& Fenetre::ajouter(Genre genre, std::string_view n, int h, int g, int ht, int l, int f,
                           int e) {
  Controle& c = controles.emplace_back();
  c.nom = n;
  c.genre = genre;
  c.haut = h;
  c.gauche = g;
  c.hauteur = ht;
  c.largeur = l;
  c.fond = f;
  c.encre = e;
  // The control is already in controles, so the first one gets 0. Labels take a number too, though
  // they are not Tab stops.
  c.ordre_tab = static_cast<int>(controles.size()) - 1;
  c.arret_tab = genre != Genre::etiquette;
  return c;
}

static bool egal_sans_casse(std::string_view a, std::string_view b) {
  return a.size() == b.size() && commun::majuscules(a) == commun::majuscules(b);
}

// Exact names are tried over all controls first, so an exact match wins over an earlier control
// that differs only by case.
Controle* Fenetre::chercher(std::string_view n) {
  for (auto& c : controles)
    if (c.nom == n) return &c;
  for (auto& c : controles)
    if (egal_sans_casse(c.nom, n)) return &c;
  return nullptr;
}

Controle& Fenetre::operator[](std::string_view n) {
  if (Controle* c = chercher(n)) return *c;
  throw std::out_of_range("contrôle inconnu : " + std::string(n) + " dans " + nom);
}

const Controle& Fenetre::operator[](std::string_view n) const {
  // The lookup modifies nothing; the cast only lets both versions share it, with the same
  // exception for an unknown name.
  return const_cast<Fenetre&>(*this)[n];
}

Menu& Fenetre::menu(std::string_view n) {
  for (auto& m : menus)
    if (m.nom == n) return m;
  throw std::out_of_range("menu inconnu : " + std::string(n));
}

Element_menu* Fenetre::element_menu(std::string_view n) {
  for (auto& m : menus)
    for (auto& e : m.elements)
      if (e.nom == n) return &e;
  return nullptr;
}

Element_menu* Fenetre::element_raccourci(Touche t) {
  // Without this test, an item with aucune in either shortcut field would match.
  if (t == Touche::aucune) return nullptr;
  for (auto& m : menus)
    for (auto& e : m.elements)
      if (e.raccourci == t || e.raccourci_bis == t) return &e;
  return nullptr;
}

void Fenetre::notifier() {
  verifier_fil_des_formes();
  if (vue) vue(*this);
}

void Fenetre::fixer_legende(std::string_view s) {
  verifier_fil_des_formes();
  legende.assign(s);
  notifier();
}

void Fenetre::redimensionner(int colonnes, int lignes) {
  verifier_fil_des_formes();
  // Raised to the minimum before the comparison, so shrinking further below it counts as no
  // change.
  colonnes = std::max(colonnes, COLONNES_MIN);
  lignes = std::max(lignes, LIGNES_MIN);
  if (colonnes == colonnes_ecran && lignes == lignes_ecran) return;
  colonnes_ecran = colonnes;
  lignes_ecran = lignes;
  // The size is kept even before loading, but the handler runs only between loading and unloading.
  if (chargee && !dechargee && sur_redimensionnement) sur_redimensionnement();
}

void Fenetre::donner_focus(std::string_view n) {
  verifier_fil_des_formes();
  // The name is stored unchecked; tabuler and echapper cope with one that matches no control.
  focus.assign(n);
  notifier();
}

void Fenetre::decharger() {
  verifier_fil_des_formes();
  if (dechargee) return;
  // Set before the view is told, so a call to decharger from within the hook returns at once.
  dechargee = true;
  notifier();
}

// A sur_fermeture handler takes the place of unloading: the window then stays until something
// calls decharger.
void Fenetre::fermer_par_boite() {
  verifier_fil_des_formes();
  if (sur_fermeture)
    sur_fermeture();
  else
    decharger();
}

// ---- focus and keys

bool peut_avoir_focus(const Controle& c) {
  return c.genre != Genre::etiquette && c.arret_tab && c.visible && c.actif;
}

// Finds the next Tab stop after de, or the previous one when sens is not positive, going round at
// the ends. Null only when no control can take the focus.
Controle* arret_suivant(Fenetre& f, const Controle* de, int sens) {
  std::vector<Controle*> arrets;
  for (Controle& c : f.controles)
    if (peut_avoir_focus(c)) arrets.push_back(&c);
  if (arrets.empty()) return nullptr;
  // Stable, so controls with equal ordre_tab keep their order in controles.
  std::stable_sort(arrets.begin(), arrets.end(),
                   [](const Controle* a, const Controle* b) { return a->ordre_tab < b->ordre_tab; });
  size_t n = arrets.size();
  auto it = std::find(arrets.begin(), arrets.end(), de);
  if (it != arrets.end()) {
    size_t i = static_cast<size_t>(it - arrets.begin());
    // Adding n - 1 steps back without going below zero in an unsigned type: with 4 stops, from 0,
    // (0 + 3) % 4 gives 3.
    return arrets[(i + (sens > 0 ? 1 : n - 1)) % n];
  }
  if (de == nullptr) return sens > 0 ? arrets.front() : arrets.back();
  // de is not a stop itself, being hidden or disabled for instance, so its ordre_tab gives the
  // place to start from: with stops at 0, 2 and 5 and de at 3, forward gives 5 and backward 2.
  if (sens > 0) {
    for (Controle* c : arrets)
      if (c->ordre_tab > de->ordre_tab) return c;
    return arrets.front();
  }
  for (size_t i = n; i-- > 0;)
    if (arrets[i]->ordre_tab < de->ordre_tab) return arrets[i];
  return arrets.back();
}

bool tabuler(Fenetre& f, int sens) {
  // An empty or unknown focus name gives null, so Tab enters at the first stop, or at the last
  // going backward.
  Controle* c = arret_suivant(f, f.focus.empty() ? nullptr : f.chercher(f.focus), sens);
  if (!c) return false;
  f.donner_focus(c->nom);
  return true;
}

bool echapper(Fenetre& f) {
  Controle* c = f.focus.empty() ? nullptr : f.chercher(f.focus);
  // False tells the caller that Escape was not used here.
  if (!c || !c->sur_echap || !c->visible || !c->actif) return false;
  c->sur_echap();
  return true;
}

bool presser_raccourci(Fenetre& f, Touche t) {
  if (t == Touche::aucune) return false;
  for (auto& m : f.menus)
    for (auto& e : m.elements)
      if (e.raccourci == t || e.raccourci_bis == t) {
        // The menu's opening handler can bring actif up to date, as when the menu is opened by
        // hand, so actif is read again afterwards.
        if (!e.actif && m.sur_ouverture) m.sur_ouverture();
        if (e.actif && e.sur_choix) e.sur_choix();
        // The key counts as used even if the item stayed inactive; it does not go on to
        // f.raccourcis, which come after the menus.
        return true;
      }
  for (auto& r : f.raccourcis)
    if (r.touche == t) {
      if (r.action) r.action();
      return true;
    }
  return false;
}

}  // namespace ui
