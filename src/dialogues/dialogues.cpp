/*
 * Builds the file-open, file-save, find and About windows from controls and shows each one
 * modally. Open and save share one builder, and a flag decides at OK whether the name must match
 * an existing file or is shaped into a new one. The handlers are lambdas that hold the function's
 * locals by reference, so they are valid only while that function waits in modal. A result starts
 * as cancelled and is filled in just before the window unloads. The directory shown is kept in
 * app.repertoire_dialogues, which carries it from one file dialog to the next.
 */
#include "dialogues/dialogues.h"

#include <algorithm>
#include <new>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "dialogues/reglages.h"

namespace dialogues {

using commun::cp850;
using ui::Genre;

namespace {

// Directory shown by the file dialogs, absolute.
std::string repertoire_affiche(ui::Application& app) {
  // The fallback is stored in app as well as returned, so a remembered directory that has since
  // disappeared is replaced for later dialogs too.
  if (app.repertoire_dialogues.empty() || !commun::est_repertoire(app.repertoire_dialogues))
    app.repertoire_dialogues = commun::repertoire_courant();
  return app.repertoire_dialogues;
}

// A path typed in the name field, taken from the directory shown.
std::string resoudre(const std::string& repertoire, const std::string& chemin) {
  // An absolute path ignores the directory shown; anything else, a subdirectory included, is
  // joined to it.
  if (!chemin.empty() && chemin.front() == '/') return chemin;
  return commun::nom_complet(repertoire, chemin);
}

// Takes what follows the last dot, without the dot: "*.CN" gives "CN", "*.*" gives "*", and a
// pattern with no dot gives "".
std::string extension(const std::string& motif) {
  size_t p = motif.rfind('.');
  return p == std::string::npos ? "" : motif.substr(p + 1);
}

Choix_fichier dialogue_fichier(ui::Application& app, const char* nom_fenetre, const std::string& nom_initial,
                               const std::string& titre, const std::string& motif_initial, int encre,
                               int fond, bool enregistrer) {
  ui::Fenetre f;
  f.definir(nom_fenetre, titre, 3, 8, 18, 64, fond, encre);
  f.centree = true;
  std::string motif = motif_initial;
  std::string repertoire = repertoire_affiche(app);
  Choix_fichier choix;

  f.ajouter(Genre::etiquette, "Etiquette_nom", 0, 1, 1, 18, fond, encre).legende = cp850("Nom du fichier :");
  // The fields stand out in white on the dialog's background.
  ui::Controle& nom = f.ajouter(Genre::ligne_texte, "Nom", 1, 1, 1, 28, 15, 0);
  nom.longueur_max = 255;
  nom.texte = nom_initial;
  f.ajouter(Genre::etiquette, "Etiquette_fichiers", 2, 1, 1, 28, fond, encre).legende = cp850("Fichiers :");
  ui::Controle& fichiers = f.ajouter(Genre::liste, "Fichiers", 3, 1, 10, 28, 7, 0);
  f.ajouter(Genre::etiquette, "Etiquette_dossiers", 0, 31, 1, 30, fond, encre).legende = cp850("Répertoire :");
  ui::Controle& affiche = f.ajouter(Genre::etiquette, "Repertoire", 1, 31, 1, 30, fond, encre);
  f.ajouter(Genre::etiquette, "Etiquette_liste_dossiers", 2, 31, 1, 30, fond, encre).legende = cp850("Dossiers :");
  ui::Controle& dossiers = f.ajouter(Genre::liste, "Dossiers", 3, 31, 10, 30, 7, 0);
  ui::Controle& type = f.ajouter(Genre::etiquette, "Type", 14, 1, 1, 28, fond, encre);
  // Framed like every button of the program, around the row of the type.
  ui::Controle& ok = f.ajouter(Genre::bouton, "OK", 13, 31, 3, 12, 7, 0);
  ok.legende = "&OK";
  ui::Controle& annuler = f.ajouter(Genre::bouton, "Annuler", 13, 46, 3, 14, 7, 0);
  annuler.legende = "&Annuler";
  f.focus = "Nom";

  // The entry last put in the name field from the list: while the field still holds it,
  // it names that file of the directory shown as it is, blanks, "*" and "?" included.
  std::string choisi;
  auto remplir = [&] {
    // The name belonged to the former listing. If it were kept, the same text still in the field
    // would pass for a file of the new directory.
    choisi.clear();
    fichiers.entrees = commun::chercher_fichiers(repertoire, motif);
    fichiers.index = -1;
    fichiers.notifier();
    dossiers.entrees.clear();
    for (const auto& d : commun::sous_repertoires(repertoire)) dossiers.entrees.push_back(d + "/");
    dossiers.index = -1;
    dossiers.notifier();
    // The directory is shown by its end when it is too long.
    std::string r = repertoire;
    // The label is 30 columns wide: a path of 40 characters becomes "..." and its last 27, which
    // is exactly 30.
    if (r.size() > 30) r = "..." + r.substr(r.size() - 27);
    affiche.fixer_legende(r);
    type.fixer_legende(cp850("Type : ") + motif);
  };
  auto aller = [&](const std::string& dir) {
    repertoire = commun::simplifier_chemin(dir);
    // Stored at each move, not just at OK, so the directory reached is remembered even when the
    // dialog is then cancelled.
    app.repertoire_dialogues = repertoire;
    remplir();
  };

  fichiers.sur_clic = [&] {
    choisi = fichiers.texte_courant();
    nom.fixer_texte(choisi);
  };
  fichiers.sur_double_clic = [&] {
    // Runs the single-click handler first, because OK reads the name field and choisi, not the
    // list's selection.
    fichiers.sur_clic();
    ok.sur_clic();
  };
  dossiers.sur_clic = [&] {
    std::string d = dossiers.texte_courant();
    if (d.empty()) return;
    // Removes the "/" that remplir adds to each folder. The test for an empty text must come
    // first, as pop_back needs at least one character.
    d.pop_back();
    aller(commun::nom_complet(repertoire, d));
  };
  // This copies the handler, so it has to follow the assignment of sur_clic.
  dossiers.sur_double_clic = dossiers.sur_clic;
  ok.sur_clic = [&] {
    // Any edit of the field makes it differ from choisi, and the text is then treated as typed:
    // blanks trimmed, paths, folders and patterns recognised.
    const bool de_la_liste = !choisi.empty() && nom.texte == choisi;
    std::string saisi = de_la_liste ? choisi : std::string(commun::sans_blancs(nom.texte.chaine()));
    if (saisi.empty()) return;
    std::string chemin = de_la_liste ? commun::nom_complet(repertoire, saisi) : resoudre(repertoire, saisi);
    // A typed folder is opened rather than returned, and the field is emptied ready for a file
    // name.
    if (!de_la_liste && commun::est_repertoire(chemin)) {
      nom.fixer_texte("");
      aller(chemin);
      return;
    }
    std::string dir, fichier;
    if (de_la_liste) {
      dir = repertoire;
      fichier = saisi;
    } else {
      commun::separer_chemin(chemin, dir, fichier);
      fichier = std::string(commun::sans_blancs(fichier));
    }
    if (fichier.empty()) return;
    if (!de_la_liste && fichier.find_first_of("*?") != std::string::npos) {
      // The pattern must be set before aller, whose call to remplir filters the list with it. When
      // saving, it also becomes the source of the default extension.
      motif = fichier;
      nom.fixer_texte("");
      aller(dir);
      return;
    }
    if (!commun::est_repertoire(dir)) {
      app.ecran.message(titre, cp850("Répertoire introuvable"), ui::Boutons::ok);
      return;
    }
    dir = commun::simplifier_chemin(dir);
    if (enregistrer) {
      fichier = commun::majuscules(fichier);
      // With the pattern "*.CN", "programme1" becomes "PROGRAMM.CN"; with "*.*" it becomes
      // "PROGRAMM", since a wildcard is no extension. A name that holds a dot keeps its full
      // length.
      if (fichier.find('.') == std::string::npos) {
        std::string ext = commun::majuscules(extension(motif));
        fichier = fichier.substr(0, 8);
        if (!ext.empty() && ext.find_first_of("*?") == std::string::npos) fichier += "." + ext;
      }
    } else {
      // As on DOS, a name typed in another case finds the file.
      std::string trouve = commun::trouver_sans_casse(dir, fichier);
      if (trouve.empty()) {
        app.ecran.message(titre, cp850("Fichier introuvable"), ui::Boutons::ok);
        return;
      }
      // The caller gets the name as it is spelled on the disk, not as it was typed.
      fichier = trouve;
    }
    // Reached only when every check has passed. The earlier returns leave the window open and
    // choix still cancelled.
    app.repertoire_dialogues = dir;
    choix.annule = false;
    choix.nom = fichier;
    choix.repertoire = dir;
    f.decharger();
  };
  annuler.sur_clic = [&] { f.decharger(); };
  nom.sur_entree = [&] { ok.sur_clic(); };
  f.sur_chargement = [&] { remplir(); };
  app.ecran.modal(f);
  return choix;
}

}  // namespace

Choix_fichier FileOpen(ui::Application& app, const std::string& nom, const std::string& repertoire,
                       const std::string& motif, const std::string& titre, int encre, int fond) {
  // An empty repertoire keeps the directory shown last. One that does not exist is replaced by the
  // current directory in repertoire_affiche.
  if (!repertoire.empty()) app.repertoire_dialogues = repertoire;
  return dialogue_fichier(app, FENETRE_OUVRIR, nom, titre, motif, encre, fond, false);
}

Choix_fichier FileSave(ui::Application& app, const std::string& nom, const std::string& repertoire,
                       const std::string& motif, const std::string& titre, int encre, int fond) {
  // The existence of the file is not looked at here, so the caller must deal with a name already
  // in use.
  if (!repertoire.empty()) app.repertoire_dialogues = repertoire;
  return dialogue_fichier(app, FENETRE_ENREGISTRER, nom, titre, motif, encre, fond, true);
}

// Only collects the text; the search is the caller's work. An empty text is accepted with annule
// false, so the caller has to expect it.
Recherche FindText(ui::Application& app, const std::string& texte, int options, int masque) {
  (void)options;
  (void)masque;  // the program hides every option: only the text and the buttons show
  ui::Fenetre f;
  f.definir(FENETRE_CHERCHER, "Chercher", 8, 15, 7, 50, 7, 0);
  f.centree = true;
  f.ajouter(Genre::etiquette, "Etiquette", 0, 1, 1, 12, 7, 0).legende = cp850("Rechercher :");
  ui::Controle& t = f.ajouter(Genre::ligne_texte, "Texte", 0, 14, 1, 32, 15, 0);
  t.longueur_max = 255;
  t.texte = texte;
  ui::Controle& suivant = f.ajouter(Genre::bouton, "Suivant", 2, 8, 3, 14, 7, 0);
  suivant.legende = "&Suivant";
  ui::Controle& annuler = f.ajouter(Genre::bouton, "Annuler", 2, 26, 3, 14, 7, 0);
  annuler.legende = "&Annuler";
  f.focus = "Texte";
  Recherche r;
  suivant.sur_clic = [&] {
    r.annule = false;
    r.texte = t.texte.chaine();
    f.decharger();
  };
  annuler.sur_clic = [&] { f.decharger(); };
  t.sur_entree = [&] { suivant.sur_clic(); };
  app.ecran.modal(f);
  return r;
}

void About(ui::Application& app, bool image) {
  const std::vector<std::string> lignes = {
      "Quelmar V1.08F", "", cp850("Création de programmes ISO"), cp850(DROITS), cp850(AUTEURS),
      "Version du 01/06/1999", "", cp850("Mises à jour disponibles sur Internet :"), cp850(ADRESSE_MISES_A_JOUR),
  };
  std::string texte;
  int largeur_texte = 0;
  for (size_t i = 0; i < lignes.size(); ++i) {
    if (i) texte += "\r";
    texte += lignes[i];
    // Bytes count as columns here because cp850 gives one byte per character; measured in UTF-8,
    // accented lines would come out too wide.
    largeur_texte = std::max(largeur_texte, static_cast<int>(lignes[i].size()));
  }
  int hauteur_texte = static_cast<int>(lignes.size());
  // The text starts 3 columns right of the picture panel.
  const int gauche_image = 1, largeur_image = 15, hauteur_image = 8;
  // With the picture the text starts at column 1 + 15 + 3 = 19, without it at column 2.
  int gauche_texte = image ? gauche_image + largeur_image + 3 : 2;
  int largeur = gauche_texte + largeur_texte + 2;
  // A blank row, then the OK button, framed on three rows.
  int hauteur = std::max(hauteur_texte, image ? hauteur_image : 0) + 4;

  ui::Fenetre f;
  f.nom = FENETRE_A_PROPOS;
  f.legende = "A propos de";
  // The window is two columns and two rows larger than the area the controls are placed in. Nine
  // lines of text give 9 + 4 = 13 rows inside, 15 in all, and a top row of (24 - 15) / 2 = 4.
  f.largeur = largeur + 2;
  f.hauteur = hauteur + 2;
  f.haut = std::max(0, (24 - f.hauteur) / 2);
  f.gauche = std::max(0, (80 - f.largeur) / 2);
  f.fond = 7;
  f.encre = 0;
  f.centree = true;
  if (image) {
    // The picture panel, bordered.
    const char* dessin[] = {"  Quelmar =  ", " Système de  ", "programmation", " de machines ",
                            " à commande  ", "  numérique  "};
    // Each row of the drawing must have 13 characters: with the two sides that makes
    // largeur_image, 15, and six rows with the two borders make hauteur_image, 8.
    std::string panneau = cp850("┌─────────────┐");
    for (const char* l : dessin) panneau += "\r" + cp850("│") + cp850(l) + cp850("│");
    panneau += "\r" + cp850("└─────────────┘");
    f.ajouter(Genre::etiquette, "Image", 0, gauche_image, hauteur_image, largeur_image, 1, 14).legende = panneau;
  }
  f.ajouter(Genre::etiquette, "Texte", 0, gauche_texte, hauteur_texte, largeur_texte, 7, 0).legende = texte;
  // With 13 rows inside, the button takes rows 10 to 12 and row 9 stays blank under the text.
  ui::Controle& ok = f.ajouter(Genre::bouton, "OK", hauteur - 3, (largeur - 8) / 2, 3, 8, 7, 0);
  ok.legende = "&OK";
  f.focus = "OK";
  ok.sur_clic = [&] { f.decharger(); };
  app.ecran.modal(f);
}

bool Initialiser_dialogues(ui::Application& app) {
  try {
    // Sets the starting directory of the file dialogs, replacing any value already there.
    app.repertoire_dialogues = commun::repertoire_courant();
    return true;
  } catch (const std::bad_alloc&) {
    // This handler must stay ahead of the one for std::exception, the base class of bad_alloc,
    // which would otherwise catch it first.
    app.ecran.message("Dialogue commun",
                      cp850("Mémoire insuffisante. Impossible de charger les boîtes de dialogue commun."),
                      ui::Boutons::ok);
  } catch (const std::exception& e) {
    app.ecran.message("Dialogue commun",
                      std::string(e.what()) + cp850(". Impossible de charger les boîtes de dialogue commun."),
                      ui::Boutons::ok);
  }
  return false;
}

}  // namespace dialogues
