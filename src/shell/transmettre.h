#pragma once
// Sending to the machine and receiving from it: Fichier > Transmission..., and the command
// line's --envoyer, --recevoir and --apercu-envoi, which need no terminal.
#include <functional>
#include <string>

#include "catalogue/fenetre/catalogue.h"

#include "shell/etat.h"
#include "shell/ligne_commande.h"
#include "transmission/fenetre/transmission.h"
#include "ui/application.h"

namespace shell {

// Fichier > Transmission... (F11): the window, with the machine's settings.
void Transmission_Click(ui::Application& app, Etat& etat);
// How that window and the command line open the port; the tests put a scripted one here.
extern transmission::fenetre::Ouvreur Ouvreur_transmission;


// The machine a transfer of the command line uses: the one given (a bare name looked for
// along the machine files' places), else the one remembered from the last start, else the
// only machine file of the current directory. "" with the reason (UTF-8) when there is none.
std::string Machine_de_transmission(const std::string& donnee, std::string& raison,
                                    const catalogue::fenetre::Choix_machines& choix = {});

// Runs the transfer: the preview's bytes into sortie (the locale's codeset), the progress
// and messages to dire (lines in the locale's codeset, without their line end). arret is
// asked along the way (a signal's flag): true stops the transfer as Escape does. 0 when it
// went through, 1 on a failure, 2 when it could not start (no machine, wrong settings).
int Transmettre_en_ligne(const Transmission_demandee& demande, const std::string& machine,
                         const catalogue::fenetre::Choix_machines& choix, std::string& sortie,
                         const std::function<void(const std::string&)>& dire,
                         const std::function<bool()>& arret = {});

}  // namespace shell
