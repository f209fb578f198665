// Apercu1: the drawing, its keys and the summary of the path.
#include "apercu/fenetre/apercu.h"

#include <charconv>
#include <cmath>

#include "apercu/trace.h"
#include "commun/cp850.h"
#include "commun/nombres.h"

namespace apercu {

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

std::string duree(double minutes) {
  long s = std::lround(minutes * 60);
  if (s < 60) return commun::entier(s) + " s";
  if (s < 3600) return commun::entier(s / 60) + " min " + commun::entier(s % 60) + " s";
  long m = (s + 30) / 60;
  return commun::entier(m / 60) + " h " + (m % 60 < 10 ? "0" : "") + commun::entier(m % 60) + " min";
}

std::string compte(const std::string& nom, const Compte& c) {
  std::string t = nom + " " + commun::entier(c.nombre);
  if (c.nombre > 0) t += " (ligne " + commun::entier(c.premiere_ligne) + ")";
  return t;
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

std::string Nombre(double v, int decimales) {
  char tampon[64];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, decimales);
  std::string s(tampon, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string Texte_etendue(const Parcours& p) {
  std::string t = " Etendue";
  const char* axes[] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k)
    t += std::string("   ") + axes[k] + " " + Nombre(p.mini[k], 3) + commun::cp850(" à ") + Nombre(p.maxi[k], 3);
  return t;
}

std::string Texte_longueurs(const Parcours& p) {
  std::string t = " Travail " + Nombre(p.longueur_travail, 1) + " mm";
  switch (p.temps) {
    case Temps::connu: t += " en " + duree(p.minutes); break;
    case Temps::g95:
      t += commun::cp850(" (temps non calculé : avance par tour G") + std::to_string(p.code_par_tour) + ")";
      break;
    case Temps::sans_avance: t += commun::cp850(" (temps non calculé : avance F manquante)"); break;
  }
  t += "   Rapide " + Nombre(p.longueur_rapide, 1) + " mm";
  return t;
}

std::string Texte_blocs(const Parcours& p) {
  return " Blocs " + compte(commun::cp850("sautés"), p.sautes) + "   " + compte("douteux", p.douteux) +
         "   " + compte("non suivis", p.non_suivis);
}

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

}  // namespace apercu
