/*
 * Compares two programs line by line and says what differs, down to the words. comparer turns each
 * line into a number, equal numbers standing for equal forms, and aligns the two sequences of
 * numbers. The runs left between matched lines are then paired by likeness into modified rows, or
 * left as removed and added ones. Once the rows are settled, the references between lines are
 * checked against them and the differing words of each modified row are found. The rest reads and
 * writes tolerances and modes, puts a result into French text and steps from one difference to the
 * next.
 */
#include "comparaison/comparaison.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "comparaison/lecture.h"
#include "comparaison/myers.h"

namespace comparaison {

using lecture::AUCUNE_LIGNE;
using lecture::Genre_mot;
using lecture::Mot;
using lecture::Programme;
using lecture::Valeur;

namespace {

bool blanc(char c) { return c == ' ' || c == '\t'; }
bool lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char majuscule_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view sans_blancs(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && blanc(s[a])) ++a;
  while (b > a && blanc(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The forms met, each given a number the first time: equal lines get equal keys.
struct Formes {
  // Offsets into texte rather than pointers, since texte moves in memory as it grows; the hash is
  // kept so that agrandir needs no text to place an entry again.
  struct Entree {
    std::uint64_t h;
    std::uint32_t debut, longueur;
  };
  std::string texte;
  std::vector<Entree> entrees;
  std::vector<std::uint32_t> cases;  // entry + 1; 0 for a free one

  void agrandir() {
    // Doubles the slots, from 1024 at least, and places the entries again; the size stays a power
    // of two, so masking the hash gives a slot.
    cases.assign(std::max<std::size_t>(1024, cases.size() * 2), 0);
    const std::size_t masque = cases.size() - 1;
    for (std::size_t e = 0; e < entrees.size(); ++e) {
      std::size_t k = entrees[e].h & masque;
      while (cases[k] != 0) k = (k + 1) & masque;
      cases[k] = static_cast<std::uint32_t>(e + 1);
    }
  }
  std::uint32_t numero(std::string_view f) {
    // At most half the slots are in use, so a probe always comes to a free one: with 512 forms in
    // 1024 slots, the next call makes the table 2048. The test comes before masque is taken, as
    // growing changes it.
    if (2 * (entrees.size() + 1) > cases.size()) agrandir();
    const std::uint64_t h = std::hash<std::string_view>{}(f);
    const std::size_t masque = cases.size() - 1;
    std::size_t k = h & masque;
    for (; cases[k] != 0; k = (k + 1) & masque) {
      const Entree& e = entrees[cases[k] - 1];
      if (e.h == h && e.longueur == f.size() && std::memcmp(texte.data() + e.debut, f.data(), f.size()) == 0)
        return cases[k] - 1;
    }
    entrees.push_back({h, static_cast<std::uint32_t>(texte.size()), static_cast<std::uint32_t>(f.size())});
    texte.append(f);
    cases[k] = static_cast<std::uint32_t>(entrees.size());
    return cases[k] - 1;
  }
};

// One side read: a key per line, and what the alignment leaves to be checked apart.
struct Cote {
  Programme prog;
  std::vector<std::uint32_t> exacte;  // the whole compared form
  std::vector<std::uint32_t> cle;     // tolerance: the form less the numbers that have one
  std::vector<std::uint8_t> vide;     // no word at all
  // Line i owns refs from refs_debut[i] up to, not including, refs_debut[i + 1], hence one entry
  // more than there are lines; vals_debut cuts vals the same way.
  std::vector<std::uint32_t> refs_debut, refs;  // the lines the resolved references name
  std::vector<std::uint32_t> vals_debut;
  std::vector<Valeur> vals;  // tolerance: the numbers left out of cle
  std::size_t taille() const { return prog.lignes.size(); }
};

// A part of a longer work's progress.
struct Avancement_partiel : commun::Avancement {
  commun::Avancement& dessous;
  std::size_t avant, part, total;
  Avancement_partiel(commun::Avancement& d, std::size_t a, std::size_t p, std::size_t t)
      : dessous(d), avant(a), part(p), total(t) {}
  bool continuer(std::size_t fait, std::size_t sur) override {
    // Maps this step's share onto the whole: with avant 100 and part 50, 1 done of 2 is told as
    // 125 of total. A step of size 0 counts as not begun.
    const std::size_t f = sur == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(fait) / sur * part);
    return dessous.continuer(avant + std::min(f, part), total);
  }
};

constexpr std::size_t LIGNES_PAR_AVIS = 4096;

// The keys of a side whose program is read. False when stopped.
bool lire_cote(Cote& c, const Options& o, Formes& exactes, Formes& squelettes, commun::Avancement& avancement,
               std::size_t avant, std::size_t total) {
  const std::size_t n = c.taille();
  c.exacte.resize(n);
  c.vide.assign(n, 0);
  c.refs_debut.assign(n + 1, 0);
  c.vals_debut.assign(n + 1, 0);
  const bool tolerance = o.mode == Mode::tolerance;
  std::vector<Mot> mots;
  std::string forme, squelette;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % LIGNES_PAR_AVIS == 0 && !avancement.continuer(avant + i, total)) return false;
    const std::string_view l = c.prog.lignes[i];
    // Text mode compares the line as written but for trailing blanks. It leaves vide at 0 and the
    // references and values empty, so in this mode an empty line added or removed counts as a
    // difference.
    if (o.mode == Mode::texte) {
      std::size_t fin = l.size();
      while (fin > 0 && blanc(l[fin - 1])) --fin;
      c.exacte[i] = exactes.numero(l.substr(0, fin));
      continue;
    }
    lecture::lire_mots(c.prog, i, o.mode, o.sans_point, mots);
    forme.clear();
    squelette.clear();
    for (const Mot& m : mots) {
      lecture::ecrire_forme(forme, l, m, o.mode, nullptr);
      if (m.resolue()) c.refs.push_back(m.cible);
      if (!tolerance) continue;
      lecture::ecrire_forme(squelette, l, m, o.mode, &o.tolerances);
      Valeur v;
      if (lecture::tolere(m, o.tolerances, v)) c.vals.push_back(v);
    }
    c.vide[i] = mots.empty();
    c.exacte[i] = exactes.numero(forme);
    // The key leaves the tolerated numbers out, so lines that differ only in them share a key;
    // their values wait in vals for voisines.
    if (tolerance) c.cle.push_back(squelettes.numero(squelette));
    c.refs_debut[i + 1] = static_cast<std::uint32_t>(c.refs.size());
    c.vals_debut[i + 1] = static_cast<std::uint32_t>(c.vals.size());
  }
  if (!tolerance) c.cle = c.exacte;
  return true;
}

// The words of one line, as the comparison of two modified lines sees them.
struct Mot_compare {
  Mot mot;
  std::string forme;
  bool avec_valeur = false;
  Valeur valeur;
  std::uint64_t h = 0;
};

// How often the rows' work says how far it has got, in pairs of lines or words weighed.
constexpr std::size_t TRAVAIL_PAR_AVIS = 1u << 18;

struct Comparaison {
  const Options& o;
  Cote g, d;
  std::vector<std::uint32_t> vers_droite;  // per left line: the right line on its row
  mutable std::size_t travail = 0;         // lines and words weighed for the rows
  std::size_t prochain_avis = TRAVAIL_PAR_AVIS;

  explicit Comparaison(const Options& options) : o(options) {}

  // Two lines of the same key match (the tolerance mode's finer test).
  bool voisines(std::size_t i, std::size_t j) const {
    if (g.exacte[i] == d.exacte[j]) return true;
    const std::uint32_t a = g.vals_debut[i], b = d.vals_debut[j];
    const std::uint32_t n = g.vals_debut[i + 1] - a;
    // Values are compared by position, so the counts must agree first; each uses the tolerance of
    // the left value's letter.
    if (d.vals_debut[j + 1] - b != n) return false;
    for (std::uint32_t k = 0; k < n; ++k) {
      const Valeur& x = g.vals[a + k];
      if (!lecture::dans_tolerance(x, d.vals[b + k], o.tolerances.de(x.lettre))) return false;
    }
    return true;
  }
  // Lines equal word for word first, then, between them, the lines that differ within the
  // tolerances: one key for every move would leave the alignment nothing to sort lines
  // with, and a stretch whose lines all differ slightly is one long match.
  Alignement aligner_tolerant(commun::Avancement& avancement, std::size_t avant, std::size_t total) const {
    const std::size_t ng = g.taille(), nd = d.taille(), moitie = (ng + nd) / 2;
    Avancement_partiel exact(avancement, avant, moitie, total);
    Alignement a = aligner_avec(g.exacte, d.exacte, [](std::size_t, std::size_t) { return true; }, exact);
    if (a.arrete) return a;
    Alignement tout;
    // An end marker just past both sides, so the stretch after the last match is handled by the
    // same loop; it is not copied into tout, as pi equals ng there.
    a.paires.emplace_back(ng, nd);
    std::size_t i = 0, j = 0;
    for (const auto& [pi, pj] : a.paires) {
      if (pi > i && pj > j) {
        const std::vector<std::uint32_t> cg(g.cle.begin() + static_cast<long>(i), g.cle.begin() + static_cast<long>(pi));
        const std::vector<std::uint32_t> cd(d.cle.begin() + static_cast<long>(j), d.cle.begin() + static_cast<long>(pj));
        Avancement_partiel suite(avancement, avant + moitie + (i + j) / 2, (pi - i + pj - j) / 2 + 1, total);
        const Alignement b = aligner_avec(
            cg, cd, [this, i, j](std::size_t x, std::size_t y) { return voisines(i + x, j + y); }, suite);
        if (b.arrete) return b;
        for (const auto& [x, y] : b.paires) tout.paires.emplace_back(i + x, j + y);
      }
      if (pi < ng) tout.paires.emplace_back(pi, pj);
      i = pi + 1, j = pj + 1;
    }
    return tout;
  }

  bool egales(std::size_t i, std::size_t j) const {
    return g.cle[i] == d.cle[j] && (o.mode != Mode::tolerance || voisines(i, j));
  }

  void mots(const Cote& c, std::size_t i, std::vector<Mot_compare>& sortie) const {
    std::vector<Mot> lus;
    lecture::lire_mots(c.prog, i, o.mode, o.sans_point, lus);
    const std::string_view l = c.prog.lignes[i];
    sortie.clear();
    for (const Mot& m : lus) {
      Mot_compare mc;
      mc.mot = m;
      lecture::ecrire_forme(mc.forme, l, m, o.mode, o.mode == Mode::tolerance ? &o.tolerances : nullptr);
      if (o.mode == Mode::tolerance) mc.avec_valeur = lecture::tolere(m, o.tolerances, mc.valeur);
      mc.h = std::hash<std::string>{}(mc.forme);
      sortie.push_back(std::move(mc));
    }
  }

  bool mots_egaux(const Mot_compare& a, const Mot_compare& b) const {
    if (a.h != b.h || a.forme != b.forme) return false;
    // Here a must come from the left line and b from the right one, and vers_droite must be
    // filled: a reference is equal when the line it names on the left shares its row with the line
    // named on the right, whatever the two line numbers are.
    if (a.mot.resolue() && vers_droite[a.mot.cible] != b.mot.cible) return false;
    if (a.avec_valeur && !lecture::dans_tolerance(a.valeur, b.valeur, o.tolerances.de(a.valeur.lettre))) return false;
    return true;
  }

  // ---- Changed runs paired into modified lines.

  // How alike two lines are, for pairing them: 0 never, else the more the closer.
  static constexpr int TOUJOURS = 3000;
  // Works on sorted fingerprints. A wordless line pairs only with another wordless line, and equal
  // lines score 3000. Otherwise the score is 1 plus 2000 times the shared words over the words of
  // both: 4 and 6 words with 3 in common give 1 + 6000 / 10 = 601. That score stops at 1001, so
  // one equal pair outweighs two differing ones, and it is at least 1, so lines with nothing in
  // common may still be paired.
  int affinite(std::size_t i, std::size_t j, const std::vector<std::uint64_t>& mg,
               const std::vector<std::uint64_t>& md) const {
    const bool vg = g.vide[i] != 0, vd = d.vide[j] != 0;
    if (vg || vd) return vg && vd ? TOUJOURS : 0;
    if (egales(i, j)) return TOUJOURS;
    std::size_t communs = 0;
    // A merge of two sorted lists: a word present twice on both sides counts twice, and the order
    // of words within the line has no effect.
    for (std::size_t a = 0, b = 0; a < mg.size() && b < md.size();) {
      if (mg[a] < md[b]) {
        ++a;
      } else if (md[b] < mg[a]) {
        ++b;
      } else {
        ++communs, ++a, ++b;
      }
    }
    const std::size_t tous = mg.size() + md.size();
    return 1 + static_cast<int>(tous == 0 ? 0 : 2000 * communs / tous);
  }

  std::vector<std::uint64_t> empreinte(const Cote& c, std::size_t i) const {
    std::vector<Mot_compare> m;
    mots(c, i, m);
    std::vector<std::uint64_t> h;
    for (const Mot_compare& x : m)
      if (x.mot.genre != Genre_mot::blancs) h.push_back(x.h);
    std::sort(h.begin(), h.end());
    return h;
  }

  void seule_gauche(std::vector<Rangee>& r, std::size_t i) const {
    Rangee x;
    x.gauche = i;
    // A wordless line standing alone is no difference, so it takes its own row as equal.
    x.genre = g.vide[i] ? Genre::egal : Genre::retiree;
    r.push_back(std::move(x));
  }
  void seule_droite(std::vector<Rangee>& r, std::size_t j) const {
    Rangee x;
    x.droite = j;
    x.genre = d.vide[j] ? Genre::egal : Genre::ajoutee;
    r.push_back(std::move(x));
  }
  void paire(std::vector<Rangee>& r, std::size_t i, std::size_t j, bool egale) const {
    Rangee x;
    x.gauche = i;
    x.droite = j;
    x.genre = egale || (g.vide[i] && d.vide[j]) ? Genre::egal : Genre::modifiee;
    r.push_back(std::move(x));
  }

  // Lines [i0, i1) on the left and [j0, j1) on the right lie between two matched lines:
  // the pairs that best keep alike lines together become modified lines, the others are
  // removed or added. Large runs are paired in order.
  static constexpr std::size_t APPARIEMENT_MAX = 1u << 16;
  void apparier(std::vector<Rangee>& r, std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) const {
    const std::size_t k = i1 - i0, m = j1 - j0;
    travail += k + m + (k * m > APPARIEMENT_MAX ? 0 : k * m);
    if (k == 0 || m == 0) {
      for (std::size_t i = i0; i < i1; ++i) seule_gauche(r, i);
      for (std::size_t j = j0; j < j1; ++j) seule_droite(r, j);
      return;
    }
    if (k * m > APPARIEMENT_MAX) {
      // The table would be too large, as for 300 lines against 300 (90000 pairs): wordless lines
      // get rows of their own and the others are paired one for one in order, whatever their
      // likeness.
      std::size_t i = i0, j = j0;
      while (i < i1 && j < j1) {
        if (g.vide[i]) {
          seule_gauche(r, i++);
        } else if (d.vide[j]) {
          seule_droite(r, j++);
        } else {
          paire(r, i, j, egales(i, j));
          ++i, ++j;
        }
      }
      for (; i < i1; ++i) seule_gauche(r, i);
      for (; j < j1; ++j) seule_droite(r, j);
      return;
    }
    std::vector<std::vector<std::uint64_t>> eg(k), ed(m);
    for (std::size_t a = 0; a < k; ++a) eg[a] = empreinte(g, i0 + a);
    for (std::size_t b = 0; b < m; ++b) ed[b] = empreinte(d, j0 + b);
    const std::size_t largeur = m + 1;
    // score[a * largeur + b] is the best sum of affinities for the first a left and b right lines,
    // with row and column 0 left at 0. Each cell leaves out a line of one side or, when the
    // affinity allows it, pairs the two last. With affinities 1 and 601 for two left lines against
    // one right line, the cells go 1, then 601: the second line is paired and the first is
    // removed.
    std::vector<int> score((k + 1) * largeur, 0), lien(k * m, 0);
    for (std::size_t a = 1; a <= k; ++a)
      for (std::size_t b = 1; b <= m; ++b) {
        const int aff = affinite(i0 + a - 1, j0 + b - 1, eg[a - 1], ed[b - 1]);
        lien[(a - 1) * m + (b - 1)] = aff;
        int s = std::max(score[(a - 1) * largeur + b], score[a * largeur + b - 1]);
        if (aff > 0) s = std::max(s, score[(a - 1) * largeur + b - 1] + aff);
        score[a * largeur + b] = s;
      }
    std::vector<std::pair<std::size_t, std::size_t>> paires;
    // Walks back from the full corner along the choices that made the score, preferring a pair on
    // a tie; the pairs come out last first, hence the reverse below.
    for (std::size_t a = k, b = m; a > 0 && b > 0;) {
      const int aff = lien[(a - 1) * m + (b - 1)];
      const int s = score[a * largeur + b];
      if (aff > 0 && s == score[(a - 1) * largeur + b - 1] + aff) {
        paires.emplace_back(a - 1, b - 1);
        --a, --b;
      } else if (s == score[(a - 1) * largeur + b]) {
        --a;
      } else {
        --b;
      }
    }
    std::reverse(paires.begin(), paires.end());
    std::size_t a = 0, b = 0;
    for (const auto& [pa, pb] : paires) {
      for (; a < pa; ++a) seule_gauche(r, i0 + a);
      for (; b < pb; ++b) seule_droite(r, j0 + b);
      const int aff = lien[pa * m + pb];
      paire(r, i0 + pa, j0 + pb, aff == TOUJOURS);
      a = pa + 1, b = pb + 1;
    }
    for (; a < k; ++a) seule_gauche(r, i0 + a);
    for (; b < m; ++b) seule_droite(r, j0 + b);
  }

  // The references of two lines of the same form name lines on the same row.
  bool references_alignees(std::size_t i, std::size_t j) const {
    const std::uint32_t a = g.refs_debut[i], b = d.refs_debut[j];
    const std::uint32_t n = g.refs_debut[i + 1] - a;
    if (d.refs_debut[j + 1] - b != n) return false;
    for (std::uint32_t k = 0; k < n; ++k)
      if (vers_droite[g.refs[a + k]] != d.refs[b + k]) return false;
    return true;
  }

  // ---- The words that differ in a modified line.

  static constexpr std::size_t MOTS_MAX = 512;

  static Portion portion(const std::vector<Mot_compare>& m, std::size_t a, std::size_t b) {
    // Blanks at the edges of a run of words are not part of what differs.
    std::size_t x = a, y = b;
    while (x < y && m[x].mot.genre == Genre_mot::blancs) ++x;
    while (y > x && m[y - 1].mot.genre == Genre_mot::blancs) --y;
    if (x == y) x = a, y = b;
    if (x == y) {
      // An empty run still needs a place: the start of the word it would come before, the end of
      // the last word when it falls at the line's end, or 0 on a wordless line.
      const std::size_t p = x < m.size() ? m[x].mot.debut : m.empty() ? 0 : m.back().mot.fin;
      return {p, 0};
    }
    return {m[x].mot.debut, static_cast<std::size_t>(m[y - 1].mot.fin - m[x].mot.debut)};
  }

  // What pairs two differing words: the same address (X10. against X10.5), else the same
  // kind of word written alike.
  static std::string sorte(const std::string_view ligne, const Mot_compare& m) {
    if (m.mot.genre == Genre_mot::adresse) return std::string(1, m.mot.lettre);
    if (m.mot.genre == Genre_mot::mot_cle) {
      std::string s;
      // Only the leading letters count, in capitals: a key word written goto12 gives GOTO, so two
      // key words pair whatever number follows them.
      for (std::size_t k = m.mot.debut; k < m.mot.fin && lettre(ligne[k]); ++k) s += majuscule_ascii(ligne[k]);
      return s;
    }
    return m.forme;
  }

  // The longest common run of two sequences under egal, as pairs of positions in order.
  template <class E>
  static std::vector<std::pair<std::size_t, std::size_t>> sous_suite_commune(std::size_t k, std::size_t m, E&& egal) {
    const std::size_t largeur = m + 1;
    // Filled from the ends: lcs[a * largeur + b] is the longest common length of what starts at a
    // and b, with a spare row and column of zeros. 16 bits are enough because ecarts does not come
    // here with more than MOTS_MAX words.
    std::vector<std::uint16_t> lcs((k + 1) * largeur, 0);
    for (std::size_t a = k; a-- > 0;)
      for (std::size_t b = m; b-- > 0;)
        lcs[a * largeur + b] = egal(a, b) ? static_cast<std::uint16_t>(lcs[(a + 1) * largeur + b + 1] + 1)
                                          : std::max(lcs[(a + 1) * largeur + b], lcs[a * largeur + b + 1]);
    std::vector<std::pair<std::size_t, std::size_t>> paires;
    for (std::size_t a = 0, b = 0; a < k && b < m;) {
      if (egal(a, b) && lcs[a * largeur + b] == lcs[(a + 1) * largeur + b + 1] + 1) {
        paires.emplace_back(a++, b++);
      } else if (lcs[(a + 1) * largeur + b] >= lcs[a * largeur + b + 1]) {
        ++a;
      } else {
        ++b;
      }
    }
    return paires;
  }

  // Cuts the two lines at the words they share, then hands each stretch between to decouper. It
  // must run once the rows are settled, as mots_egaux reads vers_droite.
  std::vector<Ecart> ecarts(std::size_t i, std::size_t j) const {
    std::vector<Mot_compare> mg, md;
    mots(g, i, mg);
    mots(d, j, md);
    const std::size_t k = mg.size(), m = md.size();
    travail += k + m + (k > MOTS_MAX || m > MOTS_MAX ? 0 : k * m);
    std::vector<Ecart> sortie;
    auto ajouter = [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
      if (a0 == a1 && b0 == b1) return;
      Ecart e;
      e.gauche = portion(mg, a0, a1);
      e.droite = portion(md, b0, b1);
      // Only a lone word against a lone word can say which lines its references name;
      // liste_differences needs both when the two are written alike.
      if (a1 == a0 + 1 && b1 == b0 + 1 && mg[a0].mot.resolue() && md[b0].mot.resolue()) {
        e.nommee_gauche = mg[a0].mot.cible;
        e.nommee_droite = md[b0].mot.cible;
      }
      sortie.push_back(e);
    };
    // Words that differ on both sides: those of one address go together, the others are
    // added or removed.
    auto decouper = [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
      if (a0 == a1 || b0 == b1) return ajouter(a0, a1, b0, b1);
      std::vector<std::string> sg, sd;
      // A blank gets an empty kind, which the test below refuses, so blanks never pair but
      // positions still match the words.
      for (std::size_t a = a0; a < a1; ++a)
        if (mg[a].mot.genre != Genre_mot::blancs) sg.push_back(sorte(g.prog.lignes[i], mg[a]));
        else sg.emplace_back();
      for (std::size_t b = b0; b < b1; ++b)
        if (md[b].mot.genre != Genre_mot::blancs) sd.push_back(sorte(d.prog.lignes[j], md[b]));
        else sd.emplace_back();
      auto paires = sous_suite_commune(a1 - a0, b1 - b0, [&](std::size_t a, std::size_t b) { return !sg[a].empty() && sg[a] == sd[b]; });
      // Each pair becomes a difference of its own and the words before it another. Left kinds X, Y
      // against right kinds X, Z give the X words as one difference, then Y against Z together as
      // the last.
      std::size_t x = a0, y = b0;
      for (const auto& [pa, pb] : paires) {
        ajouter(x, a0 + pa, y, b0 + pb);
        ajouter(a0 + pa, a0 + pa + 1, b0 + pb, b0 + pb + 1);
        x = a0 + pa + 1, y = b0 + pb + 1;
      }
      ajouter(x, a1, y, b1);
    };
    if (k > MOTS_MAX || m > MOTS_MAX) {
      ajouter(0, k, 0, m);
      return sortie;
    }
    std::size_t a0 = 0, b0 = 0;
    for (const auto& [a, b] : sous_suite_commune(k, m, [&](std::size_t x, std::size_t y) { return mots_egaux(mg[x], md[y]); })) {
      decouper(a0, a, b0, b);
      a0 = a + 1, b0 = b + 1;
    }
    decouper(a0, k, b0, m);
    return sortie;
  }
};

}  // namespace

// ---- Tolerances and modes

Tolerances tolerances_par_defaut() {
  Tolerances t;
  for (char c : {'X', 'Y', 'Z'}) t.de(c) = {true, 1, 3};
  t.de('F') = {true, 1, 0};
  return t;
}

// Reads a list such as "XYZ=0.001, F=1": several letters may share a number, and a letter given
// twice keeps the last. sortie is written on success alone, so a text that is refused leaves the
// former tolerances as they were. A blank text is valid and gives a fresh Tolerances.
bool lire_tolerances(std::string_view texte, Tolerances& sortie, std::string& erreur) {
  Tolerances t;
  if (sans_blancs(texte).empty()) {
    sortie = t;
    return true;
  }
  std::size_t debut = 0;
  for (;;) {
    // Without a further comma, virgule is the text's end, which also ends the loop; a comma at the
    // very end leaves an empty element, refused for want of letters.
    const std::size_t virgule = std::min(texte.find(',', debut), texte.size());
    const std::string_view element = texte.substr(debut, virgule - debut);
    const std::size_t egal = element.find('=');
    const std::string_view lettres = sans_blancs(element.substr(0, std::min(egal, element.size())));
    const std::string_view nombre = egal == std::string_view::npos ? std::string_view{} : sans_blancs(element.substr(egal + 1));
    bool bon = !lettres.empty() && !nombre.empty();
    for (char c : lettres) bon = bon && (lettre(c) || blanc(c));
    Tolerance tol{true, 0, 0};
    std::size_t chiffres = 0, point = 0;
    for (char c : nombre) {
      if (c == '.') {
        bon = bon && ++point == 1;
      } else if (c >= '0' && c <= '9') {
        // Leading zeros are not counted, so 0.001 is one digit with unites 1 and decimales 3. The
        // limit of 18 digits keeps the number within a signed 64-bit integer.
        if (chiffres > 0 || c != '0') ++chiffres;
        if (point > 0) ++tol.decimales;
        bon = bon && chiffres <= 18;
        if (bon) tol.unites = tol.unites * 10 + (c - '0');
      } else {
        bon = false;
      }
    }
    bon = bon && nombre != ".";
    if (!bon) {
      erreur = commun::cp850("Tolérance illisible : ") + std::string(sans_blancs(element));
      return false;
    }
    while (tol.decimales > 0 && tol.unites % 10 == 0) tol.unites /= 10, --tol.decimales;
    for (char c : lettres)
      if (lettre(c)) t.de(majuscule_ascii(c)) = tol;
    if (virgule == texte.size()) break;
    debut = virgule + 1;
  }
  sortie = t;
  return true;
}

std::string ecrire_tolerances(const Tolerances& t) {
  std::string s;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const Tolerance& x = t.de(c);
    if (!x.donnee) continue;
    if (!s.empty()) s += ',';
    s += c;
    s += '=';
    std::string n = commun::entier(x.unites);
    if (x.decimales > 0) {
      // Zeros are put in front until a digit stands before the point: unites 1 with decimales 3
      // goes from "1" to "0001", then "0.001".
      if (n.size() <= static_cast<std::size_t>(x.decimales)) n.insert(0, static_cast<std::size_t>(x.decimales) + 1 - n.size(), '0');
      n.insert(n.size() - static_cast<std::size_t>(x.decimales), 1, '.');
    }
    s += n;
  }
  return s;
}

std::string_view nom_mode(Mode mode) {
  switch (mode) {
    case Mode::texte: return "texte";
    case Mode::mots: return "mots";
    case Mode::tolerance: return "tolerance";
  }
  return "mots";
}

bool lire_mode(std::string_view nom, Mode& mode) {
  static const std::string accentue = commun::cp850("tolérance");
  for (Mode m : {Mode::texte, Mode::mots, Mode::tolerance})
    if (nom == nom_mode(m)) {
      mode = m;
      return true;
    }
  if (nom != accentue) return false;
  mode = Mode::tolerance;
  return true;
}

// ---- The comparison

Resultat comparer(std::string_view gauche, std::string_view droite, const Options& options,
                  commun::Avancement& avancement) {
  Resultat r;
  Comparaison c(options);
  // Both sides go through the same tables: a number means the same form only within one table.
  Formes exactes, squelettes;
  // Progress is counted in lines.
  c.g.prog = lecture::lire_programme(gauche);
  c.d.prog = lecture::lire_programme(droite);
  const std::size_t ng = c.g.taille(), nd = c.d.taille();
  // Reading both sides weighs as much as aligning them, the rows a quarter of that.
  const std::size_t lignes = ng + nd, total = 2 * lignes + lignes / 4 + 1;
  // Left first, from 0 to ng, then right from ng on: for 1000 lines in all, total is 2251, reading
  // ends at 1000 and aligning at 2000.
  if (!lire_cote(c.g, options, exactes, squelettes, avancement, 0, total) ||
      !lire_cote(c.d, options, exactes, squelettes, avancement, ng, total)) {
    r.arrete = true;
    return r;
  }
  r.lignes_gauche = c.g.taille();
  r.lignes_droite = c.d.taille();

  Alignement al = options.mode == Mode::tolerance ? c.aligner_tolerant(avancement, ng + nd, total) : [&] {
    Avancement_partiel partiel(avancement, ng + nd, ng + nd, total);
    return aligner_avec(c.g.cle, c.d.cle, [](std::size_t, std::size_t) { return true; }, partiel);
  }();
  if (al.arrete) {
    r.arrete = true;
    return r;
  }

  // Pairing the changed lines and finding their words costs little but on texts that
  // differ all over: then it is told too.
  auto arret = [&](std::size_t fait) {
    // The work done, not the rows, sets the pace of the calls: travail is raised by apparier and
    // ecarts, and avancement is asked again after at least 262144 more units.
    if (c.travail < c.prochain_avis) return false;
    c.prochain_avis = c.travail + TRAVAIL_PAR_AVIS;
    return !avancement.continuer(fait, total);
  };
  std::vector<Rangee>& rangees = r.rangees;
  rangees.reserve(std::max(r.lignes_gauche, r.lignes_droite) + 16);
  std::size_t i = 0, j = 0;
  al.paires.emplace_back(r.lignes_gauche, r.lignes_droite);
  for (const auto& [pi, pj] : al.paires) {
    c.apparier(rangees, i, pi, j, pj);
    if (pi < r.lignes_gauche) c.paire(rangees, pi, pj, true);
    i = pi + 1, j = pj + 1;
    if (arret(2 * lignes + std::min(i + j, lignes) / 4)) {
      r.rangees.clear();
      r.arrete = true;
      return r;
    }
  }

  // References are equal when the lines they name stand on one row.
  c.vers_droite.assign(r.lignes_gauche, AUCUNE_LIGNE);
  for (const Rangee& x : rangees)
    if (x.gauche != AUCUNE && x.droite != AUCUNE) c.vers_droite[x.gauche] = static_cast<std::uint32_t>(x.droite);
  for (Rangee& x : rangees) {
    if (x.gauche == AUCUNE || x.droite == AUCUNE) continue;
    // A line matched by its form turns modified here when its references lead to different rows;
    // this comes before ecarts, which then finds the words.
    if (x.genre == Genre::egal && !c.references_alignees(x.gauche, x.droite)) x.genre = Genre::modifiee;
    if (x.genre == Genre::modifiee) x.ecarts = c.ecarts(x.gauche, x.droite);
    if (arret(total)) {
      r.rangees.clear();
      r.arrete = true;
      return r;
    }
  }
  for (const Rangee& x : rangees) switch (x.genre) {
      case Genre::modifiee: ++r.modifiees; break;
      case Genre::ajoutee: ++r.ajoutees; break;
      case Genre::retiree: ++r.retirees; break;
      case Genre::egal: break;
    }
  return r;
}

Resultat comparer(std::string_view gauche, std::string_view droite, const Options& options) {
  return comparer(gauche, droite, options, commun::sans_avancement());
}

// ---- What a user reads

std::string texte_totaux(const Resultat& r) {
  // French puts 0 and 1 in the singular.
  auto nombre = [](std::size_t n, const char* un, const char* plusieurs) {
    return commun::entier_groupe(static_cast<long long>(n)) + " " + commun::cp850(n >= 2 ? plusieurs : un);
  };
  if (r.differences() == 0) return commun::cp850("Aucune différence");
  return nombre(r.differences(), "différence", "différences") + " : " + nombre(r.modifiees, "modifiée", "modifiées") +
         ", " + nombre(r.ajoutees, "ajoutée", "ajoutées") + ", " + nombre(r.retirees, "retirée", "retirées");
}

// gauche and droite must be the texts that were compared, since the rows refer to them by line
// number and position. Lines are told from 1: an added line gives "après ligne 4 / ligne 5 : + "
// and its text, a modified one "ligne 5 / ligne 6 : X10 -> X12".
std::vector<std::string> liste_differences(const Resultat& r, std::string_view gauche, std::string_view droite) {
  static const std::string debut = commun::cp850("début");
  const std::vector<std::string_view> lg = commun::decouper_lignes(gauche), ld = commun::decouper_lignes(droite);
  auto ligne = [](std::size_t n) { return "ligne " + commun::entier(static_cast<long long>(n + 1)); };
  auto texte = [](const std::vector<std::string_view>& l, std::size_t n) {
    return n < l.size() ? std::string(sans_blancs(l[n])) : std::string();
  };
  static const std::string apres_cp850 = commun::cp850("après ");
  auto apres = [&](std::size_t n) { return n == AUCUNE ? debut : apres_cp850 + ligne(n); };
  std::vector<std::string> sortie;
  std::size_t derniere_g = AUCUNE, derniere_d = AUCUNE;
  for (const Rangee& x : r.rangees) {
    switch (x.genre) {
      case Genre::egal: break;
      case Genre::ajoutee: sortie.push_back(apres(derniere_g) + " / " + ligne(x.droite) + " : + " + texte(ld, x.droite)); break;
      case Genre::retiree: sortie.push_back(ligne(x.gauche) + " / " + apres(derniere_d) + " : - " + texte(lg, x.gauche)); break;
      case Genre::modifiee: {
        const std::string_view a = x.gauche < lg.size() ? lg[x.gauche] : std::string_view{};
        const std::string_view b = x.droite < ld.size() ? ld[x.droite] : std::string_view{};
        std::string mots;
        bool visible = !x.ecarts.empty();
        for (const Ecart& e : x.ecarts) {
          const std::string_view ta = sans_blancs(a.substr(std::min(e.gauche.debut, a.size()), e.gauche.longueur));
          const std::string_view tb = sans_blancs(b.substr(std::min(e.droite.debut, b.size()), e.droite.longueur));
          // A difference with nothing to show on either side, such as blanks alone, drops the word
          // list: the two whole lines are shown instead.
          if (ta.empty() && tb.empty()) {
            visible = false;
            break;
          }
          if (!mots.empty()) mots += ", ";
          if (ta.empty()) {
            mots += "+ ";
            mots += tb;
          } else if (tb.empty()) {
            mots += "- ";
            mots += ta;
          } else {
            // The same reference written alike: what differs is the block it names.
            const bool nommees = ta == tb && e.nommee_gauche != AUCUNE && e.nommee_droite != AUCUNE;
            mots += ta;
            if (nommees) mots += " (" + ligne(e.nommee_gauche) + ")";
            mots += " -> ";
            mots += tb;
            if (nommees) mots += " (" + ligne(e.nommee_droite) + ")";
          }
        }
        if (!visible) mots = std::string(sans_blancs(a)) + " -> " + std::string(sans_blancs(b));
        sortie.push_back(ligne(x.gauche) + " / " + ligne(x.droite) + " : " + mots);
        break;
      }
    }
    // Moved on after the row is written, equal rows included, so that "après" names the last line
    // above on the side that has none.
    if (x.gauche != AUCUNE) derniere_g = x.gauche;
    if (x.droite != AUCUNE) derniere_d = x.droite;
  }
  return sortie;
}

// depuis itself is left out and the search does not wrap. With rows equal, modified, equal, added,
// going on from 1 gives 3 and going back from 3 gives 1; AUCUNE starts before the first row or
// after the last.
std::size_t prochaine_difference(const Resultat& r, std::size_t depuis, bool arriere) {
  const std::size_t n = r.rangees.size();
  if (!arriere) {
    for (std::size_t k = depuis == AUCUNE ? 0 : depuis + 1; k < n; ++k)
      if (r.rangees[k].genre != Genre::egal) return k;
    return AUCUNE;
  }
  for (std::size_t k = depuis == AUCUNE || depuis > n ? n : depuis; k-- > 0;)
    if (r.rangees[k].genre != Genre::egal) return k;
  return AUCUNE;
}

}  // namespace comparaison
