#include "commun/nombres.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace commun {

namespace {

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

// Significant digits of a value and the decimal exponent of the first one:
// 0.0305 is {"305", -2}. Trailing zeros are removed.
struct Decimal {
  std::string chiffres;
  int exposant = 0;
};

// Reads a "d.ddde+XX" text of std::to_chars into its digits and exponent.
Decimal lire_scientifique(const char* debut, const char* fin) {
  Decimal d;
  const char* p = debut;
  for (; p < fin && *p != 'e'; ++p)
    if (est_chiffre(*p)) d.chiffres += *p;
  if (p < fin) std::from_chars(p + (p[1] == '+' ? 2 : 1), fin, d.exposant);
  return d;
}

void retirer_zeros_fin(Decimal& d) {
  while (d.chiffres.size() > 1 && d.chiffres.back() == '0') d.chiffres.pop_back();
}

// The positive finite value v rounded half up to n significant digits. The rounding is
// taken on the exact decimal value of the binary number: 40 digits settle it unless they
// sit on a tie (5000... or 4999...), and then the exact expansion is written out.
Decimal arrondir(double v, int n) {
  char tampon[1100];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::scientific, 39);
  Decimal d = lire_scientifique(tampon, r.ptr);
  std::string_view reste = std::string_view(d.chiffres).substr(n);
  bool douteux = (reste[0] == '5' && reste.find_first_not_of('0', 1) == std::string_view::npos) ||
                 (reste[0] == '4' && reste.find_first_not_of('9', 1) == std::string_view::npos);
  if (douteux) {
    // A double has at most 767 significant digits: 800 give its exact value.
    r = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::scientific, 800);
    d = lire_scientifique(tampon, r.ptr);
  }
  bool vers_le_haut = d.chiffres[n] >= '5';
  d.chiffres.resize(n);
  if (vers_le_haut) {
    int i = n - 1;
    while (i >= 0 && d.chiffres[i] == '9') d.chiffres[i--] = '0';
    if (i >= 0) {
      ++d.chiffres[i];
    } else {
      d.chiffres.insert(d.chiffres.begin(), '1');
      d.chiffres.pop_back();
      ++d.exposant;
    }
  }
  retirer_zeros_fin(d);
  return d;
}

// Fixed-point layout of the digits, no exponent.
std::string disposer(const Decimal& d, bool zero_devant_point) {
  std::string entiere, fraction;
  if (d.exposant >= 0) {
    size_t longueur = static_cast<size_t>(d.exposant) + 1;
    if (d.chiffres.size() <= longueur) {
      entiere = d.chiffres + std::string(longueur - d.chiffres.size(), '0');
    } else {
      entiere = d.chiffres.substr(0, longueur);
      fraction = d.chiffres.substr(longueur);
    }
  } else {
    if (zero_devant_point) entiere = "0";
    fraction = std::string(static_cast<size_t>(-d.exposant - 1), '0') + d.chiffres;
  }
  return fraction.empty() ? entiere : entiere + "." + fraction;
}

std::string non_fini(double v) {
  if (std::isnan(v)) return " NaN";
  return v < 0 ? "-Inf" : " Inf";
}

std::string forme(double v, int chiffres) {
  if (!std::isfinite(v)) return non_fini(v);
  if (v == 0) return " 0";
  std::string signe = v < 0 ? "-" : " ";
  return signe + disposer(arrondir(std::fabs(v), chiffres), false);
}

}  // namespace

double valeur(std::string_view texte) {
  size_t i = 0;
  while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
  bool negatif = false;
  if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
  std::string nombre;
  bool chiffre_vu = false, non_nul_avant_point = false;
  while (i < texte.size() && est_chiffre(texte[i])) {
    non_nul_avant_point |= texte[i] != '0';
    nombre += texte[i++];
    chiffre_vu = true;
  }
  if (i < texte.size() && texte[i] == '.') {
    nombre += texte[i++];
    while (i < texte.size() && est_chiffre(texte[i])) {
      nombre += texte[i++];
      chiffre_vu = true;
    }
  }
  if (!chiffre_vu) return 0;
  if (nombre.back() == '.') nombre.pop_back();
  // from_chars, unlike strtod, ignores the locale: the point stays the separator.
  double v = 0;
  auto r = std::from_chars(nombre.data(), nombre.data() + nombre.size(), v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range)
    v = non_nul_avant_point ? std::numeric_limits<double>::infinity() : 0.0;
  return negatif ? -v : v;
}

std::string forme_standard(float v) { return forme(static_cast<double>(v), 7); }
std::string forme_standard(double v) { return forme(v, 15); }
std::string forme_standard_sans_signe(float v) { return forme_standard(v).substr(1); }
std::string forme_standard_sans_signe(double v) { return forme_standard(v).substr(1); }

std::string format_general(float v) {
  if (!std::isfinite(v)) return non_fini(v).substr(v < 0 ? 0 : 1);
  if (v == 0) return "0";
  float a = std::fabs(v);
  char tampon[64];
  // The shortest digits that read back as the same float; beyond 7 digits, 7 rounded.
  auto r = std::to_chars(tampon, tampon + sizeof tampon, a, std::chars_format::scientific);
  Decimal d = lire_scientifique(tampon, r.ptr);
  if (d.chiffres.size() > 7) {
    r = std::to_chars(tampon, tampon + sizeof tampon, a, std::chars_format::scientific, 6);
    d = lire_scientifique(tampon, r.ptr);
  }
  retirer_zeros_fin(d);
  return (v < 0 ? "-" : "") + disposer(d, true);
}

std::string entier(long long n) { return std::to_string(n); }

std::string entier_groupe(long long n) {
  const std::string chiffres = std::to_string(n < 0 ? -n : n);
  std::string s = n < 0 ? "-" : "";
  for (size_t i = 0; i < chiffres.size(); ++i) {
    if (i > 0 && (chiffres.size() - i) % 3 == 0) s += ' ';
    s += chiffres[i];
  }
  return s;
}

}  // namespace commun
