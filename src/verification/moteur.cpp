#include "verification/moteur.h"

#include <string.h>

#include <algorithm>
#include <optional>

#include "commun/cp850.h"

namespace verification {

namespace {

const std::string CR_LF = "\r\n";

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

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

// Whether a match at index k is a whole function: no digit right after it.
bool fonction_entiere(std::string_view texte, size_t k, std::string_view motif) {
  size_t suivant = k + motif.size();
  return suivant >= texte.size() || !est_chiffre(texte[suivant]);
}

// Backwards from debut, candidates after position plancher only (0 = down to character 1).
Position en_arriere(std::string_view texte, Position debut, std::string_view motif, bool fonction,
                    Position plancher) {
  if (debut <= 0 || static_cast<size_t>(debut) > texte.size()) return 0;
  const size_t bas = static_cast<size_t>(plancher);
  size_t i = static_cast<size_t>(debut) - 1;
  for (;;) {
    size_t k = chercher_arriere(texte, i, motif, bas);
    if (k == std::string_view::npos) return 0;
    if (!fonction || fonction_entiere(texte, k, motif)) return static_cast<Position>(k + 1);
    // Part of a longer function (M3 in M30): go on before it.
    if (k == 0) return 0;
    i = k - 1;
  }
}

Position en_avant(std::string_view texte, Position debut, std::string_view motif, bool fonction) {
  if (debut <= 0 || static_cast<size_t>(debut) > texte.size()) return 0;
  size_t i = static_cast<size_t>(debut) - 1;
  for (;;) {
    size_t k = texte.find(motif, i);
    // An empty pattern is "found" at the very end: that is past the last character.
    if (k == std::string_view::npos || k >= texte.size()) return 0;
    if (!fonction || fonction_entiere(texte, k, motif)) return static_cast<Position>(k + 1);
    i = k + 1;
  }
}

// One item of a rule searched from each occurrence of its trigger in turn. The occurrences
// come in increasing order, so the previous answer bounds the next search: forwards it
// stands as long as it is not behind the trigger, backwards only the stretch between the
// two triggers is new. Each item then costs one pass over the text per rule.
struct Recherche_suivie {
  std::string_view motif;
  bool fonction = true;
  Position depuis = 0;  // trigger position of the last search; 0 = none yet
  Position trouve = 0;

  Position depuis_position(std::string_view texte, Position p, bool arriere) {
    Position r;
    if (depuis == 0 || p <= depuis)
      r = arriere ? en_arriere(texte, p, motif, fonction, 0) : en_avant(texte, p, motif, fonction);
    else if (arriere) {
      r = en_arriere(texte, p, motif, fonction, depuis);
      if (r == 0) r = trouve;
    } else {
      r = (trouve == 0 || trouve >= p) ? trouve : en_avant(texte, p, motif, fonction);
    }
    depuis = p;
    trouve = r;
    return r;
  }
};

// The program text without its comments, read block after block; false for a comment
// that is not closed (or a stop, with arrete set).
bool sans_commentaires(const texte::Texte& texte, std::string& resultat, commun::Avancement& avancement,
                       size_t etapes, bool& arrete) {
  resultat.clear();
  resultat.reserve(texte.size());
  bool dedans = false;
  size_t lu = 0;
  for (size_t b = 0; b < texte.nombre_blocs(); ++b) {
    if (b % 64 == 0 && !avancement.continuer(lu, texte.size() * etapes)) {
      arrete = true;
      return false;
    }
    std::string_view s = texte.bloc(b);
    lu += s.size();
    for (size_t p = 0; p < s.size();) {
      size_t q = s.find(dedans ? ')' : '(', p);
      if (q == std::string_view::npos) {
        if (!dedans) resultat.append(s.substr(p));
        break;
      }
      if (!dedans) resultat.append(s.substr(p, q - p));
      dedans = !dedans;
      p = q + 1;
    }
  }
  return !dedans;
}

// The labels of one rule's occurrences, which come in increasing order: the last "N"
// and the next blank are followed forwards, so all the labels of a rule cost one pass
// over the text, whether it has N words or not.
class Etiquettes {
 public:
  explicit Etiquettes(std::string_view texte) : texte_(texte) {}

  // The label of the block holding p, for p no smaller than at the previous call.
  const std::string& de(Position p) {
    // The "N" is looked for up to the character before the occurrence, not before 1.
    const size_t borne = p >= 3 ? std::min(static_cast<size_t>(p) - 1, texte_.size()) : 0;  // indices [0, borne)
    if (borne < vu_) *this = Etiquettes(texte_);                  // out of order: afresh
    for (; vu_ < borne; ++vu_)
      if (texte_[vu_] == 'N') n_ = vu_;
    const size_t k = n_ == std::string_view::npos ? 0 : n_;
    if (k != debut_ || !pret_) {
      // The first blank from the last start is still the first from this one, unless
      // the start went past it.
      if (!pret_ || (blanc_ != std::string_view::npos && blanc_ < k)) blanc_ = texte_.find(' ', k);
      etiquette_.assign(blanc_ == std::string_view::npos ? std::string_view() : texte_.substr(k, blanc_ - k));
      debut_ = k;
      pret_ = true;
    }
    return etiquette_;
  }

 private:
  std::string_view texte_;
  size_t vu_ = 0;                         // characters [0, vu_) looked at
  size_t n_ = std::string_view::npos;     // the last "N" among them
  size_t debut_ = 0, blanc_ = std::string_view::npos;
  bool pret_ = false;
  std::string etiquette_;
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
  if (!sans_commentaires(texte::Texte(texte), resultat, commun::sans_avancement(), 1, arrete))
    return Commentaire_non_ferme();
  texte = std::move(resultat);
  return std::nullopt;
}

Position Chercher_motif(Position debut, std::string_view sens, std::string_view texte,
                        std::string_view motif) {
  return sens == "AV" ? en_arriere(texte, debut, motif, false, 0)
                      : en_avant(texte, debut, motif, false);
}

Position Chercher_fonction(Position debut, std::string_view sens, std::string_view texte,
                           std::string_view motif) {
  return sens == "AV" ? en_arriere(texte, debut, motif, true, 0)
                      : en_avant(texte, debut, motif, true);
}

bool Position_conforme(Position f, std::string_view sens, Position p, std::string_view sens_limite,
                       Position lim) {
  if (f == 0) return false;
  if (sens == "AV" ? f > p : f < p) return false;
  if (sens_limite.empty()) return true;
  return sens_limite == "AV" ? f <= lim : f >= lim;
}

std::string Etiquette_bloc(std::string_view texte, Position p) { return Etiquettes(texte).de(p); }

namespace {

// The fixed text of a rule's entries, on each side of the block label.
struct Texte_entree {
  std::string avant, apres;
};

Texte_entree texte_entree(const Regle& regle) {
  Texte_entree t;
  t.avant = commun::cp850(" Erreur trouvée dans le programme ISO :") + CR_LF + CR_LF;
  t.avant += regle.Sens_recherche == "AP" ? commun::cp850(" Il doit y avoir après la fonction ")
                                          : commun::cp850(" Il doit y avoir avant la fonction ");
  t.avant += regle.Fonction_si;
  t.avant += regle.Texte_si;
  t.avant += commun::cp850(" située au bloc ");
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
  t.apres += regle.Fonction_si;
  t.apres += ".";
  return t;
}

void ajouter_entree(std::string& rapport, const Texte_entree& t, std::string_view etiquette) {
  if (!rapport.empty()) rapport += "\r\n\r\n";
  rapport += t.avant;
  rapport += etiquette;
  rapport += t.apres;
}

}  // namespace

void Ecrire_erreur(std::string& rapport, std::string_view etiquette, const Regle& regle) {
  ajouter_entree(rapport, texte_entree(regle), etiquette);
}

namespace {

// Every rule checked on the text without comments; false when stopped.
bool verifier_regles(const std::vector<Regle>& table, const std::string& travail, std::string& rapport, int& erreurs,
                     commun::Avancement& avancement) {
  std::vector<Recherche_suivie> requis, limites;
  std::vector<Position> positions_limite;
  for (size_t n = 0; n < table.size(); ++n) {
    const Regle& regle = table[n];
    avancement.etape(n + 1);
    if (!avancement.continuer(n, table.size())) return false;

    const bool arriere = regle.Sens_recherche == "AV";
    // Items of the lists: a required item ending with "#" is a prefix, searched as a plain
    // pattern; every other item is a whole function.
    requis.clear();
    for (std::string_view item : Decouper_liste(regle.Liste_trouver)) {
      Recherche_suivie r;
      r.fonction = item.empty() || item.back() != '#';
      r.motif = r.fonction ? item : item.substr(0, item.size() - 1);
      requis.push_back(r);
    }
    limites.clear();
    if (!regle.Sens_limite.empty())
      for (std::string_view item : Decouper_liste(regle.Liste_limite)) {
        Recherche_suivie r;
        r.motif = item;
        limites.push_back(r);
      }
    const std::string& sens = regle.Sens_recherche;
    // Made at the rule's first violation: most rules have none.
    std::optional<Texte_entree> entree;
    Etiquettes etiquettes(travail);

    // From character 2, each search one character after the previous occurrence.
    size_t depart = 1;
    for (size_t vus = 1;; ++vus) {
      // A rule met at every other character is long to check: the stop is heard meanwhile.
      if (vus % 4096 == 0 && !avancement.continuer(n, table.size())) return false;
      size_t k = travail.find(regle.Fonction_si, depart);
      if (k == std::string::npos || k >= travail.size()) break;
      depart = k + 1;
      const Position p = static_cast<Position>(k + 1);

      positions_limite.clear();
      for (Recherche_suivie& l : limites)
        positions_limite.push_back(l.depuis_position(travail, p, arriere));

      // The rule holds as soon as one required item stands right of one limit item.
      bool conforme = false;
      for (Recherche_suivie& item : requis) {
        const Position f = item.depuis_position(travail, p, arriere);
        if (positions_limite.empty()) {
          conforme = Position_conforme(f, sens, p, "", 0);
        } else {
          for (Position lim : positions_limite) {
            conforme = lim == 0 ? Position_conforme(f, sens, p, "", 0)
                                : Position_conforme(f, sens, p, regle.Sens_limite, lim);
            if (conforme) break;
          }
        }
        if (conforme) break;
      }
      if (!conforme) {
        if (!entree) entree = texte_entree(regle);
        ajouter_entree(rapport, *entree, etiquettes.de(p));
        ++erreurs;
      }
    }
  }

  return true;
}

}  // namespace

Verification Verifier(const texte::Texte& programme, const std::vector<Regle>& table, commun::Avancement& avancement) {
  Verification v;
  std::string travail;
  bool arrete = false;
  // The comments' removal counts as one rule more in the progress.
  if (!sans_commentaires(programme, travail, avancement, table.size() + 1, arrete)) {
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
  v.arrete = !verifier_regles(table, travail, v.rapport, v.erreurs, suite);
  if (v.arrete) v.rapport.clear();
  return v;
}

}  // namespace verification
