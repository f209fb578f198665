#include "comparaison/lecture.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "commun/cp850.h"
#include "commun/lignes.h"

namespace comparaison::lecture {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }
bool blanc(char c) { return c == ' ' || c == '\t'; }
bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t apres_blancs(std::string_view t, std::size_t p) {
  while (p < t.size() && blanc(t[p])) ++p;
  return p;
}
std::size_t apres_chiffres(std::string_view t, std::size_t p) {
  while (p < t.size() && chiffre(t[p])) ++p;
  return p;
}

// A block number as a key: N010 and N10 name the same block, N and N0 name 0.
std::string_view cle(std::string_view chiffres) {
  std::size_t p = chiffres.find_first_not_of('0');
  return p == std::string_view::npos ? std::string_view("0") : chiffres.substr(p);
}

// A code (G71, M99) as a value; too long a run of digits is no code.
long long code(std::string_view chiffres) {
  chiffres = cle(chiffres);
  if (chiffres.size() > 6) return -1;
  long long v = 0;
  for (char c : chiffres) v = v * 10 + (c - '0');
  return v;
}

// After digits ending at s: "=", blanks allowed before it, makes them a value assigned.
bool affectation(std::string_view t, std::size_t s) {
  s = apres_blancs(t, s);
  return s < t.size() && t[s] == '=';
}

// What a line starts with: its blanks, a block-delete "/" or "/digit", and the block's own
// N number (blanks may stand between N and its digits). N followed by a letter (a sequence
// name) or by digits and "=" (an assignment) makes no block.
struct Tete {
  bool bloc = false;
  std::size_t texte = 0, prefixe = 0, reste = 0;
  std::string_view numero;
};

Tete lire_tete(std::string_view l) {
  Tete t;
  const std::size_t fin = l.size();
  while (t.texte < fin && blanc(l[t.texte])) ++t.texte;
  std::size_t p = t.texte;
  if (p < fin && l[p] == '/') {
    ++p;
    if (p < fin && chiffre(l[p])) ++p;
  }
  t.prefixe = t.reste = p;
  if (p >= fin || (l[p] != 'N' && l[p] != 'n')) return t;
  const std::size_t q = p + 1;
  if (q < fin && lettre(l[q])) return t;
  const std::size_t r = apres_blancs(l, q);
  const std::size_t s = apres_chiffres(l, r);
  if (s == r) {
    if (affectation(l, q)) return t;
    t.reste = q;
  } else {
    if (affectation(l, s)) return t;
    t.numero = l.substr(r, s - r);
    t.reste = s;
  }
  t.bloc = true;
  return t;
}

// A number at r: [+|-] digits [. digits], or a point with digits on neither side (X. is 0).
// Its end, or r when there is none.
std::size_t lire_nombre(std::string_view l, std::size_t r, Nombre& n) {
  std::size_t s = r;
  n = {};
  if (s < l.size() && (l[s] == '+' || l[s] == '-')) n.negatif = l[s++] == '-';
  const std::size_t a = s;
  s = apres_chiffres(l, s);
  n.entiers = l.substr(a, s - a);
  if (s < l.size() && l[s] == '.') {
    n.point = true;
    const std::size_t b = ++s;
    s = apres_chiffres(l, s);
    n.decimales = l.substr(b, s - b);
  }
  if (n.entiers.empty() && !n.point) {
    n = {};
    return r;
  }
  return s;
}

// The addresses of dimensions: a control set for increments reads them in thousandths
// when they are written without a point.
bool dimension(char lettre) { return std::strchr("XYZUVWABCIJKRQ", lettre) != nullptr; }

// Significant digits of a number and the power of ten of the last one.
struct Chiffres {
  std::size_t premier = 0, dernier = 0;  // in entiers + decimales, dernier excluded
  int exposant = 0;
  bool zero() const { return premier == dernier; }
};
Chiffres chiffres_de(const Nombre& n) {
  const std::size_t n1 = n.entiers.size(), t = n1 + n.decimales.size();
  auto chiffre_a = [&](std::size_t k) { return k < n1 ? n.entiers[k] : n.decimales[k - n1]; };
  Chiffres c;
  c.premier = 0;
  while (c.premier < t && chiffre_a(c.premier) == '0') ++c.premier;
  c.dernier = t;
  while (c.dernier > c.premier && chiffre_a(c.dernier - 1) == '0') --c.dernier;
  c.exposant = n.decalage - static_cast<int>(n.decimales.size()) + static_cast<int>(t - c.dernier);
  return c;
}

template <class F>
void pour_chiffres(const Nombre& n, const Chiffres& c, F&& f) {
  const std::size_t n1 = n.entiers.size();
  for (std::size_t k = c.premier; k < c.dernier; ++k) f(k < n1 ? n.entiers[k] : n.decimales[k - n1]);
}

void ecrire_entier(std::string& sortie, long long v) {
  char tampon[24];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  sortie.append(tampon, r.ptr);
}

// Where the programs of a text start, by their number; where its blocks stand.
std::uint32_t trouver(const std::vector<Programme::Bloc>& table, std::string_view chiffres, bool propre,
                      std::uint32_t programme) {
  const std::string_view k = cle(chiffres);
  auto a = std::lower_bound(table.begin(), table.end(), k,
                            [](const Programme::Bloc& b, std::string_view x) { return b.cle < x; });
  if (a == table.end() || a->cle != k) return AUCUNE_LIGNE;
  if (propre)
    for (auto it = a; it != table.end() && it->cle == k; ++it)
      if (it->programme == programme && !it->zero) return it->ligne;
  return a->ligne;
}

constexpr std::size_t AUCUNE_POSITION = std::string_view::npos;

void lire_mots_texte(std::string_view l, std::vector<Mot>& mots) {
  std::size_t fin = l.size();
  while (fin > 0 && blanc(l[fin - 1])) --fin;
  for (std::size_t p = 0; p < fin;) {
    Mot m;
    m.debut = static_cast<std::uint32_t>(p);
    const char c = l[p];
    std::size_t q = p + 1;
    if (blanc(c)) {
      while (q < fin && blanc(l[q])) ++q;
      m.genre = Genre_mot::blancs;
    } else if (c == '(') {
      q = l.find(')', p);
      q = q == AUCUNE_POSITION || q >= fin ? fin : q + 1;
      m.genre = Genre_mot::commentaire;
    } else if (lettre(c) && q < fin && lettre(l[q])) {
      while (q < fin && lettre(l[q])) ++q;
      m.genre = Genre_mot::mot_cle;
    } else if (lettre(c)) {
      while (q < fin && (chiffre(l[q]) || l[q] == '.' || l[q] == '+' || l[q] == '-')) ++q;
      m.genre = Genre_mot::adresse;
      m.lettre = majuscule(c);
    } else if (chiffre(c) || c == '.') {
      while (q < fin && (chiffre(l[q]) || l[q] == '.')) ++q;
      m.genre = Genre_mot::nombre;
    }
    m.fin = static_cast<std::uint32_t>(q);
    mots.push_back(m);
    p = q;
  }
}

}  // namespace

void ecrire_valeur(std::string& sortie, const Nombre& n) {
  const Chiffres c = chiffres_de(n);
  if (c.zero()) {
    sortie += '0';
    return;
  }
  if (n.negatif) sortie += '-';
  pour_chiffres(n, c, [&sortie](char x) { sortie += x; });
  sortie += 'e';
  ecrire_entier(sortie, c.exposant);
}

namespace {

// Billionths: exact for what a program writes, with room for the difference of two.
constexpr int DECIMALES_FIXES = 9;
constexpr std::int64_t FIXE_MAX = 4'000'000'000'000'000'000;

bool en_fixe(std::int64_t mantisse, int exposant, std::int64_t& fixe) {
  const int decalage = exposant + DECIMALES_FIXES;
  if (decalage < 0 || decalage > 18) return mantisse == 0 ? (fixe = 0, true) : false;
  std::int64_t f = mantisse;
  for (int i = 0; i < decalage; ++i) {
    if (f > FIXE_MAX / 10 || f < -FIXE_MAX / 10) return false;
    f *= 10;
  }
  fixe = f;
  return true;
}

}  // namespace

bool valeur_de(const Nombre& n, Valeur& v) {
  const Chiffres c = chiffres_de(n);
  if (c.dernier - c.premier > 18) return false;
  v.mantisse = 0;
  pour_chiffres(n, c, [&v](char x) { v.mantisse = v.mantisse * 10 + (x - '0'); });
  if (n.negatif) v.mantisse = -v.mantisse;
  v.exposant = c.zero() ? 0 : c.exposant;
  v.avec_fixe = en_fixe(v.mantisse, v.exposant, v.fixe);
  return true;
}

bool dans_tolerance(const Valeur& a, const Valeur& b, const Tolerance& t) {
  if (a.mantisse == b.mantisse && a.exposant == b.exposant) return true;
  std::int64_t ft = 0;
  if (a.avec_fixe && b.avec_fixe && en_fixe(t.unites, -t.decimales, ft))
    return (a.fixe > b.fixe ? a.fixe - b.fixe : b.fixe - a.fixe) <= ft;
  // Brought to the smallest power of ten of the three; at most 18 digits each, so a shift
  // of 20 still holds in 128 bits. A larger one means magnitudes far apart.
  const int e = std::min({a.exposant, b.exposant, -t.decimales});
  auto mise_a_l_echelle = [e](std::int64_t m, int exposant, __int128& r) {
    const int decalage = exposant - e;
    if (m != 0 && decalage > 20) return false;
    r = m;
    for (int i = 0; i < decalage && m != 0; ++i) r *= 10;
    return true;
  };
  __int128 x, y, z;
  if (!mise_a_l_echelle(a.mantisse, a.exposant, x) || !mise_a_l_echelle(b.mantisse, b.exposant, y) ||
      !mise_a_l_echelle(t.unites, -t.decimales, z))
    return false;
  const __int128 d = x > y ? x - y : y - x;
  return d <= z;
}

Programme lire_programme(std::string_view texte) {
  Programme p;
  p.lignes = commun::decouper_lignes(texte);
  const std::size_t n = p.lignes.size();
  p.programme_de.resize(n);
  std::uint32_t programmes = 0;
  bool zero = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view l = p.lignes[i];
    const Tete t = lire_tete(l);
    const auto ligne = static_cast<std::uint32_t>(i);
    if (t.texte < l.size() && (l[t.texte] == 'O' || l[t.texte] == ':')) {
      ++programmes;
      const std::size_t r = apres_blancs(l, t.texte + 1);
      const std::size_t s = apres_chiffres(l, r);
      if (s > r) p.programmes.push_back({cle(l.substr(r, s - r)), ligne, programmes, false});
    }
    p.programme_de[i] = programmes;
    if (t.bloc) {
      p.blocs.push_back({cle(t.numero), ligne, programmes, false});
    } else if (!zero) {
      zero = true;
      p.blocs.push_back({"0", ligne, programmes, true});
    }
  }
  p.plusieurs = programmes >= 2;
  auto avant = [](const Programme::Bloc& a, const Programme::Bloc& b) {
    return a.cle != b.cle ? a.cle < b.cle : a.ligne < b.ligne;
  };
  std::sort(p.blocs.begin(), p.blocs.end(), avant);
  std::sort(p.programmes.begin(), p.programmes.end(), avant);
  return p;
}

void lire_mots(const Programme& prog, std::size_t i, Mode mode, Sans_point sans_point, std::vector<Mot>& mots) {
  mots.clear();
  const std::string_view l = prog.lignes[i];
  if (mode == Mode::texte) {
    lire_mots_texte(l, mots);
    return;
  }
  const std::size_t fin = l.size();
  const Tete t = lire_tete(l);
  std::size_t p = t.texte;
  while (p < fin) {
    if (t.bloc && p >= t.prefixe && p < t.reste) {
      p = t.reste;  // the block's own number is not compared
      continue;
    }
    const char c = l[p];
    if (blanc(c)) {
      ++p;
      continue;
    }
    if (c == '(') {
      const std::size_t q = l.find(')', p);
      p = q == AUCUNE_POSITION ? fin : q + 1;
      continue;
    }
    if (c == ';') break;
    Mot m;
    m.debut = static_cast<std::uint32_t>(p);
    if (lettre(c) && p + 1 < fin && lettre(l[p + 1])) {
      std::size_t q = p;
      while (q < fin && lettre(l[q])) ++q;
      m.genre = Genre_mot::mot_cle;
      m.fin = static_cast<std::uint32_t>(q);
      if (q - p == 4 && majuscule(l[p]) == 'G' && majuscule(l[p + 1]) == 'O' && majuscule(l[p + 2]) == 'T' &&
          majuscule(l[p + 3]) == 'O') {
        const std::size_t r = apres_blancs(l, q), s = apres_chiffres(l, r);
        if (s > r && !(s < fin && l[s] == '.')) {
          m.avec_nombre = m.entier = true;
          m.nombre.entiers = l.substr(r, s - r);
          m.reference = 'G';
          m.fin = static_cast<std::uint32_t>(s);
        }
      }
    } else if (lettre(c)) {
      m.genre = Genre_mot::adresse;
      m.lettre = majuscule(c);
      const std::size_t r = apres_blancs(l, p + 1);
      const std::size_t s = lire_nombre(l, r, m.nombre);
      m.fin = static_cast<std::uint32_t>(p + 1);
      if (s > r) {
        m.avec_nombre = true;
        m.fin = static_cast<std::uint32_t>(s);
        m.entier = chiffre(l[r]) && !m.nombre.point;
        m.colle = r == p + 1;
        m.suivi_egal = affectation(l, s);
        if (sans_point == Sans_point::microns && !m.nombre.point && dimension(m.lettre)) m.nombre.decalage = -3;
      }
      m.axe = (m.lettre == 'X' || m.lettre == 'Y' || m.lettre == 'Z') && r < fin &&
              (chiffre(l[r]) || std::strchr("+-.#[", l[r]) != nullptr);
    } else if (chiffre(c) || (c == '.' && p + 1 < fin && chiffre(l[p + 1]))) {
      m.genre = Genre_mot::nombre;
      m.avec_nombre = true;
      m.fin = static_cast<std::uint32_t>(lire_nombre(l, p, m.nombre));
    } else {
      m.genre = Genre_mot::signe;
      m.lettre = static_cast<char>(commun::majuscule(static_cast<unsigned char>(c)));
      m.fin = static_cast<std::uint32_t>(p + 1);
    }
    mots.push_back(m);
    p = m.fin;
  }

  // The codes of the block tell which P and Q name a block: the P of M97 and M99, the P
  // and Q of a lathe cycle G70 to G73 (no X, Y or Z word: on a mill G73 is a drilling
  // cycle whose Q is a depth). The P of M98 and G65 names a program.
  bool m97 = false, m99 = false, appel = false, cycle = false, axe = false, ailleurs = false;
  bool avec_P = false, avec_Q = false;
  for (const Mot& m : mots) {
    if (m.genre != Genre_mot::adresse) continue;
    const long long v = m.entier ? code(m.nombre.entiers) : -1;
    switch (m.lettre) {
      case 'X': case 'Y': case 'Z': axe = axe || m.axe; break;
      case 'G':
        if (v >= 70 && v <= 73) cycle = true;
        if (v == 4 || v == 65 || v == 76) ailleurs = true;  // a dwell, a macro call, threading
        if (v == 65) appel = true;
        break;
      case 'M':
        if (v == 97) m97 = true;
        if (v == 99) m99 = true;
        if (v == 98) ailleurs = appel = true;
        break;
      case 'P': avec_P = avec_P || m.entier; break;
      case 'Q': avec_Q = avec_Q || m.entier; break;
      default: break;
    }
  }
  const bool tournage = cycle && avec_P && avec_Q && !axe && !ailleurs;
  const bool retour = (m97 || m99) && !ailleurs;
  const std::uint32_t programme = prog.programme_de[i];
  for (Mot& m : mots) {
    if (m.reference == 'G') {
      m.cible = trouver(prog.blocs, m.nombre.entiers, prog.plusieurs, programme);
      continue;
    }
    if (m.genre != Genre_mot::adresse || !m.entier) continue;
    if (m.lettre == 'P' && (tournage || retour)) {
      m.reference = 'P';
      // M99 P returns into the calling program: the first block of that number.
      m.cible = trouver(prog.blocs, m.nombre.entiers, prog.plusieurs && (tournage || m97), programme);
    } else if (m.lettre == 'P' && appel) {
      m.reference = 'O';
      m.cible = trouver(prog.programmes, m.nombre.entiers, false, programme);
    } else if (m.lettre == 'Q' && tournage) {
      m.reference = 'Q';
      m.cible = trouver(prog.blocs, m.nombre.entiers, prog.plusieurs, programme);
    } else if (m.lettre == 'N' && l[m.debut] == 'N' && m.colle && !m.suivi_egal) {
      m.reference = 'N';
      m.cible = trouver(prog.blocs, m.nombre.entiers, false, programme);
    }
  }
}

void ecrire_forme(std::string& sortie, std::string_view ligne, const Mot& m, Mode mode, const Tolerances* squelette) {
  if (mode == Mode::texte) {
    sortie.append(ligne.substr(m.debut, m.fin - m.debut));
  } else if (m.resolue()) {
    sortie += '\x03';
    sortie += m.reference;
  } else {
    switch (m.genre) {
      case Genre_mot::adresse:
        sortie += m.lettre;
        if (m.avec_nombre) {
          Valeur v;
          if (squelette != nullptr && tolere(m, *squelette, v))
            sortie += '\x04';
          else
            ecrire_valeur(sortie, m.nombre);
        }
        break;
      case Genre_mot::mot_cle:
        for (std::size_t k = m.debut; k < m.fin && lettre(ligne[k]); ++k) sortie += majuscule(ligne[k]);
        if (m.avec_nombre) ecrire_valeur(sortie, m.nombre);
        break;
      case Genre_mot::nombre: ecrire_valeur(sortie, m.nombre); break;
      default: sortie += m.lettre; break;
    }
  }
  sortie += '\x1f';
}

bool tolere(const Mot& m, const Tolerances& tolerances, Valeur& v) {
  if (m.genre != Genre_mot::adresse || !m.avec_nombre || m.resolue() || !tolerances.de(m.lettre).donnee) return false;
  if (!valeur_de(m.nombre, v)) return false;
  v.lettre = m.lettre;
  return true;
}

}  // namespace comparaison::lecture
