#pragma once
// The window "Transmission": the machine's link in one line, and the program sent to the
// control, received from it, previewed byte by byte, sent then checked when it comes back;
// and the dialog of the [transmission] settings.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reglages/reglages.h"
#include "transmission/envoi.h"
#include "transmission/port.h"
#include "transmission/reglages.h"
#include "ui/application.h"

namespace transmission::fenetre {

// The [transmission] texts of a machine's settings, read; each mistake becomes a message of
// the settings ("Fichier QUEL_01.CFG, ligne 12 : ...") appended to messages when given.
Reglages_transmission reglages_de(const reglages::Reglages& r, std::vector<reglages::Message>* messages = nullptr);

// How the window gets its port: ouvrir_port unless the tests put a scripted one. Called on
// the long operation's thread: it must touch no control.
using Ouvreur = std::function<Ouverture(const Reglages_transmission&)>;

// What the shell gives the window.
struct Demande {
  std::string fichier_machine;          // the machine file (its settings are written beside it)
  const reglages::Reglages* reglages;   // the machine's settings, as the shell holds them
  // Reads the settings anew once the dialog has written them (into *reglages).
  std::function<void()> relire_reglages;
  // Opens a received program in the program box as Open does (the save-first question
  // first); false when it was not opened.
  std::function<bool(const std::string& fichier)> ouvrir_programme;
  Ouvreur ouvrir;                       // empty: ouvrir_port
  std::function<std::time_t()> maintenant;  // empty: the clock; the receive's file names
  std::string journal;                  // the log file; "" = fichier_journal()
};

// Makes the window; demande must outlive it.
std::unique_ptr<ui::Fenetre> creer_Transmission(ui::Application& app, Demande& demande);
// Makes it and shows it modally.
void Montrer_Transmission(ui::Application& app, Demande& demande);

// The settings dialog "Reglages_transmission" alone: each key in a field, OK checks them and
// writes those changed through the settings writer, then has them read anew. True when it
// wrote.
bool Montrer_Reglages(ui::Application& app, Demande& demande);

// The bytes of the send preview in a grid's cells, control bytes in the disabled colour:
// rows of width cells from the preview's line premiere (and the column colonne on).
std::vector<ui::Case> cases_apercu(const std::vector<Ligne_apercu>& lignes, size_t premiere, size_t colonne,
                                   int largeur, int hauteur);

}  // namespace transmission::fenetre
