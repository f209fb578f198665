#pragma once
// The machine file and the program given on the command line, read on a thread of their own
// while the toolkit waits for the terminal's answerback at start-up. What was read is used
// only when the file still has the size and the date it had then; else it is read again.
#include <memory>
#include <string>

#include "shell/ligne_commande.h"
#include "texte/texte.h"

namespace shell {

class Prelecture {
 public:
  // Starts reading what the options name (nothing when both are empty), a bare machine name
  // looked for along lieux.
  Prelecture(const Options_demarrage& options, std::vector<catalogue::Lieu_machines> lieux = {});
  ~Prelecture();
  Prelecture(const Prelecture&) = delete;
  Prelecture& operator=(const Prelecture&) = delete;

  // The first line of the machine file, when fichier is the file read and has not changed.
  bool premiere_ligne_machine(const std::string& fichier, std::string& ligne);
  // The program, taken once, when nom is the file read, read whole and unchanged.
  bool programme(const std::string& nom, texte::Texte& t);

 private:
  struct Etat;
  std::unique_ptr<Etat> e_;
};

}  // namespace shell
