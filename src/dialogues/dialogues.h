#pragma once
// The standard dialogs of frmCmnDlg: file open, file save, find, About.
// Each one is a window of the form model, shown modally through app.ecran.
#include <string>

#include "ui/application.h"

namespace dialogues {

struct Choix_fichier {
  bool annule = true;
  std::string nom;         // file name
  std::string repertoire;  // directory (may end with "/")
};

// Names of the dialog windows (as a headless script expects them).
inline constexpr const char* FENETRE_OUVRIR = "frmCmnDlg_Ouvrir";
inline constexpr const char* FENETRE_ENREGISTRER = "frmCmnDlg_Enregistrer";
inline constexpr const char* FENETRE_CHERCHER = "frmCmnDlg_Chercher";
inline constexpr const char* FENETRE_A_PROPOS = "frmCmnDlg_APropos";

// Lists the files matching the pattern (case ignored) and the folders of the directory
// shown last; accepts only an existing file, else "Fichier introuvable".
Choix_fichier FileOpen(ui::Application& app, const std::string& nom, const std::string& repertoire,
                       const std::string& motif, const std::string& titre, int encre, int fond);
// Any name; it comes back upper-cased, with "." + the pattern's extension when it holds
// no "." (its first 8 characters then). The directory is not upper-cased.
Choix_fichier FileSave(ui::Application& app, const std::string& nom, const std::string& repertoire,
                       const std::string& motif, const std::string& titre, int encre, int fond);

struct Recherche {
  bool annule = true;
  std::string texte;
};
// Caption "Chercher", search button "&Suivant"; options hidden by the mask (bit 0 case,
// bit 1 whole word, bit 2 direction).
Recherche FindText(ui::Application& app, const std::string& texte, int options, int masque);

// About box; with the picture panel when image is true.
void About(ui::Application& app, bool image);

// Initialisation of the dialog component at start-up; false after its message.
bool Initialiser_dialogues(ui::Application& app);

}  // namespace dialogues
