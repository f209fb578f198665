#pragma once
// The undo history of a text box. A step is an edit and nothing else: where it happened,
// the text it removed and the text it inserted, with the selection before and after. Of
// the two texts it holds only the one that is not in the box: what it removed while it can
// be undone, what it inserted once undone; the other is read from the box. It never holds
// a copy of the whole text: a whole new text (a renumbering) keeps the old one once, its
// blocks moved out of the box rather than copied.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "texte/texte.h"

namespace texte {

using Instant = std::chrono::steady_clock::time_point;

// What kind of edit: runs of typed characters, of Backspace and of Delete become one step;
// every other edit (Enter, cut, paste, an insertion, a whole new text) is a step of its own.
enum class Nature { autre, frappe, effacement_arriere, effacement_avant };

struct Selection {
  size_t ancre = 0, curseur = 0;
  bool operator==(const Selection&) const = default;
};

struct Pas_historique {
  size_t position = 0;      // where the removed text stood and the inserted one stands
  size_t longueur_retire = 0, longueur_insere = 0;
  Texte retire;             // held while the step can be undone, else empty
  Texte insere;             // held once the step was undone, else empty
  Selection avant, apres;   // the selection before the edit, and after it
  Nature nature = Nature::autre;
  Instant quand{};          // the last edit merged into this step
};

class Historique {
 public:
  // A pause this long between two keystrokes ends a run.
  static constexpr std::chrono::milliseconds PAUSE{2000};
  // The oldest steps go first past this many steps...
  static constexpr size_t PAS_MAX = 1000;
  // ...or past this many characters held, or twice the text's size when that is more.
  static constexpr size_t CARACTERES_MIN = 65534;

  bool actif = false;                  // off: nothing is recorded
  std::function<Instant()> horloge;    // unset: the steady clock

  // An edit just made, on a text now taille characters long: at position, retire gave way
  // to insere characters. It continues the last step when it is of the same run kind,
  // follows it where it ended and comes before the pause; otherwise it is a new step. Any
  // new edit ends what could be redone.
  void noter(size_t position, Texte retire, size_t insere, Selection avant, Selection apres,
             Nature nature, size_t taille);
  // The text's version after the last change the history knows of: a text whose version is
  // another was changed behind its back, and its steps no longer apply.
  void suivre(uint64_t version) { version_ = version; }
  uint64_t version() const { return version_; }
  // The next edit starts a step of its own (the caret moved, or a step was undone).
  void couper() { coupe_ = true; }
  void vider();

  bool peut_annuler() const { return !annuler_.empty(); }
  bool peut_retablir() const { return !retablir_.empty(); }
  // The step that undo would reverse, and the one redo would apply again; nullptr if none.
  const Pas_historique* a_annuler() const { return annuler_.empty() ? nullptr : &annuler_.back(); }
  const Pas_historique* a_retablir() const { return retablir_.empty() ? nullptr : &retablir_.back(); }
  // The step reversed (undo) or made again (redo) in t, which holds what the step left
  // there; it moves to the other side.
  void annuler(Texte& t);
  void retablir(Texte& t);

  size_t nombre_pas() const { return annuler_.size() + retablir_.size(); }
  size_t caracteres() const { return caracteres_; }  // held by the steps

 private:
  Instant maintenant() const;
  bool continue_le_dernier(size_t position, const Texte& retire, size_t insere, Nature nature,
                           Instant t) const;
  static size_t poids(const Pas_historique& p) { return p.retire.size() + p.insere.size(); }

  std::deque<Pas_historique> annuler_;   // the oldest first
  std::deque<Pas_historique> retablir_;  // the next to redo last
  size_t caracteres_ = 0;                // held by both
  bool coupe_ = true;
  uint64_t version_ = 0;
};

}  // namespace texte
