#pragma once
// The text of a text box, of any size up to the program's limit: blocks of a few KiB, each
// with its count of bytes and of line ends, summed in a tree over the blocks. An edit
// changes one block (or moves whole blocks) and the tree's path above it; finding a
// position, a line or the longest line costs a walk down the tree and a look into one
// block. Nothing here scans the whole text but the passes that are asked for it.
//
// A line ends at CR LF, at a lone LF or at a lone CR; a final line end starts one more
// (empty) line. A block never ends between the CR and the LF of one line end.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace texte {

class Texte {
 public:
  static constexpr size_t npos = std::string::npos;
  // Blocks are built this full, cut in two past BLOC_MAX and joined below BLOC_MIN.
  static constexpr size_t BLOC = 4096;
  static constexpr size_t BLOC_MAX = 8192;
  static constexpr size_t BLOC_MIN = 1024;

  Texte() = default;
  Texte(const Texte&) = default;
  Texte(Texte&& t) noexcept;
  // An assignment is a change like any other: the version goes on from this text's.
  Texte& operator=(const Texte& t);
  Texte& operator=(Texte&& t) noexcept;
  Texte(std::string_view s) { assign(s); }           // NOLINT: a text is made from its bytes
  Texte(const char* s) { assign(s); }                // NOLINT
  Texte(const std::string& s) { assign(s); }         // NOLINT
  Texte& operator=(std::string_view s) { assign(s); return *this; }
  Texte& operator=(const char* s) { assign(s); return *this; }
  Texte& operator=(const std::string& s) { assign(s); return *this; }

  void assign(std::string_view s);
  void clear();
  // Bytes added at the end (a file read piece by piece).
  void append(std::string_view s);

  size_t size() const { return racine().octets; }
  bool empty() const { return size() == 0; }
  char operator[](size_t p) const;
  std::string substr(size_t p, size_t n = npos) const;
  // Appends the bytes of [p, p + n) to dest.
  void copier(size_t p, size_t n, std::string& dest) const;
  // [p, p + n) as a view: into the block when it lies in one, else copied into tampon.
  std::string_view vue(size_t p, size_t n, std::string& tampon) const;
  std::string chaine() const;
  operator std::string() const { return chaine(); }  // NOLINT: a whole copy, as a string's

  // Like std::string's: 0 when the n bytes from p equal s.
  int compare(size_t p, size_t n, std::string_view s) const;
  // First occurrence of m at or after depuis; npos if none.
  size_t find(std::string_view m, size_t depuis = 0) const;
  size_t find(char c, size_t depuis = 0) const;

  void replace(size_t p, size_t n, std::string_view s);
  void insert(size_t p, std::string_view s) { replace(p, 0, s); }
  void erase(size_t p, size_t n) { replace(p, n, {}); }
  // The bytes of t put in at p, its blocks moved rather than copied.
  void inserer(size_t p, Texte&& t);
  // Takes [p, p + n) out of the text and returns it, moving whole blocks.
  Texte couper(size_t p, size_t n);

  // Lines, from 0.
  size_t nombre_lignes() const { return racine().fins + 1; }
  size_t ligne_de(size_t p) const;
  size_t debut_ligne(size_t l) const;
  size_t fin_ligne(size_t l) const;  // where its line end starts (or the text's end)
  // From p, where the line holding p ends (before its line end).
  size_t fin_de_ligne_depuis(size_t p) const;
  size_t plus_longue_ligne() const;
  // The line end the text uses: its first one, or CR LF when it has none yet.
  std::string_view fin_de_ligne_du_texte() const;

  // The blocks in order, for a pass over the whole text.
  size_t nombre_blocs() const { return blocs_.size(); }
  std::string_view bloc(size_t i) const { return blocs_[i].octets; }

  // Counts every change, so that a history can tell that the text changed behind it.
  uint64_t version() const { return version_; }

  friend bool operator==(const Texte& a, std::string_view b);
  friend bool operator==(const Texte& a, const char* b) { return a == std::string_view(b); }
  friend bool operator==(const Texte& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const Texte& a, const Texte& b);

 private:
  // What a block, or a run of blocks, holds: its bytes, its line ends, the length of the
  // line it starts with and of the one it ends with (both partial), and the longest line
  // that lies whole inside it.
  struct Resume {
    size_t octets = 0, fins = 0, tete = 0, queue = 0, plus_longue = 0;
    bool cr_seul = false;  // a block's: it holds a lone CR, so not every line end is an LF
  };
  static Resume resumer(std::string_view b);
  static Resume joindre(const Resume& a, const Resume& b);

  const Resume& racine() const { return arbre_.size() > 1 ? arbre_[1] : vide_; }
  struct Bloc {
    std::string octets;
    Resume resume;
  };
  // The block holding the byte at p, and p within it; the end of the text is the end of
  // the last block.
  void situer(size_t p, size_t& bloc, size_t& decalage) const;
  // Blocks [de, a) changed: split, join and mend their boundaries, then the tree (built
  // anew when blocks came or went since it was last).
  void reparer(size_t de, size_t a, bool arbre_perime = false);
  void construire();                 // the tree anew, from the blocks' summaries
  void mettre_a_jour(size_t bloc);   // one block's summary and its path
  void propager(size_t bloc);        // its path, its summary made
  // The summary of block i after an edit that moved no line end (retire characters at
  // position gave way to insere); false when it must be made anew.
  bool ajuster_resume(size_t i, size_t position, size_t retire, size_t insere);
  bool jointure_correcte(size_t i) const;  // blocks i and i + 1 do not part a CR LF

  friend class Lignes_texte;
  friend class Constructeur_texte;
  std::vector<Bloc> blocs_;
  std::vector<Resume> arbre_;  // heap order, leaves from feuilles_
  size_t feuilles_ = 0;
  uint64_t version_ = 0;
  static const Resume vide_;
};

std::ostream& operator<<(std::ostream& o, const Texte& t);

// Reads a text line by line, without its line ends. A final line end does not start one
// more line (as a sequential read of a file).
class Lignes_texte {
 public:
  explicit Lignes_texte(const Texte& t, size_t depuis = 0);
  bool fin() const { return position_ >= t_.size(); }
  std::string_view ligne();
  // The line end of the line just read: "\r\n", "\n", "\r", or "" for a last line without.
  std::string_view fin_ligne() const { return fin_; }
  size_t position() const { return position_; }  // where the next line starts

 private:
  const Texte& t_;
  size_t position_ = 0;
  size_t bloc_ = 0, decalage_ = 0;  // where position_ stands
  std::string tampon_;
  std::string_view fin_;
};

// Builds a text piece by piece, in order: its blocks filled as the pieces come, the tree
// made once at the end. A renumbering or a file read writes the new text this way, without
// a second copy of it.
class Constructeur_texte {
 public:
  void ajouter(std::string_view s);
  void ajouter(char c) { ajouter(std::string_view(&c, 1)); }
  size_t size() const { return taille_; }
  Texte finir();

 private:
  void vider(bool tout);
  std::vector<Texte::Bloc> blocs_;
  std::string courant_;
  size_t taille_ = 0;
};

// s as it must be written in place of [debut, fin) of t so that its line ends stay apart from
// those of t beside it: a lone LF at its start after a CR, or a lone CR at its end before an
// LF, would make one CR LF with it, and is written CR LF instead. For what the user puts in
// (Enter, a paste, an insertion), not for a text restored as it was.
std::string lignes_a_part(const Texte& t, size_t debut, size_t fin, std::string_view s);

}  // namespace texte
