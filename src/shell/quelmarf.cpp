/*
 * Builds the main window, wires its menus and controls to their commands, and runs the program
 * from start to exit. Demarrer prepares the dialogs and the screen's handlers, has creer_Quelmarf
 * build the window, then loads it and runs its events; Quelmarf_Load, called by that loading,
 * chooses the machine and reads its settings. The handlers hold app and etat by reference, so both
 * must outlive the window. Commands reach the controls through app.principale, which is set while
 * the window is built and reset before the window is destroyed.
 */
#include "shell/quelmarf.h"

#include "apercu/fenetre/apercu.h"
#include "catalogue/fenetre/catalogue.h"
#include "commun/chemins.h"
#include "commun/cp850.h"
#include "commun/lignes.h"
#include "dialogues/dialogues.h"
#include "gravure/fenetre/gravure.h"
#include "renumerotation/fenetre/renumerotation.h"
#include "shell/aller_ligne.h"
#include "shell/comparer.h"
#include "shell/edition.h"
#include "shell/fichiers_programme.h"
#include "shell/indicateur.h"
#include "shell/ligne_commande.h"
#include "shell/machine.h"
#include "shell/session.h"
#include "shell/transmettre.h"
#include "shell/urgence.h"
#include "verification/fenetre/verification.h"

namespace shell {

using commun::cp850;
using ui::Genre;
using ui::Touche;

namespace {

// The program box takes what the catalogue column leaves of the screen (all of it in editor
// mode), the indicator row under it; the catalogue column keeps its width.
void Disposer_Quelmarf(ui::Application& app, const Etat& etat) {
  ui::Quelmarf_controles& q = *app.principale;
  ui::Fenetre& f = q.fenetre;
  int dx = f.colonnes_en_plus(), dy = f.lignes_en_plus();
  bool editeur = f.menu("Fonctions").element("Editeur").coche;
  // These are base widths, to which the extra columns dx are added. With dx = 20 the editor mode
  // gives 98 columns from the left edge; beside the catalogue the box starts at column 42 and gets
  // 57, or 60 once Prgm_Iso_elargi is set.
  int largeur = editeur ? 78 : etat.Prgm_Iso_elargi ? 40 : 37;
  ui::Controle& prgm = q.Prgm_Iso;
  prgm.placer(prgm.haut, editeur ? 0 : 42, 22 + dy, largeur + dx);
  // Right-aligned, from the left edge: a save's message is longer than the caret's place.
  q.Position.placer(22 + dy, 0, 1, 79 + dx);
}

// Switches between the program alone and the program beside the catalogue. The check mark is
// itself the state that Disposer_Quelmarf reads, so it is flipped first and the layout is redone
// last.
void Editeur_Click(ui::Application& app, Etat& etat) {
  ui::Quelmarf_controles& q = *app.principale;
  ui::Fenetre& f = q.fenetre;
  ui::Element_menu& editeur = f.menu("Fonctions").element("Editeur");
  editeur.coche = !editeur.coche;
  f.notifier();
  ui::Controle& annule = q.Annule;
  if (editeur.coche) {
    for (ui::Controle* c : {&q.Titre_1, &q.Titre_3, &q.Liste_Fct1, &q.Liste_Fct2, &q.Liste_Fct3, &q.Liste_Fct4})
      c->montrer(false);
    // Annule would stand over the program, and Tab or its access key would reach it: it
    // waits hidden for the end of the editor mode.
    etat.Annule_avant_editeur = annule.visible;
    annule.montrer(false);
  } else {
    // The catalogue comes back at its first level: the first list is shown and the three others
    // are hidden, whichever were visible when the editor mode began.
    for (ui::Controle* c : {&q.Titre_1, &q.Titre_3, &q.Liste_Fct1}) c->montrer(true);
    for (ui::Controle* c : {&q.Liste_Fct2, &q.Liste_Fct3, &q.Liste_Fct4}) c->montrer(false);
    // Annule returns only if it was visible on entry. The flag is then cleared, so it serves for
    // one stay in the editor mode.
    if (etat.Annule_avant_editeur) annule.montrer(true);
    etat.Annule_avant_editeur = false;
    // This has to be set before Disposer_Quelmarf runs, which then gives the box a base width of
    // 40 instead of 37.
    etat.Prgm_Iso_elargi = true;
  }
  Disposer_Quelmarf(app, etat);
}

// Rebuilds the recent programs, then sets which items can be chosen. Sauvegarder needs a program
// that is not empty and has changed since Prgm_Sauve was last 1; SauvegarderSous only needs it not
// to be empty; ComparerDisque needs a file name in Titre_3.
void Fichier_ouverture(ui::Application& app, Etat& etat) {
  Menu_recents(app, etat);
  ui::Fenetre& f = app.principale->fenetre;
  ui::Menu& m = f.menu("Fichier");
  bool texte = !app.Prgm_Iso().texte.empty();
  m.element("Sauvegarder").actif = texte;
  m.element("SauvegarderSous").actif = texte;
  if (etat.Prgm_Sauve == 1) m.element("Sauvegarder").actif = false;
  m.element("ComparerDisque").actif = !app.principale->Titre_3.legende.empty();
  f.notifier();
}

// The state of the items is worked out afresh from the selection, the clipboard text and the undo
// history, so it holds for the moment of the call only.
void Edition_ouverture(ui::Application& app) {
  ui::Fenetre& f = app.principale->fenetre;
  ui::Menu& m = f.menu("Edition");
  ui::Controle& prgm = app.Prgm_Iso();
  bool selection = prgm.sel_longueur() > 0;
  m.element("Couper").actif = selection;
  m.element("Copier").actif = selection;
  m.element("Coller").actif = !app.presse_papiers.empty();
  m.element("Annuler").actif = prgm.historique.peut_annuler();
  m.element("Retablir").actif = prgm.historique.peut_retablir();
  f.notifier();
}

// The directory of the machine file, when it is not the current one ("" then).
std::string Repertoire_machine(const Etat& etat) {
  std::string dir, nom;
  commun::separer_chemin(std::string(commun::sans_blancs(etat.Fichier_machine)), dir, nom);
  // The test is on the name as given, whatever separer_chemin put in dir: "QUEL_01.DAT" gives "",
  // while a name with a slash gives its directory part.
  return etat.Fichier_machine.find('/') == std::string::npos ? "" : dir;
}

void Erreur_chargement(ui::Application& app) {
  app.ecran.message(cp850("ERREUR sur fichier Quel_xx.DAT"),
                    cp850("Le chargement des fonctions ISO n'a pas pu se faire. Il faut qu'un "
                          "fichier machine ait été chargé et qu'il soit correct."),
                    ui::Boutons::ok);
}

void Couleurs_Click(ui::Application& app) {
  ui::Fenetre& f = app.principale->fenetre;
  ui::Element_menu& couleurs = f.menu("Fonctions").element("Couleurs");
  couleurs.coche = !couleurs.coche;
  f.notifier();
  ui::Controle& prgm = app.Prgm_Iso();
  // The box takes the value of the check mark just flipped, so the two stay equal as long as both
  // are changed here.
  prgm.colorer = couleurs.coche;
  prgm.notifier();
}

// The main-window load.
void Quelmarf_Load(ui::Application& app, Etat& etat) {
  ui::Fenetre& f = app.principale->fenetre;
  // The window starts with nothing to save; the first change of the text sets this to 0 through
  // sur_changement.
  etat.Prgm_Sauve = 1;
  f.maximisee = true;
  app.principale->Titre_Liste.fixer_legende(cp850("Choix d'une fonction"));
  // No machine given: the window of the machines, along the places of the start-up.
  if (commun::sans_blancs(etat.Fichier_machine).empty())
    catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine, etat.machines);
  // A name still blank after the machine window gives -1, so it meets the same test as a catalogue
  // that did not load: one error box, then the window is unloaded and the rest of the load is
  // skipped.
  int n = commun::sans_blancs(etat.Fichier_machine).empty()
              ? -1
              : catalogue::fenetre::Charger_fonctions(app, etat.Fichier_machine);
  if (n < 1) {
    Erreur_chargement(app);
    f.decharger();
    return;
  }
  // This point is reached only with at least one function loaded, so a machine file that fails the
  // test above is not passed to Machine_choisie from here.
  Lire_reglages_machine(app, etat);
  Machine_choisie(etat);
  Remettre_interrupteurs(app, etat);
  // Level 1, as Retour_niveau1 leaves it, but the focus stays on the program.
  catalogue::fenetre::Etat_niveau1(app);
  // An empty Titre_3 stands for a program without a file: ComparerDisque is then inactive, and the
  // session code remembers no caret line.
  app.principale->Titre_3.fixer_legende("");
  Montrer_indicateur(app, etat);
}

// Makes a command item. The caption goes through cp850, so it can be written with its accents in
// the source; nom is kept as it is, being the key by which element() finds the item later.
// Touche::aucune is given for an item without a shortcut.
ui::Element_menu element(const char* nom, const char* legende, Touche t, std::function<void()> action) {
  ui::Element_menu e;
  e.nom = nom;
  e.legende = cp850(legende);
  e.raccourci = t;
  e.sur_choix = std::move(action);
  return e;
}

// A separator has a name too, so that it can be told from the others in the menu, but no action.
ui::Element_menu separation(const char* nom) {
  ui::Element_menu e;
  e.nom = nom;
  e.legende = "-";
  e.separateur = true;
  return e;
}

}  // namespace

// The order of the steps matters: the controls are added first, app.principale then gathers them,
// the menus are filled, and only then can Menu_recents run. The handlers are merely stored here;
// the machine is not read before the window is loaded.
std::unique_ptr<ui::Fenetre> creer_Quelmarf(ui::Application& app, Etat& etat) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("Quelmarf", NOM_PRODUIT, 2, 0, 25, 80, 7, 15);

  // Controls in tab order.
  ui::Controle& prgm = f.ajouter(Genre::zone_texte, "Prgm_Iso", 0, 42, 22, 37, 1, 15);
  prgm.barre_horizontale = prgm.barre_verticale = true;
  // Prelecture gives the same limit to lire_fichier, so a program read ahead is held to the bound
  // of the box that will receive it.
  prgm.longueur_max = ui::LONGUEUR_MAX_TEXTE;
  // A change of the text marks it as unsaved and removes a save's message, which would no longer
  // be true. The message is cleared before the indicator is shown again, otherwise the old one
  // would still be there to show.
  prgm.sur_changement = [&app, &etat] {
    etat.Prgm_Sauve = 0;
    etat.Message_indicateur.clear();
    Montrer_indicateur(app, etat);
  };
  prgm.historique.actif = true;
  prgm.colorer = true;
  ui::Controle& titre1 = f.ajouter(Genre::ligne_texte, "Titre_1", 0, 0, 1, 42, 2, 4);
  titre1.actif = false;
  titre1.arret_tab = false;
  ui::Controle& titre2 = f.ajouter(Genre::etiquette, "Titre_2", 1, 0, 1, 42, 4, 15);
  titre2.legende = NOM_PRODUIT;
  ui::Controle& liste1 = f.ajouter(Genre::liste, "Liste_Fct1", 5, 0, 4, 42, 2, 15);
  ui::Controle& liste2 = f.ajouter(Genre::liste, "Liste_Fct2", 9, 0, 4, 42, 2, 15);
  liste2.visible = false;
  ui::Controle& titre_liste = f.ajouter(Genre::etiquette, "Titre_Liste", 4, 0, 1, 42, 2, 14);
  titre_liste.legende = cp850("Choix d'une fonction");
  ui::Controle& annule = f.ajouter(Genre::bouton, "Annule", 19, 1, 3, 13, 7, 0);
  annule.legende = "&Annuler";
  annule.visible = false;
  // The full name is shortened from the left when drawn: the file name stays in sight.
  ui::Controle& titre3 = f.ajouter(Genre::etiquette, "Titre_3", 2, 0, 1, 42, 2, 15);
  titre3.raccourcir_a_gauche = true;
  ui::Controle& liste3 = f.ajouter(Genre::liste, "Liste_Fct3", 13, 0, 4, 42, 2, 15);
  liste3.visible = false;
  ui::Controle& liste4 = f.ajouter(Genre::liste, "Liste_Fct4", 16, 0, 4, 42, 2, 15);
  liste4.visible = false;
  // Where the caret is, in the row left free below the program box.
  // Right-aligned under the box, reaching to the left edge: a program of millions of
  // characters and hundreds of thousands of lines needs some forty columns.
  ui::Controle& position = f.ajouter(Genre::etiquette, "Position", 22, 0, 1, 79, 7, 0);
  position.a_droite = true;
  // The first caption is set directly, since the handler that refreshes it is wired only
  // afterwards and app.principale does not exist yet.
  position.legende = Position_curseur(prgm);
  prgm.sur_selection = [&app, &etat] {
    etat.Message_indicateur.clear();
    Montrer_indicateur(app, etat);
  };
  f.focus = "Prgm_Iso";
  // This must come before the call to Menu_recents below, which returns without doing anything
  // while app.principale is null.
  app.principale = std::make_unique<ui::Quelmarf_controles>(ui::Quelmarf_controles{
      f, prgm, titre1, titre2, titre3, titre_liste, liste1, liste2, liste3, liste4, annule, position});

  // Replacing the program drops the verification's kept report.
  auto remplacer = [&app, &etat](void (*commande)(ui::Application&, Etat&)) {
    // The version is noted before the command and compared after it: a command that leaves the
    // text alone keeps the report. app.principale is tested again before the box is reached, as
    // the command has run in between.
    const uint64_t version = app.Prgm_Iso().texte.version();
    commande(app, etat);
    if (app.principale && app.Prgm_Iso().texte.version() != version)
      verification::fenetre::Oublier_rapport(etat.rapport_verification);
  };
  ui::Menu fichier{"Fichier", "&Fichier", {}, [&app, &etat] { Fichier_ouverture(app, etat); }};
  // Nouveau, Ouvrir and Transmission go through remplacer because they can put another program in
  // the box; the report of the former one would then point at lines that are no longer there.
  fichier.elements = {
      element("Nouveau", "&Nouveau", Touche::aucune, [remplacer] { remplacer(Nouveau_Click); }),
      element("Ouvrir", "&Ouvrir", Touche::ctrl_o, [remplacer] { remplacer(Ouvrir_Click); }),
      element("Sauvegarder", "&Sauvegarder", Touche::ctrl_s, [&app, &etat] { Sauvegarder_Click(app, etat); }),
      element("SauvegarderSous", "Sauvegarder sous", Touche::aucune, [&app, &etat] { Sauvegarder_sous(app, etat); }),
      separation("Separation5"),
      element("Imprimer", "&Imprimer", Touche::ctrl_p, [&app] { Imprimer_Click(app); }),
      element("Transmission", "&Transmission...", Touche::f11, [remplacer] { remplacer(Transmission_Click); }),
      separation("SeparationComparer"),
      element("Comparer", "&Comparer avec...", Touche::f9, [&app, &etat] { Comparer_avec_Click(app, etat); }),
      element("ComparerDisque", "Comparer avec le fichier sur le &disque", Touche::aucune,
              [&app, &etat] { Comparer_disque_Click(app, etat); }),
      separation("Separation1"),
      element("Quitter", "&Quitter", Touche::ctrl_q, [&app, &etat] { Quitter_Click(app, etat); }),
  };
  ui::Menu edition{"Edition", "&Edition", {}, [&app] { Edition_ouverture(app); }};
  edition.elements = {
      element("Annuler", "&Annuler la frappe", Touche::ctrl_z, [&app] { Annuler_Click(app); }),
      element("Retablir", "&Rétablir", Touche::ctrl_y, [&app] { Retablir_Click(app); }),
      separation("Separation7"),
      element("Couper", "&Couper", Touche::ctrl_x,
              [&app, &etat] {
                // The cut comes first, so that the clipboard already has the new text when it is
                // sent on.
                Couper_Click(app);
                Envoyer_presse_papiers(app, etat);
              }),
      element("Copier", "C&opier", Touche::ctrl_c,
              [&app, &etat] {
                // As for the cut, the copy has to be done before the clipboard is sent.
                Copier_Click(app);
                Envoyer_presse_papiers(app, etat);
              }),
      element("Coller", "Co&ller", Touche::ctrl_v, [&app] { Coller_Click(app); }),
      separation("Separation3"),
      element("chercher", "c&Hercher", Touche::f3, [&app, &etat] { chercher_Click(app, etat); }),
      element("ChercherSuite", "Chercher la &suite", Touche::maj_f3, [&app, &etat] { Chercher_suite_Click(app, etat); }),
      element("Remplacer", "Rem&placer...", Touche::ctrl_h, [&app, &etat] { Remplacer_Click(app, etat); }),
      element("AllerLigne", "Aller à la li&gne...", Touche::ctrl_t, [&app] { Aller_ligne_Click(app); }),
  };
  // Where a terminal cannot send Shift+F3.
  edition.element("ChercherSuite").raccourci_bis = Touche::ctrl_g;
  ui::Menu fonctions{"Fonctions", "&Fonctions", {}, {}};
  fonctions.elements = {
      element("Machine", "Changer de &Machine", Touche::f12,
              [&app, &etat] {
                // The sequence is that of the start-up: choose, read the settings, remember. If
                // the same machine is kept, its settings are read again, which picks up an edited
                // file, but Machine_choisie writes nothing for a name already remembered.
                catalogue::fenetre::Montrer_LesMachines(app, etat.Fichier_machine, etat.machines);
                Lire_reglages_machine(app, etat);
                Machine_choisie(etat);
              }),
      element("Editeur", "&Editeur", Touche::f5,
              [&app, &etat] {
                // The command flips the check mark and Retenir_interrupteurs then reads it; in the
                // other order the former state would be stored.
                Editeur_Click(app, etat);
                Retenir_interrupteurs(app, etat);
              }),
      element("Couleurs", "&Couleurs", Touche::aucune,
              [&app, &etat] {
                Couleurs_Click(app);
                Retenir_interrupteurs(app, etat);
              }),
      element("RenumLignes", "&Renuméroter les lignes", Touche::f4, [&app] { renumerotation::fenetre::RenumLignes_Click(app); }),
      element("RenumOptions", "Renuméroter avec &options...", Touche::maj_f4, [&app] { renumerotation::fenetre::RenumOptions_Click(app); }),
      element("Verif", "&Vérifier le programme", Touche::f6, [&app, &etat] {
        verification::fenetre::Montrer_Verif1(app, etat.Fichier_machine, etat.reglages.machine, app.Prgm_Iso().texte,
                                              etat.rapport_verification);
      }),
      element("VerifSuivante", "Erreur suiva&nte", Touche::f8, [&app, &etat] {
        // The last argument gives the direction in the kept report: 1 for the next entry, and -1
        // in the item below for the previous one.
        verification::fenetre::Aller_entree(app, etat.Fichier_machine, etat.rapport_verification, 1);
      }),
      element("VerifPrecedente", "Erreur &précédente", Touche::maj_f8, [&app, &etat] {
        verification::fenetre::Aller_entree(app, etat.Fichier_machine, etat.rapport_verification, -1);
      }),
      element("Apercu", "&Aperçu du parcours", Touche::f7,
              [&app, &etat] { apercu::fenetre::Montrer_Apercu1(app, app.Prgm_Iso(), etat.reglages.machine); }),
      separation("Separation6"),
      element("Burinex", "&Burinex", Touche::f2,
              [&app, &etat] { gravure::fenetre::Montrer_Burinex1(app, Repertoire_machine(etat)); }),
  };
  ui::Menu aide{"Aide", "&?", {}, {}};
  aide.elements = {element("Quelmar", "Quelm&ar", Touche::aucune, [&app] { dialogues::About(app, false); })};
  // This has to agree with prgm.colorer, set to true above: Couleurs_Click flips the mark and
  // copies it to the box, so with a different start the menu would show the wrong state until the
  // first click.
  fonctions.element("Couleurs").coche = true;
  f.menus = {std::move(fichier), std::move(edition), std::move(fonctions), std::move(aide)};
  // The Fichier menu must already be in f.menus, where it is looked up. This first call also
  // reserves the room for the recent items, before any command can hold one of the menu's items.
  Menu_recents(app, etat);

  f.sur_chargement = [&app, &etat] { Quelmarf_Load(app, etat); };
  f.sur_redimensionnement = [&app, &etat] { Disposer_Quelmarf(app, etat); };
  // The toolkit's close: the program ends, once unsaved work is saved or let go.
  f.sur_fermeture = [&app, &etat] { Fermer_Quelmarf(app, etat); };
  catalogue::fenetre::Brancher_catalogue(app, etat.Fichier_machine);
  return fenetre;
}

// The display handler keeps options by reference and prelecture as a bare pointer, so the caller
// must keep both alive while the window runs.
int Demarrer(ui::Application& app, Etat& etat, const Options_demarrage& options, Prelecture* prelecture) {
  if (!dialogues::Initialiser_dialogues(app)) return 1;
  app.ecran.couleurs_interface({15, 7, 0, 1, 0, 0, 15, 0, 0, 7, 1, 0, 7, 8, 0, 1, 4, 15});
  Installer_urgence(app, etat);
  // A save's message leaves the indicator row once its time is past.
  app.ecran.veille = [&app, &etat, urgence = app.ecran.veille] {
    // The handler that was in place is captured before it is replaced, and called first; without
    // this, replacing veille would lose it. It may be empty, hence the test. Installer_urgence
    // therefore has to run before this assignment.
    if (urgence) urgence();
    Rafraichir_indicateur(app, etat, Horloge::now());
  };
  app.ecran.premier_plan = [&app, &etat] { Verifier_fichier_sur_disque(app, etat); };
  // Nowhere a machine: one box says where they are looked for, and the start ends.
  if (options.machine.empty() && commun::sans_blancs(etat.Fichier_machine).empty() &&
      catalogue::Chercher_machines(etat.machines.lieux).empty()) {
    app.ecran.message(Titre_sans_machine(), Texte_sans_machine(etat.machines.lieux), ui::Boutons::ok);
    return 1;
  }
  dialogues::About(app, true);
  std::unique_ptr<ui::Fenetre> f = creer_Quelmarf(app, etat);
  // A machine given on the command line stands for the machine window's choice.
  if (!options.machine.empty() && !Prendre_machine_donnee(app, etat, options.machine, prelecture)) {
    Erreur_chargement(app);
    // The window f is destroyed on return, so the access to its controls is dropped before it.
    app.principale.reset();
    return 1;
  }
  // The program given is opened as Open would open it, once the main window stands.
  if (!options.programme.empty())
    f->sur_affichage = [&app, &etat, &options, prelecture] {
      // The caret is moved after the opening, so a line asked for on the command line prevails
      // over the place the opening left it at. With ligne = 12 it goes there; with 0 it stays
      // where it is.
      Ouvrir_programme_donne(app, etat, options.programme, prelecture);
      if (options.ligne > 0) Aller_a(app.Prgm_Iso(), options.ligne, options.colonne);
    };
  bool demarre = ui::charger(*f);
  if (demarre) app.ecran.executer(*f);
  // Where the caret was left in the program on screen.
  if (demarre) Programme_quitte(app, etat);
  // This comes after Programme_quitte, which reads the file name and the caret through
  // app.principale: were it already null, the name would be empty and nothing would be remembered.
  app.principale.reset();
  return demarre ? 0 : 1;
}

}  // namespace shell
