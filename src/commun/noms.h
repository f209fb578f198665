#pragma once
// File names at the file-system boundary. Inside the program a name is code page 850 like
// every other text; on disk it is in the codeset of the user's locale: UTF-8 (also under
// the plain C locale), or a single-byte codeset through iconv.
//
// A name that code page 850 cannot show (日本.CN, bytes that are no character of the
// codeset, control characters) is shown with ■ in place of what it lacks, and with ~2, ~3...
// before its extension when another name of its directory already shows so. Its real bytes
// are kept for the life of the program, so the name shown always leads back to the file it
// came from.
#include <string>
#include <string_view>
#include <vector>

namespace commun {

// The character shown for what code page 850 lacks (■).
inline constexpr char REMPLACEMENT = '\xFE';

// The codeset of the names on disk: the one of the environment's locale, "UTF-8" for the
// C and POSIX locales or when the locale is not installed.
const std::string& jeu_des_noms();
// Sets the codeset ("UTF-8", "ISO-8859-15"...; "" = the environment's); the names kept
// are forgotten.
void fixer_jeu_des_noms(const std::string& jeu);
// Forgets the real bytes kept behind the names shown.
void oublier_noms();

// A path as the program holds it, on disk. False when one of its characters cannot be
// written in the codeset.
bool nom_sur_disque(std::string_view nom, std::string& disque);
// A path on disk, as the program shows it.
std::string nom_affiche(std::string_view disque);
// The names of one directory (its path on disk), shown, in the same order: no two alike.
std::vector<std::string> noms_affiches(std::string_view repertoire_disque, const std::vector<std::string>& noms);
// A path as the program holds it, in UTF-8 after its real name (what a print job carries).
std::string nom_en_utf8(std::string_view nom);
// A path as the program holds it, for standard error: its real bytes when they are text of
// the locale's codeset, else quoted as a shell reads them back ($'caf\xe9.CN').
std::string nom_tel_quel(std::string_view nom);

}  // namespace commun
