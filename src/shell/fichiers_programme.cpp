#include "shell/fichiers_programme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "dialogues/dialogues.h"
#include "impression/impression.h"
#include "shell/session.h"

namespace shell {

using commun::cp850;
using ui::Boutons;
using ui::Reponse;

namespace {

constexpr const char* MOTIF = "*.CN";
constexpr const char* TITRE_ERREUR = "Erreur sur Quelmar";

ui::Controle& Titre_3(ui::Application& app) { return app.principale->Titre_3; }

// The save-first question is due only for a changed, non-empty program.
bool question_due(ui::Application& app, const Etat& etat) {
  return !app.Prgm_Iso().texte.empty() && etat.Prgm_Sauve == 0;
}

// Whether a file can still be opened at all: no free channel is its own message.
bool canal_libre() {
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  return errno != EMFILE && errno != ENFILE;
}

void sauvegarde_impossible(ui::Application& app) {
  app.ecran.message(TITRE_ERREUR, "Sauvegarde Impossible!", Boutons::ok);
}

// What became of a save.
enum class Issue { ecrite, abandonnee, echouee };

// Writes the program to the file, atomically, block after block: a long save shows its
// progress and can be stopped. A failure says why and changes nothing; so does a stop,
// which the callers take as a save that did not happen.
Issue ecrire_programme(ui::Application& app, Etat& etat, const std::string& nom) {
  const texte::Texte& t = app.Prgm_Iso().texte;
  commun::Echec e;
  bool fini = app.ecran.travail_long(cp850("Sauvegarde du programme"), [&](commun::Avancement& a) {
    e = commun::ecrire_fichier(
        nom, t.size(), [&t](size_t i) { return i < t.nombre_blocs() ? t.bloc(i) : std::string_view(); }, a);
  });
  if (!fini || e.code == ECANCELED) return Issue::echouee;
  if (!e.ok()) {
    app.ecran.message(TITRE_ERREUR, commun::message_sauvegarde(nom, e), Boutons::ok);
    return Issue::echouee;
  }
  Titre_3(app).fixer_legende(nom);
  etat.Prgm_Sauve = 1;
  return Issue::ecrite;
}

// Save as; replace_sans_question for the quit-time save.
Issue sauvegarder_sous(ui::Application& app, Etat& etat, bool remplacer_sans_question) {
  dialogues::Choix_fichier choix = dialogues::FileSave(app, "", "", MOTIF, "Enregistrer", 0, 7);
  if (choix.annule) return Issue::abandonnee;
  if (!canal_libre()) {
    sauvegarde_impossible(app);
    return Issue::echouee;
  }
  // On a disk where case counts, a file whose name differs only in case is the same file
  // to the user: it is the one replaced, under its name as it stands.
  std::string nom = commun::nom_complet(choix.repertoire, choix.nom);
  std::string existant = commun::trouver_sans_casse(choix.repertoire, choix.nom);
  if (!existant.empty()) nom = commun::nom_complet(choix.repertoire, existant);
  if (!remplacer_sans_question && (!existant.empty() || commun::existe(nom)) &&
      app.ecran.message("Sauvegarder sous",
                        cp850("Le fichier que vous avez spécifié existe déjà. Voulez vous le remplacer ?"),
                        Boutons::oui_non) != Reponse::oui)
    return Issue::abandonnee;
  return ecrire_programme(app, etat, nom);
}

// The save-first question, when it is due, and the save it may ask for: whether the command
// that asked goes on. It does not after Escape, nor after a save that failed, nor, with
// ecrite_exigee, after a save the user cancelled; Non lets the program go.
bool sauvegarder_d_abord(ui::Application& app, Etat& etat, const char* titre, bool remplacer_sans_question,
                         bool ecrite_exigee = false) {
  if (!question_due(app, etat)) return true;
  Reponse r = app.ecran.message(titre, cp850("Désirez-vous sauvegarder le programme CN actuel?"), Boutons::oui_non);
  if (r == Reponse::abandon) return false;
  if (r != Reponse::oui) return true;
  Issue i = sauvegarder_sous(app, etat, remplacer_sans_question);
  return i == Issue::ecrite || (i == Issue::abandonnee && !ecrite_exigee);
}

}  // namespace

bool Sauvegarder_sous(ui::Application& app, Etat& etat) { return sauvegarder_sous(app, etat, false) == Issue::ecrite; }

void Sauvegarder_Click(ui::Application& app, Etat& etat) {
  const std::string nom = Titre_3(app).legende;
  if (nom.empty()) {
    Sauvegarder_sous(app, etat);
    return;
  }
  if (!canal_libre()) {
    sauvegarde_impossible(app);
    return;
  }
  ecrire_programme(app, etat, nom);
}

void Nouveau_Click(ui::Application& app, Etat& etat) {
  // A new program starts with nothing to undo.
  if (app.Prgm_Iso().texte.empty()) {
    app.Prgm_Iso().historique.vider();
    return;
  }
  // A cancelled dialog or a refused replacement is the user's choice; a failed write
  // keeps the program.
  if (!sauvegarder_d_abord(app, etat, "Quelmar Nouveau", false)) return;
  Programme_quitte(app, etat);
  Titre_3(app).fixer_legende("");
  app.Prgm_Iso().fixer_texte("");
  app.Prgm_Iso().historique.vider();
}

void Ouvrir_Click(ui::Application& app, Etat& etat) {
  // A program that could not be saved is not replaced.
  if (!sauvegarder_d_abord(app, etat, "Quelmar Ouvrir", false)) return;
  dialogues::Choix_fichier choix = dialogues::FileOpen(app, "", "", MOTIF, "Ouvrir", 0, 7);
  if (choix.annule) return;
  Ouvrir_fichier(app, etat, commun::nom_complet(choix.repertoire, choix.nom));
}

void Ouvrir_recent_Click(ui::Application& app, Etat& etat, const std::string& nom) {
  if (!sauvegarder_d_abord(app, etat, "Quelmar Ouvrir", false)) return;
  Ouvrir_fichier(app, etat, nom);
}

bool Ouvrir_fichier(ui::Application& app, Etat& etat, const std::string& nom) {
  // Read straight into the blocks of the new text; a long read shows its progress, and a
  // stopped one changes nothing.
  texte::Texte contenu;
  commun::Echec e;
  bool fini = app.ecran.travail_long(cp850("Ouverture du programme"), [&](commun::Avancement& a) {
    texte::Constructeur_texte lu;
    e = commun::lire_fichier(nom, ui::LONGUEUR_MAX_TEXTE, [&lu](std::string_view m) { lu.ajouter(m); }, a);
    if (e.ok()) contenu = lu.finir();
  });
  if (!fini || e.code == ECANCELED) return false;
  if (!e.ok()) {
    std::string texte;
    if (e.plus_de_canal())
      texte = "Ouverture impossible!";
    else if (e.code == EFBIG)
      texte = cp850("Le fichier ") + nom + cp850(" est trop grand pour être ouvert : un programme tient en ") +
              ui::Longueur_max_en_clair() + cp850(" caractères au plus.");
    else
      texte = commun::message_lecture(nom, e);
    app.ecran.message(TITRE_ERREUR, texte, Boutons::ok);
    return false;
  }
  Programme_quitte(app, etat);
  Titre_3(app).fixer_legende(nom);
  app.Prgm_Iso().historique.vider();
  app.Prgm_Iso().fixer_texte(std::move(contenu));
  app.Prgm_Iso().historique.vider();
  etat.Prgm_Sauve = 1;
  Programme_ouvert(app, etat);
  // A save of this file cut short (the program killed while writing) left its temporary
  // file, newer than what was just read: it may hold the last work.
  std::string temporaire = commun::temporaire_recent(nom);
  if (!temporaire.empty())
    app.ecran.message("Quelmar Ouvrir",
                      cp850("Une sauvegarde interrompue a laissé le fichier ") + temporaire +
                          cp850(", plus récent que ") + nom +
                          cp850(". Il contient peut-être une version plus récente du programme."),
                      Boutons::ok);
  return true;
}

void Quitter_Click(ui::Application& app, Etat& etat) {
  if (app.ecran.message("Sortie de Quelmar", cp850("Etes-vous sûr de vouloir quitter Quelmar ?"),
                        Boutons::oui_non) != Reponse::oui)
    return;
  // The quit-time save replaces a file of the same name without asking. A program whose
  // save failed stays open.
  if (!sauvegarder_d_abord(app, etat, "Quelmar Ouvrir", true)) return;
  dialogues::About(app, false);
  app.principale->fenetre.decharger();
}

void Fermer_Quelmarf(ui::Application& app, Etat& etat) {
  // Only a program that is on disk is let go: a cancelled dialog returns to the editor.
  if (!sauvegarder_d_abord(app, etat, "Quelmar Ouvrir", true, true)) return;
  app.principale->fenetre.decharger();
}

void Imprimer_Click(ui::Application& app) {
  impression::Imprimer_document(app.ecran, Titre_3(app).legende, app.Prgm_Iso().texte.chaine(),
                                "Imprimer ce programme ?");
}

}  // namespace shell
