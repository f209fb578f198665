#include "renumerotation/renumerotation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "texte/texte.h"

namespace renumerotation {

namespace {

constexpr std::size_t AUCUNE = std::string_view::npos;

bool chiffre(char c) { return c >= '0' && c <= '9'; }
bool blanc(char c) { return c == ' ' || c == '\t'; }
bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The old number as a key: its digits less the leading zeros, "0" when nothing is left,
// so that N010 and N10 name the same block, and N, N0 and N00 name 0.
std::string_view cle(std::string_view chiffres) {
  std::size_t p = chiffres.find_first_not_of('0');
  if (p == AUCUNE) return "0";
  return chiffres.substr(p);
}

// The value of a run of digits, for the codes of a block (G71, M99); a run too long for
// any code reads as -1.
long long code(std::string_view chiffres) {
  chiffres = cle(chiffres);
  if (chiffres.size() > 6) return -1;
  long long v = 0;
  for (char c : chiffres) v = v * 10 + (c - '0');
  return v;
}

std::size_t nombre_chiffres(long long n) {
  char tampon[24];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, n < 0 ? -n : n);
  return static_cast<std::size_t>(r.ptr - tampon);
}

// n in decimal, with leading zeros up to largeur digits.
void ecrire_nombre(std::string& sortie, long long n, int largeur) {
  char tampon[24];
  if (n < 0) sortie += '-';
  auto r = std::to_chars(tampon, tampon + sizeof tampon, n < 0 ? -n : n);
  std::size_t chiffres = static_cast<std::size_t>(r.ptr - tampon);
  if (largeur > 0 && chiffres < static_cast<std::size_t>(largeur))
    sortie.append(static_cast<std::size_t>(largeur) - chiffres, '0');
  sortie.append(tampon, r.ptr);
}

void ajouter_nombre(texte::Constructeur_texte& sortie, long long n, int largeur) {
  std::string s;
  ecrire_nombre(s, n, largeur);
  sortie.ajouter(s);
}

// After digits ending at s: an "=", blanks allowed before it, makes them a value assigned.
bool affectation(std::string_view t, std::size_t s, std::size_t fin) {
  while (s < fin && blanc(t[s])) ++s;
  return s < fin && t[s] == '=';
}

// One line of the text as the passes see it: positions within the line.
struct Ligne {
  std::size_t fin = 0;     // its length, up to its line end
  std::size_t texte = 0;   // first character once the leading blanks and tabs are gone
  bool bloc = false;
  bool numerotable = false;   // no block, but a line that a number can be given to
  std::size_t prefixe = 0;    // end of the block-delete "/" or "/digit" (texte when none)
  std::size_t chiffres = 0, fin_chiffres = 0;  // a block: the digits of its old number
  std::size_t reste = 0;      // a block: what follows its number; else its first word
};

// What a block starts with: "/" or "/digit", then N or n, then its number.
void lire_entete(std::string_view t, Ligne& l) {
  const std::size_t fin = l.fin;
  std::size_t p = l.texte;
  if (p < fin && t[p] == '/') {
    ++p;
    if (p < fin && chiffre(t[p])) ++p;
  }
  l.prefixe = p;
  if (p < fin && (t[p] == 'N' || t[p] == 'n')) {
    std::size_t q = p + 1;
    if (q < fin && lettre(t[q])) return;  // a sequence name (NPG80)
    std::size_t r = q;
    while (r < fin && blanc(t[r])) ++r;  // "N 10": the blanks belong to the number
    std::size_t s = r;
    while (s < fin && chiffre(t[s])) ++s;
    if (s == r) {
      // No digits: the old number is 0 and the words keep their spacing.
      if (affectation(t, q, fin)) return;  // N = 5, which numbered would read N10 = 5
      l.chiffres = l.fin_chiffres = l.reste = q;
    } else {
      if (affectation(t, s, fin)) return;  // N1=8001
      l.chiffres = r;
      l.fin_chiffres = l.reste = s;
    }
    l.bloc = true;
    return;
  }
  // Not a block: a number can go in front of anything but a comment, a "%", a program
  // start (O, ":") or another N word.
  std::size_t q = p;
  while (q < fin && blanc(t[q])) ++q;
  l.reste = q;
  l.numerotable = q < fin && std::strchr("(;%:OoNn", t[q]) == nullptr;
}

// A line read: its blanks passed over, its block number found.
Ligne analyser(std::string_view ligne) {
  Ligne l;
  l.fin = ligne.size();
  while (l.texte < l.fin && blanc(ligne[l.texte])) ++l.texte;
  lire_entete(ligne, l);
  return l;
}

bool debut_de_programme(std::string_view ligne, const Ligne& l) {
  return l.texte < l.fin && (ligne[l.texte] == 'O' || ligne[l.texte] == ':');
}

// A jump found by reading the words of a block: GOTO n, or the P or Q of a block whose
// codes make it a block number.
struct Saut {
  std::size_t mot = 0;       // where the word starts (GOTO, P, Q)
  std::size_t chiffres = 0;  // its number
  std::size_t fin = 0;
  char genre = 0;            // 'G' for GOTO, 'P', 'Q'
  bool par_programme = false;
};

// The jumps of [h, fin), in order. Comments, "(" to ")" and ";" to the end, are skipped.
// A word's letter counts only when no letter stands right before it (EQ 1 holds no Q
// word), and blanks may stand between the letter and its number.
void lire_sauts(std::string_view t, std::size_t debut_ligne, std::size_t h, std::size_t fin,
                std::vector<Saut>& sauts) {
  sauts.clear();
  bool m97 = false, m99 = false, cycle = false, axe = false, ailleurs = false;
  bool avec_P = false, avec_Q = false;
  std::size_t p = h;
  while (p < fin) {
    const char c = t[p];
    if (c == '(') {
      while (p < fin && t[p] != ')') ++p;
      continue;
    }
    if (c == ';') break;
    if (!lettre(c) || (p > debut_ligne && lettre(t[p - 1]))) {
      ++p;
      continue;
    }
    const char L = majuscule(c);
    if (L == 'G' && fin - p >= 4 && majuscule(t[p + 1]) == 'O' && majuscule(t[p + 2]) == 'T' &&
        majuscule(t[p + 3]) == 'O') {
      std::size_t q = p + 4;
      while (q < fin && blanc(t[q])) ++q;
      std::size_t s = q;
      while (s < fin && chiffre(t[s])) ++s;
      if (s > q && !(s < fin && t[s] == '.')) sauts.push_back({p, q, s, 'G', true});
      p = std::max(s, p + 4);
      continue;
    }
    std::size_t q = p + 1;
    while (q < fin && blanc(t[q])) ++q;
    std::size_t s = q;
    while (s < fin && chiffre(t[s])) ++s;
    // A whole number: G71.1 or P100. name no block.
    const bool entier = s > q && !(s < fin && t[s] == '.');
    const long long v = entier ? code(t.substr(q, s - q)) : -1;
    switch (L) {
      case 'X': case 'Y': case 'Z':
        if (q < fin && (chiffre(t[q]) || std::strchr("+-.#[", t[q]) != nullptr)) axe = true;
        break;
      case 'G':
        if (v >= 70 && v <= 73) cycle = true;
        if (v == 4 || v == 65 || v == 76) ailleurs = true;  // a dwell, a macro call, threading
        break;
      case 'M':
        if (v == 97) m97 = true;
        if (v == 99) m99 = true;
        if (v == 98) ailleurs = true;  // a subprogram call: its P is a program number
        break;
      case 'P':
        if (entier) {
          sauts.push_back({p, q, s, 'P', false});
          avec_P = true;
        }
        break;
      case 'Q':
        if (entier) {
          sauts.push_back({p, q, s, 'Q', false});
          avec_Q = true;
        }
        break;
      default: break;
    }
    p = s > q ? s : p + 1;
  }
  // The first and last block of a lathe cycle; on a mill, G73 with axis words is a
  // peck-drilling cycle whose Q is a depth.
  const bool tournage = cycle && avec_P && avec_Q && !axe && !ailleurs;
  const bool retour = (m97 || m99) && !ailleurs;
  std::size_t garde = 0;
  for (const Saut& s : sauts) {
    bool prendre = s.genre == 'G' || (s.genre == 'P' && (tournage || retour)) || (s.genre == 'Q' && tournage);
    if (!prendre) continue;
    Saut g = s;
    // M99 P returns into the calling program: resolved like an N reference.
    g.par_programme = s.genre == 'G' || tournage || m97;
    sauts[garde++] = g;
  }
  sauts.resize(garde);
}

// The next N reference at or after h: the N and the end of its digits, or AUCUNE.
struct Reference_N {
  std::size_t n = AUCUNE, fin = AUCUNE;
};
Reference_N prochaine_reference_N(std::string_view t, std::size_t h, std::size_t fin) {
  // A plain loop: on the few characters of a line, a library search costs more than it saves.
  for (std::size_t m = h; m < fin; ++m) {
    if (t[m] != 'N') continue;
    std::size_t s = m + 1;
    while (s < fin && chiffre(t[s])) ++s;
    if (s > m + 1 && !affectation(t, s, fin)) return {m, s};
    m = s - 1;
  }
  return {};
}

// The correspondence table: one entry per block, and one for the first line without block
// (old number 0), in line order; sorted by old number, then line, so that the first line
// of a number comes first, and the first of a program among them (programs follow one
// another in line order). An old number of up to 19 digits is kept as its value, a longer
// one (no program has them, but nothing forbids it) as its digits in a table of its own.
constexpr std::uint32_t GARDE = 1u << 31;  // the line keeps its number: no rewriting
constexpr std::uint32_t ZERO = 1u << 30;   // the line without block that N0 may name
constexpr std::uint32_t PROGRAMME = ZERO - 1;

// 16 bytes a block: its new number is not kept but found from its line, by the rank of
// that line among the lines given a number.
struct Entree {
  std::uint64_t cle = 0;
  std::uint32_t ligne = 0;
  std::uint32_t programme = 0;  // and the flags above
};
struct Entree_longue {
  std::string cle;
  std::uint32_t ligne = 0;
  std::uint32_t programme = 0;
};

constexpr std::size_t CHIFFRES_COURTS = 19;

std::uint64_t valeur_cle(std::string_view c) {
  std::uint64_t v = 0;
  for (char x : c) v = v * 10 + static_cast<std::uint64_t>(x - '0');
  return v;
}

class Correspondance {
 public:
  // The line a reference goes to, and what it is written as.
  struct Cible {
    long long nouveau = 0;
    bool reecrire = false;
    std::size_t ligne = 0;
  };

 private:
  template <class V, class K>
  static auto plage(const V& v, const K& k) {
    auto a = std::lower_bound(v.begin(), v.end(), k, [](const auto& e, const K& x) { return e.cle < x; });
    auto b = std::upper_bound(a, v.end(), k, [](const K& x, const auto& e) { return x < e.cle; });
    return std::pair{a, b};
  }
  template <class V, class K>
  bool dans(const V& v, const K& k, bool propre, std::size_t programme, Cible& c) const {
    auto [a, b] = plage(v, k);
    if (a == b) return false;
    auto choisie = a;
    if (propre) {
      // The entries of one number and one program stand together, in line order.
      const std::uint32_t p = static_cast<std::uint32_t>(std::min<std::size_t>(programme, PROGRAMME));
      auto it = std::lower_bound(a, b, p, [](const auto& e, std::uint32_t x) { return (e.programme & PROGRAMME) < x; });
      for (; it != b && (it->programme & PROGRAMME) == p; ++it)
        if (!(it->programme & ZERO)) {
          choisie = it;
          break;
        }
    }
    c.reecrire = !(choisie->programme & GARDE);
    c.ligne = choisie->ligne;
    c.nouveau = c.reecrire && !(choisie->programme & ZERO) ? premier_ + pas_ * rang(c.ligne) : 0;
    return true;
  }
  // How many lines before l were given a number.
  long long rang(std::size_t l) const {
    const std::uint64_t masque = (std::uint64_t{1} << (l % 64)) - 1;
    return static_cast<long long>(avant_[l / 64] + static_cast<std::size_t>(__builtin_popcountll(numerotees_[l / 64] & masque)));
  }
 public:
  Correspondance(long long premier, long long pas) : premier_(premier), pas_(pas) {}
  // Line ligne (from 0, in order) is given the next number.
  void numeroter(std::size_t ligne) {
    if (numerotees_.size() <= ligne / 64) numerotees_.resize(ligne / 64 + 1);
    numerotees_[ligne / 64] |= std::uint64_t{1} << (ligne % 64);
  }
  void ajouter(std::string_view chiffres, std::size_t ligne, std::size_t programme, std::uint32_t drapeaux) {
    if (numerotees_.size() <= ligne / 64) numerotees_.resize(ligne / 64 + 1);
    std::string_view c = cle(chiffres);
    std::uint32_t p = static_cast<std::uint32_t>(std::min<std::size_t>(programme, PROGRAMME)) | drapeaux;
    if (c.size() <= CHIFFRES_COURTS)
      courtes_.push_back({valeur_cle(c), static_cast<std::uint32_t>(ligne), p});
    else
      longues_.push_back({std::string(c), static_cast<std::uint32_t>(ligne), p});
  }
  void trier() {
    avant_.resize(numerotees_.size() + 1);
    for (std::size_t i = 0; i < numerotees_.size(); ++i)
      avant_[i + 1] = avant_[i] + static_cast<std::size_t>(__builtin_popcountll(numerotees_[i]));
    auto avant = [](const auto& a, const auto& b) { return a.cle != b.cle ? a.cle < b.cle : a.ligne < b.ligne; };
    if (!std::is_sorted(courtes_.begin(), courtes_.end(), avant)) std::sort(courtes_.begin(), courtes_.end(), avant);
    std::sort(longues_.begin(), longues_.end(), avant);
  }
  // With propre, first a block of its own program, else the first line of that old number;
  // false when there is none.
  bool trouver(std::string_view chiffres, bool propre, std::size_t programme, Cible& c) const {
    std::string_view k = cle(chiffres);
    if (k.size() <= CHIFFRES_COURTS) return dans(courtes_, valeur_cle(k), propre, programme, c);
    return dans(longues_, std::string(k), propre, programme, c);
  }
  // The first line that keeps the number n (a block outside the lines renumbered).
  bool gardee(long long n, std::size_t& ligne) const {
    if (n < 0) return false;
    auto [a, b] = plage(courtes_, static_cast<std::uint64_t>(n));
    for (auto it = a; it != b; ++it)
      if ((it->programme & GARDE) && !(it->programme & ZERO)) {
        ligne = it->ligne;
        return true;
      }
    return false;
  }

 private:
  std::vector<Entree> courtes_;
  std::vector<Entree_longue> longues_;
  long long premier_, pas_;
  std::vector<std::uint64_t> numerotees_;  // one bit per line
  std::vector<std::size_t> avant_;         // the bits set before each word
};

// Progress is told every so many lines.
constexpr std::size_t LIGNES_PAR_AVIS = 2048;

// Line i (from 0) is in the range the options renumber.
bool dans_la_plage(std::size_t i, const Options& o) { return i + 1 >= o.premiere_ligne && i + 1 <= o.derniere_ligne; }

// Line i (from 0), read as l, is given a number: a block in the range, or with sans_numero
// a line there that can take one.
bool a_numeroter(const Ligne& l, std::size_t i, const Options& o) {
  return dans_la_plage(i, o) && (l.bloc || (o.sans_numero && l.numerotable));
}

const std::string LIBELLE = commun::cp850("Renumérotation des blocs");

}  // namespace

Resultat Renumeroter_avec(const texte::Texte& t, const Options& o, commun::Avancement& avancement) {
  Resultat r;
  const std::size_t a = o.premiere_ligne, b = o.derniere_ligne;
  const std::size_t total = 2 * t.size() + 1;
  // With a range, the lines given a number are kept, to look for clashes once all the
  // numbers kept are known.
  const bool plage = a > 1 || b < t.nombre_lignes();
  std::vector<std::uint32_t> numerotees;

  // First pass: the blocks, the programs, the new numbers, the correspondence.
  Correspondance correspondance(o.premier, o.pas);
  std::size_t programmes = 0, lignes = 0;
  long long k = 0;
  bool hors_plage = false, zero = false;
  for (texte::Lignes_texte lecteur(t); !lecteur.fin(); ++lignes) {
    if (lignes % LIGNES_PAR_AVIS == 0 && !avancement.continuer(lecteur.position(), total)) {
      r.arrete = true;
      return r;
    }
    std::string_view ligne = lecteur.ligne();
    Ligne l = analyser(ligne);
    if (debut_de_programme(ligne, l)) ++programmes;
    bool numerote = false;
    long long nouveau = 0;
    if (a_numeroter(l, lignes, o)) {
      numerote = true;
      nouveau = o.premier + o.pas * k++;
      if (o.largeur > 0 && nombre_chiffres(nouveau) > static_cast<std::size_t>(o.largeur)) {
        r.refus = Resultat::Refus::largeur;
        r.numero = nouveau;
        r.ligne = lignes + 1;
        return r;
      }
      if (plage) numerotees.push_back(static_cast<std::uint32_t>(lignes));
      correspondance.numeroter(lignes);
    }
    hors_plage = hors_plage || (l.bloc && !dans_la_plage(lignes, o));
    // A reference goes to the first line whose old number it names; a line that is not a
    // block counts as old number 0, so N0 finds it when it comes before any block 0.
    if (l.bloc)
      correspondance.ajouter(ligne.substr(l.chiffres, l.fin_chiffres - l.chiffres), lignes, programmes,
                             numerote ? 0 : GARDE);
    else if (!numerote && !zero) {
      zero = true;
      correspondance.ajouter("0", lignes, programmes, ZERO | (o.comme_F4 ? 0 : GARDE));
    }
  }
  // An empty text has no line; a text that ends with a line end has one more, empty,
  // which is no block and takes no number.
  if (!t.empty() && t.nombre_lignes() > lignes) {
    if (!zero) correspondance.ajouter("0", lignes, programmes, ZERO | (o.comme_F4 ? 0 : GARDE));
    ++lignes;
  }
  correspondance.trier();

  // A number given in the range must not be one a block outside it keeps.
  if (hors_plage) {
    for (std::size_t n = 0; n < numerotees.size(); ++n) {
      long long nouveau = o.premier + o.pas * static_cast<long long>(n);
      std::size_t existante = 0;
      if (correspondance.gardee(nouveau, existante)) {
        r.refus = Resultat::Refus::doublon;
        r.numero = nouveau;
        r.ligne = numerotees[n] + 1;
        r.ligne_existante = existante + 1;
        return r;
      }
    }
  }
  numerotees = {};
  const bool plusieurs = programmes >= 2;

  // Second pass: each line written afresh, its number first, then its references
  // rewritten, then its own line end.
  // The range ends at its last line, or at the text's last when it goes past it.
  auto derniere_de_la_plage = [b, lignes](std::size_t i) { return i + 1 == b || (i + 1 == lignes && b > lignes); };
  texte::Constructeur_texte sortie;
  std::vector<Saut> sauts;
  std::string_view fin_precedente;
  programmes = 0;
  k = 0;
  std::size_t i = 0;
  for (texte::Lignes_texte lecteur(t); !lecteur.fin(); ++i) {
    if (i % LIGNES_PAR_AVIS == 0 && !avancement.continuer(t.size() + lecteur.position(), total)) {
      r.arrete = true;
      r.perdues.clear();
      return r;
    }
    const std::string_view ligne = lecteur.ligne();
    const std::string_view fin_ligne = lecteur.fin_ligne();
    Ligne l = analyser(ligne);
    if (debut_de_programme(ligne, l)) ++programmes;
    const bool numerote = a_numeroter(l, i, o);
    const long long nouveau = numerote ? o.premier + o.pas * k++ : 0;
    if (i + 1 == a) r.debut_plage = sortie.size();
    // A line of blanks between a lone CR and an LF keeps them: emptied, it would join its
    // two line ends into one CR LF, and a line would be lost.
    const bool entre_CR_et_LF = l.texte == l.fin && fin_ligne.size() == 1 && fin_ligne[0] == '\n' &&
                                fin_precedente.size() == 1 && fin_precedente[0] == '\r';
    if (!o.comme_F4 || entre_CR_et_LF) sortie.ajouter(ligne.substr(0, l.texte));
    std::size_t h = l.texte;
    if (numerote) {
      sortie.ajouter(ligne.substr(l.texte, l.prefixe - l.texte));
      sortie.ajouter('N');
      ajouter_nombre(sortie, nouveau, o.largeur);
      if (!l.bloc) sortie.ajouter(' ');
      h = l.reste;
    } else if (l.bloc) {
      // The block's own number is not a reference.
      sortie.ajouter(ligne.substr(l.texte, l.reste - l.texte));
      h = l.reste;
    }

    lire_sauts(ligne, l.texte, h, l.fin, sauts);
    std::size_t j = 0;
    Reference_N n = prochaine_reference_N(ligne, h, l.fin);
    for (;;) {
      const bool saut = j < sauts.size() && (n.n == AUCUNE || sauts[j].chiffres < n.n);
      if (!saut && n.n == AUCUNE) break;
      std::size_t mot, debut, fin;
      bool propre = false;
      if (saut) {
        mot = sauts[j].mot;
        debut = sauts[j].chiffres;
        fin = sauts[j].fin;
        propre = sauts[j].par_programme && plusieurs;
        ++j;
      } else {
        mot = n.n;
        debut = n.n + 1;
        fin = n.fin;
      }
      sortie.ajouter(ligne.substr(h, debut - h));
      const std::string_view chiffres = ligne.substr(debut, fin - debut);
      Correspondance::Cible c;
      if (!correspondance.trouver(chiffres, propre, programmes, c)) {
        sortie.ajouter(chiffres);
        // The first few are kept to be shown; the others only counted.
        if (r.perdues.size() < o.perdues_max)
          r.perdues.push_back({i + 1, std::string(ligne.substr(mot, fin - mot))});
        ++r.nombre_perdues;
      } else if (c.reecrire) {
        ajouter_nombre(sortie, c.nouveau, o.largeur);
      } else {
        sortie.ajouter(chiffres);
      }
      h = fin;
      if (!saut) n = prochaine_reference_N(ligne, h, l.fin);
    }
    sortie.ajouter(ligne.substr(h, l.fin - h));
    if (derniere_de_la_plage(i)) r.fin_plage = sortie.size();
    sortie.ajouter(fin_ligne);
    fin_precedente = fin_ligne;
  }
  // The empty line after a final line end: the end of a range that reaches it.
  if (i < lignes) {
    if (i + 1 == a) r.debut_plage = sortie.size();
    if (derniere_de_la_plage(i)) r.fin_plage = sortie.size();
  }
  r.texte = sortie.finir();
  r.dernier = k > 0 ? o.premier + o.pas * (k - 1) : -1;
  return r;
}

Resultat Renumeroter_avec(std::string_view texte, const Options& options) {
  return Renumeroter_avec(texte::Texte(texte), options, commun::sans_avancement());
}

int Renumeroter(std::string& texte, int pas, const std::function<void(const Reference_perdue&)>& non_trouvee) {
  Options o;
  o.premier = pas;
  o.pas = pas;
  o.comme_F4 = true;
  Resultat r = Renumeroter_avec(texte, o);
  if (non_trouvee)
    for (const Reference_perdue& p : r.perdues) non_trouvee(p);
  texte = r.texte.chaine();
  return 0;
}

int Largeur_numeros(const texte::Texte& t) {
  // The first numbered block decides: usually at the top of the program.
  for (texte::Lignes_texte lecteur(t); !lecteur.fin();) {
    std::string_view ligne = lecteur.ligne();
    Ligne l = analyser(ligne);
    if (l.bloc && l.fin_chiffres > l.chiffres) {
      std::size_t n = l.fin_chiffres - l.chiffres;
      return ligne[l.chiffres] == '0' && n > 1 ? static_cast<int>(std::min<std::size_t>(n, 9)) : 0;
    }
  }
  return 0;
}


long long Dernier_numero(const texte::Texte& t, const Options& o, commun::Avancement& avancement, bool& arrete) {
  arrete = false;
  long long k = 0;
  std::size_t i = 0;
  for (texte::Lignes_texte lecteur(t); !lecteur.fin(); ++i) {
    if (i % LIGNES_PAR_AVIS == 0 && !avancement.continuer(lecteur.position(), t.size())) {
      arrete = true;
      return -1;
    }
    if (a_numeroter(analyser(lecteur.ligne()), i, o)) ++k;
  }
  return k == 0 ? -1 : o.premier + o.pas * (k - 1);
}

std::size_t Compter_lignes(std::string_view texte) {
  if (texte.empty()) return 0;
  std::size_t n = 1;
  for (std::size_t p = commun::chercher_fin_ligne(texte); p < texte.size();
       p = commun::chercher_fin_ligne(texte, p + commun::longueur_fin_ligne(texte, p)))
    ++n;
  return n;
}

Bornes Bornes_ligne(std::string_view texte, std::size_t i) {
  if (i == 0 || texte.empty()) return {};
  std::size_t debut = 0;  // 0-based start of line i
  for (std::size_t j = 1; j < i; ++j) {
    std::size_t p = commun::chercher_fin_ligne(texte, debut);
    if (p == texte.size()) return {};
    debut = p + commun::longueur_fin_ligne(texte, p);
  }
  return {debut + 1, commun::chercher_fin_ligne(texte, debut)};
}

std::string Lire_ligne(std::string_view texte, std::size_t i) {
  Bornes b = Bornes_ligne(texte, i);
  if (b.premier == 0) return {};
  return std::string(texte.substr(b.premier - 1, b.dernier + 1 - b.premier));
}

std::size_t Ligne_de_position(const texte::Texte& texte, std::size_t position) { return texte.ligne_de(position) + 1; }

std::string Texte_references_perdues(const std::vector<Reference_perdue>& perdues) {
  return Texte_references_perdues(perdues, perdues.size());
}

std::string Texte_references_perdues(const std::vector<Reference_perdue>& perdues, std::size_t nombre) {
  std::string texte =
      commun::cp850("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  if (nombre <= 1) return texte;
  constexpr std::size_t MONTREES = 10, LONGUEUR = 40;
  texte += "\r\n";
  for (std::size_t i = 0; i < perdues.size() && i < MONTREES; ++i) {
    std::string ecrite = perdues[i].ecrite;
    if (ecrite.size() > LONGUEUR) ecrite = ecrite.substr(0, LONGUEUR - 3) + "...";
    texte += "\r\nLigne " + commun::entier(static_cast<long long>(perdues[i].ligne)) + " : " + ecrite;
  }
  if (nombre > MONTREES) {
    std::size_t reste = nombre - MONTREES;
    texte += "\r\n... et " + commun::entier(static_cast<long long>(reste)) + (reste == 1 ? " autre." : " autres.");
  }
  return texte;
}

std::string Avertissement_cinq_chiffres(long long dernier) {
  if (dernier <= NUMERO_CINQ_CHIFFRES) return "";
  return commun::cp850("Les numéros iront jusqu'à N") + commun::entier(dernier) +
         commun::cp850(" : beaucoup de commandes ne lisent que 5 chiffres après N.");
}

void Renumeroter_programme(ui::Application& app, const Options& options, bool selection,
                           const std::string& titre_avertissement) {
  ui::Controle& prgm = app.Prgm_Iso();
  Options o = options;
  o.perdues_max = 10;  // as many as the box lists
  Resultat r;
  // The text stays as it is while the work reads it; stopped, nothing changes.
  if (!app.ecran.travail_long(LIBELLE, [&](commun::Avancement& a) { r = Renumeroter_avec(prgm.texte, o, a); }) ||
      r.arrete)
    return;

  static const std::string titre_refus = commun::cp850("Renumérotation impossible");
  static const std::string inchange = commun::cp850("\r\nLe programme n'a pas été modifié.");
  auto numero = [&o](long long n) {
    std::string s = "N";
    ecrire_nombre(s, n, o.largeur);
    return s;
  };
  auto ligne = [](std::size_t n) { return commun::entier(static_cast<long long>(n)); };
  switch (r.refus) {
    case Resultat::Refus::largeur:
      app.ecran.message(titre_refus,
                        commun::cp850("Le numéro ") + numero(r.numero) + commun::cp850(", à la ligne ") +
                            ligne(r.ligne) + ", ne tient pas sur " + commun::entier(o.largeur) +
                            (o.largeur == 1 ? " chiffre." : " chiffres.") + inchange,
                        ui::Boutons::ok);
      return;
    case Resultat::Refus::doublon:
      app.ecran.message(titre_refus,
                        commun::cp850("Le numéro ") + numero(r.numero) + commun::cp850(", donné à la ligne ") +
                            ligne(r.ligne) + commun::cp850(", existe déjà à la ligne ") + ligne(r.ligne_existante) +
                            commun::cp850(", hors des lignes sélectionnées.") + inchange,
                        ui::Boutons::ok);
      return;
    case Resultat::Refus::aucun: break;
  }

  // Longer numbers can make the text outgrow its box; then nothing is changed, and the
  // warnings about unresolved references would only confuse.
  if (prgm.longueur_max != 0 && r.texte.size() > prgm.longueur_max) {
    app.ecran.message(
        titre_refus,
        commun::cp850("Le programme renuméroté aurait ") + commun::entier_groupe(static_cast<long long>(r.texte.size())) +
            commun::cp850(" caractères, plus que les ") + commun::entier_groupe(static_cast<long long>(prgm.longueur_max)) +
            commun::cp850(" que le texte peut contenir.") + inchange,
        ui::Boutons::ok);
    return;
  }

  // Numbers past five digits: asked first, when no confirmation said so before.
  if (!titre_avertissement.empty() && r.dernier > NUMERO_CINQ_CHIFFRES &&
      app.ecran.message(titre_avertissement,
                        Avertissement_cinq_chiffres(r.dernier) + commun::cp850("\r\nSouhaitez-vous continuer ?"),
                        ui::Boutons::oui_non) != ui::Reponse::oui)
    return;

  if (r.nombre_perdues > 0)
    app.ecran.message(commun::cp850("Problème !"), Texte_references_perdues(r.perdues, r.nombre_perdues),
                      ui::Boutons::ok);
  prgm.fixer_texte(std::move(r.texte));
  // The lines renumbered stay selected.
  if (selection) prgm.fixer_selection(r.debut_plage, r.fin_plage);
}

void RenumLignes_Click(ui::Application& app) {
  static const std::string titre = commun::cp850("Renumérotation des blocs");
  Options o;
  o.comme_F4 = true;
  std::string question = commun::cp850(
      "Cette fonction va renuméroter les blocs par pas de 10.\r\n"
      "Ctrl+Z annule cette opération.\r\n");
  // Numbers of more than five digits need 10,000 blocks, so as many lines at least.
  ui::Controle& prgm = app.Prgm_Iso();
  if (prgm.texte.nombre_lignes() >= 10000) {
    long long dernier = -1;
    bool arrete = false;
    if (!app.ecran.travail_long(LIBELLE,
                                [&](commun::Avancement& a) { dernier = Dernier_numero(prgm.texte, o, a, arrete); }) ||
        arrete)
      return;
    std::string avertissement = Avertissement_cinq_chiffres(dernier);
    if (!avertissement.empty()) question += avertissement + "\r\n";
  }
  question += commun::cp850("Souhaitez-vous continuer ?");
  if (app.ecran.message(titre, question, ui::Boutons::oui_non) != ui::Reponse::oui) return;
  Renumeroter_programme(app, o, false, "");
}

}  // namespace renumerotation
