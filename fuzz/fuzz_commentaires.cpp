// Comment removal on a program text made of the input.
#include "fuzz_commun.h"
#include "verification/moteur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  std::string t = texte;
  const std::optional<verification::Message> message = verification::Retirer_commentaires(t);
  const bool ok = !message;
  if (!ok && (message->titre.empty() || message->texte.empty())) std::abort();
  if (!ok) {
    // Refused: the text is left as it was.
    if (t != texte) std::abort();
    return 0;
  }
  // Every comment gone, everything else kept in order.
  if (t.find('(') != std::string::npos || t.size() > texte.size()) std::abort();
  size_t j = 0;
  for (char c : t) {
    j = texte.find(c, j);
    if (j == std::string::npos) std::abort();
    ++j;
  }
  std::string t2 = t;
  if (verification::Retirer_commentaires(t2) || t2 != t) std::abort();
  return 0;
}
