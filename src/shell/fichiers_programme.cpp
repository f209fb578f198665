#include "shell/fichiers_programme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <new>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/nombres.h"
#include "commun/noms.h"
#include "commun/verrou.h"
#include "dialogues/dialogues.h"
#include "impression/impression.h"
#include "shell/indicateur.h"
#include "shell/urgence.h"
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

std::string taille_en_clair(long long n) {
  return commun::entier_groupe(n) + (n == 1 ? " octet" : " octets");
}

// The file's date and size, as a question names a file: "12/03/2024 14:05:09, 1 234 octets".
std::string date_et_taille(const commun::Identite_fichier& id) {
  char date[32] = "?";
  std::time_t t = static_cast<std::time_t>(id.secondes);
  std::tm tm{};
  if (localtime_r(&t, &tm)) std::strftime(date, sizeof date, "%d/%m/%Y %H:%M:%S", &tm);
  return date + std::string(", ") + taille_en_clair(id.taille);
}

// Where a link leads, shown: its text, as the disk has it.
std::string cible_montree(const commun::Identite_fichier& id) { return commun::nom_affiche(id.lien); }

// The question asked before a save replaces a file that is no longer what was read or last
// written: true when the user says to go on. A file that has gone is simply created.
bool remplacement_permis(ui::Application& app, const Etat& etat, const std::string& nom) {
  if (nom != Titre_3(app).legende) return true;
  const commun::Identite_fichier maintenant = commun::identite_fichier(nom);
  std::string question;
  switch (commun::comparer(etat.identite, maintenant)) {
    case commun::Changement::aucun:
    case commun::Changement::disparu: return true;
    case commun::Changement::modifie:
      question = cp850("Le fichier ") + nom +
                 cp850(" a été modifié sur le disque depuis son ouverture (par un autre programme ?). Le "
                       "remplacer quand même ?");
      break;
    case commun::Changement::autre_fichier:
      if (!etat.identite.par_lien)
        question = cp850("Le fichier ") + nom + cp850(" a été remplacé, depuis son ouverture, par un lien vers ") +
                   cible_montree(maintenant) + cp850(" : ce n'est plus le fichier ouvert. Écrire le programme dans ") +
                   cible_montree(maintenant) + cp850(" quand même ?");
      else if (maintenant.par_lien)
        question = cp850("Le lien ") + nom + cp850(" menait à ") + cible_montree(etat.identite) +
                   cp850(" à l'ouverture ; il mène maintenant à ") + cible_montree(maintenant) +
                   cp850(". Écrire le programme dans ") + cible_montree(maintenant) + cp850(" quand même ?");
      else
        question = cp850("Le fichier ") + nom + cp850(" était un lien vers ") + cible_montree(etat.identite) +
                   cp850(" à l'ouverture ; ce n'est plus un lien, mais un autre fichier. Le remplacer quand même ?");
      break;
  }
  return app.ecran.message("Quelmar Sauvegarder", question, Boutons::oui_non) == Reponse::oui;
}

// The lock follows the program's name: the new file's taken, the old one's let go. A file
// another Quelmar holds is not taken from it.
void suivre_verrou(Etat& etat, const std::string& nom) {
  if (etat.verrou.tenu() && etat.verrou.programme() == nom) return;
  commun::Occupant qui;
  if (commun::prendre_verrou(nom, etat.verrou, qui) != commun::Prise::prise) etat.verrou.lacher();
}

// Writes the program to the file, atomically, block after block: a long save shows its
// progress and can be stopped. A failure says why and changes nothing; so does a stop,
// which the callers take as a save that did not happen. Past the rename, the file is
// written whatever was asked meanwhile.
Issue ecrire_programme(ui::Application& app, Etat& etat, const std::string& nom) {
  if (!remplacement_permis(app, etat, nom)) return Issue::abandonnee;
  const texte::Texte& t = app.Prgm_Iso().texte;
  struct Ecriture {
    commun::Echec e;
    commun::Identite_fichier ecrit;
  };
  auto fin = app.ecran.travail_long(
      cp850("Sauvegarde du programme"),
      [](commun::Avancement& a, const std::string& n, const texte::Texte& texte) {
        Ecriture w;
        w.e = commun::ecrire_fichier(
            n, texte.size(),
            [&texte](size_t i) { return i < texte.nombre_blocs() ? texte.bloc(i) : std::string_view(); }, a,
            &w.ecrit);
        return w;
      },
      nom, t);
  // Out of memory (its message shown): not written.
  if (!fin.resultat) return Issue::echouee;
  const bool fini = !fin.arrete;
  const commun::Echec e = fin->e;
  const commun::Identite_fichier ecrit = fin->ecrit;
  if (e.code == ECANCELED) return Issue::echouee;
  if (!e.ok()) {
    app.ecran.message(TITRE_ERREUR, commun::message_sauvegarde(nom, e), Boutons::ok);
    return Issue::echouee;
  }
  Titre_3(app).fixer_legende(nom);
  etat.Prgm_Sauve = 1;
  Annoncer_sauvegarde(app, etat, nom, t.size(), Horloge::now());
  etat.identite = ecrit;
  etat.identite_signalee = {};
  suivre_verrou(etat, nom);
  if (!fini)
    app.ecran.message("Quelmar Sauvegarder",
                      cp850("L'arrêt est venu trop tard : le programme était déjà enregistré dans ") + nom + ".",
                      Boutons::ok);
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
  etat.verrou.lacher();
  etat.identite = etat.identite_signalee = {};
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

bool Ouvrir_apres_question(ui::Application& app, Etat& etat, const std::string& nom) {
  if (!sauvegarder_d_abord(app, etat, "Quelmar Ouvrir", false)) return false;
  return Ouvrir_fichier(app, etat, nom);
}

void Ouvrir_recent_Click(ui::Application& app, Etat& etat, const std::string& nom) {
  Ouvrir_apres_question(app, etat, nom);
}

namespace {

// Reads the file source into the program, which takes the name nom: what Open and a reload
// share. A long read shows its progress; a stopped one, or one that fails (after its
// message), changes nothing.
// deja_lu: the file's text already read (at start-up, meanwhile), taken as it stands.
bool lire_programme(ui::Application& app, Etat& etat, const std::string& nom, const std::string& source,
                    texte::Texte* deja_lu = nullptr) {
  texte::Texte contenu;
  commun::Echec e;
  commun::Identite_fichier lu;
  bool fini = false;
  try {
    if (deja_lu) {
      contenu = std::move(*deja_lu);
      lu = commun::identite_fichier(source);
      fini = true;
    } else {
      struct Lecture {
        texte::Texte contenu;
        commun::Echec e;
        commun::Identite_fichier lu;
      };
      auto fin = app.ecran.travail_long(
          cp850("Ouverture du programme"),
          [](commun::Avancement& a, const std::string& fichier) {
            Lecture l;
            texte::Constructeur_texte constructeur;
            l.e = commun::lire_fichier(
                fichier, ui::LONGUEUR_MAX_TEXTE, [&constructeur](std::string_view m) { constructeur.ajouter(m); }, a,
                &l.lu);
            if (l.e.ok()) l.contenu = constructeur.finir();
            return l;
          },
          source);
      fini = static_cast<bool>(fin);
      if (fini) {
        contenu = std::move(fin->contenu);
        e = fin->e;
        lu = fin->lu;
      }
    }
  } catch (const std::bad_alloc&) {
    app.ecran.message(TITRE_ERREUR, cp850("Mémoire insuffisante pour ouvrir ") + source + ".", Boutons::ok);
    return false;
  }
  if (!fini || e.code == ECANCELED) return false;
  if (!e.ok()) {
    std::string texte;
    if (e.plus_de_canal())
      texte = "Ouverture impossible!";
    else if (e.code == EFBIG)
      texte = cp850("Le fichier ") + source + cp850(" est trop grand pour être ouvert : un programme tient en ") +
              ui::Longueur_max_en_clair() + cp850(" caractères au plus.");
    else
      texte = commun::message_lecture(source, e);
    app.ecran.message(TITRE_ERREUR, texte, Boutons::ok);
    return false;
  }
  Programme_quitte(app, etat);
  Titre_3(app).fixer_legende(nom);
  app.Prgm_Iso().historique.vider();
  app.Prgm_Iso().fixer_texte(std::move(contenu));
  app.Prgm_Iso().historique.vider();
  etat.Prgm_Sauve = 1;
  Montrer_indicateur(app, etat);
  // What a save will find unchanged: the program's own file, even when its rescue was read.
  etat.identite = source == nom ? lu : commun::identite_fichier(nom);
  etat.identite_signalee = {};
  return true;
}

}  // namespace

bool Ouvrir_fichier(ui::Application& app, Etat& etat, const std::string& nom) {
  return Ouvrir_fichier(app, etat, nom, nullptr);
}

bool Ouvrir_fichier(ui::Application& app, Etat& etat, const std::string& nom, texte::Texte* deja_lu) {
  // Another Quelmar that has the program open: who, and whether to open it all the same
  // (then without the lock, which stays theirs).
  commun::Verrou verrou;
  commun::Occupant qui;
  const bool deja_tenu = etat.verrou.tenu() && etat.verrou.programme() == nom;
  if (!deja_tenu && commun::prendre_verrou(nom, verrou, qui) == commun::Prise::occupee &&
      app.ecran.message("Quelmar Ouvrir",
                        cp850("Le fichier ") + nom + cp850(" est déjà ouvert dans Quelmar par ") +
                            commun::nom_affiche(qui.utilisateur) + cp850(" sur ") + commun::nom_affiche(qui.hote) +
                            cp850(" (processus ") + std::to_string(qui.processus) +
                            cp850("). Deux enregistrements successifs perdraient le travail de l'un des deux. "
                                  "L'ouvrir quand même ?"),
                        Boutons::oui_non) != Reponse::oui)
    return false;
  // A rescue written when Quelmar last ended without saving, newer than the program: the
  // user may take it instead; the program keeps its name.
  std::string source = nom;
  const std::string secours = Secours_recent(nom);
  if (!secours.empty()) {
    Reponse r = app.ecran.message(
        "Quelmar Ouvrir",
        cp850("Un texte sauvé en urgence, ") + secours + " (" + date_et_taille(commun::identite_fichier(secours)) +
            cp850("), est plus récent que le programme ") + nom + " (" +
            date_et_taille(commun::identite_fichier(nom)) +
            cp850("). Ouvrir le texte sauvé à sa place ? Le programme garde son nom : Sauvegarder le remplacera."),
        Boutons::oui_non);
    if (r == Reponse::abandon) return false;
    if (r == Reponse::oui) source = secours;
  }
  if (!lire_programme(app, etat, nom, source, source == nom ? deja_lu : nullptr)) return false;
  if (deja_tenu) verrou = std::move(etat.verrou);
  etat.verrou = std::move(verrou);
  Programme_ouvert(app, etat);
  if (source != nom) {
    // The rescued text is not what the file holds.
    etat.Prgm_Sauve = 0;
    Montrer_indicateur(app, etat);
    return true;
  }
  // A save of this file cut short (the program killed while writing) left its temporary
  // file, newer than what was just read: it may hold the last work.
  long long taille_temporaire = 0;
  std::string temporaire = commun::temporaire_recent(nom, &taille_temporaire);
  if (!temporaire.empty()) {
    const long long taille = etat.identite.taille;
    std::string texte = cp850("Une sauvegarde interrompue a laissé le fichier ") + temporaire + " (" +
                        taille_en_clair(taille_temporaire) + cp850("), plus récent que ") + nom + " (" +
                        taille_en_clair(taille) +
                        cp850("). Il contient peut-être une version plus récente du programme.");
    if (taille_temporaire < taille)
      texte += cp850(" Plus court que le programme, il est peut-être incomplet.");
    app.ecran.message("Quelmar Ouvrir", texte, Boutons::ok);
  }
  return true;
}

void Verifier_fichier_sur_disque(ui::Application& app, Etat& etat) {
  const std::string nom = Titre_3(app).legende;
  if (nom.empty() || !etat.identite.connue) return;
  const commun::Identite_fichier maintenant = commun::identite_fichier(nom);
  commun::Changement c = commun::comparer(etat.identite, maintenant);
  if (c == commun::Changement::aucun || c == commun::Changement::disparu) return;
  // Told once: until it changes again.
  if (etat.identite_signalee.connue && commun::comparer(etat.identite_signalee, maintenant) == commun::Changement::aucun)
    return;
  etat.identite_signalee = maintenant;
  const std::string quoi = c == commun::Changement::modifie
                               ? cp850("Le fichier ") + nom + cp850(" a été modifié sur le disque (par un autre programme ?).")
                               : cp850("Le nom ") + nom + cp850(" mène maintenant à un autre fichier que celui ouvert.");
  if (etat.Prgm_Sauve != 0) {
    if (app.ecran.message("Quelmar Ouvrir", quoi + cp850(" Le recharger ?"), Boutons::oui_non) == Reponse::oui)
      lire_programme(app, etat, nom, nom);
    return;
  }
  app.ecran.message("Quelmar Ouvrir",
                    quoi + cp850(" Vos modifications ne sont pas enregistrées : Sauvegarder demandera s'il faut le "
                                 "remplacer."),
                    Boutons::ok);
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
