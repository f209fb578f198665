#include "dialogues/remplacer.h"

#include <algorithm>

#include "commun/cp850.h"

namespace dialogues {

using commun::cp850;
using ui::Genre;

void Remplacer(ui::Application& app, Champs_remplacer& champs, const std::function<void(Action_remplacer)>& agir) {
  ui::Fenetre f;
  // Over the catalogue column, so that the occurrence found shows in the program beside it;
  // at the right when the program takes the whole width (editor mode), where blocks seldom reach.
  const int largeur = 42;
  const int gauche = app.Prgm_Iso().gauche < largeur ? std::max(app.principale->fenetre.largeur - largeur, 0) : 0;
  f.definir(FENETRE_REMPLACER, "Remplacer", 4, gauche, 16, largeur, 7, 0);
  f.ajouter(Genre::etiquette, "Etiquette_cherche", 0, 1, 1, 15, 7, 0).legende = cp850("Rechercher :");
  ui::Controle& cherche = f.ajouter(Genre::ligne_texte, "Cherche", 0, 17, 1, 22, 15, 0);
  cherche.longueur_max = 255;
  cherche.texte = champs.cherche;
  cherche.curseur = cherche.texte.size();  // all selected: what is typed replaces it
  f.ajouter(Genre::etiquette, "Etiquette_remplace", 2, 1, 1, 15, 7, 0).legende = cp850("Remplacer par :");
  ui::Controle& remplace = f.ajouter(Genre::ligne_texte, "Remplace", 2, 17, 1, 22, 15, 0);
  remplace.longueur_max = 255;
  remplace.texte = champs.remplace;
  remplace.curseur = remplace.texte.size();
  ui::Controle& casse = f.ajouter(Genre::case_a_cocher, "Casse", 4, 1, 1, 22, 7, 0);
  casse.legende = cp850("Respecter la &casse");
  casse.coche = champs.casse;
  ui::Controle& mot = f.ajouter(Genre::case_a_cocher, "Mot_entier", 5, 1, 1, 14, 7, 0);
  mot.legende = cp850("&Mot entier");
  mot.coche = champs.mot_entier;
  // Framed, three rows high, as every button of the program.
  auto bouton = [&](const char* nom, const char* legende, int haut, int gauche, int largeur) -> ui::Controle& {
    ui::Controle& b = f.ajouter(Genre::bouton, nom, haut, gauche, 3, largeur, 7, 0);
    b.legende = cp850(legende);
    return b;
  };
  ui::Controle& un = bouton("Remplacer", "&Remplacer", 7, 1, 18);
  ui::Controle& ignorer = bouton("Ignorer", "&Ignorer", 7, 20, 18);
  ui::Controle& tout = bouton("Tout", "&Tout remplacer", 10, 1, 18);
  ui::Controle& fermer = bouton("Fermer", "&Fermer", 10, 20, 18);
  f.focus = "Cherche";

  auto garder = [&] {
    champs.cherche = cherche.texte.chaine();
    champs.remplace = remplace.texte.chaine();
    champs.casse = casse.coche;
    champs.mot_entier = mot.coche;
  };
  auto action = [&](Action_remplacer a) {
    return [&, a] {
      garder();
      agir(a);
    };
  };
  un.sur_clic = action(Action_remplacer::remplacer);
  ignorer.sur_clic = action(Action_remplacer::ignorer);
  tout.sur_clic = action(Action_remplacer::tout);
  // Enter in the search field finds the next occurrence, as in the find dialog.
  cherche.sur_entree = ignorer.sur_clic;
  remplace.sur_entree = un.sur_clic;
  fermer.sur_clic = [&] {
    garder();
    f.decharger();
  };
  f.sur_fermeture = fermer.sur_clic;
  app.ecran.modal(f);
}

}  // namespace dialogues
