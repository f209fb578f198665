// LesMachines: the choice of the machine among the machine files of the current directory,
// the user's own and the installed ones.
#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace catalogue::fenetre {

namespace {

using commun::cp850;

// The place of each entry, beside the list and never in it: the caption is made of the entry.
void Montrer_lieu(ui::Fenetre& f, const std::vector<std::string>& lieux) {
  // With none chosen yet, the first entry is the one lit.
  int i = std::max(f["ListeMachines"].index, 0);
  f["Lieu"].fixer_legende(i >= 0 && static_cast<size_t>(i) < lieux.size() ? cp850("Lieu : ") + lieux[static_cast<size_t>(i)]
                                                                           : std::string());
}

void LesMachines_Load(ui::Application& app, ui::Fenetre& f, const Choix_machines& choix,
                      std::vector<std::string>& lieux) {
  ui::Controle& machines = f["ListeMachines"];
  ui::Controle& fichiers = f["ListeFichiers"];
  // The directory search ignores case, as DOS did; the names come sorted in each place.
  int retenue = -1;
  for (const Machine_trouvee& m : Chercher_machines(choix.lieux)) {
    if (!choix.derniere.empty() && Nom_complet_machine(m.fichier) == choix.derniere) retenue = machines.nombre();
    fichiers.ajouter(m.fichier);
    machines.ajouter(m.nom);
    lieux.push_back(choix.lieux[m.lieu].libelle);
  }
  // The machine taken last stands chosen: Enter takes it again.
  if (retenue >= 0) machines.selectionner(retenue);
  Montrer_lieu(f, lieux);
  if (machines.nombre() == 0) {
    app.ecran.message("Quelmar", cp850("il n'y a pas de fichier machine à cet endroit"), ui::Boutons::ok);
    machines.montrer(false);
    f["Choisir"].montrer(false);
  }
}

void Choisir_Click(ui::Application& app, std::string& Fichier_machine, ui::Fenetre& f) {
  ui::Controle& machines = f["ListeMachines"];
  ui::Controle& fichiers = f["ListeFichiers"];
  // A file far beyond any catalogue is refused before anything changes: it would be read
  // whole at every click of the catalogue.
  if (machines.index >= 0 && machines.index < fichiers.nombre()) {
    const std::string& nom = fichiers.entrees[static_cast<size_t>(machines.index)];
    long long taille = 0;
    if (commun::taille_fichier(nom, taille) && taille > static_cast<long long>(TAILLE_MAX_MACHINE)) {
      app.ecran.message("Quelmar",
                        cp850("Le fichier machine ") + nom + cp850(" est trop grand (") +
                            commun::entier(taille / (1024 * 1024)) + cp850(" Mo) : un fichier machine tient en ") +
                            commun::entier(static_cast<long long>(TAILLE_MAX_MACHINE / (1024 * 1024))) +
                            cp850(" Mo au plus. Choisissez une autre machine."),
                        ui::Boutons::ok);
      return;
    }
  }
  fichiers.selectionner(machines.index);
  Fichier_machine = fichiers.texte_courant();
  if (app.principale) app.principale->fenetre.fixer_legende(Legende_machine(machines.texte_courant()));
  if (!Fichier_machine.empty()) {
    f.decharger();
    return;
  }
  app.ecran.message("Il faut choisir !", "Attention ! \rVous devez choisir un fichier machine.", ui::Boutons::ok);
}

}  // namespace

std::string Choix_machines::Lieu_courant() { return cp850("répertoire courant"); }

std::string Nom_complet_machine(const std::string& fichier) {
  if (fichier.empty() || fichier.front() == '/') return fichier;
  return commun::simplifier_chemin(commun::nom_complet(commun::repertoire_courant(), fichier));
}

std::unique_ptr<ui::Fenetre> creer_LesMachines(ui::Application& app, std::string& Fichier_machine,
                                               const Choix_machines& choix) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("LesMachines", " Quelmar : Choix d'une Machine ", 5, 10, 16, 55, 7, 0);
  // The place of each entry, parallel to the lists, lives as long as the window.
  auto lieux = std::make_shared<std::vector<std::string>>();

  ui::Controle& machines = f.ajouter(ui::Genre::liste, "ListeMachines", 1, 2, 9, 49, 1, 15);
  machines.ordre_tab = 0;
  ui::Controle& fichiers = f.ajouter(ui::Genre::liste, "ListeFichiers", 6, 4, 4, 47, 1, 15);
  fichiers.ordre_tab = 2;
  fichiers.arret_tab = false;
  fichiers.visible = false;
  ui::Controle& choisir = f.ajouter(ui::Genre::bouton, "Choisir", 11, 20, 3, 13, 7, 0);
  choisir.legende = "&Choisir";
  choisir.ordre_tab = 1;
  ui::Controle& lieu = f.ajouter(ui::Genre::etiquette, "Lieu", 10, 2, 1, 49, 7, 0);
  lieu.raccourcir_a_gauche = true;
  f.focus = "ListeMachines";

  choisir.sur_clic = [&app, &Fichier_machine, &f] { Choisir_Click(app, Fichier_machine, f); };
  machines.sur_double_clic = [&app, &Fichier_machine, &f] { Choisir_Click(app, Fichier_machine, f); };
  machines.sur_selection = [&f, lieux] { Montrer_lieu(f, *lieux); };
  f.sur_chargement = [&app, &f, choix, lieux] { LesMachines_Load(app, f, choix, *lieux); };
  return fenetre;
}

void Montrer_LesMachines(ui::Application& app, std::string& Fichier_machine, const Choix_machines& choix) {
  std::unique_ptr<ui::Fenetre> f = creer_LesMachines(app, Fichier_machine, choix);
  app.ecran.modal(*f);
}

}  // namespace catalogue::fenetre
