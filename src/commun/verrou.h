#pragma once
// The lock an editor keeps beside the program it has open, as nano and vim do: ".NAME.qlk"
// in the program's directory, holding who has it (user, host, process). Another Quelmar
// opening the same program sees it; one left by a process that is gone is taken over.
#include <string>

namespace commun {

struct Occupant {
  std::string utilisateur, hote;  // as the system names them (not code page 850)
  long processus = 0;
};

enum class Prise {
  prise,      // the lock is ours
  occupee,    // another Quelmar, alive (or on another host), holds it: qui says who
  impossible, // the directory cannot hold it (read-only, gone...): no lock, and no error
};
class Verrou;
// Takes the lock of the program nom (a name as the program holds it) into v, letting go the
// one v held.
Prise prendre_verrou(const std::string& nom, Verrou& v, Occupant& qui);

// A lock held by this process; removed when it is let go, and at the process's end.
class Verrou {
 public:
  Verrou() = default;
  Verrou(const Verrou&) = delete;
  Verrou& operator=(const Verrou&) = delete;
  Verrou(Verrou&& v) noexcept;
  Verrou& operator=(Verrou&& v) noexcept;
  ~Verrou() { lacher(); }
  void lacher();
  bool tenu() const { return !fichier_.empty(); }
  const std::string& programme() const { return programme_; }  // the program's name, shown

 private:
  friend Prise prendre_verrou(const std::string&, Verrou&, Occupant&);
  std::string fichier_;    // the lock's name on disk
  std::string programme_;
};

// Every lock this process holds, removed: for an end that skips what std::exit runs.
void lacher_verrous_du_processus();
// The lock's name beside the program: ".NAME.qlk".
std::string nom_verrou(const std::string& nom);

}  // namespace commun
