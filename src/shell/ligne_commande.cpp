/*
 * Turns the arguments into one Ligne_commande, then finds on disk the files it names and hands
 * them to the program's state and windows. Parsing changes nothing but its result: a mistake comes
 * back as Action::erreur with its text, and the caller decides what to do with it. Names stay in
 * their disk form while parsing, which is the form stat needs here; the machine and program
 * lookups first convert them with nom_affiche. The machine is taken before the program is opened,
 * and both can use what a Prelecture has already read, falling back to the disk when it has
 * nothing to give.
 */
#include "shell/ligne_commande.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "catalogue/catalogue.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "dialogues/reglages.h"
#include "shell/comparer.h"
#include "shell/fichiers_programme.h"
#include "shell/machine.h"
#include "shell/prelecture.h"
#include "shell/quelmarf.h"

// QUELMAR_DONNEES_RELATIVES (from the binary's directory) and QUELMAR_DONNEES_INSTALLEES
// come from the build's install directories.

namespace shell {

namespace {

using Action = Ligne_commande::Action;

// Starts from a fresh result, so the options read before the mistake are dropped and the caller
// gets just the action and its text.
Ligne_commande erreur(std::string texte) {
  Ligne_commande l;
  l.action = Action::erreur;
  l.erreur = std::move(texte);
  return l;
}

// A path of the command line is a name on disk, in the locale's codeset.
bool repertoire_sur_disque(const std::string& chemin) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts as one; a failing stat counts as
  // no directory.
  return ::stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path of the command line made absolute and simple on disk, then as the program holds
// it, so that the real bytes of each part lead back to the file.
std::string absolu_affiche(const std::string& chemin) {
  std::string c = chemin;
  if (c.empty() || c.front() != '/') {
    char ici[PATH_MAX];
    // If getcwd fails, the path simply goes on relative. Joining and simplifying come before
    // nom_affiche because they work on the disk's own bytes.
    if (::getcwd(ici, sizeof ici)) c = commun::nom_complet(ici, c);
  }
  return commun::nom_affiche(commun::simplifier_chemin(c));
}

bool existe_sur_disque(const std::string& chemin) {
  struct stat st;
  return ::stat(chemin.c_str(), &st) == 0;
}

// Guards the std::stoul calls, which throw on an empty or overflowing number: nine digits give at
// most 999999999, which fits even a 32-bit unsigned long. Signs and spaces, which stoul would
// accept, are refused.
bool chiffres(std::string_view s) {
  return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "+LINE" or "+LINE,COLUMN", as nano and mcedit take them.
bool lire_position(std::string_view a, Options_demarrage& o) {
  a.remove_prefix(1);
  size_t virgule = a.find(',');
  std::string_view ligne = a.substr(0, virgule);
  std::string_view colonne = virgule == std::string_view::npos ? std::string_view("1") : a.substr(virgule + 1);
  if (!chiffres(ligne) || !chiffres(colonne)) return false;
  o.ligne = std::stoul(std::string(ligne));
  o.colonne = std::stoul(std::string(colonne));
  return true;
}

Ligne_commande lire_arguments(const std::vector<std::string>& arguments) {
  Ligne_commande l;
  // Once "--" has been met, "-", "+12" and "-m" are plain names too.
  bool options_finies = false;
  std::string comparaison_seule;  // --mode or --tolerance, which need --comparer
  bool attente_donnee = false;    // --attente, which needs --recevoir
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The program is read from a file: standard input stays the terminal's.
    if (!options_finies && a == "-")
      return erreur("« - » : Quelmar ne lit pas de programme sur l'entrée standard, qui doit rester le "
                    "terminal ; donnez le nom du fichier (./- pour un fichier nommé -)");
    // A lone "+" is too short to be a position and goes on as a program name.
    if (!options_finies && a.size() >= 2 && a[0] == '+') {
      if (!lire_position(a, l.options))
        return erreur("position incomprise : « " + a + " » (+LIGNE ou +LIGNE,COLONNE)");
      continue;
    }
    // "--" ends the options: what follows names files.
    if (options_finies || a.size() < 2 || a[0] != '-') {
      if (!l.options.programme.empty()) return erreur("un seul programme à la fois : « " + a + " » est de trop");
      // An empty argument must be refused here, since an empty options.programme means that no
      // program was given.
      if (a.empty()) return erreur("le nom du programme est vide");
      l.options.programme = a;
      continue;
    }
    if (a == "--") {
      options_finies = true;
    } else if (a == "-h" || a == "--help") {
      // Help and version return at once: later arguments are not looked at and the checks after
      // the loop are skipped. A mistake earlier in the line still wins.
      l.action = Action::aide;
      return l;
    } else if (a == "-V" || a == "--version") {
      l.action = Action::version;
      return l;
    } else if (a == "--machine" || a.starts_with("--machine=") || a.starts_with("-m")) {
      std::string machine;
      // The separate form takes the next argument whatever it looks like, even with a leading
      // dash. When the option is repeated, the last machine stays.
      if (a == "-m" || a == "--machine") {
        if (i + 1 == arguments.size()) return erreur("l'option " + a + " demande un fichier machine");
        machine = arguments[++i];
      } else {
        // "--machine=" is 10 characters long and "-m" is 2, so "-mquel_01.dat" gives
        // "quel_01.dat".
        machine = a.substr(a[1] == '-' ? 10 : 2);
      }
      if (machine.empty()) return erreur("le nom du fichier machine est vide");
      l.options.machine = machine;
    } else if (a == "--comparer") {
      // Both names must follow directly: with the option at index 0 and just one name, the size is
      // 2 and 0 + 2 >= 2 refuses it.
      if (i + 2 >= arguments.size()) return erreur("l'option --comparer demande deux programmes");
      // An action other than demarrer means that an earlier option already asked for a command.
      if (l.action != Action::demarrer) return erreur("une seule commande à la fois : « " + a + " » est de trop");
      l.action = Action::comparer;
      l.comparaison.gauche = arguments[++i];
      l.comparaison.droite = arguments[++i];
      if (l.comparaison.gauche.empty() || l.comparaison.droite.empty()) return erreur("le nom du programme est vide");
    } else if (a == "--envoyer" || a == "--apercu-envoi" || a == "--recevoir") {
      using Sens = Transmission_demandee::Sens;
      if (l.action != Action::demarrer) return erreur("une seule commande à la fois : « " + a + " » est de trop");
      l.action = Action::transmettre;
      l.transmission.sens = a == "--envoyer" ? Sens::envoyer : a == "--recevoir" ? Sens::recevoir : Sens::apercu;
      if (l.transmission.sens != Sens::recevoir) {
        // A program to send or preview must come right after its option. The folder of --recevoir
        // is optional, so it is read as an ordinary name and moved to cible after the loop.
        if (i + 1 == arguments.size() || arguments[i + 1].empty())
          return erreur("l'option " + a + " demande un programme");
        l.transmission.cible = arguments[++i];
      }
    } else if (a == "--attente" || a.starts_with("--attente=")) {
      std::string valeur;
      if (a == "--attente") {
        if (i + 1 == arguments.size()) return erreur("l'option --attente demande un nombre de secondes");
        valeur = arguments[++i];
      } else {
        valeur = a.substr(10);
      }
      char* fin = nullptr;
      const double s = std::strtod(valeur.c_str(), &fin);
      // *fin is the first character strtod did not use, so "5s" is refused. An empty value needs
      // its own test, as fin then points at the end as well. Writing !(s > 0) rather than s <= 0
      // also refuses "nan", and the upper bound refuses "inf".
      if (valeur.empty() || *fin != '\0' || !(s > 0) || s > 86400)
        return erreur("--attente : « " + valeur + " » n'est pas un nombre de secondes (plus de 0, au plus 86400)");
      l.transmission.attente = s;
      attente_donnee = true;
    } else if (a == "--mode" || a.starts_with("--mode=") || a == "--tolerance" || a.starts_with("--tolerance=")) {
      const bool mode = a.starts_with("--mode");
      const std::string nom = mode ? "--mode" : "--tolerance";
      std::string valeur;
      if (a == nom) {
        if (i + 1 == arguments.size()) return erreur("l'option " + a + " demande une valeur");
        valeur = arguments[++i];
      } else {
        // The extra 1 skips the equals sign: for "--mode=texte", 6 + 1 leaves "texte".
        valeur = a.substr(nom.size() + 1);
      }
      if (mode) {
        l.comparaison.mode = valeur;
      } else {
        l.comparaison.tolerances = valeur;
        // Tells an empty list that was given, as in "--tolerance=", from no list at all.
        l.comparaison.tolerances_donnees = true;
      }
      // Just the last of the two options is remembered, to be named in the message if --comparer
      // never comes.
      comparaison_seule = nom;
    } else {
      return erreur("option inconnue : « " + a + " »");
    }
  }
  // Options may come in any order, so the checks that set one against another wait until the whole
  // line is read.
  if (l.action == Action::comparer) {
    if (!l.options.programme.empty())
      return erreur("--comparer prend deux programmes : « " + l.options.programme + " » est de trop");
    if (std::string e = Verifier_comparaison(l.comparaison); !e.empty()) return erreur(e);
  } else if (!comparaison_seule.empty()) {
    return erreur("l'option " + comparaison_seule + " va avec --comparer");
  }
  if (l.action == Action::transmettre) {
    // --recevoir's folder may come as any other name of the line.
    const bool recevoir = l.transmission.sens == Transmission_demandee::Sens::recevoir;
    if (!l.options.programme.empty()) {
      if (!recevoir || !l.transmission.cible.empty())
        return erreur("« " + l.options.programme + " » est de trop");
      l.transmission.cible = l.options.programme;
      // Cleared once moved, so that the folder does not also stand as a program to open.
      l.options.programme.clear();
    }
    // Placed after the move above, this covers all three transmissions, --recevoir included.
    if (l.options.ligne > 0) return erreur("une position (+LIGNE) ne va pas avec une transmission");
    if (attente_donnee && !recevoir) return erreur("l'option --attente va avec --recevoir");
  } else if (attente_donnee) {
    return erreur("l'option --attente va avec --recevoir");
  }
  return l;
}

}  // namespace

Ligne_commande Lire_ligne_commande(const std::vector<std::string>& arguments) {
  Ligne_commande l = lire_arguments(arguments);
  // PROGRAM:LINE, when that is no file's name but PROGRAM is.
  Options_demarrage& o = l.options;
  size_t deux_points = o.programme.rfind(':');
  // A line already set by +LINE wins, and the colon then stays part of the name. The disk is
  // consulted last, once the text has the right shape.
  if (l.action == Action::demarrer && o.ligne == 0 && deux_points != std::string::npos && deux_points > 0 &&
      chiffres(std::string_view(o.programme).substr(deux_points + 1)) && !existe_sur_disque(o.programme) &&
      existe_sur_disque(o.programme.substr(0, deux_points))) {
    // The number must be read before resize cuts it off the name.
    o.ligne = std::stoul(o.programme.substr(deux_points + 1));
    o.colonne = 1;
    o.programme.resize(deux_points);
  }
  return l;
}

// Option names and defaults are repeated here by hand: a change in lire_arguments, or to the
// default mode in Comparaison_demandee, has to be carried over.
std::string Texte_usage() {
  return "Usage : quelmar [-m FICHIER_MACHINE] [+LIGNE[,COLONNE]] [PROGRAMME[:LIGNE]]\n"
         "        quelmar --comparer A B [-m FICHIER_MACHINE] [--mode MODE] [--tolerance X=0.001,F=1]\n"
         "        quelmar --envoyer PROGRAMME [-m FICHIER_MACHINE]\n"
         "        quelmar --recevoir [DOSSIER] [-m FICHIER_MACHINE] [--attente SECONDES]\n"
         "        quelmar --apercu-envoi PROGRAMME [-m FICHIER_MACHINE]\n"
         "        quelmar --help | --version\n"
         "\n"
         "  PROGRAMME              programme CN ouvert une fois la machine choisie ; un\n"
         "                         nom qui n'existe pas commence un programme vide sous\n"
         "                         ce nom, que Ctrl+S crée\n"
         "  +LIGNE[,COLONNE]       le curseur à cette ligne (et colonne) du programme ;\n"
         "                         PROGRAMME:LIGNE de même, quand PROGRAMME existe et\n"
         "                         que PROGRAMME:LIGNE n'existe pas\n"
         "  -m, --machine=FICHIER  fichier machine pris sans la fenêtre de choix (un nom\n"
         "                         nu est cherché comme les machines) ; ses règles (même\n"
         "                         nom, extension VER) sont cherchées à côté\n"
         "  --comparer A B         écrit les différences entre les programmes A et B, sans\n"
         "                         terminal ; sort avec 0 s'ils sont égaux, 1 s'ils\n"
         "                         diffèrent, 2 en cas de problème\n"
         "  --mode MODE            texte, mots (par défaut), tolerance ou parcours\n"
         "  --tolerance LISTE      écart permis par adresse en mode tolerance ou parcours\n"
         "                         (par défaut X=0.001,Y=0.001,Z=0.001,F=1)\n"
         "  --envoyer PROGRAMME    envoie le programme à la commande par la liaison de la\n"
         "                         machine (section [transmission] de ses réglages), sans\n"
         "                         terminal ; l'avancement sur la sortie d'erreur\n"
         "  --recevoir [DOSSIER]   reçoit ce que la commande envoie et l'enregistre dans\n"
         "                         DOSSIER (par défaut reception_dossier, sinon ici)\n"
         "  --attente SECONDES     avec --recevoir : attente la plus longue du premier octet\n"
         "  --apercu-envoi PROGRAMME  écrit les octets qui partiraient, sans ouvrir le port\n"
         "                         (sans -m : le seul fichier machine du répertoire ; sortie\n"
         "                         0 réussi, 1 échec, 2 ligne ou réglages incorrects)\n"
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

// The directory beside the executable comes first, so an installed tree that was moved elsewhere
// finds its own examples before those of the configured place.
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
  // readlink adds no final zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin - 1);
  if (n <= 0) return "";
  return std::string(chemin, static_cast<size_t>(n));
}

// Tries the machine window's places, then the path's own directory ignoring case. When both find
// nothing the path comes back as given, and the failure shows when the file is read.
std::string Fichier_machine_donne(const std::vector<catalogue::Lieu_machines>& lieux, const std::string& donne) {
  const std::string chemin = commun::nom_affiche(donne);
  std::string dir, nom;
  commun::separer_chemin(chemin, dir, nom);
  // A bare name is looked for where the machine window looks.
  std::string le_long = catalogue::Trouver_machine(lieux, chemin);
  if (!le_long.empty()) return le_long;
  if (!nom.empty()) {
    std::string trouve = commun::trouver_sans_casse(dir, nom);
    // Replaces just the last part and keeps the directory as typed: "m/QUEL_01.DAT" with
    // "quel_01.dat" found gives "m/quel_01.dat".
    if (!trouve.empty()) return chemin.substr(0, chemin.size() - nom.size()) + trouve;
  }
  return chemin;
}

// Follows the same steps as Ouvrir_programme_donne, so the two must change together. With no match
// it returns the full path, the name a new program gets there.
std::string Programme_donne(const std::string& chemin) {
  const std::string complet = absolu_affiche(chemin);
  std::string dir, nom;
  commun::separer_chemin(complet, dir, nom);
  std::string trouve = nom.empty() ? "" : commun::trouver_sans_casse(dir, nom);
  return trouve.empty() ? complet : commun::nom_complet(dir, trouve);
}

bool Prendre_machine_donnee(ui::Application& app, Etat& etat, const std::string& donne, Prelecture* prelecture) {
  const std::string fichier = Fichier_machine_donne(etat.machines.lieux, donne);
  std::string machine, premiere;
  if (prelecture && prelecture->premiere_ligne_machine(fichier, premiere)) {
    // An empty first line must be caught before substr(1), which would throw on it. The name is
    // what follows the line's first character.
    if (premiere.empty()) return false;
    machine = premiere.substr(1);
  } else if (!catalogue::Lire_nom_machine(fichier, machine)) {
    return false;
  }
  // Stored once the name has been read, so a failure leaves the state and the caption untouched.
  etat.Fichier_machine = fichier;
  if (app.principale) app.principale->fenetre.fixer_legende(catalogue::Legende_machine(machine));
  Lire_reglages_machine(app, etat);
  return true;
}

// Three outcomes: a file found ignoring case is opened under its real name, something else that
// exists goes to Open, and a free name becomes the title of a new program. The last case needs the
// main window to exist.
void Ouvrir_programme_donne(ui::Application& app, Etat& etat, const std::string& chemin, Prelecture* prelecture) {
  const std::string complet = absolu_affiche(chemin);
  std::string dir, nom;
  commun::separer_chemin(complet, dir, nom);
  std::string trouve = nom.empty() ? "" : commun::trouver_sans_casse(dir, nom);
  if (!trouve.empty()) {
    const std::string fichier = commun::nom_complet(dir, trouve);
    // Text read ahead spares a second read; without it, Ouvrir_fichier reads the file itself.
    texte::Texte lu;
    if (prelecture && prelecture->programme(fichier, lu))
      Ouvrir_fichier(app, etat, fichier, &lu);
    else
      Ouvrir_fichier(app, etat, fichier);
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
