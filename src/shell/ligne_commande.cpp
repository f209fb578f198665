#include "shell/ligne_commande.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "catalogue/catalogue.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "dialogues/reglages.h"
#include "shell/fichiers_programme.h"
#include "shell/machine.h"
#include "shell/quelmarf.h"

// QUELMAR_DONNEES_RELATIVES (from the binary's directory) and QUELMAR_DONNEES_INSTALLEES
// come from the build's install directories.

namespace shell {

namespace {

using Action = Ligne_commande::Action;

Ligne_commande erreur(std::string texte) {
  Ligne_commande l;
  l.action = Action::erreur;
  l.erreur = std::move(texte);
  return l;
}

// A path of the command line is a name on disk, in the locale's codeset.
bool repertoire_sur_disque(const std::string& chemin) {
  struct stat st;
  return ::stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path of the command line made absolute and simple on disk, then as the program holds
// it, so that the real bytes of each part lead back to the file.
std::string absolu_affiche(const std::string& chemin) {
  std::string c = chemin;
  if (c.empty() || c.front() != '/') {
    char ici[PATH_MAX];
    if (::getcwd(ici, sizeof ici)) c = commun::nom_complet(ici, c);
  }
  return commun::nom_affiche(commun::simplifier_chemin(c));
}

}  // namespace

Ligne_commande Lire_ligne_commande(const std::vector<std::string>& arguments) {
  Ligne_commande l;
  bool options_finies = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // "-" alone names a file, as "--" ends the options.
    if (options_finies || a.size() < 2 || a[0] != '-') {
      if (!l.options.programme.empty()) return erreur("un seul programme à la fois : « " + a + " » est de trop");
      if (a.empty()) return erreur("le nom du programme est vide");
      l.options.programme = a;
      continue;
    }
    if (a == "--") {
      options_finies = true;
    } else if (a == "-h" || a == "--help") {
      l.action = Action::aide;
      return l;
    } else if (a == "-V" || a == "--version") {
      l.action = Action::version;
      return l;
    } else if (a == "--machine" || a.starts_with("--machine=") || a.starts_with("-m")) {
      std::string machine;
      if (a == "-m" || a == "--machine") {
        if (i + 1 == arguments.size()) return erreur("l'option " + a + " demande un fichier machine");
        machine = arguments[++i];
      } else {
        machine = a.substr(a[1] == '-' ? 10 : 2);
      }
      if (machine.empty()) return erreur("le nom du fichier machine est vide");
      l.options.machine = machine;
    } else {
      return erreur("option inconnue : « " + a + " »");
    }
  }
  return l;
}

std::string Texte_usage() {
  return "Usage : quelmar [-m FICHIER_MACHINE] [PROGRAMME]\n"
         "        quelmar --help | --version\n"
         "\n"
         "  PROGRAMME              programme CN ouvert une fois la machine choisie ; un\n"
         "                         nom qui n'existe pas commence un programme vide sous\n"
         "                         ce nom, que Ctrl+S crée\n"
         "  -m, --machine=FICHIER  fichier machine pris sans la fenêtre de choix (un nom\n"
         "                         nu est cherché comme les machines) ; ses règles (même\n"
         "                         nom, extension VER) sont cherchées à côté\n"
         "  -h, --help             affiche cette aide et quitte\n"
         "  -V, --version          affiche la version et quitte\n";
}

std::string Texte_aide(const std::string& repertoire_exemples) {
  std::string t =
      "Quelmar, éditeur de programmes CN en code ISO pour machines-outils.\n"
      "\n" +
      Texte_usage() +
      "\n"
      "Sans argument, Quelmar demande la machine parmi les fichiers quel_??.dat du\n"
      "répertoire courant, de ~/.config/quelmar/machines et des exemples installés,\n"
      "puis commence un programme vide. Il retient dans ~/.local/state/quelmar la\n"
      "dernière machine, les interrupteurs et les derniers programmes. Les programmes\n"
      "(*.CN), les fichiers machine, leurs règles et les polices (*.GRV) sont en code\n"
      "page 850.\n"
      "Il faut un terminal d'au moins 80 x 25 caractères.\n"
      "\n"
      "Codes de sortie : 0 fin normale ; 1 démarrage impossible (pas de machine\n"
      "chargée) ; 2 ligne de commande incorrecte, ou pas de terminal ; 128 + n après\n"
      "le signal n (le programme non sauvegardé est écrit dans un fichier de secours).\n";
  if (!repertoire_exemples.empty())
    t += "\nExemples (machines, règles, polices, programmes) : " + repertoire_exemples + "\n";
  t += "Voir aussi : man quelmar\n";
  return t;
}

std::string Texte_version() {
  return std::string(NOM_PRODUIT) + "\n" + dialogues::DROITS + "\n";
}

std::string Repertoire_exemples(const std::string& executable) {
  if (!executable.empty()) {
    std::string dir, nom;
    commun::separer_chemin(executable, dir, nom);
    std::string voisin = commun::simplifier_chemin(commun::nom_complet(dir, QUELMAR_DONNEES_RELATIVES));
    if (repertoire_sur_disque(voisin)) return voisin;
  }
  if (repertoire_sur_disque(QUELMAR_DONNEES_INSTALLEES)) return QUELMAR_DONNEES_INSTALLEES;
  return "";
}

std::string Chemin_executable() {
  char chemin[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin - 1);
  if (n <= 0) return "";
  return std::string(chemin, static_cast<size_t>(n));
}

bool Prendre_machine_donnee(ui::Application& app, Etat& etat, const std::string& donne) {
  const std::string chemin = commun::nom_affiche(donne);
  std::string dir, nom;
  commun::separer_chemin(chemin, dir, nom);
  std::string fichier = chemin;
  // A bare name is looked for where the machine window looks.
  std::string le_long = catalogue::Trouver_machine(etat.machines.lieux, chemin);
  if (!le_long.empty()) {
    fichier = le_long;
  } else if (!nom.empty()) {
    std::string trouve = commun::trouver_sans_casse(dir, nom);
    if (!trouve.empty()) fichier = chemin.substr(0, chemin.size() - nom.size()) + trouve;
  }
  std::string machine;
  if (!catalogue::Lire_nom_machine(fichier, machine)) return false;
  etat.Fichier_machine = fichier;
  if (app.principale) app.principale->fenetre.fixer_legende(catalogue::Legende_machine(machine));
  Lire_reglages_machine(app, etat);
  return true;
}

void Ouvrir_programme_donne(ui::Application& app, Etat& etat, const std::string& chemin) {
  const std::string complet = absolu_affiche(chemin);
  std::string dir, nom;
  commun::separer_chemin(complet, dir, nom);
  std::string trouve = nom.empty() ? "" : commun::trouver_sans_casse(dir, nom);
  if (!trouve.empty()) {
    Ouvrir_fichier(app, etat, commun::nom_complet(dir, trouve));
    return;
  }
  // Something that is no plain file (a directory...) gets Open's own message.
  if (commun::existe(complet)) {
    Ouvrir_fichier(app, etat, complet);
    return;
  }
  // A new program: the name stays as typed, and the first Save creates the file.
  app.principale->Titre_3.fixer_legende(complet);
}

}  // namespace shell
