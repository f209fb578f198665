// The undo history of the program box under random edits: a text, then edits taken from the
// input (typing, Backspace and Delete, replacing a selection, a paste, a caret move, an undo
// or a redo now and then). Once they are done, undoing everything must give the text as it
// was at the start, and redoing as many steps the text as it was at the end.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "ui/modele.h"
#include "ui/zone_texte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider d(data, size);
  ui::Controle c;
  c.genre = ui::Genre::zone_texte;
  c.longueur_max = d.ConsumeBool() ? 0 : d.ConsumeIntegralInRange<size_t>(1, 4096);
  std::string depart = d.ConsumeRandomLengthString(512);
  if (c.longueur_max && depart.size() > c.longueur_max) depart.resize(c.longueur_max);
  c.fixer_texte(texte::Texte(depart));
  c.historique.actif = true;
  // Fewer steps than the history keeps, so that undoing everything goes back to the start.
  for (int pas = 0; pas < 200 && d.remaining_bytes() > 0; ++pas) {
    const size_t n = c.texte.size();
    switch (d.ConsumeIntegralInRange<int>(0, 8)) {
      case 0:
      case 1: {
        char o = d.ConsumeIntegral<char>();
        c.remplacer_selection(std::string(1, o), texte::Nature::frappe);
        break;
      }
      case 2: c.effacer(true); break;
      case 3: c.effacer(false); break;
      case 4: {
        size_t a = d.ConsumeIntegralInRange<size_t>(0, n), b = d.ConsumeIntegralInRange<size_t>(0, n);
        c.fixer_selection(a, b);
        break;
      }
      case 5: c.saisir(d.ConsumeRandomLengthString(64)); break;
      case 6: {
        std::u32string colle;
        for (char o : d.ConsumeRandomLengthString(64)) colle.push_back(static_cast<unsigned char>(o));
        ui::coller(c, colle);
        break;
      }
      case 7: c.annuler(); break;
      case 8: c.retablir(); break;
    }
    if (c.longueur_max && c.texte.size() > c.longueur_max) std::abort();
    if (c.ancre > c.texte.size() || c.curseur > c.texte.size()) std::abort();
  }
  const std::string arrivee = c.texte.substr(0, c.texte.size());
  size_t annules = 0;
  while (c.annuler()) ++annules;
  if (!(c.texte == depart)) std::abort();
  // As many steps redone as were undone: the text at the end again (steps undone before the
  // end and never replaced may still wait beyond it).
  for (size_t k = 0; k < annules; ++k)
    if (!c.retablir()) std::abort();
  if (!(c.texte == arrivee)) std::abort();
  return 0;
}
