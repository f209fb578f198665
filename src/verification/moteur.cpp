#include "verification/moteur.h"

#include <string.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace verification {

namespace {

const std::string CR_LF = "\r\n";

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }
bool est_lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where comments were cut out of the working text: before its character travail, and what
// all the cuts up to this one removed, in characters and in line ends.
struct Coupure {
  size_t travail = 0, retire = 0, fins = 0;
};
using Coupures = std::vector<Coupure>;

// Whether a comment was cut right before character k: a word stops there.
bool coupure_a(const Coupures* c, size_t k) {
  if (!c || c->empty()) return false;
  auto it = std::lower_bound(c->begin(), c->end(), k, [](const Coupure& x, size_t v) { return x.travail < v; });
  return it != c->end() && it->travail == k;
}

// A code as the rules give it: a whole function, or a prefix (its "#" dropped).
struct Mot {
  std::string_view motif;
  bool prefixe = false;
};

Mot mot_de(std::string_view code, bool prefixe_permis) {
  if (prefixe_permis && !code.empty() && code.back() == '#') return {code.substr(0, code.size() - 1), true};
  return {code, false};
}

// Whether the pattern at index k stands as a word of the text: no letter right before it,
// and after it no digit when it ends with a digit, no letter when it ends with a letter. A
// prefix takes whatever follows a digit (G8 in G81), not a letter after a letter (T in THEN).
bool mot_entier(std::string_view t, size_t k, const Mot& m, const Coupures* c) {
  if (m.motif.empty()) return true;
  if (k > 0 && est_lettre(t[k - 1]) && !coupure_a(c, k)) return false;
  const size_t e = k + m.motif.size();
  if (e >= t.size()) return true;
  const char dernier = m.motif.back();
  bool colle;
  if (est_lettre(dernier))
    colle = est_lettre(t[e]);
  else if (est_chiffre(dernier))
    // G42.1 is a code of its own, not G42.
    colle = !m.prefixe && (est_chiffre(t[e]) || (t[e] == '.' && e + 1 < t.size() && est_chiffre(t[e + 1])));
  else
    colle = false;
  return !colle || coupure_a(c, e);
}

// Last index k in [bas, i] where the pattern stands whole; npos if none.
// The first character is looked for with memrchr, the way find uses memchr going forwards.
size_t chercher_arriere(std::string_view texte, size_t i, std::string_view motif, size_t bas) {
  if (motif.size() > texte.size()) return std::string_view::npos;
  size_t dernier = texte.size() - motif.size();
  if (i > dernier) i = dernier;
  if (i < bas) return std::string_view::npos;
  if (motif.empty()) return i;
  const char* debut = texte.data() + bas;
  size_t longueur = i + 1 - bas;  // candidates bas..i
  while (longueur > 0) {
    const void* q = memrchr(debut, motif[0], longueur);
    if (!q) return std::string_view::npos;
    size_t k = static_cast<size_t>(static_cast<const char*>(q) - debut);
    if (texte.compare(bas + k, motif.size(), motif) == 0) return bas + k;
    longueur = k;
  }
  return std::string_view::npos;
}

// Backwards from debut, candidates after position plancher only (0 = down to character 1).
// mot null: a plain pattern.
Position en_arriere(std::string_view texte, Position debut, std::string_view motif, const Mot* mot,
                    const Coupures* c, Position plancher) {
  if (debut <= 0 || static_cast<size_t>(debut) > texte.size()) return 0;
  const size_t bas = static_cast<size_t>(plancher);
  size_t i = static_cast<size_t>(debut) - 1;
  for (;;) {
    size_t k = chercher_arriere(texte, i, motif, bas);
    if (k == std::string_view::npos) return 0;
    if (!mot || mot_entier(texte, k, *mot, c)) return static_cast<Position>(k + 1);
    // Part of a longer word (M3 in M30): go on before it.
    if (k == 0) return 0;
    i = k - 1;
  }
}

Position en_avant(std::string_view texte, Position debut, std::string_view motif, const Mot* mot,
                  const Coupures* c) {
  if (debut <= 0 || static_cast<size_t>(debut) > texte.size()) return 0;
  size_t i = static_cast<size_t>(debut) - 1;
  for (;;) {
    size_t k = texte.find(motif, i);
    // An empty pattern is "found" at the very end: that is past the last character.
    if (k == std::string_view::npos || k >= texte.size()) return 0;
    if (!mot || mot_entier(texte, k, *mot, c)) return static_cast<Position>(k + 1);
    i = k + 1;
  }
}

// One item of a rule searched from each occurrence of its trigger in turn. The occurrences
// come in increasing order, so the previous answer bounds the next search: forwards it
// stands as long as it is not behind the trigger, backwards only the stretch between the
// two triggers is new. Each item then costs one pass over the text per rule.
struct Recherche_suivie {
  Mot mot;
  const Coupures* coupures = nullptr;
  Position depuis = 0;  // trigger position of the last search; 0 = none yet
  Position trouve = 0;

  Position depuis_position(std::string_view texte, Position p, bool arriere) {
    Position r;
    if (depuis == 0 || p <= depuis)
      r = arriere ? en_arriere(texte, p, mot.motif, &mot, coupures, 0) : en_avant(texte, p, mot.motif, &mot, coupures);
    else if (arriere) {
      r = en_arriere(texte, p, mot.motif, &mot, coupures, depuis);
      if (r == 0) r = trouve;
    } else {
      r = (trouve == 0 || trouve >= p) ? trouve : en_avant(texte, p, mot.motif, &mot, coupures);
    }
    depuis = p;
    trouve = r;
    return r;
  }
};

// The program text without its comments, read block after block; false for a "(" comment
// that is not closed (or a stop, with arrete set). The cuts are noted when asked for.
bool sans_commentaires(const texte::Texte& texte, std::string& resultat, Coupures* coupures,
                       commun::Avancement& avancement, size_t etapes, bool& arrete) {
  resultat.clear();
  resultat.reserve(texte.size());
  if (coupures) coupures->clear();
  enum class Etat { code, parenthese, point_virgule } etat = Etat::code;
  size_t retire = 0, fins = 0;  // removed so far, by every cut
  auto couper = [&] {
    if (coupures) coupures->push_back({resultat.size(), retire, fins});
  };
  size_t lu = 0;
  for (size_t b = 0; b < texte.nombre_blocs(); ++b) {
    if (b % 64 == 0 && !avancement.continuer(lu, texte.size() * etapes)) {
      arrete = true;
      return false;
    }
    std::string_view s = texte.bloc(b);
    lu += s.size();
    // The next "(" and ";" of the block, each looked for again once passed.
    size_t parenthese = s.find('('), point_virgule = s.find(';');
    for (size_t p = 0; p < s.size();) {
      if (etat == Etat::code) {
        if (parenthese != std::string_view::npos && parenthese < p) parenthese = s.find('(', p);
        if (point_virgule != std::string_view::npos && point_virgule < p) point_virgule = s.find(';', p);
        const size_t q = std::min(parenthese, point_virgule);
        if (q == std::string_view::npos) {
          resultat.append(s.substr(p));
          break;
        }
        resultat.append(s.substr(p, q - p));
        etat = s[q] == '(' ? Etat::parenthese : Etat::point_virgule;
        ++retire;
        p = q + 1;
      } else if (etat == Etat::parenthese) {
        size_t q = s.find(')', p);
        const size_t fin = q == std::string_view::npos ? s.size() : q + 1;
        for (size_t i = p; i < fin; ++i)
          if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n'))) ++fins;
        retire += fin - p;
        p = fin;
        if (q != std::string_view::npos) {
          etat = Etat::code;
          couper();
        }
      } else {
        size_t q = p;
        while (q < s.size() && s[q] != '\r' && s[q] != '\n') ++q;
        retire += q - p;
        p = q;
        if (q < s.size()) {
          etat = Etat::code;
          couper();
        }
      }
    }
  }
  if (etat == Etat::point_virgule) couper();
  return etat != Etat::parenthese;
}

// A line that starts at s: its block number, or a program's start, or neither.
enum class Debut_ligne { rien, bloc, programme };

Debut_ligne lire_debut(std::string_view t, size_t s, std::string_view& numero) {
  size_t i = s;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < t.size() && t[i] == '/') {
    ++i;
    if (i < t.size() && est_chiffre(t[i])) ++i;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  }
  if (i >= t.size()) return Debut_ligne::rien;
  const char c = t[i];
  if ((c == 'N' || c == 'n') && i + 1 < t.size() && est_chiffre(t[i + 1])) {
    size_t j = i + 1;
    while (j < t.size() && est_chiffre(t[j])) ++j;
    numero = t.substr(i, j - i);
    return Debut_ligne::bloc;
  }
  if (c == '%' || c == ':' || c == 'O' || c == 'o') return Debut_ligne::programme;
  return Debut_ligne::rien;
}

// The line and the block label of one rule's occurrences, which come in increasing order:
// the lines are followed forwards, so all the labels of a rule cost one pass over the text.
class Situation {
 public:
  Situation(std::string_view texte, const Coupures& coupures) : t_(texte), coupures_(&coupures) {
    lf_ = suivant(t_.data(), '\n', 0, t_.size());
    cr_ = suivant(t_.data(), '\r', 0, t_.size());
    lire(0);
  }

  // Goes to character k, no smaller than at the previous call.
  void aller(size_t k) {
    if (k < pos_) *this = Situation(t_, *coupures_);  // out of order: afresh
    if (k > t_.size()) k = t_.size();
    // From line end to line end: an LF, or a CR not followed by its LF.
    const char* d = t_.data();
    while (pos_ < k) {
      if (lf_ < pos_) lf_ = suivant(d, '\n', pos_, t_.size());
      if (cr_ < pos_) cr_ = suivant(d, '\r', pos_, t_.size());
      const size_t f = std::min(lf_, cr_);
      if (f >= k) {
        pos_ = k;
        break;
      }
      pos_ = f + 1;
      // Its LF ends the line, unless a comment cut stood between them (CR ; … LF).
      if (d[f] == '\r' && f + 1 < t_.size() && d[f + 1] == '\n' && !coupure_a(coupures_, f + 1)) continue;
      ++fins_;
      lire(pos_);
    }
    while (c_ < coupures_->size() && (*coupures_)[c_].travail <= k) ++c_;
  }
  std::string_view etiquette() const { return etiquette_; }
  // The line of the program box, from 1, and the place in the program, of character pos_.
  size_t ligne() const { return fins_ + (c_ ? (*coupures_)[c_ - 1].fins : 0) + 1; }
  size_t origine() const { return pos_ + (c_ ? (*coupures_)[c_ - 1].retire : 0); }
  // The same place for a character at or after pos_.
  size_t origine_de(size_t k) const {
    size_t c = c_;
    while (c < coupures_->size() && (*coupures_)[c].travail <= k) ++c;
    return k + (c ? (*coupures_)[c - 1].retire : 0);
  }

 private:
  void lire(size_t s) {
    std::string_view numero;
    switch (lire_debut(t_, s, numero)) {
      case Debut_ligne::bloc: etiquette_ = numero; break;
      case Debut_ligne::programme: etiquette_ = {}; break;
      case Debut_ligne::rien: break;
    }
  }

  // The first c in [de, a), or a when there is none.
  static size_t suivant(const char* d, char c, size_t de, size_t a) {
    const void* q = memchr(d + de, c, a - de);
    return q ? static_cast<size_t>(static_cast<const char*>(q) - d) : a;
  }

  std::string_view t_;
  const Coupures* coupures_;
  size_t pos_ = 0, fins_ = 0, c_ = 0;
  size_t lf_ = 0, cr_ = 0;  // the next LF and CR at or after pos_ (the text's size: none)
  std::string_view etiquette_;
};

}  // namespace

Message Commentaire_non_ferme() {
  return {commun::cp850("Erreur sur le programme ISO"),
          commun::cp850("Le programme ISO à vérifier comporte un") + CR_LF +
              commun::cp850("commentaire commençant par le caractère (") + CR_LF +
              commun::cp850("qui ne se termine pas par un caractère ).") + CR_LF + CR_LF +
              commun::cp850("Vérification annulée")};
}

std::optional<Message> Retirer_commentaires(std::string& texte) {
  std::string resultat;
  bool arrete = false;
  if (!sans_commentaires(texte::Texte(texte), resultat, nullptr, commun::sans_avancement(), 1, arrete))
    return Commentaire_non_ferme();
  texte = std::move(resultat);
  return std::nullopt;
}

Position Chercher_motif(Position debut, std::string_view sens, std::string_view texte,
                        std::string_view motif) {
  return sens == "AV" ? en_arriere(texte, debut, motif, nullptr, nullptr, 0)
                      : en_avant(texte, debut, motif, nullptr, nullptr);
}

Position Chercher_fonction(Position debut, std::string_view sens, std::string_view texte,
                           std::string_view motif) {
  const Mot mot{motif, false};
  return sens == "AV" ? en_arriere(texte, debut, motif, &mot, nullptr, 0)
                      : en_avant(texte, debut, motif, &mot, nullptr);
}

bool Position_conforme(Position f, std::string_view sens, Position p, std::string_view sens_limite,
                       Position lim) {
  if (f == 0) return false;
  if (sens == "AV" ? f > p : f < p) return false;
  if (sens_limite.empty()) return true;
  return sens_limite == "AV" ? f <= lim : f >= lim;
}

std::string Etiquette_bloc(std::string_view texte, Position p) {
  const Coupures aucune;
  Situation s(texte, aucune);
  s.aller(p > 0 ? static_cast<size_t>(p) - 1 : 0);
  return std::string(s.etiquette());
}

std::string Etiquette_ligne(const texte::Texte& texte, size_t ligne) {
  std::string tampon;
  for (size_t l = std::min(ligne, texte.nombre_lignes()); l > 0; --l) {
    const size_t debut = texte.debut_ligne(l - 1);
    const std::string_view vue = texte.vue(debut, texte.fin_ligne(l - 1) - debut, tampon);
    std::string_view numero;
    switch (lire_debut(vue, 0, numero)) {
      case Debut_ligne::bloc: return std::string(numero);
      case Debut_ligne::programme: return {};
      case Debut_ligne::rien: break;
    }
  }
  return {};
}

namespace {

// The fixed text of a rule's entries, on each side of the block label and the line.
struct Texte_entree {
  std::string avant, apres;
};

Texte_entree texte_entree(const Regle& regle, std::string_view fonction) {
  Texte_entree t;
  t.avant = commun::cp850(" Erreur trouvée dans le programme ISO :") + CR_LF + CR_LF;
  t.avant += regle.Sens_recherche == "AP" ? commun::cp850(" Il doit y avoir après la fonction ")
                                          : commun::cp850(" Il doit y avoir avant la fonction ");
  t.avant += fonction;
  t.avant += regle.Texte_si;
  t.apres = " une fonction ";
  std::string_view liste = regle.Liste_trouver;
  if (!liste.empty() && liste.back() == '#') liste.remove_suffix(1);
  t.apres += liste;
  t.apres += regle.Texte_trouver;
  if (regle.Sens_limite.empty()) return t;
  std::string phrase = (regle.Liste_limite.find(',') != std::string::npos
                            ? std::string("l'une des fonctions ")
                            : std::string("la fonction ")) +
                       regle.Liste_limite;
  if (regle.Sens_limite == "AV")
    t.apres += commun::cp850(" placée avant ") + phrase + " qui suit le ";
  else
    t.apres += commun::cp850(" placée après ") + phrase + commun::cp850(" qui précède le ");
  t.apres += fonction;
  t.apres += ".";
  return t;
}

void ajouter_entree(std::string& rapport, const Texte_entree& t, std::string_view etiquette, size_t ligne) {
  static const std::string ligne_seule = commun::cp850(" située ligne "), au_bloc = commun::cp850(" située au bloc ");
  char chiffres[24];
  const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, ligne).ptr;
  const std::string_view numero(chiffres, static_cast<size_t>(fin - chiffres));
  if (!rapport.empty()) rapport += "\r\n\r\n";
  rapport += t.avant;
  if (etiquette.empty()) {
    rapport += ligne_seule;
    rapport += numero;
  } else {
    rapport += au_bloc;
    rapport += etiquette;
    rapport += " (ligne ";
    rapport += numero;
    rapport += ")";
  }
  rapport += t.apres;
}

}  // namespace

void Ecrire_erreur(std::string& rapport, std::string_view etiquette, size_t ligne, const Regle& regle,
                   std::string_view fonction) {
  ajouter_entree(rapport, texte_entree(regle, fonction.empty() ? std::string_view(regle.Fonction_si) : fonction),
                 etiquette, ligne);
}

namespace {

// The function a prefix trigger found: the prefix and the digits, point and "#" after it.
std::string_view fonction_trouvee(std::string_view t, size_t k, size_t longueur) {
  size_t e = k + longueur;
  while (e < t.size() && (est_chiffre(t[e]) || t[e] == '.' || t[e] == '#')) ++e;
  return t.substr(k, e - k);
}

// A subprogram of the text, from its first line to the end of its last: LinuxCNC's
// "O<nom> SUB" to "O<nom> ENDSUB", or a program "O1234" that ends with M99 before any M30,
// M2 or M02.
struct Sous_programme {
  size_t debut = 0, fin = 0;
};

bool fin_de_ligne(char c) { return c == '\n' || c == '\r'; }

// The word of letters at i, raised to upper case.
std::string_view mot_lettres(std::string_view t, size_t i, std::string& tampon) {
  tampon.clear();
  for (; i < t.size() && est_lettre(t[i]); ++i) tampon += static_cast<char>(t[i] & ~0x20);
  return tampon;
}

std::vector<Sous_programme> lire_sous_programmes(std::string_view t) {
  std::vector<Sous_programme> r;
  const Mot m99{"M99", false}, fins[] = {{"M30", false}, {"M2", false}, {"M02", false}};
  size_t linuxcnc = std::string_view::npos, fanuc = std::string_view::npos;
  std::string tampon;
  for (size_t s = 0; s < t.size();) {
    size_t e = s;
    while (e < t.size() && !fin_de_ligne(t[e])) ++e;
    const std::string_view ligne = t.substr(s, e - s);
    size_t i = 0;
    while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
    if (i < ligne.size() && (ligne[i] == 'N' || ligne[i] == 'n') && i + 1 < ligne.size() && est_chiffre(ligne[i + 1]))
      for (++i; i < ligne.size() && est_chiffre(ligne[i]); ++i) {
      }
    while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
    if (i < ligne.size() && ligne[i] == '%') {
      fanuc = std::string_view::npos;
    } else if (i + 1 < ligne.size() && (ligne[i] == 'O' || ligne[i] == 'o') &&
               (est_chiffre(ligne[i + 1]) || ligne[i + 1] == '<')) {
      size_t j = i + 1;
      if (ligne[j] == '<') {
        const size_t f = ligne.find('>', j);
        j = f == std::string_view::npos ? ligne.size() : f + 1;
      } else {
        while (j < ligne.size() && est_chiffre(ligne[j])) ++j;
      }
      while (j < ligne.size() && (ligne[j] == ' ' || ligne[j] == '\t')) ++j;
      std::string_view mot = mot_lettres(ligne, j, tampon);
      if (mot == "SUB") {
        linuxcnc = s;
      } else if (mot == "ENDSUB") {
        if (linuxcnc != std::string_view::npos) r.push_back({linuxcnc, e});
        linuxcnc = std::string_view::npos;
      } else if (mot.empty() && ligne[i + 1] != '<') {
        fanuc = s;  // a program starts: a subprogram if M99 ends it
      }
    } else if (fanuc != std::string_view::npos) {
      const std::string_view jusque = t.substr(0, e);
      if (const Position p = en_avant(jusque, static_cast<Position>(s + 1), m99.motif, &m99, nullptr); p != 0) {
        r.push_back({fanuc, e});
        fanuc = std::string_view::npos;
      } else {
        for (const Mot& f : fins)
          if (en_avant(jusque, static_cast<Position>(s + 1), f.motif, &f, nullptr) != 0) fanuc = std::string_view::npos;
      }
    }
    s = e;
    while (s < t.size() && fin_de_ligne(t[s])) ++s;
  }
  std::sort(r.begin(), r.end(), [](const Sous_programme& a, const Sous_programme& b) { return a.debut < b.debut; });
  return r;
}

// The subprogram holding character k, or null.
const Sous_programme* sous_programme_de(const std::vector<Sous_programme>& sp, size_t k) {
  auto it = std::upper_bound(sp.begin(), sp.end(), k, [](size_t v, const Sous_programme& x) { return v < x.debut; });
  if (it == sp.begin()) return nullptr;
  --it;
  return k < it->fin ? &*it : nullptr;
}

// Whether one of the required items stands in the line of character k.
bool dans_le_bloc(std::string_view t, size_t k, const std::vector<Recherche_suivie>& requis) {
  size_t debut = k, fin = k;
  while (debut > 0 && !fin_de_ligne(t[debut - 1])) --debut;
  while (fin < t.size() && !fin_de_ligne(t[fin])) ++fin;
  const std::string_view jusque = t.substr(0, fin);
  for (const Recherche_suivie& item : requis)
    if (en_avant(jusque, static_cast<Position>(debut + 1), item.mot.motif, &item.mot, item.coupures) != 0) return true;
  return false;
}

// One trigger of a rule and its next occurrence as a whole word (npos: no more).
struct Declencheur {
  Mot mot;
  size_t suivant = 0;
};

size_t prochaine_occurrence(std::string_view t, const Mot& m, size_t depuis, const Coupures& c) {
  for (;;) {
    const size_t k = t.find(m.motif, depuis);
    if (k == std::string_view::npos || k >= t.size()) return std::string_view::npos;
    if (mot_entier(t, k, m, &c)) return k;
    depuis = k + 1;
  }
}

// Every rule checked on the text without comments; false when stopped.
bool verifier_regles(const std::vector<Regle>& table, const std::string& travail, const Coupures& coupures,
                     Verification& v, commun::Avancement& avancement) {
  std::vector<Recherche_suivie> requis, limites;
  std::vector<Declencheur> declencheurs;
  // Read at the first violation: most verifications have none.
  std::optional<std::vector<Sous_programme>> sous_programmes;
  for (size_t n = 0; n < table.size(); ++n) {
    const Regle& regle = table[n];
    avancement.etape(n + 1);
    if (!avancement.continuer(n, table.size())) return false;

    const bool arriere = regle.Sens_recherche == "AV";
    // Items of the lists: a required item ending with "#" is a prefix; every other item is
    // a whole function.
    requis.clear();
    for (std::string_view item : Decouper_liste(regle.Liste_trouver))
      requis.push_back({mot_de(item, true), &coupures});
    // A subprogram called may do what the rule asks (it starts the torch, calls the tool):
    // a call where a required function would do leaves the rule unjudged.
    for (std::string_view appel : {"CALL", "call", "M98", "G65"}) requis.push_back({Mot{appel, false}, &coupures});
    limites.clear();
    if (!regle.Sens_limite.empty())
      for (std::string_view item : Decouper_liste(regle.Liste_limite))
        limites.push_back({mot_de(item, false), &coupures});
    const std::string& sens = regle.Sens_recherche;
    // The trigger, or a list of them (M3,M03): their occurrences merged in order, so that
    // one fault met by two forms of a code stays one entry.
    declencheurs.clear();
    for (std::string_view item : Decouper_liste(regle.Fonction_si))
      if (!item.empty()) declencheurs.push_back({mot_de(item, true), 0});
    // Made at the rule's first violation: most rules have none. A prefix names what it
    // found, so its text is made for each entry.
    std::optional<Texte_entree> entree;
    std::optional<Situation> situation;
    // The limit that bounded the last violation reported (0: none). Violations bounded by
    // the same limit are one fault: no required function stands between it and the first.
    std::optional<Position> cause;

    for (Declencheur& d : declencheurs) d.suivant = prochaine_occurrence(travail, d.mot, 0, coupures);
    for (size_t vus = 1;; ++vus) {
      // A rule met at every other character is long to check: the stop is heard meanwhile.
      if (vus % 4096 == 0 && !avancement.continuer(n, table.size())) return false;
      Declencheur* premier = nullptr;
      for (Declencheur& d : declencheurs)
        if (d.suivant != std::string::npos && (!premier || d.suivant < premier->suivant)) premier = &d;
      if (!premier) break;
      const size_t k = premier->suivant;
      const Mot& declencheur = premier->mot;
      // Two items found at one place (G8#, G81): one occurrence.
      for (Declencheur& d : declencheurs)
        if (d.suivant == k) d.suivant = prochaine_occurrence(travail, d.mot, k + 1, coupures);
      const Position p = static_cast<Position>(k + 1);

      // The nearest limit function in the search direction, of all the limit items.
      Position lim = 0;
      for (Recherche_suivie& l : limites) {
        const Position x = l.depuis_position(travail, p, arriere);
        if (x != 0 && (lim == 0 || (arriere ? x > lim : x < lim))) lim = x;
      }

      // The rule holds as soon as one required item stands right of the limit.
      bool conforme = false;
      for (Recherche_suivie& item : requis) {
        const Position f = item.depuis_position(travail, p, arriere);
        conforme = lim == 0 ? Position_conforme(f, sens, p, "", 0) : Position_conforme(f, sens, p, regle.Sens_limite, lim);
        if (conforme) break;
      }
      if (conforme) continue;
      if (regle.Dans_le_bloc && dans_le_bloc(travail, k, requis)) continue;
      if (cause == lim) continue;
      // In a subprogram, what the rule asks may be the caller's: judged only when the limit
      // stands in it too.
      if (!sous_programmes) sous_programmes = lire_sous_programmes(travail);
      if (const Sous_programme* sp = sous_programme_de(*sous_programmes, k);
          sp && !(lim != 0 && static_cast<size_t>(lim - 1) >= sp->debut && static_cast<size_t>(lim - 1) < sp->fin))
        continue;
      cause = lim;

      if (!situation) situation.emplace(travail, coupures);
      situation->aller(k);
      const std::string_view fonction =
          declencheur.prefixe ? fonction_trouvee(travail, k, declencheur.motif.size()) : declencheur.motif;
      Entree e;
      e.debut = v.rapport.empty() ? 0 : v.rapport.size() + 4;
      e.ligne = situation->ligne();
      e.position = situation->origine();
      const size_t longueur = declencheur.prefixe ? fonction.size() : declencheur.motif.size();
      e.longueur = longueur == 0 ? 0 : situation->origine_de(k + longueur - 1) + 1 - e.position;
      if (declencheur.prefixe || declencheurs.size() > 1) {
        ajouter_entree(v.rapport, texte_entree(regle, fonction), situation->etiquette(), e.ligne);
      } else {
        if (!entree) entree = texte_entree(regle, fonction);
        ajouter_entree(v.rapport, *entree, situation->etiquette(), e.ligne);
      }
      v.entrees.push_back(e);
      ++v.erreurs;
    }
  }

  return true;
}

}  // namespace

Verification Verifier(const texte::Texte& programme, const std::vector<Regle>& table, commun::Avancement& avancement) {
  Verification v;
  std::string travail;
  Coupures coupures;
  bool arrete = false;
  // The comments' removal counts as one rule more in the progress.
  if (!sans_commentaires(programme, travail, &coupures, avancement, table.size() + 1, arrete)) {
    v.arrete = arrete;
    v.commentaire_non_ferme = !arrete;
    return v;
  }
  struct Apres_commentaires : commun::Avancement {
    commun::Avancement& a;
    explicit Apres_commentaires(commun::Avancement& x) : a(x) {}
    bool continuer(size_t fait, size_t total) override { return a.continuer(fait + 1, total + 1); }
    void etape(size_t n) override { a.etape(n); }
  } suite(avancement);
  v.arrete = !verifier_regles(table, travail, coupures, v, suite);
  if (v.arrete) {
    v.rapport.clear();
    v.entrees.clear();
    v.erreurs = 0;
  }
  return v;
}

}  // namespace verification
