#pragma once
// Lines of a text. A line ends at CR LF, at a lone LF or at a lone CR (files made elsewhere).
// A final line end does not start one more line; a text of n line ends and a last line
// without one has n + 1 lines.
#include <string>
#include <string_view>
#include <vector>

namespace commun {

inline constexpr std::string_view FIN_LIGNE = "\r\n";

// The line end that starts at position i: 2 for CR LF, 1 for a lone LF or CR, 0 when the
// character there ends no line (or i is past the end).
size_t longueur_fin_ligne(std::string_view t, size_t i);
// The first line end at or after position i, or t.size() when there is none.
size_t chercher_fin_ligne(std::string_view t, size_t i = 0);
// The line end a text uses: its first one, or CR LF when it has none yet. What a new line
// typed or appended to the text ends with.
std::string_view fin_ligne_du_texte(std::string_view t);
// s with each of its line ends (CR LF, LF, CR) written as fin.
std::string avec_fins_ligne(std::string_view s, std::string_view fin);

// Reads a text line by line, as a sequential file read does.
struct Lecteur_lignes {
  std::string_view texte;
  size_t position = 0;

  explicit Lecteur_lignes(std::string_view t) : texte(t) {}
  bool fin() const { return position >= texte.size(); }
  // The next line without its line end; empty at the end.
  std::string_view ligne();
  // The next item: up to a comma or the end of the line, leading and trailing blanks removed.
  std::string_view element();
};

std::vector<std::string_view> decouper_lignes(std::string_view texte);

// Blanks removed (only the blank character, as a Trim does).
std::string_view sans_blancs_debut(std::string_view s);
std::string_view sans_blancs_fin(std::string_view s);
std::string_view sans_blancs(std::string_view s);

}  // namespace commun
