// The window Verif1: starts a verification, shows the rule file, prints the report box.
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "impression/impression.h"
#include "verification/regles.h"
#include "verification/fenetre/verification.h"

namespace verification::fenetre {

namespace {

using ui::Genre;

const std::string CR_LF = "\r\n";

void erreur(ui::Application& app, const std::string& texte) {
  app.ecran.message("Erreur", texte, ui::Boutons::ok);
}

// The report box takes the screen beyond 80 x 25; Sortir keeps to the right edge.
void Disposer(ui::Fenetre& f) {
  int dx = f.colonnes_en_plus(), dy = f.lignes_en_plus();
  f["Action"].placer(5, 0, 1, 77 + dx);
  f["Sortir"].placer(2, 67 + dx, 3, 10);
  f["Texte_erreur"].placer(6, 0, 17 + dy, 78 + dx);
}

void Form_Load(ui::Application& app, const std::string& Fichier_machine, ui::Fenetre& f) {
  f.maximisee = true;
  f["Fichier"].fixer_legende("");
  f["Action"].fixer_legende("");
  f["Texte_erreur"].fixer_texte("");
  f["Nombre_regles"].fixer_legende("");
  f.notifier();

  std::string nom = Nom_fichier_regles(Fichier_machine);
  if (nom.empty()) {
    erreur(app, commun::cp850("Pas de fichier de vérification disponible pour cette machine !"));
    return;
  }
  f["Fichier"].fixer_legende(nom);
  app.ecran.message(
      commun::cp850("Avertissement !"),
      commun::cp850("Attention, cette fonction de vérification du programme ISO "
                    "est en cours de développement. La vérification n'est que "
                    "partielle et peut être parfois défaillante. "
                    "Il faudra de toute façon tester votre programme sur le "
                    "directeur de commande numérique."),
      ui::Boutons::ok);
}

void Lancer_Click(ui::Application& app, const texte::Texte& programme, ui::Fenetre& f) {
  const std::string nom = f["Fichier"].legende;
  if (nom.empty()) {
    erreur(app, commun::cp850("Impossible de vérifier le programme") + CR_LF +
                    commun::cp850("Il n'y a pas de fichier de vérification") + CR_LF +
                    commun::cp850("associé à cette machine !"));
    return;
  }
  std::vector<Regle> table;
  if (!Charger_regles(app.ecran, nom, f["Action"], f["Nombre_regles"], table)) return;
  Verifier_programme(app.ecran, table, programme, f["Texte_erreur"], f["Action"]);
}

void Montrer_regles_Click(ui::Application& app, ui::Fenetre& f) {
  const std::string nom = f["Fichier"].legende;
  if (nom.empty()) {
    erreur(app, commun::cp850("Impossible d'afficher les règles.") + CR_LF +
                    commun::cp850("Il n'y a pas de fichier de vérification") + CR_LF +
                    commun::cp850("associé à cette machine !"));
    return;
  }
  std::string contenu;
  if (commun::Echec e = commun::lire_fichier(nom, contenu); !e.ok()) {
    Montrer_message(app.ecran, Lecture_regles_impossible(nom, e));
    return;
  }
  f["Action"].fixer_legende(commun::cp850("Affichage des règles contenues dans le fichier ") + nom);
  std::string regles;
  regles.reserve(contenu.size() + 64);
  commun::Lecteur_lignes lecteur(contenu);
  while (!lecteur.fin()) {
    regles += lecteur.ligne();
    regles += CR_LF;
  }
  f["Texte_erreur"].fixer_texte(regles);
}

void Imprimer_Click(ui::Application& app, ui::Fenetre& f) {
  impression::Imprimer_document(app.ecran, "", f["Texte_erreur"].texte.chaine(),
                                commun::cp850("Imprimer le compte rendu ?"));
}

}  // namespace

std::unique_ptr<ui::Fenetre> creer_Verif1(ui::Application& app, const std::string& Fichier_machine,
                                          const texte::Texte& programme) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("Verif1", commun::cp850("Vérification du programme"), 2, 0, 25, 80, 7, 0);

  // In the window's own order, which is also the tab order.
  f.ajouter(Genre::etiquette, "Etiquette1", 1, 0, 1, 27, 2, 15).legende =
      commun::cp850(" Fichier de vérification :");
  // A rules file given by a path: its name shown, the path shortened from the left.
  f.ajouter(Genre::etiquette, "Fichier", 1, 28, 1, 19, 7, 15).raccourcir_a_gauche = true;
  f.ajouter(Genre::bouton, "Lancer", 2, 0, 3, 26, 7, 0).legende =
      commun::cp850("Lancer la vérification");
  f.ajouter(Genre::etiquette, "Action", 5, 0, 1, 77, 7, 4).legende =
      commun::cp850("Vérification en cours...");
  f.ajouter(Genre::bouton, "Sortir", 2, 67, 3, 10, 7, 0).legende = "Sortir";
  f.ajouter(Genre::etiquette, "Etiquette3", 1, 48, 1, 20, 2, 15).legende =
      commun::cp850(" Nombre de règles :");
  f.ajouter(Genre::etiquette, "Nombre_regles", 1, 68, 1, 9, 7, 15);
  ui::Controle& texte = f.ajouter(Genre::zone_texte, "Texte_erreur", 6, 0, 17, 78, 3, 15);
  texte.barre_verticale = true;
  texte.barre_horizontale = false;
  texte.lecture_seule = true;  // a display box: Imprimer prints what it shows
  texte.longueur_max = 0;      // a report or a rule file of any length is shown whole
  texte.arret_tab = false;
  f.ajouter(Genre::bouton, "Montrer_regles", 2, 44, 3, 22, 7, 0).legende =
      commun::cp850("Montrer les règles");
  f.ajouter(Genre::bouton, "Imprimer", 2, 27, 3, 16, 7, 0).legende = "Imprimer";

  ui::Fenetre* pf = &f;
  ui::Application* pa = &app;
  const std::string* machine = &Fichier_machine;
  const texte::Texte* prgm = &programme;
  f.sur_chargement = [pa, machine, pf] { Form_Load(*pa, *machine, *pf); };
  f.sur_redimensionnement = [pf] { Disposer(*pf); };
  f["Lancer"].sur_clic = [pa, prgm, pf] { Lancer_Click(*pa, *prgm, *pf); };
  f["Montrer_regles"].sur_clic = [pa, pf] { Montrer_regles_Click(*pa, *pf); };
  f["Imprimer"].sur_clic = [pa, pf] { Imprimer_Click(*pa, *pf); };
  f["Sortir"].sur_clic = [pf] { pf->decharger(); };
  f.focus = "Lancer";
  return fenetre;
}

void Montrer_Verif1(ui::Application& app, const std::string& Fichier_machine, const texte::Texte& programme) {
  // Loaded afresh at each opening: nothing of a former report is kept.
  auto f = creer_Verif1(app, Fichier_machine, programme);
  app.ecran.modal(*f);
}

}  // namespace verification::fenetre
