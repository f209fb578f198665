#include "verification/regles.h"

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace verification {

namespace {

const std::string CR_LF = "\r\n";

// The first n characters of a line, keywords raised to upper case.
std::string debut_majuscules(std::string_view ligne, size_t n) {
  // A line shorter than n gives what it has, so it simply fails the comparison with the keyword;
  // "si" passes for "SI".
  return commun::majuscules_ascii(ligne.substr(0, n));
}

// From character debut (1-based), a code up to the first blank, and the rest from that blank.
void code_et_texte(std::string_view ligne, size_t debut, std::string& code, std::string& texte) {
  // Nothing stands at character debut. Without this test a line such as "SI" read from character 4
  // would make substr throw.
  if (ligne.size() < debut) {
    code.clear();
    texte.clear();
    return;
  }
  size_t blanc = ligne.find(' ', debut - 1);
  if (blanc == std::string_view::npos) {
    code.assign(ligne.substr(debut - 1));
    texte.clear();
  } else {
    // For "SI M6 X" and debut 4, the blank is found at index 5: code is "M6" and texte " X". A
    // second blank right after the keyword gives an empty code.
    code.assign(ligne.substr(debut - 1, blanc - (debut - 1)));
    texte.assign(ligne.substr(blanc));
  }
}

}  // namespace

Message Lecture_regles_impossible(const std::string& fichier, const commun::Echec& e) {
  // No free file channel has its own message; a file gone or closed to reading is named.
  return {commun::cp850("Erreur sur Verif"),
          e.plus_de_canal() ? commun::cp850("Accès disque impossible!") : commun::message_lecture(fichier, e)};
}

namespace {

Message fin_de_fichier_incorrecte(const std::string& fichier, const std::string& derniere) {
  std::string t = commun::cp850("Le fichier ") + fichier + commun::cp850(" doit se terminer par") +
                  CR_LF + commun::cp850("une ligne contenant le caractère \"-\",") + CR_LF +
                  commun::cp850("or la dernière ligne est ");
  if (derniere.empty())
    t += commun::cp850("une ligne vide.");
  else
    t += ":" + CR_LF + "\"" + derniere + "\"";
  t += CR_LF + CR_LF + commun::cp850("Vérification annulée");
  return {commun::cp850("Erreur sur le fichier de vérification"), t};
}

}  // namespace

std::string Nom_fichier_regles(const std::string& Fichier_machine, const std::string& repertoire) {
  // No machine chosen, or a name too short to carry an extension: no rule file.
  if (Fichier_machine.size() < 3) return "";
  // Only the last three characters are replaced, so the dot stays: "ABC.TXT" gives "ABC.VER".
  std::string nom = Fichier_machine.substr(0, Fichier_machine.size() - 3) + "VER";
  // The bare name is opened later from the current directory: looked up there as such.
  // A machine file given with its directory has its rules beside it.
  size_t barre = nom.rfind('/');
  if (barre == std::string::npos) return commun::trouver_sans_casse(repertoire, nom);
  std::string dir = nom.substr(0, barre + 1);
  // A relative directory is taken from repertoire for the lookup only; the name returned keeps the
  // directory as the machine file gave it.
  std::string trouve = commun::trouver_sans_casse(
      dir.front() == '/' || repertoire.empty() ? dir : commun::nom_complet(repertoire, dir), nom.substr(barre + 1));
  return trouve.empty() ? "" : dir + trouve;
}

// The items are views into the caller's text, which must outlive them.
std::vector<std::string_view> Decouper_liste(std::string_view liste) {
  std::vector<std::string_view> elements;
  size_t debut = 0;
  for (;;) {
    size_t virgule = liste.find(',', debut);
    if (virgule == std::string_view::npos) {
      elements.push_back(liste.substr(debut));
      break;
    }
    elements.push_back(liste.substr(debut, virgule - debut));
    // "M3,M4," gives M3 and M4, but "M3,,M4" keeps its empty middle item, and "," alone gives one
    // empty item.
    if (virgule + 1 == liste.size()) break;
    debut = virgule + 1;
  }
  return elements;
}

Message Erreur_syntaxe(const std::string& fichier, std::string_view detail, int n) {
  std::string t = commun::cp850("Erreur de syntaxe dans le fichier ") + fichier +
                  commun::cp850(" qui contient les règles de vérification.") + CR_LF +
                  commun::cp850("La règle n°") + commun::entier(n) + " " + std::string(detail) + ".";
  return {commun::cp850("Erreur de syntaxe"), t};
}

Regles_lues Lire_regles(const std::string& fichier) {
  Regles_lues lues;

  // Pass 1: count the rules and check the last line.
  std::string contenu;
  if (commun::Echec e = commun::lire_fichier(fichier, contenu); !e.ok()) {
    lues.messages.push_back(Lecture_regles_impossible(fichier, e));
    return lues;
  }
  int nombre = 0;
  std::string derniere;
  {
    commun::Lecteur_lignes lecteur(contenu);
    while (!lecteur.fin()) {
      std::string_view ligne = lecteur.ligne();
      if (debut_majuscules(ligne, 2) == "SI") ++nombre;
      derniere.assign(ligne);
    }
  }
  lues.nombre = nombre;
  if (derniere != "-") {
    lues.messages.push_back(fin_de_fichier_incorrecte(fichier, derniere));
    return lues;
  }

  // Pass 2: parse the blocks, the file read afresh.
  lues.syntaxe_lue = true;
  std::vector<Regle> regles;
  regles.reserve(static_cast<size_t>(nombre));
  contenu.clear();
  if (commun::Echec e = commun::lire_fichier(fichier, contenu); !e.ok()) {
    lues.messages.push_back(Lecture_regles_impossible(fichier, e));
    return lues;
  }
  commun::Lecteur_lignes lecteur(contenu);
  bool erreur = false;
  int n = 0;
  do {
    ++n;
    bool erreur_regle = false;
    auto signaler = [&](const char* detail) {
      lues.messages.push_back(Erreur_syntaxe(fichier, commun::cp850(detail), n));
      erreur = erreur_regle = true;
    };
    Regle r;

    std::string_view ligne = lecteur.ligne();
    if (debut_majuscules(ligne, 2) != "SI") {
      signaler("ne commence pas par l'instruction SI");
      break;
    }
    code_et_texte(ligne, 4, r.Fonction_si, r.Texte_si);
    // An empty trigger would stand for every character of the program.
    if (r.Fonction_si.empty()) {
      signaler("ne désigne aucune fonction après l'instruction SI");
      break;
    }

    ligne = lecteur.ligne();
    if (debut_majuscules(ligne, 8) != "CHERCHER") {
      signaler("ne comporte pas d'instruction CHERCHER à la deuxième ligne");
      break;
    }
    std::string argument = ligne.size() > 9 ? commun::majuscules_ascii(ligne.substr(9)) : "";
    if (argument.find("AVANT") != std::string::npos)
      r.Sens_recherche = "AV";
    else if (argument.find("APRES") != std::string::npos)
      r.Sens_recherche = "AP";
    else
      // The rule is in error, but its next lines are still read and checked.
      signaler("ne comporte pas d'argument valable après l'instruction CHERCHER à la deuxième "
               "ligne. Il doit y avoir AVANT ou APRES");
    r.Dans_le_bloc = argument.find("DANS LE BLOC") != std::string::npos;

    ligne = lecteur.ligne();
    if (debut_majuscules(ligne, 7) != "TROUVER") {
      signaler("ne comporte pas d'instruction TROUVER à la troisième ligne");
      break;
    }
    code_et_texte(ligne, 9, r.Liste_trouver, r.Texte_trouver);

    ligne = lecteur.ligne();
    bool ligne_limite = false;
    if (ligne != "-") {
      if (ligne.size() < 7) {
        signaler("comporte une quatrième ligne contenant une instruction AVANT ou APRES suivie "
                 "d'un paramètre non valide");
      } else {
        std::string mot = debut_majuscules(ligne, 5);
        if (mot == "AVANT" || mot == "APRES") {
          r.Sens_limite = mot == "AVANT" ? "AV" : "AP";
          r.Liste_limite.assign(ligne.substr(6));
          ligne_limite = true;
        } else {
          signaler("comporte une quatrième ligne qui ne commence pas par l'instruction AVANT ou "
                   "APRES");
        }
      }
    }
    if (ligne_limite && !erreur_regle) {
      if (lecteur.ligne() != "-") signaler("doit se terminer par un -");
    }
    regles.push_back(std::move(r));
  } while (!erreur && n < nombre);

  if (erreur) {
    lues.erreur_syntaxe = true;
    return lues;
  }
  lues.table = std::move(regles);
  return lues;
}

}  // namespace verification
