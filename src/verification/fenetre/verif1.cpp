// The window Verif1: starts a verification, shows the rule file, prints the report box.
#include <algorithm>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "impression/impression.h"
#include "verification/course.h"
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

// The window's own state: the machine and program it verifies, the kept report it shows and
// whether the box holds it.
struct Etat {
  ui::Application& app;
  ui::Fenetre& f;
  const std::string& machine;
  reglages::Machine reglages;  // the settings: a travel to check
  const texte::Texte& programme;
  Rapport_garde& garde;
  bool montre_rapport = false;
};

// The entry after (sens 1) or before (sens -1) entry i of n, the first or the last when
// none is current; it stays at the ends.
size_t voisine(size_t i, size_t n, int sens) {
  if (i == Rapport_garde::aucune || i >= n) return sens > 0 ? 0 : n - 1;
  if (sens > 0) return std::min(i + 1, n - 1);
  return i > 0 ? i - 1 : 0;
}

// The entry of the report box that holds position p; aucune when it holds none.
size_t entree_a(const Etat& e, size_t p) {
  if (!e.montre_rapport || e.garde.entrees.empty()) return Rapport_garde::aucune;
  const auto& v = e.garde.entrees;
  auto it = std::upper_bound(v.begin(), v.end(), p, [](size_t x, const Entree& en) { return x < en.debut; });
  // Before the first entry stand the report's notes.
  return it == v.begin() ? Rapport_garde::aucune : static_cast<size_t>(it - v.begin()) - 1;
}

// Entry i selected in the report box, the caret at its start, the focus there.
void montrer_entree(Etat& e, size_t i) {
  ui::Controle& t = e.f["Texte_erreur"];
  const auto& v = e.garde.entrees;
  const size_t fin = i + 1 < v.size() ? v[i + 1].debut - 4 : t.texte.size();
  t.fixer_selection(fin, v[i].debut);
  e.garde.courante = i;
  e.f.donner_focus("Texte_erreur");
}

// F8 and Shift+F8 in the window: the next or previous entry from the one the caret is on.
void entree_voisine(Etat& e, int sens) {
  if (!e.montre_rapport || e.garde.entrees.empty()) return;
  montrer_entree(e, voisine(e.garde.courante, e.garde.entrees.size(), sens));
}

// Puts the program box of the main window on entry i: its line, its trigger selected.
void aller_au_programme(ui::Application& app, const Entree& en) {
  if (!app.principale) return;
  ui::Controle& prgm = app.principale->Prgm_Iso;
  const size_t taille = prgm.texte.size();
  const size_t debut = std::min(en.position, taille);
  prgm.fixer_selection(std::min(debut + en.longueur, taille), debut);
  app.principale->fenetre.donner_focus(prgm.nom);
}

// Enter or a double click on an entry: the window closes on its block.
void aller_a_l_entree(Etat& e) {
  const size_t i = entree_a(e, e.f["Texte_erreur"].curseur);
  if (i == Rapport_garde::aucune) return;
  e.garde.courante = i;
  e.f.decharger();
  aller_au_programme(e.app, e.garde.entrees[i]);
}

void Form_Load(Etat& e) {
  ui::Application& app = e.app;
  ui::Fenetre& f = e.f;
  f.maximisee = true;
  f["Fichier"].fixer_legende("");
  f["Action"].fixer_legende("");
  f["Texte_erreur"].fixer_texte("");
  f["Nombre_regles"].fixer_legende("");
  f.notifier();

  std::string nom = Nom_fichier_regles(e.machine);
  const bool course = Course_donnee(e.reglages);
  if (e.garde.present && (e.garde.machine != e.machine || e.garde.reglages != e.reglages || (nom.empty() && !course)))
    Oublier_rapport(e.garde);
  if (nom.empty() && !course) {
    erreur(app, commun::cp850("Pas de fichier de vérification disponible pour cette machine !"));
    return;
  }
  f["Fichier"].fixer_legende(nom);
  // The report kept from the last opening: shown again as it was, without the warning.
  if (e.garde.present) {
    f["Action"].fixer_legende(e.garde.action);
    f["Nombre_regles"].fixer_legende(e.garde.nombre_regles);
    f["Texte_erreur"].fixer_texte(e.garde.rapport);
    e.montre_rapport = true;
    const size_t i = e.garde.courante;
    if (i < e.garde.entrees.size()) {
      const std::string focus = f.focus;
      montrer_entree(e, i);
      f.focus = focus;
    }
    return;
  }
  app.ecran.message(
      commun::cp850("Avertissement !"),
      commun::cp850("Attention, cette fonction de vérification du programme ISO "
                    "est en cours de développement. La vérification n'est que "
                    "partielle et peut être parfois défaillante. "
                    "Il faudra de toute façon tester votre programme sur le "
                    "directeur de commande numérique."),
      ui::Boutons::ok);
}

void Lancer_Click(Etat& e) {
  ui::Application& app = e.app;
  ui::Fenetre& f = e.f;
  const std::string nom = f["Fichier"].legende;
  // Without a rule file, the travel alone when the settings give one.
  if (nom.empty() && !Course_donnee(e.reglages)) {
    erreur(app, commun::cp850("Impossible de vérifier le programme") + CR_LF +
                    commun::cp850("Il n'y a pas de fichier de vérification") + CR_LF +
                    commun::cp850("associé à cette machine !"));
    return;
  }
  std::vector<Regle> table;
  if (!nom.empty() && !Charger_regles(app.ecran, nom, f["Action"], f["Nombre_regles"], table)) return;
  std::vector<Entree> entrees;
  if (!Verifier_programme(app.ecran, nom.empty() ? nullptr : &table, e.reglages, e.programme, f["Texte_erreur"],
                          f["Action"], &entrees))
    return;
  // This report replaces the one kept.
  Rapport_garde& g = e.garde;
  g.present = true;
  g.machine = e.machine;
  g.reglages = e.reglages;
  g.rapport = f["Texte_erreur"].texte.chaine();
  g.action = f["Action"].legende;
  g.nombre_regles = f["Nombre_regles"].legende;
  g.entrees = std::move(entrees);
  g.courante = Rapport_garde::aucune;
  e.montre_rapport = true;
}

void Montrer_regles_Click(Etat& e) {
  ui::Application& app = e.app;
  ui::Fenetre& f = e.f;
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
  e.montre_rapport = false;
}

void Imprimer_Click(ui::Application& app, ui::Fenetre& f) {
  impression::Imprimer_document(app.ecran, "", f["Texte_erreur"].texte.chaine(),
                                commun::cp850("Imprimer le compte rendu ?"));
}

}  // namespace

std::unique_ptr<ui::Fenetre> creer_Verif1(ui::Application& app, const std::string& Fichier_machine,
                                          const reglages::Machine& machine, const texte::Texte& programme,
                                          Rapport_garde& garde) {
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
  texte.arret_tab = true;      // Enter on an entry goes to its block
  f.ajouter(Genre::bouton, "Montrer_regles", 2, 44, 3, 22, 7, 0).legende =
      commun::cp850("Montrer les règles");
  f.ajouter(Genre::bouton, "Imprimer", 2, 27, 3, 16, 7, 0).legende = "Imprimer";

  ui::Fenetre* pf = &f;
  ui::Application* pa = &app;
  auto e = std::make_shared<Etat>(Etat{app, f, Fichier_machine, machine, programme, garde});
  f.sur_chargement = [e] { Form_Load(*e); };
  f.sur_redimensionnement = [pf] { Disposer(*pf); };
  f["Lancer"].sur_clic = [e] { Lancer_Click(*e); };
  f["Montrer_regles"].sur_clic = [e] { Montrer_regles_Click(*e); };
  f["Imprimer"].sur_clic = [pa, pf] { Imprimer_Click(*pa, *pf); };
  // The entry the caret is on, after a click or a move in the report.
  texte.sur_selection = [e] {
    const size_t i = entree_a(*e, e->f["Texte_erreur"].curseur);
    if (i != Rapport_garde::aucune) e->garde.courante = i;
  };
  texte.sur_entree = [e] { aller_a_l_entree(*e); };
  texte.sur_double_clic = [e] { aller_a_l_entree(*e); };
  f.raccourcis.push_back({ui::Touche::f8, [e] { entree_voisine(*e, 1); }});
  f.raccourcis.push_back({ui::Touche::maj_f8, [e] { entree_voisine(*e, -1); }});
  f["Sortir"].sur_clic = [pf] { pf->decharger(); };
  f.focus = "Lancer";
  return fenetre;
}

void Oublier_rapport(Rapport_garde& garde) { garde = Rapport_garde{}; }

void Montrer_Verif1(ui::Application& app, const std::string& Fichier_machine, const reglages::Machine& machine,
                    const texte::Texte& programme, Rapport_garde& garde) {
  // Loaded afresh at each opening; the kept report, if any, is shown again.
  auto f = creer_Verif1(app, Fichier_machine, machine, programme, garde);
  app.ecran.modal(*f);
}

void Aller_entree(ui::Application& app, const std::string& Fichier_machine, Rapport_garde& garde, int sens) {
  if (garde.present && garde.machine != Fichier_machine) Oublier_rapport(garde);
  if (!garde.present || garde.entrees.empty()) return;
  garde.courante = voisine(garde.courante, garde.entrees.size(), sens);
  aller_au_programme(app, garde.entrees[garde.courante]);
}

}  // namespace verification::fenetre
