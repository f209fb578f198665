// LesMachines: the choice of the machine among the machine files of the current directory.
#include "catalogue/catalogue.h"
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"

namespace catalogue {

namespace {

using commun::cp850;

// Fills two lists in step: entry i of ListeFichiers is the file of the machine shown at entry i of
// ListeMachines. A file without a usable name is skipped before either list grows, which keeps the
// indexes equal.
void LesMachines_Load(ui::Application& app, ui::Fenetre& f) {
  ui::Controle& machines = f["ListeMachines"];
  ui::Controle& fichiers = f["ListeFichiers"];
  // The directory search ignores case, as DOS did; the names come sorted.
  for (const std::string& nom : commun::chercher_fichiers(commun::repertoire_courant(), "quel_??.dat")) {
    std::string machine;
    if (!Lire_nom_machine(nom, machine)) continue;
    fichiers.ajouter(nom);
    machines.ajouter(machine);
  }
  if (machines.nombre() == 0) {
    app.ecran.message("Quelmar", cp850("il n'y a pas de fichier machine à cet endroit"), ui::Boutons::ok);
    machines.montrer(false);
    f["Choisir"].montrer(false);
  }
}

void Choisir_Click(ui::Application& app, ui::Fenetre& f) {
  ui::Controle& machines = f["ListeMachines"];
  ui::Controle& fichiers = f["ListeFichiers"];
  // The hidden list takes the index of the visible one, so its current text is the file of the
  // chosen machine.
  fichiers.selectionner(machines.index);
  app.Fichier_machine = fichiers.texte_courant();
  if (app.quelmarf) app.quelmarf->fixer_legende(Legende_machine(machines.texte_courant()));
  // The window closes only with a file name in hand; otherwise it stays open behind the message
  // for another try.
  if (!app.Fichier_machine.empty()) {
    f.decharger();
    return;
  }
  app.ecran.message("Il faut choisir !", "Attention ! \rVous devez choisir un fichier machine.", ui::Boutons::ok);
}

}  // namespace

// The name is the file's first line less its first character. nom is left empty on failure, but a
// first line of one character also gives an empty name, with true.
bool Lire_nom_machine(const std::string& fichier, std::string& nom) {
  nom.clear();
  std::string contenu;
  // A file that cannot be read is left out, like an empty one.
  if (!commun::lire_fichier(fichier, contenu).ok() || contenu.empty()) return false;
  commun::Lecteur_lignes lecteur(contenu);
  std::string_view premiere = lecteur.ligne();
  // substr(1) on an empty line would throw, hence this test.
  if (premiere.empty()) return false;
  nom = premiere.substr(1);
  return true;
}

std::string Legende_machine(const std::string& nom) {
  // One more character is dropped here, after the one Lire_nom_machine took: a first line "' X"
  // gives the entry " X" and the caption "Quelmar  (X)".
  return "Quelmar  (" + (nom.empty() ? std::string() : nom.substr(1)) + ")";
}

std::unique_ptr<ui::Fenetre> creer_LesMachines(ui::Application& app) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("LesMachines", " Quelmar : Choix d'une Machine ", 5, 10, 16, 55, 7, 0);

  ui::Controle& machines = f.ajouter(ui::Genre::liste, "ListeMachines", 1, 2, 10, 49, 1, 15);
  machines.ordre_tab = 0;
  ui::Controle& fichiers = f.ajouter(ui::Genre::liste, "ListeFichiers", 6, 4, 4, 47, 1, 15);
  fichiers.ordre_tab = 2;
  fichiers.arret_tab = false;
  // Never shown and outside the tab order, this list only carries the file names.
  fichiers.visible = false;
  ui::Controle& choisir = f.ajouter(ui::Genre::bouton, "Choisir", 11, 20, 3, 13, 7, 0);
  choisir.legende = "&Choisir";
  choisir.ordre_tab = 1;
  f.focus = "ListeMachines";

  // The handlers hold references: f stays valid when the pointer is returned, since the window
  // itself does not move, but app must outlive it.
  choisir.sur_clic = [&app, &f] { Choisir_Click(app, f); };
  machines.sur_double_clic = [&app, &f] { Choisir_Click(app, f); };
  f.sur_chargement = [&app, &f] { LesMachines_Load(app, f); };
  return fenetre;
}

void Montrer_LesMachines(ui::Application& app) {
  std::unique_ptr<ui::Fenetre> f = creer_LesMachines(app);
  app.ecran.modal(*f);
}

}  // namespace catalogue
