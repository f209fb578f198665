// Code page 850 conversions on the input taken both as UTF-8 and as CP850 bytes.
#include <string>

#include "commun/cp850.h"
#include "fuzz_commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view entree(reinterpret_cast<const char*>(data), size);

  // As UTF-8: a text that converts comes back the same way.
  std::string cp = "inchangé";
  if (commun::vers_cp850(entree, cp)) {
    if (commun::utf8(cp) != entree) std::abort();
    if (commun::cp850(entree) != cp) std::abort();
  } else if (cp != "inchangé") {
    std::abort();  // a failed conversion leaves the output alone
  }
  std::string literal = commun::cp850(entree);
  if (literal.size() > entree.size()) std::abort();

  // As CP850: every byte has its character, and back.
  std::string u = commun::utf8(entree);
  std::string retour;
  if (!commun::vers_cp850(u, retour) || retour != entree) std::abort();

  // Upper case: byte for byte, settled after one pass, ASCII letters as majuscules_ascii.
  std::string m = commun::majuscules(entree);
  std::string a = commun::majuscules_ascii(entree);
  if (m.size() != entree.size() || a.size() != entree.size()) std::abort();
  if (commun::majuscules(m) != m || commun::majuscules_ascii(a) != a) std::abort();
  for (size_t i = 0; i < entree.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(entree[i]);
    if (static_cast<unsigned char>(m[i]) != commun::majuscule(c)) std::abort();
    if (c < 0x80 && m[i] != a[i]) std::abort();
    if (c >= 0x80 && a[i] != entree[i]) std::abort();
    if (commun::cp850_de(commun::unicode_de(c)) != c) std::abort();
  }
  return 0;
}
