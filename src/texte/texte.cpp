/*
 * Holds a long text as a row of byte blocks under a binary tree of summaries, so that a position
 * or a line number is found by walking down the tree instead of scanning the text. An edit changes
 * the blocks concerned, puts their sizes and seams right, then refreshes either a path of the tree
 * or the whole of it. Readers count on two rules: no CR LF is parted between two blocks, and each
 * block's summary matches its bytes. A version number goes up with each edit, so that others can
 * notice the change.
 */
#include "texte/texte.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace texte {

const Texte::Resume Texte::vide_{};

namespace {

// The line ends of a block one after the other: where each starts, and the byte after it.
// A block never parts a CR LF, so a CR at its end is a lone CR.
struct Fins {
  std::string_view b;
  // The next LF and the next CR from the reading point, npos when none is left. Keeping both
  // avoids searching again for the one that was not used.
  size_t lf, cr;

  Fins(std::string_view bloc, size_t depuis) : b(bloc), lf(bloc.find('\n', depuis)), cr(bloc.find('\r', depuis)) {}

  bool suivante(size_t& debut, size_t& apres) {
    if (lf == std::string_view::npos && cr == std::string_view::npos) return false;
    // In "a\r\nb" the CR at 1 takes the LF at 2 with it: debut 1, apres 3. The LF search must then
    // restart past the pair, or that LF would count as a second line end.
    if (cr != std::string_view::npos && (lf == std::string_view::npos || cr < lf)) {
      debut = cr;
      apres = (cr + 1 < b.size() && b[cr + 1] == '\n') ? cr + 2 : cr + 1;
      if (apres == cr + 2) lf = b.find('\n', apres);
      cr = b.find('\r', apres);
      return true;
    }
    debut = lf;
    apres = lf + 1;
    lf = b.find('\n', apres);
    return true;
  }
};

// Pieces of at most Texte::BLOC bytes that do not part a CR LF.
size_t coupe(std::string_view s, size_t debut, size_t taille) {
  // The result is an end position, and the piece may be one byte longer than taille: "ab\r\ncd"
  // cut at 3 gives 4, so that the LF stays with its CR.
  size_t k = std::min(s.size(), debut + taille);
  if (k < s.size() && k > debut && s[k - 1] == '\r' && s[k] == '\n') ++k;
  return k;
}

}  // namespace

// ---- summaries and the tree

Texte::Resume Texte::resumer(std::string_view b) {
  // tete is the length before the first line end, queue the length after the last, plus_longue the
  // longest line between two ends. "ab\r\ncde\nf" gives octets 9, fins 2, tete 2, plus_longue 3,
  // queue 1.
  Resume r;
  r.octets = b.size();
  Fins f(b, 0);
  size_t debut, apres, precedent = 0;
  while (f.suivante(debut, apres)) {
    if (r.fins == 0) r.tete = debut;
    else r.plus_longue = std::max(r.plus_longue, debut - precedent);
    if (apres == debut + 1 && b[debut] == '\r') r.cr_seul = true;
    precedent = apres;
    ++r.fins;
  }
  if (r.fins == 0) r.tete = r.queue = b.size();
  else r.queue = b.size() - precedent;
  return r;
}

Texte::Resume Texte::joindre(const Resume& a, const Resume& b) {
  // The line that runs over the seam is a.queue + b.tete long, and counts as an inner line only
  // when both sides have a line end. cr_seul is not carried up: it must be read from a block's own
  // summary. An empty summary on the right changes nothing, which lets the tree be padded.
  Resume r;
  r.octets = a.octets + b.octets;
  r.fins = a.fins + b.fins;
  if (a.fins == 0 && b.fins == 0) {
    r.tete = r.queue = r.octets;
  } else if (a.fins == 0) {
    r.tete = a.octets + b.tete;
    r.queue = b.queue;
    r.plus_longue = b.plus_longue;
  } else if (b.fins == 0) {
    r.tete = a.tete;
    r.queue = a.queue + b.octets;
    r.plus_longue = a.plus_longue;
  } else {
    r.tete = a.tete;
    r.queue = b.queue;
    r.plus_longue = std::max({a.plus_longue, b.plus_longue, a.queue + b.tete});
  }
  return r;
}

void Texte::construire() {
  if (blocs_.empty()) {
    arbre_.clear();
    feuilles_ = 0;
    return;
  }
  // The leaves are a power of two, with block i at feuilles_ + i and the root at 1. Five blocks
  // give 8 leaves: the blocks sit at 8 to 12 and 13 to 15 stay empty. A single block is both leaf
  // and root.
  feuilles_ = 1;
  while (feuilles_ < blocs_.size()) feuilles_ *= 2;
  arbre_.assign(2 * feuilles_, Resume{});
  for (size_t i = 0; i < blocs_.size(); ++i) arbre_[feuilles_ + i] = blocs_[i].resume;
  for (size_t n = feuilles_ - 1; n >= 1; --n) arbre_[n] = joindre(arbre_[2 * n], arbre_[2 * n + 1]);
}

void Texte::mettre_a_jour(size_t i) {
  blocs_[i].resume = resumer(blocs_[i].octets);
  propager(i);
}

// Valid only while the number of blocks is the one the tree was built for; otherwise the leaf's
// place is wrong and construire is needed.
void Texte::propager(size_t i) {
  size_t n = feuilles_ + i;
  arbre_[n] = blocs_[i].resume;
  for (n /= 2; n >= 1; n /= 2) arbre_[n] = joindre(arbre_[2 * n], arbre_[2 * n + 1]);
}

bool Texte::ajuster_resume(size_t i, size_t position, size_t retire, size_t insere) {
  const std::string& b = blocs_[i].octets;
  // A CR and an LF brought together, or parted, by the edit change the line ends.
  const size_t apres = position + insere;
  // Called with the block already edited and the summary still the old one. A false return asks
  // the caller for a full recount.
  if (position > 0 && apres < b.size() && b[position - 1] == '\r' && b[apres] == '\n') return false;
  Resume& r = blocs_[i].resume;
  r.octets = b.size();
  if (r.fins == 0) {
    r.tete = r.queue = b.size();
    return true;
  }
  // The line of the edit within the block: from the end before it to the end after it.
  size_t debut = position;
  while (debut > 0 && b[debut - 1] != '\r' && b[debut - 1] != '\n') --debut;
  size_t fin = apres;
  while (fin < b.size() && b[fin] != '\r' && b[fin] != '\n') ++fin;
  // The line's length before the edit is worked back from the new one: a line now 79 long after
  // one character was deleted was 80. If 80 was also plus_longue, the new longest is unknown
  // without a recount.
  const size_t longueur = fin - debut, ancienne = longueur + retire - insere;
  if (debut == 0) {
    r.tete = longueur;
  } else if (fin == b.size()) {
    r.queue = longueur;
  } else if (longueur >= r.plus_longue) {
    r.plus_longue = longueur;
  } else if (ancienne == r.plus_longue && longueur < ancienne) {
    return false;  // the longest line got shorter: another may be the longest now
  }
  return true;
}

bool Texte::jointure_correcte(size_t i) const {
  const std::string& a = blocs_[i].octets;
  const std::string& b = blocs_[i + 1].octets;
  return a.empty() || b.empty() || a.back() != '\r' || b.front() != '\n';
}

// Blocks [de, a) were changed and their summaries are recounted. arbre_perime says that the caller
// has already altered the row of blocks or left summaries unfilled, so the tree must be rebuilt
// even if the block count ends up the same.
void Texte::reparer(size_t de, size_t a, bool arbre_perime) {
  // The neighbours too: a block may join one of them, or a CR LF be parted between them.
  size_t lo = de > 0 ? de - 1 : 0;
  size_t hi = std::min(blocs_.size(), a + 1);
  std::vector<Bloc> sortie;
  std::vector<bool> change;
  auto ajouter = [&](std::string&& s, bool c, const Resume& r) {
    if (s.empty()) return;
    // Two neighbours join when either is under BLOC_MIN and the sum fits in BLOC_MAX; the joined
    // block loses its old summary and is marked for recounting.
    if (!sortie.empty() && (sortie.back().octets.size() < BLOC_MIN || s.size() < BLOC_MIN) &&
        sortie.back().octets.size() + s.size() <= BLOC_MAX) {
      sortie.back().octets += s;
      change.back() = true;
      return;
    }
    sortie.push_back({std::move(s), r});
    change.push_back(c);
  };
  for (size_t i = lo; i < hi; ++i) {
    std::string& s = blocs_[i].octets;
    bool c = i >= de && i < a;
    if (s.size() <= BLOC_MAX) {
      ajouter(std::move(s), c, blocs_[i].resume);
      continue;
    }
    // An oversized block is cut into pieces of about BLOC, each marked as changed since it has no
    // summary yet.
    for (size_t d = 0; d < s.size();) {
      size_t f = coupe(s, d, BLOC);
      ajouter(s.substr(d, f - d), true, {});
      d = f;
    }
  }
  // A CR LF parted by two blocks: the LF goes with its CR.
  for (size_t k = 0; k + 1 < sortie.size(); ++k) {
    std::string& x = sortie[k].octets;
    std::string& y = sortie[k + 1].octets;
    if (!x.empty() && !y.empty() && x.back() == '\r' && y.front() == '\n') {
      x += '\n';
      y.erase(0, 1);
      change[k] = change[k + 1] = true;
    }
  }
  size_t avant = blocs_.size();
  std::vector<Bloc> nouveaux;
  nouveaux.reserve(sortie.size());
  for (size_t k = 0; k < sortie.size(); ++k) {
    // Giving its LF away can leave a block empty, and an empty block must not stay in the row.
    if (sortie[k].octets.empty()) continue;
    if (change[k]) sortie[k].resume = resumer(sortie[k].octets);
    nouveaux.push_back(std::move(sortie[k]));
  }
  size_t n = nouveaux.size();
  blocs_.erase(blocs_.begin() + static_cast<std::ptrdiff_t>(lo), blocs_.begin() + static_cast<std::ptrdiff_t>(hi));
  blocs_.insert(blocs_.begin() + static_cast<std::ptrdiff_t>(lo), std::make_move_iterator(nouveaux.begin()),
                std::make_move_iterator(nouveaux.end()));
  // With the same number of blocks each leaf keeps its place, so refreshing the paths above [lo,
  // lo + n) is enough.
  if (arbre_perime || blocs_.size() != avant || arbre_.empty()) {
    construire();
    return;
  }
  for (size_t i = lo; i < lo + n; ++i) propager(i);
}

// ---- building

Texte::Texte(Texte&& t) noexcept
    : blocs_(std::move(t.blocs_)), arbre_(std::move(t.arbre_)), feuilles_(t.feuilles_), version_(t.version_) {
  // The three fields are reset together, which leaves the source a valid empty text.
  t.blocs_.clear();
  t.arbre_.clear();
  t.feuilles_ = 0;
}

Texte& Texte::operator=(const Texte& t) {
  if (this == &t) return *this;
  // Higher than both versions, so a number remembered from either text no longer matches: 5
  // assigned from 3 gives 6.
  uint64_t v = std::max(version_, t.version_) + 1;
  blocs_ = t.blocs_;
  arbre_ = t.arbre_;
  feuilles_ = t.feuilles_;
  version_ = v;
  return *this;
}

Texte& Texte::operator=(Texte&& t) noexcept {
  if (this == &t) return *this;
  uint64_t v = std::max(version_, t.version_) + 1;
  blocs_ = std::move(t.blocs_);
  arbre_ = std::move(t.arbre_);
  feuilles_ = t.feuilles_;
  version_ = v;
  t.blocs_.clear();
  t.arbre_.clear();
  t.feuilles_ = 0;
  return *this;
}

void Texte::assign(std::string_view s) {
  ++version_;
  // s must not point into this text's own blocks, which are destroyed here before s is read.
  blocs_.clear();
  blocs_.reserve(s.size() / BLOC + 1);
  for (size_t d = 0; d < s.size();) {
    size_t f = coupe(s, d, BLOC);
    Bloc b{std::string(s.substr(d, f - d)), {}};
    b.resume = resumer(b.octets);
    blocs_.push_back(std::move(b));
    d = f;
  }
  construire();
}

void Texte::clear() {
  ++version_;
  blocs_.clear();
  // clear alone would keep the capacity of the block row.
  blocs_.shrink_to_fit();
  construire();
}

void Texte::append(std::string_view s) {
  if (s.empty()) return;
  if (blocs_.empty()) {
    assign(s);
    return;
  }
  // Fill the last block up to BLOC, then whole blocks; their summaries once, at the end.
  ++version_;
  size_t depart = blocs_.size() - 1;
  size_t d = 0;
  // Used only before the push_back calls below, which may move the blocks and leave this reference
  // dangling.
  std::string& dernier = blocs_.back().octets;
  if (dernier.size() < BLOC) {
    size_t f = coupe(s, 0, BLOC - dernier.size());
    dernier.append(s.substr(0, f));
    d = f;
  }
  for (; d < s.size();) {
    size_t f = coupe(s, d, BLOC);
    blocs_.push_back({std::string(s.substr(d, f - d)), {}});
    d = f;
  }
  // The new blocks have empty summaries, hence the forced rebuild. If the old last block was full
  // and ended in CR while s begins with LF, the repair also brings the two together.
  reparer(depart, blocs_.size(), true);
}

// ---- reading

void Texte::situer(size_t p, size_t& bloc, size_t& decalage) const {
  if (blocs_.empty()) {
    bloc = decalage = 0;
    return;
  }
  // The end of the text is the end of the last block, not a block after it.
  if (p >= size()) {
    bloc = blocs_.size() - 1;
    decalage = blocs_[bloc].octets.size();
    return;
  }
  // Go left when p falls in the left half, else take the left half's bytes off p. With blocks of 3
  // and 4 bytes, p = 5 gives block 1, offset 2; p = 3 gives block 1, offset 0.
  size_t n = 1;
  while (n < feuilles_) {
    if (p < arbre_[2 * n].octets) {
      n = 2 * n;
    } else {
      p -= arbre_[2 * n].octets;
      n = 2 * n + 1;
    }
  }
  bloc = n - feuilles_;
  decalage = p;
}

char Texte::operator[](size_t p) const {
  size_t b, d;
  // p must be below size(): an empty text has no block to index.
  situer(p, b, d);
  return blocs_[b].octets[d];
}

void Texte::copier(size_t p, size_t n, std::string& dest) const {
  if (p >= size()) return;
  n = std::min(n, size() - p);
  size_t b, d;
  situer(p, b, d);
  dest.reserve(dest.size() + n);
  while (n > 0) {
    const std::string& s = blocs_[b].octets;
    size_t k = std::min(n, s.size() - d);
    dest.append(s, d, k);
    n -= k;
    ++b;
    d = 0;
  }
}

std::string Texte::substr(size_t p, size_t n) const {
  std::string s;
  copier(p, n, s);
  return s;
}

std::string_view Texte::vue(size_t p, size_t n, std::string& tampon) const {
  if (p >= size()) return {};
  n = std::min(n, size() - p);
  size_t b, d;
  situer(p, b, d);
  const std::string& s = blocs_[b].octets;
  // No copy when the range lies in one block; otherwise the view is on tampon. Either way it holds
  // only until the text or tampon changes.
  if (d + n <= s.size()) return std::string_view(s).substr(d, n);
  tampon.clear();
  copier(p, n, tampon);
  return tampon;
}

std::string Texte::chaine() const {
  std::string s;
  s.reserve(size());
  for (const Bloc& b : blocs_) s += b.octets;
  return s;
}

int Texte::compare(size_t p, size_t n, std::string_view s) const {
  p = std::min(p, size());
  n = std::min(n, size() - p);
  std::string tampon;
  return vue(p, n, tampon).compare(s);
}

size_t Texte::find(char c, size_t depuis) const {
  if (depuis >= size()) return npos;
  size_t b, d;
  situer(depuis, b, d);
  size_t base = depuis - d;
  for (; b < blocs_.size(); ++b) {
    size_t k = blocs_[b].octets.find(c, d);
    if (k != std::string::npos) return base + k;
    base += blocs_[b].octets.size();
    d = 0;
  }
  return npos;
}

size_t Texte::find(std::string_view m, size_t depuis) const {
  if (depuis > size()) return npos;
  if (m.empty()) return depuis;
  if (m.size() == 1) return find(m[0], depuis);
  if (depuis >= size()) return npos;
  size_t b, d;
  situer(depuis, b, d);
  size_t base = depuis - d;
  std::string tampon;
  for (; b < blocs_.size(); ++b) {
    std::string_view s = blocs_[b].octets;
    // Matches inside the block start before those that cross its end, so testing them first keeps
    // the result the earliest one.
    size_t k = s.find(m, d);
    if (k != std::string_view::npos) return base + k;
    // A match across the end of the block starts in its last m - 1 bytes.
    size_t fin = base + s.size();
    if (fin < size()) {
      // For 3 bytes sought and a block ending at 100, the copy covers 98 to 101. The maximum keeps
      // the start from falling before depuis, and the test on fin avoids a subtraction below zero.
      size_t debut = std::max(base + d, fin > m.size() - 1 ? fin - (m.size() - 1) : 0);
      tampon.clear();
      copier(debut, fin - debut + m.size() - 1, tampon);
      k = tampon.find(m);
      if (k != std::string::npos && debut + k < fin) return debut + k;
    }
    base = fin;
    d = 0;
  }
  return npos;
}

bool operator==(const Texte& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t p = 0;
  for (const Texte::Bloc& x : a.blocs_) {
    if (b.compare(p, x.octets.size(), x.octets) != 0) return false;
    p += x.octets.size();
  }
  return true;
}

bool operator==(const Texte& a, const Texte& b) {
  if (a.size() != b.size()) return false;
  std::string tampon;
  size_t p = 0;
  for (const Texte::Bloc& x : a.blocs_) {
    // The two texts may be cut into blocks at different places, so the other side is read by
    // position.
    if (b.vue(p, x.octets.size(), tampon) != x.octets) return false;
    p += x.octets.size();
  }
  return true;
}

std::ostream& operator<<(std::ostream& o, const Texte& t) {
  for (size_t i = 0; i < t.nombre_blocs(); ++i) o << t.bloc(i);
  return o;
}

// ---- editing

void Texte::replace(size_t p, size_t n, std::string_view s) {
  p = std::min(p, size());
  n = std::min(n, size() - p);
  if (n == 0 && s.empty()) return;
  if (blocs_.empty()) {
    assign(s);
    return;
  }
  ++version_;
  size_t i, oi;
  situer(p, i, oi);
  if (oi + n <= blocs_[i].octets.size()) {
    std::string& b = blocs_[i].octets;
    // A keystroke that neither types nor takes a line end leaves the block's line ends as
    // they were: only the length of its own line changes.
    auto fin_de_ligne = [](char c) { return c == '\r' || c == '\n'; };
    // Worked out before the replacement, while the bytes to be removed are still there.
    const bool sans_fin = std::none_of(s.begin(), s.end(), fin_de_ligne) &&
                          std::none_of(b.begin() + static_cast<std::ptrdiff_t>(oi),
                                       b.begin() + static_cast<std::ptrdiff_t>(oi + n), fin_de_ligne);
    b.replace(oi, n, s);
    // A block on its own may be under BLOC_MIN, since it has no neighbour to join.
    bool seul = blocs_.size() == 1;
    if (!b.empty() && b.size() <= BLOC_MAX && (seul || b.size() >= BLOC_MIN) &&
        (i == 0 || jointure_correcte(i - 1)) && (i + 1 >= blocs_.size() || jointure_correcte(i))) {
      if (sans_fin && ajuster_resume(i, oi, n, s.size())) {
        propager(i);
        return;
      }
      mettre_a_jour(i);
      return;
    }
    reparer(i, i + 1);
    return;
  }
  // Across blocks: the end of block i and the start of block j give way to s.
  size_t j, oj;
  situer(p + n, j, oj);
  // When the range ends at the end of the text, block j becomes empty here and reparer drops it.
  blocs_[i].octets.replace(oi, std::string::npos, s);
  blocs_[j].octets.erase(0, oj);
  // With i = 2 and j = 5, blocks 3 and 4 go and the old block 5 becomes 3. That shift makes the
  // tree stale, which reparer has to be told.
  bool enleves = j > i + 1;
  blocs_.erase(blocs_.begin() + static_cast<std::ptrdiff_t>(i + 1), blocs_.begin() + static_cast<std::ptrdiff_t>(j));
  reparer(i, std::min(blocs_.size(), i + 2), enleves);
}

void Texte::inserer(size_t p, Texte&& t) {
  if (t.empty()) return;
  // A short text goes in as a plain string. A longer one hands over its blocks, so that its bytes
  // are not copied.
  if (t.size() <= BLOC_MAX || blocs_.empty()) {
    if (blocs_.empty()) {
      *this = std::move(t);
      return;
    }
    replace(p, 0, t.chaine());
    return;
  }
  ++version_;
  p = std::min(p, size());
  size_t i, oi;
  situer(p, i, oi);
  // Block i parted at p, t's blocks between its two halves.
  std::string queue = blocs_[i].octets.substr(oi);
  blocs_[i].octets.resize(oi);
  size_t k = t.blocs_.size();
  blocs_.insert(blocs_.begin() + static_cast<std::ptrdiff_t>(i + 1), std::make_move_iterator(t.blocs_.begin()),
                std::make_move_iterator(t.blocs_.end()));
  blocs_.insert(blocs_.begin() + static_cast<std::ptrdiff_t>(i + 1 + k), Bloc{std::move(queue), {}});
  t.clear();
  // Only the two seams changed; the blocks of t keep their summaries.
  blocs_[i].resume = resumer(blocs_[i].octets);
  blocs_[i + 1 + k].resume = resumer(blocs_[i + 1 + k].octets);
  // The tree must fit the new row before reparer runs, because reparer may refresh single paths
  // only.
  construire();
  // The far seam first: a join there moves only blocks after i, so i still names the near seam for
  // the next call.
  reparer(i + 1 + k, i + 2 + k);
  reparer(i, i + 1);
}

Texte Texte::couper(size_t p, size_t n) {
  p = std::min(p, size());
  n = std::min(n, size() - p);
  Texte r;
  if (n == 0) return r;
  // A short cut is copied and erased like any edit; a longer one moves whole blocks out.
  if (n <= BLOC_MAX) {
    r.assign(substr(p, n));
    erase(p, n);
    return r;
  }
  ++version_;
  // Part the blocks at p and at p + n, so that the cut is whole blocks [a, b).
  auto partager = [this](size_t q) -> size_t {
    // Gives the index of the block that starts at q, splitting one if q falls inside it. At the
    // end of the text that index is the number of blocks.
    if (q >= size()) return blocs_.size();
    size_t b, d;
    situer(q, b, d);
    if (d == 0) return b;
    std::string fin = blocs_[b].octets.substr(d);
    blocs_[b].octets.resize(d);
    blocs_[b].resume = resumer(blocs_[b].octets);
    Bloc x{std::move(fin), {}};
    x.resume = resumer(x.octets);
    blocs_.insert(blocs_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(x));
    construire();
    return b + 1;
  };
  // p first: the second split falls after it and leaves a valid.
  size_t a = partager(p);
  size_t b = partager(p + n);
  r.blocs_.assign(std::make_move_iterator(blocs_.begin() + static_cast<std::ptrdiff_t>(a)),
                  std::make_move_iterator(blocs_.begin() + static_cast<std::ptrdiff_t>(b)));
  blocs_.erase(blocs_.begin() + static_cast<std::ptrdiff_t>(a), blocs_.begin() + static_cast<std::ptrdiff_t>(b));
  r.construire();
  // The blocks at both ends of the cut may be short from the splits, so each end is repaired.
  r.reparer(0, 1);
  if (!r.blocs_.empty()) r.reparer(r.blocs_.size() - 1, r.blocs_.size());
  construire();
  // Block a now follows a - 1 directly. reparer looks at that neighbour too, so this one call
  // mends the seam, including a CR and an LF that have just met.
  if (a < blocs_.size()) reparer(a, a + 1);
  else if (!blocs_.empty()) reparer(blocs_.size() - 1, blocs_.size());
  return r;
}

// ---- lines

size_t Texte::ligne_de(size_t p) const {
  // The result is the number of line ends that finish at or before p: just after an LF is the next
  // line, between a CR and its LF still the same one.
  if (blocs_.empty()) return 0;
  p = std::min(p, size());
  size_t b, d;
  situer(p, b, d);
  // Line ends in the blocks before, then those of this block that end before p.
  size_t lignes = 0;
  // At an odd node, the left sibling covers only blocks before b. With 4 leaves and b = 3, the
  // climb adds node 6 (block 2), then node 2 (blocks 0 and 1).
  for (size_t n = feuilles_ + b; n > 1; n /= 2)
    if (n % 2 == 1) lignes += arbre_[n - 1].fins;
  const std::string& s = blocs_[b].octets;
  // Without a lone CR, the line ends are the LFs.
  if (!blocs_[b].resume.cr_seul) return lignes + static_cast<size_t>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(d), '\n'));
  Fins f(s, 0);
  size_t debut, apres;
  while (f.suivante(debut, apres) && apres <= d) ++lignes;
  return lignes;
}

size_t Texte::debut_ligne(size_t l) const {
  if (l == 0 || blocs_.empty()) return 0;
  if (l > racine().fins) return size();
  size_t n = 1, k = l, p = 0;
  while (n < feuilles_) {
    if (k <= arbre_[2 * n].fins) {
      n = 2 * n;
    } else {
      k -= arbre_[2 * n].fins;
      p += arbre_[2 * n].octets;
      n = 2 * n + 1;
    }
  }
  const Bloc& bl = blocs_[n - feuilles_];
  if (!bl.resume.cr_seul) {
    const char* debut = bl.octets.data();
    const char* q = debut;
    // memchr cannot come back null: the descent left k no larger than this block's line ends, and
    // without a lone CR each of them has an LF.
    for (; k > 0; --k) q = static_cast<const char*>(std::memchr(q, '\n', bl.octets.size() - static_cast<size_t>(q - debut))) + 1;
    return p + static_cast<size_t>(q - debut);
  }
  Fins f(bl.octets, 0);
  size_t debut = 0, apres = 0;
  while (k > 0 && f.suivante(debut, apres)) --k;
  return p + apres;
}

size_t Texte::fin_ligne(size_t l) const {
  if (l + 1 >= nombre_lignes()) return size();
  return fin_de_ligne_depuis(debut_ligne(l));
}

size_t Texte::fin_de_ligne_depuis(size_t p) const {
  if (p >= size()) return size();
  size_t b, d;
  situer(p, b, d);
  // Between the CR and the LF of a line end, the line ends at the CR.
  if (d > 0 && blocs_[b].octets[d] == '\n' && blocs_[b].octets[d - 1] == '\r') return p - 1;
  size_t base = p - d;
  for (; b < blocs_.size(); ++b) {
    const std::string& s = blocs_[b].octets;
    if (!blocs_[b].resume.cr_seul) {
      // The next LF, and the CR before it when they make a CR LF.
      size_t q = s.find('\n', d);
      // q > d keeps s[q - 1] within the range searched, and within the block when the LF is its
      // first byte.
      if (q != std::string::npos) return base + (q > d && s[q - 1] == '\r' ? q - 1 : q);
      // A CR at the block's end with no LF after it would be a lone one: there is none.
      base += s.size();
      d = 0;
      continue;
    }
    // Here a CR may end a line by itself, so both kinds of end must be looked for.
    Fins f(s, d);
    size_t debut, apres;
    if (f.suivante(debut, apres)) return base + debut;
    base += blocs_[b].octets.size();
    d = 0;
  }
  return size();
}

size_t Texte::plus_longue_ligne() const {
  const Resume& r = racine();
  if (r.fins == 0) return r.octets;
  // plus_longue covers only lines between two ends; the first and last lines of the text are tete
  // and queue.
  return std::max({r.plus_longue, r.tete, r.queue});
}

std::string_view Texte::fin_de_ligne_du_texte() const {
  // The first line end speaks for the whole text, even a mixed one; without any, CR LF is the
  // answer.
  if (racine().fins == 0) return "\r\n";
  size_t p = debut_ligne(1);
  if ((*this)[p - 1] == '\r') return "\r";
  return p >= 2 && (*this)[p - 2] == '\r' ? "\r\n" : "\n";
}

// Completes s, about to replace [debut, fin), so that its outer line ends do not fuse with the
// text around it. "\n" put after a lone CR would make one CR LF and lose a line; as "\r\n" it
// stays a line end of its own. A final CR before an LF gets its own LF likewise.
std::string lignes_a_part(const Texte& t, size_t debut, size_t fin, std::string_view s) {
  std::string r(s);
  if (r.empty()) return r;
  if (r.front() == '\n' && debut > 0 && debut <= t.size() && t[debut - 1] == '\r') r.insert(0, 1, '\r');
  if (r.back() == '\r' && fin < t.size() && t[fin] == '\n') r += '\n';
  return r;
}

// ---- line reader

Lignes_texte::Lignes_texte(const Texte& t, size_t depuis) : t_(t), position_(std::min(depuis, t.size())) {
  t_.situer(position_, bloc_, decalage_);
}

// Gives the next line without its end, which goes to fin_, empty when the text stops without one.
// The view is on the block itself, or on tampon_ when the line spans blocks, and the next call may
// overwrite the latter.
std::string_view Lignes_texte::ligne() {
  fin_ = {};
  if (fin()) return {};
  tampon_.clear();
  bool copie = false;
  while (bloc_ < t_.blocs_.size()) {
    std::string_view s = t_.blocs_[bloc_].octets;
    Fins f(s, decalage_);
    size_t debut, apres;
    if (f.suivante(debut, apres)) {
      std::string_view morceau = s.substr(decalage_, debut - decalage_);
      // A line end lies whole within one block, so fin_ needs no buffer even when the line did.
      fin_ = s.substr(debut, apres - debut);
      position_ += apres - decalage_;
      if (apres >= s.size()) {
        ++bloc_;
        decalage_ = 0;
      } else {
        decalage_ = apres;
      }
      if (!copie) return morceau;
      tampon_.append(morceau);
      return tampon_;
    }
    // The line goes on in the next block.
    tampon_.append(s.substr(decalage_));
    copie = true;
    position_ += s.size() - decalage_;
    ++bloc_;
    decalage_ = 0;
  }
  return tampon_;
}

// ---- builder

void Constructeur_texte::vider(bool tout) {
  // A CR at the end waits for what follows: it may be the first half of a CR LF.
  size_t n = courant_.size();
  if (!tout && n > 1 && courant_.back() == '\r') --n;
  if (n == 0) return;
  Texte::Bloc b{courant_.substr(0, n), {}};
  b.resume = Texte::resumer(b.octets);
  blocs_.push_back(std::move(b));
  // A CR held back stays as the first byte of the next block.
  courant_.erase(0, n);
}

void Constructeur_texte::ajouter(std::string_view s) {
  taille_ += s.size();
  if (courant_.capacity() < Texte::BLOC + 1) courant_.reserve(Texte::BLOC + 1);
  while (!s.empty()) {
    // The inner minimum keeps the subtraction from wrapping when courant_ is already past BLOC.
    size_t k = std::min(s.size(), Texte::BLOC - std::min(courant_.size(), Texte::BLOC));
    if (k == 0) k = 1;  // a block held back by its final CR takes one byte more
    courant_.append(s.substr(0, k));
    s.remove_prefix(k);
    if (courant_.size() >= Texte::BLOC) vider(false);
  }
}

Texte Constructeur_texte::finir() {
  vider(true);
  Texte t;
  // Each block was summarised as it was closed, so only the tree is left to build. The builder is
  // then emptied and can start another text.
  t.blocs_ = std::move(blocs_);
  t.construire();
  ++t.version_;
  blocs_.clear();
  courant_.clear();
  taille_ = 0;
  return t;
}

}  // namespace texte
