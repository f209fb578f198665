/*
 * Records the edits of a text as steps and plays them backwards or forwards. Two stacks hold the
 * steps, and undo and redo move one from the top of one stack to the other while swapping text
 * with the box. The count of characters held follows each move, as it decides when old steps are
 * dropped.
 */
#include "texte/historique.h"

#include <algorithm>

namespace texte {

Instant Historique::maintenant() const { return horloge ? horloge() : std::chrono::steady_clock::now(); }

bool Historique::continue_le_dernier(size_t position, const Texte& retire, size_t insere, Nature nature,
                                     Instant t) const {
  if (coupe_ || annuler_.empty() || nature == Nature::autre) return false;
  const Pas_historique& d = annuler_.back();
  // The clock can be replaced through horloge, so a time earlier than the last edit is possible;
  // it starts a new step.
  if (d.nature != nature || t - d.quand >= PAUSE || t < d.quand) return false;
  switch (nature) {
    case Nature::frappe:  // typed right after the last character typed
      return retire.empty() && position == d.position + d.longueur_insere;
    case Nature::effacement_arriere:  // Backspace: the character before the last one removed
      return insere == 0 && d.longueur_insere == 0 && position + retire.size() == d.position;
    case Nature::effacement_avant:  // Delete: the character now at the same place
      return insere == 0 && d.longueur_insere == 0 && position == d.position;
    case Nature::autre: break;
  }
  return false;
}

void Historique::noter(size_t position, Texte retire, size_t insere, Selection avant, Selection apres,
                       Nature nature, size_t taille) {
  if (!actif) return;
  for (const auto& p : retablir_) caracteres_ -= poids(p);
  retablir_.clear();
  Instant t = maintenant();
  if (continue_le_dernier(position, retire, insere, nature, t)) {
    Pas_historique& d = annuler_.back();
    // Only removed text weighs here. Backspace over "c" then "b" puts the newer piece in front,
    // giving "bc", and moves the position back; Delete adds its piece behind.
    caracteres_ += retire.size();
    if (nature == Nature::frappe) {
      d.longueur_insere += insere;
    } else if (nature == Nature::effacement_arriere) {
      retire.append(d.retire.chaine());
      d.retire = std::move(retire);
      d.position = position;
    } else {
      d.retire.append(retire.chaine());
    }
    // avant is left alone, so undoing a run brings back the selection from before its first
    // keystroke.
    d.longueur_retire = d.retire.size();
    d.apres = apres;
    d.quand = t;
  } else {
    Pas_historique p;
    p.position = position;
    p.longueur_retire = retire.size();
    p.longueur_insere = insere;
    p.retire = std::move(retire);
    p.avant = avant;
    p.apres = apres;
    p.nature = nature;
    p.quand = t;
    caracteres_ += poids(p);
    annuler_.push_back(std::move(p));
  }
  coupe_ = false;
  // The oldest steps go first; the newest always stays, however big.
  size_t plafond = std::max(CARACTERES_MIN, 2 * taille);
  // For 10 characters of text the ceiling stays at 65534; for 100000 it is 200000.
  while (annuler_.size() > 1 && (annuler_.size() > PAS_MAX || caracteres_ > plafond)) {
    caracteres_ -= poids(annuler_.front());
    annuler_.pop_front();
  }
}

void Historique::vider() {
  annuler_.clear();
  retablir_.clear();
  caracteres_ = 0;
  coupe_ = true;
}

void Historique::annuler(Texte& t) {
  if (annuler_.empty()) return;
  Pas_historique& p = annuler_.back();
  // The weight is taken off before the swap and added after it. Undoing "ab" replaced by "xyz"
  // turns a weight of 2 into 3.
  caracteres_ -= poids(p);
  // What the edit inserted leaves the box for the step; what it removed goes back.
  p.insere = t.couper(p.position, p.longueur_insere);
  t.inserer(p.position, std::move(p.retire));
  p.retire = Texte();
  caracteres_ += poids(p);
  retablir_.push_back(std::move(p));
  annuler_.pop_back();
  coupe_ = true;
  version_ = t.version();
}

void Historique::retablir(Texte& t) {
  if (retablir_.empty()) return;
  Pas_historique& p = retablir_.back();
  // The same swap the other way: the removed text is cut out again and the inserted text handed
  // back to the box.
  caracteres_ -= poids(p);
  p.retire = t.couper(p.position, p.longueur_retire);
  t.inserer(p.position, std::move(p.insere));
  p.insere = Texte();
  caracteres_ += poids(p);
  annuler_.push_back(std::move(p));
  retablir_.pop_back();
  coupe_ = true;
  version_ = t.version();
}

}  // namespace texte
