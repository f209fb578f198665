// Apercu1: the drawing, its keys and the summary of the path.
#include "apercu/fenetre/apercu.h"


#include "apercu/resume.h"
#include "apercu/trace.h"
#include "commun/cp850.h"

namespace apercu::fenetre {

namespace {

constexpr double ZOOM = 1.5;

struct Etat {
  Parcours parcours;
  Cadrage cadrage;
  int ligne = 0;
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

void redessiner(ui::Fenetre& f, const Etat& e) {
  ui::Controle& d = f["Dessin"];
  d.fixer_cellules(Tracer(e.parcours, e.cadrage, d.largeur, d.hauteur, e.ligne));
  f["Vue"].fixer_legende(commun::cp850(texte_vue(e.cadrage.vue, e.parcours.tour)));
}

void touche(ui::Fenetre& f, Etat& e, const ui::Frappe& k) {
  const ui::Controle& d = f["Dessin"];
  using ui::Touche;
  switch (k.touche) {
    case Touche::gauche: Deplacer(e.cadrage, -1, 0, d.largeur, d.hauteur); break;
    case Touche::droite: Deplacer(e.cadrage, 1, 0, d.largeur, d.hauteur); break;
    case Touche::haut: Deplacer(e.cadrage, 0, 1, d.largeur, d.hauteur); break;
    case Touche::bas: Deplacer(e.cadrage, 0, -1, d.largeur, d.hauteur); break;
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
        default: return;
      }
      break;
    default: return;
  }
  redessiner(f, e);
}

}  // namespace

std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application& app, std::string_view programme, size_t curseur) {
  return creer_Apercu1(app, Interpreter(programme), Ligne_de(programme, curseur));
}

std::unique_ptr<ui::Fenetre> creer_Apercu1(ui::Application&, Parcours parcours, int ligne) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("Apercu1", commun::cp850("Aperçu du parcours"), 2, 0, 25, 80, 7, 0);
  f.maximisee = true;
  auto e = std::make_shared<Etat>();
  e->parcours = std::move(parcours);
  e->ligne = ligne;

  ui::Controle& d = f.ajouter(ui::Genre::dessin, "Dessin", 0, 0, 19, 80, 0, 15);
  f.ajouter(ui::Genre::etiquette, "Vue", 19, 0, 1, 46, 7, 1);
  f.ajouter(ui::Genre::etiquette, "Touches", 19, 46, 1, 34, 7, 1).legende =
      commun::cp850("+ - zoom  flèches  0 tout  Tab vue");
  f.ajouter(ui::Genre::etiquette, "Etendue", 20, 0, 1, 80, 7, 0).legende = Texte_etendue(e->parcours);
  f.ajouter(ui::Genre::etiquette, "Longueurs", 21, 0, 1, 80, 7, 0).legende = Texte_longueurs(e->parcours);
  f.ajouter(ui::Genre::etiquette, "Blocs", 22, 0, 1, 80, 7, 0).legende = Texte_blocs(e->parcours);
  f.focus = "Dessin";

  // The view XZ for a lathe program, else XY; the whole path in the drawing.
  e->cadrage = Ajuster(e->parcours, e->parcours.tour ? Vue::xz : Vue::xy, d.largeur, d.hauteur);
  ui::Fenetre* pf = &f;
  d.sur_touche = [pf, e](const ui::Frappe& k) { touche(*pf, *e, k); };
  // The drawing takes the whole screen but the four rows of its summary, the path fitted anew.
  f.sur_redimensionnement = [pf, e] {
    ui::Fenetre& w = *pf;
    int dx = w.colonnes_en_plus(), dy = w.lignes_en_plus();
    ui::Controle& dessin = w["Dessin"];
    dessin.placer(0, 0, 19 + dy, 80 + dx);
    w["Vue"].placer(19 + dy, 0, 1, 46);
    w["Touches"].placer(19 + dy, 46 + dx, 1, 34);
    const char* bas[] = {"Etendue", "Longueurs", "Blocs"};
    for (int i = 0; i < 3; ++i) w[bas[i]].placer(20 + dy + i, 0, 1, 80 + dx);
    e->cadrage = Ajuster(e->parcours, e->cadrage.vue, dessin.largeur, dessin.hauteur);
    redessiner(w, *e);
  };
  redessiner(f, *e);
  return fenetre;
}

void Montrer_Apercu1(ui::Application& app, const ui::Controle& source) {
  // The program read as a long operation; stopped, no window.
  Parcours p;
  bool lu = false;
  if (!app.ecran.travail_long(commun::cp850("Aperçu du parcours"),
                              [&](commun::Avancement& a) { lu = Interpreter(source.texte, p, a); }) ||
      !lu)
    return;
  auto f = creer_Apercu1(app, std::move(p), static_cast<int>(source.texte.ligne_de(source.curseur) + 1));
  app.ecran.modal(*f);
}

}  // namespace apercu::fenetre
