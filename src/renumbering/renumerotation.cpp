#include "renumbering/renumerotation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace renumbering {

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

// After digits ending at s: an "=", blanks allowed before it, makes them a value assigned.
bool affectation(std::string_view t, std::size_t s, std::size_t fin) {
  while (s < fin && blanc(t[s])) ++s;
  return s < fin && t[s] == '=';
}

// One line of the text as the two passes see it (0-based positions in the old text).
struct Ligne {
  std::size_t debut = 0;   // its first character
  std::size_t fin = 0;     // just past its last character, at its line end
  std::size_t suite = 0;   // just past its line end
  std::size_t texte = 0;   // first character once the leading blanks and tabs are gone
  bool bloc = false;
  bool numerotable = false;   // no block, but a line that a number can be given to
  std::size_t prefixe = 0;    // end of the block-delete "/" or "/digit" (texte when none)
  std::size_t chiffres = 0, fin_chiffres = 0;  // a block: the digits of its old number
  std::size_t reste = 0;      // a block: what follows its number; else its first word
  bool numerote = false;      // gets a new number
  long long nouveau = 0;
  std::size_t programme = 0;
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

struct Cible {
  long long nouveau = 0;
  bool reecrire = false;  // false: the line keeps its number, the reference stays as written
};

struct Cle_programme {
  std::size_t programme;
  std::string_view chiffres;
  bool operator==(const Cle_programme&) const = default;
};
struct Hache_programme {
  std::size_t operator()(const Cle_programme& c) const {
    return std::hash<std::string_view>{}(c.chiffres) ^ (c.programme * 0x9E3779B97F4A7C15ull);
  }
};

}  // namespace

Resultat Renumeroter_avec(std::string_view t, const Options& o) {
  Resultat r;

  // The lines, found once.
  std::vector<Ligne> lignes;
  if (!t.empty()) {
    lignes.reserve(t.size() / 16 + 1);
    std::size_t debut = 0;
    for (;;) {
      Ligne l;
      l.debut = debut;
      l.fin = commun::chercher_fin_ligne(t, debut);
      l.suite = l.fin + commun::longueur_fin_ligne(t, l.fin);
      lignes.push_back(l);
      if (l.fin == t.size()) break;
      debut = l.suite;
    }
  }
  const std::size_t a = o.premiere_ligne, b = o.derniere_ligne;
  auto dans_la_plage = [a, b](std::size_t i) { return i + 1 >= a && i + 1 <= b; };

  // First pass: the blocks, the programs, the new numbers.
  std::size_t programmes = 0;
  long long k = 0;
  bool hors_plage = false;
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    Ligne& l = lignes[i];
    std::size_t p = l.debut;
    while (p < l.fin && blanc(t[p])) ++p;
    l.texte = p;
    if (p < l.fin && (t[p] == 'O' || t[p] == ':')) ++programmes;
    l.programme = programmes;
    lire_entete(t, l);
    if (!dans_la_plage(i)) {
      hors_plage = hors_plage || l.bloc;
      continue;
    }
    if (l.bloc || (o.sans_numero && l.numerotable)) {
      l.numerote = true;
      l.nouveau = o.premier + o.pas * k++;
      if (o.largeur > 0 && nombre_chiffres(l.nouveau) > static_cast<std::size_t>(o.largeur)) {
        r.refus = Resultat::Refus::largeur;
        r.numero = l.nouveau;
        r.ligne = i + 1;
        return r;
      }
    }
  }

  // A number given in the range must not be one a block outside it keeps.
  if (hors_plage) {
    std::unordered_map<std::string_view, std::size_t> gardes;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      const Ligne& l = lignes[i];
      if (l.bloc && !l.numerote) gardes.emplace(cle(t.substr(l.chiffres, l.fin_chiffres - l.chiffres)), i + 1);
    }
    char tampon[24];
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      const Ligne& l = lignes[i];
      if (!l.numerote) continue;
      auto f = std::to_chars(tampon, tampon + sizeof tampon, l.nouveau);
      auto trouve = gardes.find(std::string_view(tampon, static_cast<std::size_t>(f.ptr - tampon)));
      if (trouve != gardes.end()) {
        r.refus = Resultat::Refus::doublon;
        r.numero = l.nouveau;
        r.ligne = i + 1;
        r.ligne_existante = trouve->second;
        return r;
      }
    }
  }

  // The correspondence: a reference goes to the first line whose old number it names; a
  // line that is not a block counts as old number 0, so N0 finds it when it comes before
  // any block 0. In a file of several programs, a jump looks first in its own program.
  std::unordered_map<std::string_view, Cible> correspondance;
  correspondance.reserve(lignes.size() + 1);
  const bool plusieurs = programmes >= 2;
  std::unordered_map<Cle_programme, Cible, Hache_programme> par_programme;
  if (plusieurs) par_programme.reserve(lignes.size() + 1);
  bool zero = false;  // only the first line without block counts
  for (const Ligne& l : lignes) {
    if (l.bloc) {
      std::string_view c = cle(t.substr(l.chiffres, l.fin_chiffres - l.chiffres));
      correspondance.emplace(c, Cible{l.nouveau, l.numerote});
      if (plusieurs) par_programme.emplace(Cle_programme{l.programme, c}, Cible{l.nouveau, l.numerote});
    } else if (!l.numerote && !zero) {
      zero = true;
      correspondance.emplace("0", Cible{0, o.comme_F4});
    }
  }
  auto resoudre = [&](std::string_view chiffres, bool propre, std::size_t programme) -> const Cible* {
    std::string_view c = cle(chiffres);
    if (propre && plusieurs) {
      auto trouve = par_programme.find(Cle_programme{programme, c});
      if (trouve != par_programme.end()) return &trouve->second;
    }
    auto trouve = correspondance.find(c);
    return trouve == correspondance.end() ? nullptr : &trouve->second;
  };

  // Second pass: each line written afresh, its number first, then its references
  // rewritten, then its own line end.
  std::string& sortie = r.texte;
  sortie.reserve(t.size() + t.size() / 4 + 16);
  std::vector<Saut> sauts;
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    const Ligne& l = lignes[i];
    if (i + 1 == a) r.debut_plage = sortie.size();
    // A line of blanks between a lone CR and an LF keeps them: emptied, it would join its
    // two line ends into one CR LF, and a line would be lost.
    const bool entre_CR_et_LF = l.texte == l.fin && l.fin < t.size() && t[l.fin] == '\n' && i > 0 &&
                                lignes[i - 1].suite - lignes[i - 1].fin == 1 && t[lignes[i - 1].fin] == '\r';
    if (!o.comme_F4 || entre_CR_et_LF) sortie.append(t.substr(l.debut, l.texte - l.debut));
    std::size_t h = l.texte;
    if (l.numerote) {
      sortie.append(t.substr(l.texte, l.prefixe - l.texte));
      sortie += 'N';
      ecrire_nombre(sortie, l.nouveau, o.largeur);
      if (!l.bloc) sortie += ' ';
      h = l.reste;
    } else if (l.bloc) {
      // The block's own number is not a reference.
      sortie.append(t.substr(l.texte, l.reste - l.texte));
      h = l.reste;
    }

    lire_sauts(t, l.texte, h, l.fin, sauts);
    std::size_t j = 0;
    Reference_N n = prochaine_reference_N(t, h, l.fin);
    for (;;) {
      const bool saut = j < sauts.size() && (n.n == AUCUNE || sauts[j].chiffres < n.n);
      if (!saut && n.n == AUCUNE) break;
      std::size_t mot, debut, fin;
      bool propre = false;
      if (saut) {
        mot = sauts[j].mot;
        debut = sauts[j].chiffres;
        fin = sauts[j].fin;
        propre = sauts[j].par_programme;
        ++j;
      } else {
        mot = n.n;
        debut = n.n + 1;
        fin = n.fin;
      }
      sortie.append(t.substr(h, debut - h));
      const std::string_view chiffres = t.substr(debut, fin - debut);
      const Cible* c = resoudre(chiffres, propre, l.programme);
      if (c == nullptr) {
        sortie.append(chiffres);
        r.perdues.push_back({i + 1, std::string(t.substr(mot, fin - mot))});
      } else if (c->reecrire) {
        ecrire_nombre(sortie, c->nouveau, o.largeur);
      } else {
        sortie.append(chiffres);
      }
      h = fin;
      if (!saut) n = prochaine_reference_N(t, h, l.fin);
    }
    sortie.append(t.substr(h, l.fin - h));
    if (i + 1 == b || (i + 1 == lignes.size() && b > lignes.size())) r.fin_plage = sortie.size();
    sortie.append(t.substr(l.fin, l.suite - l.fin));
  }
  return r;
}

int Renumeroter(std::string& texte, int pas, const std::function<void(const Reference_perdue&)>& non_trouvee) {
  Options o;
  o.premier = pas;
  o.pas = pas;
  o.comme_F4 = true;
  Resultat r = Renumeroter_avec(texte, o);
  if (non_trouvee)
    for (const Reference_perdue& p : r.perdues) non_trouvee(p);
  texte = std::move(r.texte);
  return 0;
}

int Largeur_numeros(std::string_view t) {
  std::size_t debut = 0;
  while (debut < t.size() || debut == 0) {
    Ligne l;
    l.debut = debut;
    l.fin = commun::chercher_fin_ligne(t, debut);
    l.suite = l.fin + commun::longueur_fin_ligne(t, l.fin);
    l.texte = l.debut;
    while (l.texte < l.fin && blanc(t[l.texte])) ++l.texte;
    lire_entete(t, l);
    if (l.bloc && l.fin_chiffres > l.chiffres) {
      std::size_t n = l.fin_chiffres - l.chiffres;
      return t[l.chiffres] == '0' && n > 1 ? static_cast<int>(std::min<std::size_t>(n, 9)) : 0;
    }
    if (l.fin == t.size()) break;
    debut = l.suite;
  }
  return 0;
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

std::size_t Ligne_de_position(std::string_view texte, std::size_t position) {
  // 1 + the line ends that end at or before the position.
  std::size_t n = 1;
  for (std::size_t p = commun::chercher_fin_ligne(texte); p < texte.size();) {
    p += commun::longueur_fin_ligne(texte, p);
    if (p > position) break;
    ++n;
    p = commun::chercher_fin_ligne(texte, p);
  }
  return n;
}

std::string Texte_references_perdues(const std::vector<Reference_perdue>& perdues) {
  std::string texte =
      commun::cp850("Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");
  if (perdues.size() <= 1) return texte;
  constexpr std::size_t MONTREES = 10, LONGUEUR = 40;
  texte += "\r\n";
  for (std::size_t i = 0; i < perdues.size() && i < MONTREES; ++i) {
    std::string ecrite = perdues[i].ecrite;
    if (ecrite.size() > LONGUEUR) ecrite = ecrite.substr(0, LONGUEUR - 3) + "...";
    texte += "\r\nLigne " + commun::entier(static_cast<long long>(perdues[i].ligne)) + " : " + ecrite;
  }
  if (perdues.size() > MONTREES) {
    std::size_t reste = perdues.size() - MONTREES;
    texte += "\r\n... et " + commun::entier(static_cast<long long>(reste)) + (reste == 1 ? " autre." : " autres.");
  }
  return texte;
}

void Renumeroter_programme(ui::Application& app, const Options& o, bool selection) {
  ui::Controle& prgm = app.Prgm_Iso();
  Resultat r = Renumeroter_avec(prgm.texte, o);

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
        commun::cp850("Le programme renuméroté aurait ") + commun::entier(static_cast<long long>(r.texte.size())) +
            commun::cp850(" caractères, plus que les ") + commun::entier(static_cast<long long>(prgm.longueur_max)) +
            commun::cp850(" que le texte peut contenir.") + inchange,
        ui::Boutons::ok);
    return;
  }

  if (!r.perdues.empty())
    app.ecran.message(commun::cp850("Problème !"), Texte_references_perdues(r.perdues), ui::Boutons::ok);
  prgm.fixer_texte(r.texte);
  // The lines renumbered stay selected.
  if (selection) prgm.fixer_selection(r.debut_plage, r.fin_plage);
}

void RenumLignes_Click(ui::Application& app) {
  static const std::string titre = commun::cp850("Renumérotation des blocs");
  static const std::string question = commun::cp850(
      "Cette fonction va renuméroter les blocs par pas de 10.\r\n"
      "Ctrl+Z annule cette opération.\r\n"
      "Souhaitez-vous continuer ?");
  if (app.ecran.message(titre, question, ui::Boutons::oui_non) != ui::Reponse::oui) return;
  Options o;
  o.comme_F4 = true;
  Renumeroter_programme(app, o, false);
}

}  // namespace renumbering
