// Apercu1: the drawing, its keys, the block accented and the summary of the path.
#include "apercu/fenetre/apercu.h"

#include "apercu/resume.h"
#include "apercu/trace.h"
#include "commun/cp850.h"
#include "commun/nombres.h"

namespace apercu::fenetre {

namespace {

constexpr double ZOOM = 1.5;
constexpr size_t AUCUN = static_cast<size_t>(-1);
constexpr int LARGEUR_BLOC = 56;

struct Etat {
  Parcours parcours;
  Cadrage cadrage;
  int ligne = 0;         // the block accented (from 1; 0 = none)
  size_t index = AUCUN;  // its first move, AUCUN when it has none
  bool pas = false;      // reached by PgDn or PgUp: only that pass of the block accented
  Texte_ligne texte_ligne;
  Aller_a aller;
};

const char* texte_vue(Vue v, bool tour) {
  switch (v) {
    case Vue::xy: return " Vue XY : X vers la droite, Y vers le haut";
    case Vue::xz:
      return tour ? " Vue XZ : Z vers la droite, X vers le haut" : " Vue XZ : X vers la droite, Z vers le haut";
    case Vue::yz: return " Vue YZ : Y vers la droite, Z vers le haut";
  }
  return "";
}

// The line of the block accented, as a line of the window: blanks for tabs and controls.
std::string texte_bloc(const Etat& e) {
  if (e.ligne <= 0) return "";
  std::string t = " Ligne " + commun::entier(e.ligne);
  if (e.texte_ligne) {
    std::string l = e.texte_ligne(e.ligne);
    for (char& c : l)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    t += " : " + l;
  }
  if (e.index == AUCUN) t += commun::cp850(" (sans mouvement)");
  if (t.size() > static_cast<size_t>(LARGEUR_BLOC)) t.resize(LARGEUR_BLOC);
  return t;
}

void redessiner(ui::Fenetre& f, const Etat& e) {
  ui::Controle& d = f["Dessin"];
  size_t premier = 0, fin = SIZE_MAX;
  if (e.pas && e.index != AUCUN) {
    // The moves the block made at that pass, in the order they were executed.
    const Mouvements& m = e.parcours.mouvements;
    premier = fin = e.index;
    while (fin < m.size() && m[fin].ligne == e.ligne) ++fin;
  }
  d.fixer_cellules(Tracer(e.parcours, e.cadrage, d.largeur, d.hauteur, e.ligne, premier, fin));
  f["Vue"].fixer_legende(commun::cp850(texte_vue(e.cadrage.vue, e.parcours.tour)));
  f["Bloc"].fixer_legende(texte_bloc(e));
}

// The first move of the line, AUCUN when the line makes none.
size_t premier_de(const Mouvements& m, int ligne) {
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i].ligne == ligne) return i;
  return AUCUN;
}

// The next block that moves the tool (sens 1), or the one before (sens -1), in the order
// the moves are made. Nothing changes at either end.
void pas_de_bloc(Etat& e, int sens) {
  const Mouvements& m = e.parcours.mouvements;
  if (m.empty()) return;
  size_t i = e.index;
  if (sens > 0) {
    if (i == AUCUN) {
      // From a block without moves: the first one after it.
      for (i = 0; i < m.size() && m[i].ligne <= e.ligne; ++i) {}
    } else {
      while (i < m.size() && m[i].ligne == e.ligne) ++i;
    }
    if (i >= m.size()) return;
  } else {
    if (i == AUCUN) {
      for (i = m.size(); i > 0 && m[i - 1].ligne >= e.ligne; --i) {}
    }
    if (i == 0) return;
    --i;  // the last move of the block before, then back to that block's first move
    const int l = m[i].ligne;
    while (i > 0 && m[i - 1].ligne == l) --i;
  }
  e.index = i;
  e.ligne = m[i].ligne;
  e.pas = true;
}

void touche(ui::Fenetre& f, Etat& e, const ui::Frappe& k) {
  const ui::Controle& d = f["Dessin"];
  using ui::Touche;
  switch (k.touche) {
    case Touche::gauche: Deplacer(e.cadrage, -1, 0, d.largeur, d.hauteur); break;
    case Touche::droite: Deplacer(e.cadrage, 1, 0, d.largeur, d.hauteur); break;
    case Touche::haut: Deplacer(e.cadrage, 0, 1, d.largeur, d.hauteur); break;
    case Touche::bas: Deplacer(e.cadrage, 0, -1, d.largeur, d.hauteur); break;
    case Touche::page_bas: pas_de_bloc(e, 1); break;
    case Touche::page_haut: pas_de_bloc(e, -1); break;
    case Touche::debut: e.cadrage = Ajuster(e.parcours, e.cadrage.vue, d.largeur, d.hauteur); break;
    case Touche::tab:
    case Touche::maj_tab:
      e.cadrage = Ajuster(e.parcours, Vue_suivante(e.cadrage.vue, k.touche == Touche::tab ? 1 : -1),
                          d.largeur, d.hauteur);
      break;
    case Touche::aucune:
      switch (k.caractere) {
        case '+': case '=': Zoomer(e.cadrage, ZOOM); break;
        case '-': Zoomer(e.cadrage, 1 / ZOOM); break;
        case '0': e.cadrage = Ajuster(e.parcours, e.cadrage.vue, d.largeur, d.hauteur); break;
        case 'v': case 'V':
          e.cadrage = Ajuster(e.parcours, Vue_suivante(e.cadrage.vue, 1), d.largeur, d.hauteur);
          break;
        case '\r':  // Enter: back to the text, on the block accented
          if (e.aller && e.ligne > 0) e.aller(e.ligne);
          f.decharger();
          return;
        default: return;
      }
      break;
    default: return;
  }
  redessiner(f, e);
}

// Line ligne (from 1) of a program text.
std::string ligne_de_texte(std::string_view t, int ligne) {
  size_t i = 0;
  for (int l = 1; l < ligne && i < t.size(); ++i) {
    if (t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'))) ++l;
  }
  size_t f = i;
  while (f < t.size() && t[f] != '\r' && t[f] != '\n') ++f;
  return std::string(t.substr(i, f - i));
}

}  // namespace

std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application& app, std::string_view programme, size_t curseur,
                                           const reglages::Machine& reglages, Aller_a aller) {
  auto texte = std::make_shared<std::string>(programme);
  return creer_Apercu1(app, Interpreter(programme, Options_de(reglages)), Ligne_de(programme, curseur),
                       [texte](int ligne) { return ligne_de_texte(*texte, ligne); }, std::move(aller));
}

std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application&, Parcours parcours, int ligne, Texte_ligne texte_ligne,
                                           Aller_a aller) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("Apercu1", commun::cp850("Aperçu du parcours"), 2, 0, 25, 80, 7, 0);
  f.maximisee = true;
  auto e = std::make_shared<Etat>();
  e->parcours = std::move(parcours);
  e->ligne = ligne;
  e->index = premier_de(e->parcours.mouvements, ligne);
  e->texte_ligne = std::move(texte_ligne);
  e->aller = std::move(aller);

  ui::Controle& d = f.ajouter(ui::Genre::dessin, "Dessin", 0, 0, 17, 80, 0, 15);
  f.ajouter(ui::Genre::etiquette, "Vue", 17, 0, 1, 46, 7, 1);
  f.ajouter(ui::Genre::etiquette, "Touches", 17, 46, 1, 34, 7, 1).legende =
      commun::cp850("+ - zoom  flèches  0 tout  Tab vue");
  f.ajouter(ui::Genre::etiquette, "Bloc", 18, 0, 1, LARGEUR_BLOC, 7, 0);
  f.ajouter(ui::Genre::etiquette, "Touches_bloc", 18, LARGEUR_BLOC, 1, 80 - LARGEUR_BLOC, 7, 1).legende =
      commun::cp850("PgPréc PgSuiv  Entrée");
  f.ajouter(ui::Genre::etiquette, "Etendue", 19, 0, 1, 80, 7, 0).legende = Texte_etendue(e->parcours);
  f.ajouter(ui::Genre::etiquette, "Longueurs", 20, 0, 1, 80, 7, 0).legende = Texte_longueurs(e->parcours);
  f.ajouter(ui::Genre::etiquette, "Notes", 21, 0, 1, 80, 7, 0).legende = Texte_notes(e->parcours);
  f.ajouter(ui::Genre::etiquette, "Blocs", 22, 0, 1, 80, 7, 0).legende = Texte_blocs(e->parcours);
  f.focus = "Dessin";

  // The view XZ for a lathe program, else XY; the whole path in the drawing.
  e->cadrage = Ajuster(e->parcours, e->parcours.tour ? Vue::xz : Vue::xy, d.largeur, d.hauteur);
  ui::Fenetre* pf = &f;
  d.sur_touche = [pf, e](const ui::Frappe& k) { touche(*pf, *e, k); };
  // The drawing takes the whole screen but the six rows below it, the path fitted anew.
  f.sur_redimensionnement = [pf, e] {
    ui::Fenetre& w = *pf;
    int dx = w.colonnes_en_plus(), dy = w.lignes_en_plus();
    ui::Controle& dessin = w["Dessin"];
    dessin.placer(0, 0, 17 + dy, 80 + dx);
    w["Vue"].placer(17 + dy, 0, 1, 46);
    w["Touches"].placer(17 + dy, 46 + dx, 1, 34);
    w["Bloc"].placer(18 + dy, 0, 1, LARGEUR_BLOC + dx);
    w["Touches_bloc"].placer(18 + dy, LARGEUR_BLOC + dx, 1, 80 - LARGEUR_BLOC);
    const char* bas[] = {"Etendue", "Longueurs", "Notes", "Blocs"};
    for (int i = 0; i < 4; ++i) w[bas[i]].placer(19 + dy + i, 0, 1, 80 + dx);
    e->cadrage = Ajuster(e->parcours, e->cadrage.vue, dessin.largeur, dessin.hauteur);
    redessiner(w, *e);
  };
  redessiner(f, *e);
  return fenetre;
}

void Montrer_Apercu1(ui::Application& app, ui::Controle& source, const reglages::Machine& reglages) {
  // The program read as a long operation; stopped, no window.
  struct Lecture {
    Parcours p;
    bool lu = false;
  };
  auto fin = app.ecran.travail_long(
      commun::cp850("Aperçu du parcours"),
      [](commun::Avancement& a, const texte::Texte& t, const Options& options) {
        Lecture l;
        l.lu = Interpreter(t, l.p, a, options);
        return l;
      },
      source.texte, Options_de(reglages));
  if (!fin || !fin->lu) return;
  Parcours& p = fin->p;
  const texte::Texte* texte = &source.texte;
  auto texte_ligne = [texte](int ligne) {
    const size_t l = static_cast<size_t>(ligne - 1);
    if (l >= texte->nombre_lignes()) return std::string();
    const size_t debut = texte->debut_ligne(l);
    return texte->substr(debut, texte->fin_ligne(l) - debut);
  };
  int choisie = 0;
  auto f = creer_Apercu1(app, std::move(p), static_cast<int>(source.texte.ligne_de(source.curseur) + 1),
                         texte_ligne, [&choisie](int ligne) { choisie = ligne; });
  app.ecran.modal(*f);
  if (choisie > 0 && static_cast<size_t>(choisie - 1) < source.texte.nombre_lignes())
    source.fixer_sel_debut(source.texte.debut_ligne(static_cast<size_t>(choisie - 1)));
}

}  // namespace apercu::fenetre
