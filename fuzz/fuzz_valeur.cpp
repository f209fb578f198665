// The value of a text and the numeric forms written back: the input read as a text, and
// its first bytes taken as the bits of a double and of a float.
#include <cmath>
#include <cstring>
#include <string>

#include "commun/nombres.h"
#include "fuzz_commun.h"

namespace {

bool caracteres_de_nombre(const std::string& s, bool position_signe) {
  if (position_signe && (s.empty() || (s[0] != ' ' && s[0] != '-'))) return false;
  for (size_t i = position_signe ? 1 : 0; i < s.size(); ++i) {
    char c = s[i];
    if (!(c >= '0' && c <= '9') && c != '.' && !(c == '-' && i == 0)) return false;
  }
  return s.size() > (position_signe ? 1u : 0u) && s.find('.') == s.rfind('.') && s.back() != '.';
}

// The form read back lies within the rounding of its digits.
void relire(const std::string& forme, double v, double precision) {
  double r = commun::valeur(forme);
  // The largest doubles round to 15 digits beyond the largest double: infinity again.
  if (std::isinf(r) && std::fabs(v) >= 1.797693134862315e308) return;
  if (!(std::fabs(r - v) <= precision * std::fabs(v) + 1e-300)) std::abort();
}

void formes_double(double v) {
  std::string s = commun::forme_standard(v);
  std::string n = commun::forme_standard_sans_signe(v);
  if (s.substr(1) != n) std::abort();
  if (!std::isfinite(v)) return;
  if (!caracteres_de_nombre(s, true)) std::abort();
  relire(s, v, 1e-13);
}

void formes_float(float v) {
  std::string s = commun::forme_standard(v);
  std::string n = commun::forme_standard_sans_signe(v);
  std::string g = commun::format_general(v);
  if (s.substr(1) != n) std::abort();
  if (!std::isfinite(v)) return;
  if (!caracteres_de_nombre(s, true) || !caracteres_de_nombre(g, false)) std::abort();
  // No "0" before the point in the standard form, one in the general format.
  if (s.size() > 1 && s[1] == '.' && (g.empty() || g.find("0.") == std::string::npos)) std::abort();
  relire(s, v, 1e-6);
  // The general format gives the shortest digits that read back as the same float (far
  // fewer than 7 for the smallest ones), else 7 rounded ones.
  if (static_cast<float>(commun::valeur(g)) != v) relire(g, v, 1e-6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  double v = commun::valeur(texte);
  if (std::isnan(v)) std::abort();
  // A value read from a text reads the same from its own leading blanks onwards.
  size_t debut = texte.find_first_not_of(" \t");
  if (debut != std::string_view::npos && commun::valeur(texte.substr(debut)) != v) std::abort();
  formes_double(v);
  formes_float(static_cast<float>(v));

  if (size >= sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    formes_double(d);
  }
  if (size >= sizeof(float)) {
    float f;
    std::memcpy(&f, data, sizeof f);
    formes_float(f);
  }
  return 0;
}
