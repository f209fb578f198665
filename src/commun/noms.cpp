#include "commun/noms.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "commun/cp850.h"

namespace commun {

namespace {

// A byte of the name on disk that is no character of the codeset.
constexpr char32_t INVALIDE = 0xFFFFFFFF;

struct Iconv {
  iconv_t d = reinterpret_cast<iconv_t>(-1);
  bool ouvert() const { return d != reinterpret_cast<iconv_t>(-1); }
  void fermer() {
    if (ouvert()) iconv_close(d);
    d = reinterpret_cast<iconv_t>(-1);
  }
};

struct Etat {
  std::string jeu;
  bool utf8 = true;
  Iconv lire, ecrire;  // codeset -> UTF-32LE, and back
  // (directory on disk, name shown) -> real name, and (directory, real name) -> name shown;
  // only for the names that do not show as themselves.
  std::map<std::pair<std::string, std::string>, std::string> reels;
  std::map<std::pair<std::string, std::string>, std::string> montres;
};

std::string jeu_de_l_environnement() {
  locale_t l = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (l == static_cast<locale_t>(nullptr)) return "UTF-8";
  std::string jeu = nl_langinfo_l(CODESET, l);  // the environment's, not what the screen set
  freelocale(l);
  return jeu;
}

void regler(Etat& e, const std::string& jeu) {
  e.lire.fermer();
  e.ecrire.fermer();
  e.reels.clear();
  e.montres.clear();
  e.jeu = jeu;
  std::string j;
  for (char c : jeu)
    if (c != '-' && c != '_') j += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // The C and POSIX locales say ASCII; names are UTF-8 there, as the screen is.
  e.utf8 = j.empty() || j == "UTF8" || j == "ANSIX3.41968" || j == "ASCII" || j == "USASCII";
  if (e.utf8) {
    e.jeu = "UTF-8";
    return;
  }
  e.lire.d = iconv_open("UTF-32LE", jeu.c_str());
  e.ecrire.d = iconv_open(jeu.c_str(), "UTF-32LE");
  if (!e.lire.ouvert() || !e.ecrire.ouvert()) {
    e.lire.fermer();
    e.ecrire.fermer();
    e.utf8 = true;
    e.jeu = "UTF-8";
  }
}

// Never destroyed: names may still be turned at the very end of the process (an atexit).
Etat& etat() {
  static Etat* e = [] {
    Etat* x = new Etat;
    regler(*x, jeu_de_l_environnement());
    return x;
  }();
  return *e;
}

std::u32string points_de_utf32(const std::string& s) {
  std::u32string r;
  for (size_t i = 0; i + 4 <= s.size(); i += 4) {
    auto o = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    r += o(0) | (o(1) << 8) | (o(2) << 16) | (o(3) << 24);
  }
  return r;
}

std::string utf32_de_points(const std::u32string& p) {
  std::string s;
  for (char32_t c : p)
    for (int k = 0; k < 4; ++k) s += static_cast<char>((c >> (8 * k)) & 0xFF);
  return s;
}

// One pass of iconv through a small buffer, what it made appended to sortie. False when it
// stopped at input it cannot convert (in then points at it); true when it only ran out of
// room or reached the end.
bool convertir(iconv_t d, char*& in, size_t& reste, std::string& sortie) {
  char tampon[256];
  char* out = tampon;
  size_t place = sizeof tampon;
  const bool bon = iconv(d, &in, &reste, &out, &place) != static_cast<size_t>(-1) || errno == E2BIG;
  sortie.append(tampon, static_cast<size_t>(out - tampon));
  return bon;
}

// Characters of a name on disk; INVALIDE for a byte that is none.
std::u32string decoder(std::string_view disque) {
  Etat& e = etat();
  std::u32string r;
  if (e.utf8) {
    size_t i = 0;
    while (i < disque.size()) {
      char32_t p;
      if (lire_point(disque, i, p)) {
        r += p;
      } else {
        r += INVALIDE;
        ++i;
      }
    }
    return r;
  }
  iconv(e.lire.d, nullptr, nullptr, nullptr, nullptr);
  std::string entree(disque);
  char* in = entree.data();
  size_t reste = entree.size();
  while (reste > 0) {
    std::string morceau;
    bool bon = convertir(e.lire.d, in, reste, morceau);
    r += points_de_utf32(morceau);
    if (!bon) {
      // A byte that is no character: shown as lacking, and the reading goes on after it.
      r += INVALIDE;
      ++in;
      --reste;
      iconv(e.lire.d, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return r;
}

// Characters to the bytes of the codeset; false when one has no place in it.
bool encoder(const std::u32string& points, std::string& sortie) {
  Etat& e = etat();
  std::string r;
  if (e.utf8) {
    for (char32_t p : points) ajouter_utf8(r, p);
    sortie = std::move(r);
    return true;
  }
  iconv(e.ecrire.d, nullptr, nullptr, nullptr, nullptr);
  std::string entree = utf32_de_points(points);
  char* in = entree.data();
  size_t reste = entree.size();
  while (reste > 0)
    if (!convertir(e.ecrire.d, in, reste, r)) return false;
  // Shift states of a stateful codeset end where the name ends.
  char tampon[64];
  char* out = tampon;
  size_t place = sizeof tampon;
  iconv(e.ecrire.d, nullptr, nullptr, &out, &place);
  r.append(tampon, static_cast<size_t>(out - tampon));
  sortie = std::move(r);
  return true;
}

// One part of a path, as code page 850 shows it; exact when nothing was lacking.
struct Vue {
  std::string texte;
  bool exacte = true;
};

Vue montrer(std::string_view disque) {
  Vue v;
  for (char32_t p : decoder(disque)) {
    int octet = p == INVALIDE || p == '/' ? -1 : cp850_de(p);
    if (octet < 0x20 || octet == 0x7F) {
      v.texte += REMPLACEMENT;
      v.exacte = false;
    } else {
      v.texte += static_cast<char>(octet);
    }
  }
  return v;
}

// One part of a path as shown, to the disk, with no kept name.
bool ecrire_partie(std::string_view montre, std::string& disque) {
  std::u32string points;
  for (char c : montre) {
    if (c == '\0' || c == '/') return false;
    points += unicode_de(static_cast<unsigned char>(c));
  }
  return encoder(points, disque);
}

// The key of a directory in the kept names: one "/" between parts, none at the end.
std::string cle(std::string_view repertoire) {
  std::string r;
  for (char c : repertoire)
    if (c != '/' || r.empty() || r.back() != '/') r += c;
  if (r.size() > 1 && r.back() == '/') r.pop_back();
  if (r.empty() || r == "./") r = ".";
  return r;
}

std::string numerote(const std::string& s, int n) {
  size_t point = s.rfind('.');
  std::string marque = "~" + std::to_string(n);
  if (point == std::string::npos || point == 0) return s + marque;
  return s.substr(0, point) + marque + s.substr(point);
}

// The name shown for the real name reel of the directory (its key), v being how it shows.
// exactes: the names of the same listing that show as themselves; without a listing, the
// disk is asked.
std::string afficher(const std::string& repertoire, const std::string& reel, const Vue& v,
                     const std::set<std::string>* exactes) {
  Etat& e = etat();
  auto deja = e.montres.find({repertoire, reel});
  if (deja != e.montres.end()) return deja->second;
  auto pris = [&](const std::string& s) {
    auto r = e.reels.find({repertoire, s});
    if (r != e.reels.end()) return r->second != reel;
    if (v.exacte && s == v.texte) return false;
    if (exactes) return exactes->count(s) > 0;
    std::string d;
    struct stat st;
    return ecrire_partie(s, d) && ::lstat((repertoire + "/" + d).c_str(), &st) == 0;
  };
  std::string montre = v.texte;
  for (int n = 2; pris(montre); ++n) montre = numerote(v.texte, n);
  if (v.exacte && montre == v.texte) return montre;
  e.reels[{repertoire, montre}] = reel;
  e.montres[{repertoire, reel}] = montre;
  return montre;
}

bool special(std::string_view partie) { return partie.empty() || partie == "." || partie == ".."; }

}  // namespace

const std::string& jeu_des_noms() { return etat().jeu; }

void fixer_jeu_des_noms(const std::string& jeu) { regler(etat(), jeu.empty() ? jeu_de_l_environnement() : jeu); }

void oublier_noms() {
  etat().reels.clear();
  etat().montres.clear();
}

bool nom_sur_disque(std::string_view nom, std::string& disque) {
  Etat& e = etat();
  std::string r;
  size_t i = 0;
  for (;;) {
    size_t j = nom.find('/', i);
    std::string_view partie = nom.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    if (special(partie)) {
      r += partie;
    } else {
      auto k = e.reels.find({cle(r), std::string(partie)});
      if (k != e.reels.end()) {
        r += k->second;
      } else {
        std::string d;
        if (!ecrire_partie(partie, d)) return false;
        r += d;
      }
    }
    if (j == std::string_view::npos) break;
    r += '/';
    i = j + 1;
  }
  disque = std::move(r);
  return true;
}

std::string nom_affiche(std::string_view disque) {
  std::string r, fait;
  size_t i = 0;
  for (;;) {
    size_t j = disque.find('/', i);
    std::string_view partie = disque.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    r += special(partie) ? std::string(partie) : afficher(cle(fait), std::string(partie), montrer(partie), nullptr);
    fait += partie;
    if (j == std::string_view::npos) break;
    r += '/';
    fait += '/';
    i = j + 1;
  }
  return r;
}

std::vector<std::string> noms_affiches(std::string_view repertoire_disque, const std::vector<std::string>& noms) {
  std::vector<Vue> vues;
  vues.reserve(noms.size());
  std::set<std::string> exactes;
  for (const std::string& n : noms) {
    vues.push_back(montrer(n));
    if (vues.back().exacte) exactes.insert(vues.back().texte);
  }
  const std::string repertoire = cle(repertoire_disque);
  std::vector<std::string> r;
  r.reserve(noms.size());
  for (size_t i = 0; i < noms.size(); ++i) r.push_back(afficher(repertoire, noms[i], vues[i], &exactes));
  return r;
}

std::string nom_en_utf8(std::string_view nom) {
  std::string disque;
  if (!nom_sur_disque(nom, disque)) return utf8(nom);
  std::string r;
  for (char32_t p : decoder(disque)) ajouter_utf8(r, p == INVALIDE ? char32_t(0xFFFD) : p);
  return r;
}

std::string nom_tel_quel(std::string_view nom) {
  std::string disque;
  if (!nom_sur_disque(nom, disque)) return utf8(nom);
  bool lisible = true;
  for (char32_t p : decoder(disque)) lisible = lisible && p != INVALIDE && p >= 0x20 && p != 0x7f;
  if (lisible) return disque;
  static const char chiffres[] = "0123456789abcdef";
  std::string r = "$'";
  for (unsigned char c : disque) {
    if (c == '\\' || c == '\'') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      r += static_cast<char>(c);
    } else {
      r += "\\x";
      r += chiffres[c >> 4];
      r += chiffres[c & 15];
    }
  }
  return r + "'";
}

}  // namespace commun
