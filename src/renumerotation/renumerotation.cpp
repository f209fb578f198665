#include "renumerotation/renumerotation.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "renumerotation/analyse.h"
#include "texte/texte.h"

namespace renumerotation {

namespace {

std::size_t nombre_chiffres(long long n) {
  char tampon[24];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, n < 0 ? -n : n);
  return static_cast<std::size_t>(r.ptr - tampon);
}

void ajouter_nombre(texte::Constructeur_texte& sortie, long long n, int largeur) {
  std::string s;
  Ecrire_nombre(s, n, largeur);
  sortie.ajouter(s);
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

}  // namespace

void Ecrire_nombre(std::string& sortie, long long n, int largeur) {
  char tampon[24];
  if (n < 0) sortie += '-';
  auto r = std::to_chars(tampon, tampon + sizeof tampon, n < 0 ? -n : n);
  std::size_t chiffres = static_cast<std::size_t>(r.ptr - tampon);
  if (largeur > 0 && chiffres < static_cast<std::size_t>(largeur))
    sortie.append(static_cast<std::size_t>(largeur) - chiffres, '0');
  sortie.append(tampon, r.ptr);
}

Resultat Renumeroter(const texte::Texte& t, const Options& o, commun::Avancement& avancement) {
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

int Renumeroter(std::string& texte, int pas, const std::function<void(const Reference_perdue&)>& non_trouvee) {
  Options o;
  o.premier = pas;
  o.pas = pas;
  o.comme_F4 = true;
  Resultat r = Renumeroter(texte::Texte(texte), o, commun::sans_avancement());
  if (non_trouvee)
    for (const Reference_perdue& p : r.perdues) non_trouvee(p);
  texte = r.texte.chaine();
  return 0;
}

bool Contient_un_bloc(const texte::Texte& t) {
  for (texte::Lignes_texte lecteur(t); !lecteur.fin();)
    if (analyser(lecteur.ligne()).bloc) return true;
  return false;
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

}  // namespace renumerotation
