/*
 * Keeps the undo and redo steps of a text on two stacks, without touching the text itself. Edits
 * enter through noter, which joins one to the newest step when it carries on the same run of
 * typing or erasing, and otherwise opens a new step. caracteres_ covers the steps of both stacks,
 * and coupe_ forbids the next join.
 */
#include "ui/historique.h"

#include <algorithm>

namespace ui {

Instant Historique::maintenant() const { return horloge ? horloge() : std::chrono::steady_clock::now(); }

bool Historique::continue_le_dernier(size_t position, std::string_view retire, std::string_view insere,
                                     Nature nature, Instant t) const {
  if (coupe_ || annuler_.empty() || nature == Nature::autre) return false;
  const Pas_historique& d = annuler_.back();
  // horloge can be supplied from outside: if it steps back, the negative gap would otherwise pass
  // for a short pause.
  if (d.nature != nature || t - d.quand >= PAUSE || t < d.quand) return false;
  switch (nature) {
    case Nature::frappe:  // typed right after the last character typed
      return retire.empty() && position == d.position + d.insere.size();
    case Nature::effacement_arriere:  // Backspace: the character before the last one removed
      // A step at 4 is continued by one character removed at 3, since 3 + 1 == 4.
      return insere.empty() && d.insere.empty() && position + retire.size() == d.position;
    case Nature::effacement_avant:  // Delete: the character now at the same place
      return insere.empty() && d.insere.empty() && position == d.position;
    case Nature::autre: break;
  }
  return false;
}

void Historique::noter(size_t position, std::string_view retire, std::string_view insere, Selection avant,
                       Selection apres, Nature nature, size_t taille) {
  if (!actif) return;
  // A new edit drops the redo steps, so their weight must leave the total first.
  for (const auto& p : retablir_) caracteres_ -= poids(p);
  retablir_.clear();
  Instant t = maintenant();
  if (continue_le_dernier(position, retire, insere, nature, t)) {
    Pas_historique& d = annuler_.back();
    if (nature == Nature::frappe) {
      d.insere.append(insere);
    } else if (nature == Nature::effacement_arriere) {
      d.retire.insert(0, retire);
      d.position = position;
    } else {
      d.retire.append(retire);
    }
    // avant stays that of the run's first edit, so one undo can go back to before the whole run.
    d.apres = apres;
    d.quand = t;
    caracteres_ += retire.size() + insere.size();
  } else {
    Pas_historique p;
    p.position = position;
    p.retire.assign(retire);
    p.insere.assign(insere);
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

void Historique::annule() {
  if (annuler_.empty()) return;
  // The step only changes stacks, so caracteres_ stays as it is.
  retablir_.push_back(std::move(annuler_.back()));
  annuler_.pop_back();
  coupe_ = true;
}

void Historique::retabli() {
  if (retablir_.empty()) return;
  annuler_.push_back(std::move(retablir_.back()));
  retablir_.pop_back();
  coupe_ = true;
}

}  // namespace ui
