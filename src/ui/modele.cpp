#include "ui/modele.h"

#include <algorithm>
#include <stdexcept>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace ui {

namespace {

// The length of the start two texts share, and of the end.
size_t prefixe_commun(const texte::Texte& a, const texte::Texte& b) {
  size_t n = std::min(a.size(), b.size()), p = 0;
  std::string ta, tb;
  while (p < n) {
    size_t k = std::min<size_t>(n - p, texte::Texte::BLOC);
    std::string_view x = a.vue(p, k, ta), y = b.vue(p, k, tb);
    auto m = std::mismatch(x.begin(), x.end(), y.begin());
    if (m.first != x.end()) return p + static_cast<size_t>(m.first - x.begin());
    p += k;
  }
  return n;
}

size_t suffixe_commun(const texte::Texte& a, const texte::Texte& b) {
  size_t n = std::min(a.size(), b.size()), q = 0;
  std::string ta, tb;
  while (q < n) {
    size_t k = std::min<size_t>(n - q, texte::Texte::BLOC);
    std::string_view x = a.vue(a.size() - q - k, k, ta), y = b.vue(b.size() - q - k, k, tb);
    auto m = std::mismatch(x.rbegin(), x.rend(), y.rbegin());
    if (m.first != x.rend()) return q + static_cast<size_t>(m.first - x.rbegin());
    q += k;
  }
  return n;
}

}  // namespace

std::string Longueur_max_en_clair() { return commun::entier_groupe(static_cast<long long>(LONGUEUR_MAX_TEXTE)); }

std::string Message_trop_long() {
  return commun::cp850("Le programme dépasserait ") + Longueur_max_en_clair() + commun::cp850(" caractères.");
}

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

void Controle::fixer_cellules(std::vector<Cellule> c) {
  cellules = std::move(c);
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

void Controle::selection_changee(size_t ancre_avant, size_t curseur_avant) {
  // A caret that moved ends the run of keystrokes being recorded.
  if (ancre != ancre_avant || curseur != curseur_avant) historique.couper();
  notifier();
  if (sur_selection) sur_selection();
}

void Controle::texte_change(size_t position, size_t retire, size_t insere) {
  if (vue.texte) vue.texte(*this, position, retire, insere);
  if (sur_changement) sur_changement();
  if (sur_selection) sur_selection();
}

void Controle::fixer_texte(texte::Texte s) {
  size_t ancien = texte.size();
  // A text changed behind the history: its steps no longer apply, this one does.
  if (historique.version() != texte.version()) historique.vider();
  if (historique.actif) {
    // Only what differs is kept: the common start and end are not part of the step, and
    // the old middle leaves the box as it stands, its blocks moved.
    size_t n = std::min(ancien, s.size());
    size_t debut = prefixe_commun(texte, s);
    size_t fin = std::min(suffixe_commun(texte, s), n - debut);
    if (debut < ancien - fin || debut < s.size() - fin) {
      texte::Texte retire = texte.couper(debut, ancien - fin - debut);
      historique.noter(debut, std::move(retire), s.size() - fin - debut, {ancre, curseur}, {0, 0},
                       texte::Nature::autre, s.size());
    }
  }
  texte = std::move(s);
  historique.suivre(texte.version());
  ancre = curseur = 0;
  historique.couper();
  texte_change(0, ancien, texte.size());
}

std::string Controle::texte_selectionne() const {
  return texte.substr(sel_debut(), sel_longueur());
}

void Controle::fixer_sel_debut(size_t n) {
  size_t a = ancre, c = curseur;
  ancre = curseur = std::min(n, texte.size());
  selection_changee(a, c);
}

void Controle::fixer_sel_longueur(size_t n) {
  size_t a = ancre, c = curseur;
  size_t d = sel_debut();
  ancre = d;
  curseur = d + std::min(n, texte.size() - d);
  selection_changee(a, c);
}

void Controle::fixer_selection(size_t a_, size_t c_) {
  size_t a = ancre, c = curseur;
  ancre = std::min(a_, texte.size());
  curseur = std::min(c_, texte.size());
  selection_changee(a, c);
}

bool Controle::tient(size_t retire, size_t insere) const {
  return longueur_max == 0 || texte.size() - retire + insere <= longueur_max;
}

bool Controle::remplacer(size_t d, size_t l, std::string_view s, texte::Nature nature) {
  d = std::min(d, texte.size());
  l = std::min(l, texte.size() - d);
  if (!tient(l, s.size())) return false;
  if (l == 0 && s.empty()) return true;  // nothing changes
  texte::Selection avant{ancre, curseur};
  texte::Selection apres{d + s.size(), d + s.size()};
  // A text changed behind the history: its steps no longer apply, this one does.
  if (historique.version() != texte.version()) historique.vider();
  if (historique.actif) {
    texte::Texte retire = texte.couper(d, l);
    texte.insert(d, s);
    historique.noter(d, std::move(retire), s.size(), avant, apres, nature, texte.size());
  } else {
    texte.replace(d, l, s);
  }
  historique.suivre(texte.version());
  ancre = apres.ancre;
  curseur = apres.curseur;
  texte_change(d, l, s.size());
  return true;
}

bool Controle::remplacer_selection(std::string_view s, texte::Nature nature) {
  return remplacer(sel_debut(), sel_longueur(), s, nature);
}

bool Controle::saisir(std::string_view s, texte::Nature nature) {
  return remplacer_selection(texte::lignes_a_part(texte, sel_debut(), sel_debut() + sel_longueur(), s), nature);
}

size_t Controle::precedent(size_t p) const {
  if (p == 0) return 0;
  if (p >= 2 && texte[p - 1] == '\n' && texte[p - 2] == '\r') return p - 2;
  return p - 1;
}

size_t Controle::suivant(size_t p) const {
  if (p >= texte.size()) return texte.size();
  if (texte[p] == '\r' && p + 1 < texte.size() && texte[p + 1] == '\n') return p + 2;
  return p + 1;
}

void Controle::effacer(bool arriere) {
  if (sel_longueur() > 0) {
    remplacer_selection("", arriere ? texte::Nature::effacement_arriere : texte::Nature::effacement_avant);
    return;
  }
  size_t a = arriere ? precedent(curseur) : curseur, b = arriere ? curseur : suivant(curseur);
  if (a >= b) return;
  remplacer(a, b - a, "", arriere ? texte::Nature::effacement_arriere : texte::Nature::effacement_avant);
}

bool Controle::annuler() {
  const texte::Pas_historique* p = historique.a_annuler();
  if (!p) return false;
  // A text changed behind the history's back: its steps no longer apply.
  if (historique.version() != texte.version()) {
    historique.vider();
    return false;
  }
  if (!tient(p->longueur_insere, p->longueur_retire)) return false;
  size_t position = p->position, retire = p->longueur_insere, insere = p->longueur_retire;
  texte::Selection s = p->avant;
  historique.annuler(texte);
  ancre = std::min(s.ancre, texte.size());
  curseur = std::min(s.curseur, texte.size());
  texte_change(position, retire, insere);
  return true;
}

bool Controle::retablir() {
  const texte::Pas_historique* p = historique.a_retablir();
  if (!p) return false;
  if (historique.version() != texte.version()) {
    historique.vider();
    return false;
  }
  if (!tient(p->longueur_retire, p->longueur_insere)) return false;
  size_t position = p->position, retire = p->longueur_retire, insere = p->longueur_insere;
  texte::Selection s = p->apres;
  historique.retablir(texte);
  ancre = std::min(s.ancre, texte.size());
  curseur = std::min(s.curseur, texte.size());
  texte_change(position, retire, insere);
  return true;
}

Controle::Ligne_colonne Controle::ligne_colonne() const {
  size_t c = std::min(curseur, texte.size());
  Ligne_colonne r;
  size_t l = texte.ligne_de(c);
  r.ligne = l + 1;
  // Right after a CR (the middle of a CR LF too), the column is the first.
  r.colonne = (c > 0 && texte[c - 1] == '\r') ? 1 : c - texte.debut_ligne(l) + 1;
  return r;
}

bool Controle::ajouter_a_la_fin(std::string_view s) {
  std::string bloc(s);
  bloc += "\r\n";
  if (!tient(0, bloc.size())) return false;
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
      if (e.raccourci == t || e.raccourci_bis == t) return &e;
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
  return s.empty() || c.saisir(s);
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
      if (e.raccourci == t || e.raccourci_bis == t) {
        if (!e.actif && m.sur_ouverture) m.sur_ouverture();
        if (e.actif && e.sur_choix) e.sur_choix();
        return true;
      }
  for (auto& r : f.raccourcis)
    if (r.touche == t) {
      if (r.action) r.action();
      return true;
    }
  return false;
}

void taper(Fenetre& f, std::string_view n, Frappe k) {
  Controle& c = f[n];
  if (c.sur_touche) c.sur_touche(k);
}

std::vector<std::string> lignes_dessin(const Controle& d) {
  std::vector<std::string> r;
  const size_t l = static_cast<size_t>(std::max(0, d.largeur));
  for (size_t y = 0; y < static_cast<size_t>(std::max(0, d.hauteur)); ++y) {
    std::string ligne(l, ' ');
    for (size_t x = 0; x < l && y * l + x < d.cellules.size(); ++x)
      ligne[x] = caractere_simple(d.cellules[y * l + x]);
    r.push_back(std::move(ligne));
  }
  return r;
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
