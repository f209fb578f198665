#include "ui/modele.h"

#include <algorithm>
#include <stdexcept>

#include "commun/cp850.h"

namespace ui {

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
    case Touche::maj_f3: return "Maj+F3";
    case Touche::maj_f4: return "Maj+F4";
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
  }
  return "";
}

// ---- Controle

void Controle::notifier() {
  if (vue.proprietes) vue.proprietes(*this);
}

void Controle::montrer(bool v) {
  if (visible == v) return;
  visible = v;
  notifier();
}

void Controle::activer(bool a) {
  if (actif == a) return;
  actif = a;
  notifier();
}

void Controle::placer(int h, int g, int ht, int l) {
  haut = h;
  gauche = g;
  hauteur = ht;
  largeur = l;
  notifier();
}

void Controle::fixer_legende(std::string_view s) {
  legende.assign(s);
  notifier();
}

void Controle::fixer_couleurs(int f, int e) {
  fond = f;
  encre = e;
  notifier();
}

void Controle::cocher(bool c) {
  if (coche == c) return;
  coche = c;
  notifier();
}

void Controle::ajouter(std::string_view entree) {
  entrees.emplace_back(entree);
  notifier();
}

void Controle::retirer(int i) {
  if (i < 0 || i >= nombre()) return;
  entrees.erase(entrees.begin() + i);
  if (index >= nombre()) index = nombre() - 1;
  notifier();
}

void Controle::selectionner(int i) {
  index = (i >= 0 && i < nombre()) ? i : -1;
  notifier();
}

std::string Controle::texte_courant() const {
  if (index < 0 || index >= nombre()) return "";
  return entrees[static_cast<size_t>(index)];
}

void Controle::fixer_texte(std::string_view s) {
  size_t ancien = texte.size();
  texte.assign(s);
  ancre = curseur = 0;
  if (vue.texte) vue.texte(*this, 0, ancien, texte.size());
  if (sur_changement) sur_changement();
}

std::string Controle::texte_selectionne() const {
  return texte.substr(sel_debut(), sel_longueur());
}

void Controle::fixer_sel_debut(size_t n) {
  ancre = curseur = std::min(n, texte.size());
  notifier();
}

void Controle::fixer_sel_longueur(size_t n) {
  size_t d = sel_debut();
  ancre = d;
  curseur = d + std::min(n, texte.size() - d);
  notifier();
}

void Controle::fixer_selection(size_t a, size_t c) {
  ancre = std::min(a, texte.size());
  curseur = std::min(c, texte.size());
  notifier();
}

bool Controle::peut_remplacer(size_t longueur_nouvelle) const {
  if (longueur_max == 0) return true;
  return texte.size() - sel_longueur() + longueur_nouvelle <= longueur_max;
}

bool Controle::remplacer_selection(std::string_view s) {
  if (!peut_remplacer(s.size())) return false;
  size_t d = sel_debut(), l = sel_longueur();
  if (l == 0 && s.empty()) return true;  // nothing changes
  texte.replace(d, l, s);
  ancre = curseur = d + s.size();
  if (vue.texte) vue.texte(*this, d, l, s.size());
  if (sur_changement) sur_changement();
  return true;
}

bool Controle::ajouter_a_la_fin(std::string_view s) {
  std::string bloc(s);
  bloc += "\r\n";
  if (longueur_max != 0 && texte.size() + bloc.size() > longueur_max) return false;
  fixer_sel_longueur(0);
  fixer_sel_debut(texte.size());
  return remplacer_selection(bloc);
}

// ---- Menu, Fenetre

Element_menu& Menu::element(std::string_view n) {
  for (auto& e : elements)
    if (e.nom == n) return e;
  throw std::out_of_range("élément de menu inconnu : " + std::string(n));
}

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
  c.ordre_tab = static_cast<int>(controles.size()) - 1;
  c.arret_tab = genre != Genre::etiquette;
  return c;
}

static bool egal_sans_casse(std::string_view a, std::string_view b) {
  return a.size() == b.size() && commun::majuscules(a) == commun::majuscules(b);
}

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
  if (t == Touche::aucune) return nullptr;
  for (auto& m : menus)
    for (auto& e : m.elements)
      if (e.raccourci == t) return &e;
  return nullptr;
}

void Fenetre::notifier() {
  if (vue) vue(*this);
}

void Fenetre::fixer_legende(std::string_view s) {
  legende.assign(s);
  notifier();
}

void Fenetre::donner_focus(std::string_view n) {
  focus.assign(n);
  notifier();
}

void Fenetre::decharger() {
  if (dechargee) return;
  dechargee = true;
  notifier();
}

void Fenetre::fermer_par_boite() {
  if (sur_fermeture)
    sur_fermeture();
  else
    decharger();
}

// ---- focus and keys

bool peut_avoir_focus(const Controle& c) {
  return c.genre != Genre::etiquette && c.arret_tab && c.visible && c.actif;
}

Controle* arret_suivant(Fenetre& f, const Controle* de, int sens) {
  std::vector<Controle*> arrets;
  for (Controle& c : f.controles)
    if (peut_avoir_focus(c)) arrets.push_back(&c);
  if (arrets.empty()) return nullptr;
  std::stable_sort(arrets.begin(), arrets.end(),
                   [](const Controle* a, const Controle* b) { return a->ordre_tab < b->ordre_tab; });
  size_t n = arrets.size();
  auto it = std::find(arrets.begin(), arrets.end(), de);
  if (it != arrets.end()) {
    size_t i = static_cast<size_t>(it - arrets.begin());
    return arrets[(i + (sens > 0 ? 1 : n - 1)) % n];
  }
  if (de == nullptr) return sens > 0 ? arrets.front() : arrets.back();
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
  Controle* c = arret_suivant(f, f.focus.empty() ? nullptr : f.chercher(f.focus), sens);
  if (!c) return false;
  f.donner_focus(c->nom);
  return true;
}

bool echapper(Fenetre& f) {
  Controle* c = f.focus.empty() ? nullptr : f.chercher(f.focus);
  if (!c || !c->sur_echap || !c->visible || !c->actif) return false;
  c->sur_echap();
  return true;
}

bool editer_presse_papiers(Controle& c, Touche t, std::string& presse_papiers) {
  if (t == Touche::ctrl_c || t == Touche::ctrl_x) {
    if (c.sel_longueur() == 0) return true;
    if (t == Touche::ctrl_x && c.lecture_seule) return false;
    presse_papiers = c.texte_selectionne();
    return t == Touche::ctrl_c || c.remplacer_selection("");
  }
  if (t != Touche::ctrl_v) return true;
  if (presse_papiers.empty()) return true;
  if (c.lecture_seule) return false;
  std::string_view s = presse_papiers;
  if (c.genre == Genre::ligne_texte) s = s.substr(0, s.find_first_of("\r\n"));
  return s.empty() || c.remplacer_selection(s);
}

// ---- user actions

void cliquer(Fenetre& f, std::string_view n) {
  Controle& c = f[n];
  if (c.genre == Genre::case_a_cocher) c.cocher(!c.coche);
  if (c.sur_clic) c.sur_clic();
}

void choisir(Fenetre& f, std::string_view n, int index) {
  Controle& c = f[n];
  c.selectionner(index);
  if (c.sur_clic) c.sur_clic();
}

void double_cliquer(Fenetre& f, std::string_view n, int index) {
  Controle& c = f[n];
  c.selectionner(index);
  if (c.sur_double_clic) c.sur_double_clic();
}

void ouvrir_menu(Fenetre& f, std::string_view n) {
  Menu& m = f.menu(n);
  if (m.sur_ouverture) m.sur_ouverture();
}

bool presser_raccourci(Fenetre& f, Touche t) {
  if (t == Touche::aucune) return false;
  for (auto& m : f.menus)
    for (auto& e : m.elements)
      if (e.raccourci == t) {
        if (!e.actif && m.sur_ouverture) m.sur_ouverture();
        if (e.actif && e.sur_choix) e.sur_choix();
        return true;
      }
  return false;
}

void choisir_menu(Fenetre& f, std::string_view n) {
  for (auto& m : f.menus)
    for (auto& e : m.elements)
      if (e.nom == n) {
        if (m.sur_ouverture) m.sur_ouverture();
        if (e.actif && e.sur_choix) e.sur_choix();
        return;
      }
  throw std::out_of_range("élément de menu inconnu : " + std::string(n));
}

}  // namespace ui
