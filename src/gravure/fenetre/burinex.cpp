// Burinex1, the engraving window: font choice, unit size, generation, save, paste.
#include <cmath>
#include <memory>
#include <string>

#include "apercu/fenetre/apercu.h"
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "dialogues/dialogues.h"
#include "gravure/fenetre/burinex.h"
#include "gravure/generation.h"
#include "gravure/fenetre/gravure.h"
#include "gravure/police.h"
#include "ui/ecran.h"

namespace gravure::fenetre {

namespace {

const std::string TITRE_ERREUR = "Erreur sur Burinex";

struct Etiquette {
  const char* nom;
  const char* legende;
  int haut, gauche, hauteur, largeur, fond, encre;
};

// The labels, as designed.
const Etiquette ETIQUETTES[] = {
    {"Etiquette4", " Police :", 1, 0, 1, 10, 2, 15},
    {"nom_police", "", 0, 11, 3, 45, 7, 0},
    {"Etiquette5", " Caractéristiques", 3, 0, 1, 19, 2, 15},
    {"Etiquette1", " des lettres :", 4, 0, 1, 19, 2, 15},
    {"Etiquette2", "Echelle : 1 unité =", 3, 25, 1, 20, 7, 10},
    {"Echelle", "", 3, 44, 1, 6, 7, 10},
    {"Etiquette13", "mm.", 3, 50, 1, 4, 7, 10},
    {"Etiquette6", " Largeur :", 4, 20, 1, 11, 7, 15},
    {"Largeur_unit", "", 4, 31, 1, 4, 7, 0},
    {"Etiquette9", " unités =", 4, 35, 1, 10, 7, 15},
    {"Largeur_mm", "", 4, 44, 1, 6, 7, 10},
    {"Etiquette14", "mm.", 4, 50, 1, 4, 7, 10},
    {"Etiquette7", " Hauteur :", 5, 20, 1, 11, 7, 15},
    {"Hauteur_unit", "", 5, 31, 1, 4, 7, 0},
    {"Etiquette10", " unités =", 5, 35, 1, 10, 7, 15},
    {"Hauteur_mm", "", 5, 44, 1, 6, 7, 10},
    {"Etiquette15", "mm.", 5, 50, 1, 4, 7, 10},
    {"Etiquette8", "Intervalle entre les lettres :", 6, 0, 1, 30, 7, 15},
    {"Intervalle_unit", "", 6, 31, 1, 4, 7, 0},
    {"Etiquette11", " unités =", 6, 35, 1, 10, 7, 15},
    {"Intervalle_mm", "", 6, 44, 1, 6, 7, 10},
    {"Etiquette16", "mm.", 6, 50, 1, 4, 7, 10},
    {"Etiquette12", " Caractères", 8, 0, 1, 15, 2, 15},
    {"Etiquette26", " disponibles :", 9, 0, 1, 15, 2, 15},
    {"Liste_car", "", 7, 16, 4, 61, 7, 0},
    {"Etiquette3", " Texte à graver :", 11, 0, 1, 18, 2, 15},
    {"Etiquette17", " Programme CN :", 13, 0, 1, 16, 2, 15},
    {"Etiquette18", "Vous pouvez", 14, 2, 1, 14, 7, 9},
    {"Etiquette20", "modifier le", 15, 2, 1, 14, 7, 9},
    {"Etiquette21", "programme", 16, 2, 1, 14, 7, 9},
    {"Etiquette22", "manuellement", 17, 2, 1, 14, 7, 9},
    {"Etiquette23", "dans ce cadre", 18, 2, 1, 14, 7, 9},
    {"Etiquette24", "avant de le", 19, 2, 1, 14, 7, 9},
    {"Etiquette25", "sauver ----->", 20, 2, 1, 14, 7, 9},
    {"Etiquette19", " Fichier CN :", 22, 0, 1, 14, 2, 15},
    {"nom_fichier", "", 22, 14, 1, 41, 7, 0},
};

void Choisir_Police(ui::Application& app, ui::Fenetre& f, const std::string& repertoire_machine) {
  // Where the dialog would open holds no font: the machine's own directory may.
  std::string ici = app.repertoire_dialogues.empty() ? commun::repertoire_courant() : app.repertoire_dialogues;
  std::string depart;
  if (!repertoire_machine.empty() && commun::chercher_fichiers(ici, "*.GRV").empty() &&
      !commun::chercher_fichiers(repertoire_machine, "*.GRV").empty())
    depart = repertoire_machine;
  dialogues::Choix_fichier choix = dialogues::FileOpen(app, "", depart, "*.GRV", "Ouvrir", 0, 7);
  if (choix.annule) return;
  const std::string nom = commun::nom_complet(choix.repertoire, choix.nom);
  Police_affichage police = Lire_police_affichage(nom);
  if (!police.echec.ok()) {
    // Nothing read: the window keeps the font it had.
    app.ecran.message(TITRE_ERREUR,
                      police.echec.plus_de_canal() ? commun::cp850("Accès disque impossible!")
                                                   : commun::message_lecture(nom, police.echec),
                      ui::Boutons::ok);
    return;
  }
  f["nom_police"].fixer_legende(nom);
  f["Largeur_unit"].fixer_legende(police.entete[0]);
  f["Hauteur_unit"].fixer_legende(police.entete[1]);
  f["Intervalle_unit"].fixer_legende(police.entete[2]);
  // Every character of the font, in file order: the label wraps them over its rows.
  f["Liste_car"].fixer_legende(police.caracteres);
  // One warning at most: a file that is plainly not a font says so once.
  if (police.etat != Etat_police::correcte)
    app.ecran.message(TITRE_ERREUR, Message_police(police.etat, nom), ui::Boutons::ok);
  else if (!Entete_numerique(police.entete))
    app.ecran.message(TITRE_ERREUR, Message_entete_non_numerique(nom), ui::Boutons::ok);
}

void Modifier_Taille(ui::Application& app, ui::Fenetre& f) {
  const std::string reponse = app.ecran.saisie(
      "Modifier la taille de la police",
      commun::cp850("La police de caractères a été définie à l'aide d'unités. Pour dimensionner "
                    "la police, vous devez donner la dimension de cette unité en millimètres."));
  // Cancel and Escape answer "": the scale stays as it was.
  if (reponse.empty()) return;
  float echelle = 0;
  if (!Lire_taille(reponse, echelle)) {
    app.ecran.message(TITRE_ERREUR, Message_taille_refusee(reponse), ui::Boutons::ok);
    return;
  }
  f["Echelle"].fixer_legende(commun::forme_standard(echelle));
  auto mm = [&](const char* unite, const char* etiquette) {
    double v = commun::valeur(f[unite].legende) * static_cast<double>(echelle);
    f[etiquette].fixer_legende(commun::forme_standard(v));
  };
  mm("Largeur_unit", "Largeur_mm");
  mm("Hauteur_unit", "Hauteur_mm");
  mm("Intervalle_unit", "Intervalle_mm");
}

// Whether the program box holds work that is neither saved nor pasted: generated or edited
// since the window opened, or since the last save or paste.
struct Travail {
  bool a_garder = false;
};

bool Sauver(ui::Application& app, ui::Fenetre& f) {
  dialogues::Choix_fichier choix = dialogues::FileSave(app, "", "", "*.CN", "Enregistrer", 0, 7);
  if (choix.annule) return false;
  // A file whose name differs only in case is the same file to the user: it is replaced
  // under its name as it stands.
  std::string existant = commun::trouver_sans_casse(choix.repertoire, choix.nom);
  const std::string nom = commun::nom_complet(choix.repertoire, existant.empty() ? choix.nom : existant);
  commun::Echec e = commun::ecrire_fichier(nom, f["Programme"].texte.chaine());
  if (!e.ok()) {
    app.ecran.message(TITRE_ERREUR, commun::message_sauvegarde(nom, e), ui::Boutons::ok);
    return false;
  }
  f["nom_fichier"].fixer_legende(nom);
  return true;
}

void Question_sortie(ui::Application& app, ui::Fenetre& f) {
  if (app.ecran.message("Sortie de Burinex",
                        commun::cp850("Etes-vous sûr de vouloir quitter Burinex ?"),
                        ui::Boutons::oui_non) == ui::Reponse::oui)
    f.decharger();
}

bool coller(ui::Application& app, ui::Fenetre& f) {
  if (!app.principale) return false;
  ui::Controle& Prgm_Iso = app.Prgm_Iso();
  // The engraving ends its lines as the main program does.
  const std::string_view fin = Prgm_Iso.texte.fin_de_ligne_du_texte();
  std::string programme = commun::avec_fins_ligne(f["Programme"].texte.chaine(), fin);
  const size_t longueur = programme.size();
  programme += fin;
  programme = texte::lignes_a_part(Prgm_Iso.texte, Prgm_Iso.texte.size(), Prgm_Iso.texte.size(), programme);
  // Appended at the end, the caret after it; refused whole past the box's limit. The box's
  // change event marks the program changed.
  const bool tient = Prgm_Iso.texte.size() + programme.size() <= ui::LONGUEUR_MAX_TEXTE;
  if (!tient || !Prgm_Iso.remplacer(Prgm_Iso.texte.size(), 0, programme)) {
    app.ecran.message(TITRE_ERREUR, Message_collage_refuse(Prgm_Iso.texte.size(), longueur), ui::Boutons::ok);
    return false;
  }
  Question_sortie(app, f);
  return true;
}

}  // namespace

bool Lire_taille(std::string_view reponse, float& echelle) {
  // French users type 0,5: the comma is the decimal point here, and only here.
  std::string texte(reponse);
  for (char& c : texte)
    if (c == ',') c = '.';
  const float v = static_cast<float>(commun::valeur(texte));
  if (!(v > 0) || !std::isfinite(v)) return false;
  echelle = v;
  return true;
}

std::string Message_taille_refusee(std::string_view reponse) {
  return commun::cp850("La taille « ") + std::string(reponse) +
         commun::cp850(" » est refusée : la dimension d'une unité doit être un nombre de "
                       "millimètres supérieur à 0, par exemple 0,5. L'échelle ne change pas.");
}

std::string Message_collage_refuse(size_t longueur_principal, size_t longueur_programme) {
  return commun::cp850("Le programme de gravure (") + commun::entier(static_cast<long long>(longueur_programme)) +
         commun::cp850(" caractères) ne peut pas être collé : le programme principal (") +
         commun::entier(static_cast<long long>(longueur_principal)) +
         commun::cp850(" caractères) dépasserait ") + ui::Longueur_max_en_clair() + commun::cp850(" caractères.");
}

void Construire_Burinex1(ui::Application& app, ui::Fenetre& f, const std::string& repertoire_machine) {
  f.definir("Burinex1", commun::cp850("Burinex : Gravure en commande numérique"), 2, 0, 25, 80, 7, 0);

  // Buttons in tab order, then the two text boxes between them.
  auto bouton = [&](const char* nom, const char* legende, int haut, int ordre) -> ui::Controle& {
    ui::Controle& c = f.ajouter(ui::Genre::bouton, nom, haut, 56, 3, 21, 7, 0);
    c.legende = legende;
    c.ordre_tab = ordre;
    return c;
  };
  ui::Controle& choisir = bouton("Choisir_Police", "Choisir la police", 0, 0);
  ui::Controle& taille = bouton("Modifier_Taille", "Modifier la taille", 4, 1);
  ui::Controle& texte = f.ajouter(ui::Genre::ligne_texte, "Texte_a_graver", 11, 18, 1, 37, 3, 0);
  texte.ordre_tab = 2;
  ui::Controle& graver = bouton("Graver", "Graver le texte", 11, 3);
  ui::Controle& programme = f.ajouter(ui::Genre::zone_texte, "Programme", 13, 16, 9, 39, 3, 9);
  programme.ordre_tab = 4;
  programme.barre_verticale = true;
  programme.longueur_max = ui::LONGUEUR_MAX_TEXTE;  // the limit of a program, as the main box's
  programme.historique.actif = true;  // while the window is open
  programme.texte = "%1(GRAVURE DE TEXTE)";
  ui::Controle& sauver = bouton("Sauver", "Sauver le programme", 14, 5);
  ui::Controle& quitter = bouton("Quitter", "Quitter", 20, 6);
  ui::Controle& coller_ = bouton("coller", "&Coller dans Quelmar", 17, 7);

  for (const Etiquette& e : ETIQUETTES) {
    ui::Controle& c =
        f.ajouter(ui::Genre::etiquette, e.nom, e.haut, e.gauche, e.hauteur, e.largeur, e.fond, e.encre);
    c.legende = commun::cp850(e.legende);
  }
  f.focus = "Choisir_Police";

  choisir.sur_clic = [&app, &f, repertoire_machine] { Choisir_Police(app, f, repertoire_machine); };
  taille.sur_clic = [&app, &f] { Modifier_Taille(app, f); };
  graver.sur_clic = [&app, &f] { Graver_texte(app, f); };
  auto travail = std::make_shared<Travail>();
  programme.sur_changement = [travail] { travail->a_garder = true; };
  sauver.sur_clic = [&app, &f, travail] {
    if (Sauver(app, f)) travail->a_garder = false;
  };
  coller_.sur_clic = [&app, &f, travail] {
    if (coller(app, f)) travail->a_garder = false;
  };
  quitter.sur_clic = [&app, &f] { Question_sortie(app, f); };
  // F7: the toolpath of the engraving, before it is saved or pasted.
  f.raccourcis.push_back({ui::Touche::f7, [&app, &f] { apercu::fenetre::Montrer_Apercu1(app, f["Programme"]); }});
  // The toolkit's close command (close box, Ctrl+F4, Escape) asks the quit question only
  // when the program would be lost.
  f.sur_fermeture = [&app, &f, travail] {
    if (travail->a_garder)
      Question_sortie(app, f);
    else
      f.decharger();
  };

  // The text and program boxes take the screen beyond 80 x 25; the buttons keep to the right.
  f.sur_redimensionnement = [&f] {
    int dx = f.colonnes_en_plus(), dy = f.lignes_en_plus();
    for (const char* nom : {"Choisir_Police", "Modifier_Taille", "Graver", "Sauver", "Quitter", "coller"}) {
      ui::Controle& b = f[nom];
      b.placer(b.haut, 56 + dx, b.hauteur, b.largeur);
    }
    f["nom_police"].placer(0, 11, 3, 45 + dx);
    f["Liste_car"].placer(7, 16, 4, 61 + dx);
    f["Texte_a_graver"].placer(11, 18, 1, 37 + dx);
    f["Programme"].placer(13, 16, 9 + dy, 39 + dx);
    f["Etiquette19"].placer(22 + dy, 0, 1, 14);
    f["nom_fichier"].placer(22 + dy, 14, 1, 41 + dx);
  };
  f.sur_chargement = [&f] {
    f.maximisee = true;
    for (const char* nom : {"nom_police", "Largeur_unit", "Hauteur_unit", "Intervalle_unit"})
      f[nom].fixer_legende("");
    f.notifier();
  };
}

void Montrer_Burinex1(ui::Application& app, const std::string& repertoire_machine) {
  ui::Fenetre f;
  Construire_Burinex1(app, f, repertoire_machine);
  app.ecran.modal(f);
}

}  // namespace gravure::fenetre
