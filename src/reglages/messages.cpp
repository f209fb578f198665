/*
 * Builds the French texts shown for a settings file. Messages about a line start with lieu, and
 * the pieces taken from the file go through guillemets, which has montre cut and clean them.
 * Literals with accents are converted by commun::cp850, while text received as a parameter is
 * inserted without conversion and must already be in that code page.
 */
#include "reglages/messages.h"

#include "commun/cp850.h"

namespace reglages::textes {

namespace {

// A piece of the file quoted in a message: cut when long, control characters shown as "?",
// so that a file of any bytes gives a readable box.
std::string montre(std::string_view s) {
  // Counted in bytes, one per character in CP850: 40 pass whole, 41 become the first 40 and "...".
  constexpr size_t LONGUEUR_MAX = 40;
  std::string r;
  for (size_t i = 0; i < s.size() && i < LONGUEUR_MAX; ++i) {
    // Where char is signed, é (0x82) would be negative, pass for a control character and show as
    // "?".
    unsigned char c = static_cast<unsigned char>(s[i]);
    r += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  if (s.size() > LONGUEUR_MAX) r += "...";
  return r;
}

// The marks are added after the cut, so a long piece still gets its closing one.
std::string guillemets(std::string_view s) { return commun::cp850("« ") + montre(s) + commun::cp850(" »"); }

std::string lieu(std::string_view fichier, int ligne) {
  return "Fichier " + std::string(fichier) + ", ligne " + std::to_string(ligne) + " : ";
}

}  // namespace

// The brackets count towards the cut: a name of 39 characters makes 41 with them and loses its
// "]".
std::string section_inconnue(std::string_view fichier, int ligne, std::string_view section) {
  return lieu(fichier, ligne) + "section " + guillemets("[" + std::string(section) + "]") +
         commun::cp850(" inconnue (sections possibles : [machine], [transmission]) ; ses lignes sont ignorées.");
}

std::string cle_inconnue(std::string_view fichier, int ligne, std::string_view cle, std::string_view section) {
  return lieu(fichier, ligne) + commun::cp850("clé ") + guillemets(cle) + " inconnue dans la section [" +
         std::string(section) + "].";
}

std::string cle_hors_section(std::string_view fichier, int ligne, std::string_view cle) {
  return lieu(fichier, ligne) + commun::cp850("clé ") + guillemets(cle) +
         commun::cp850(" hors de toute section (à mettre sous [machine] ou [transmission]).");
}

// cle and attendu are inserted whole, neither cut nor cleaned, so they must come from the program
// and not from the file.
std::string valeur_incorrecte(std::string_view fichier, int ligne, std::string_view valeur, std::string_view cle,
                              std::string_view attendu) {
  return lieu(fichier, ligne) + "valeur " + guillemets(valeur) + " incorrecte pour " + std::string(cle) + " (" +
         std::string(attendu) + ").";
}

std::string cle_en_double(std::string_view fichier, int ligne, std::string_view cle, int premiere) {
  return lieu(fichier, ligne) + commun::cp850("clé ") + guillemets(cle) + commun::cp850(" déjà donnée ligne ") +
         std::to_string(premiere) + commun::cp850(" ; celle-ci est ignorée.");
}

std::string ligne_incorrecte(std::string_view fichier, int ligne, std::string_view texte) {
  return lieu(fichier, ligne) + "ligne " + guillemets(texte) +
         commun::cp850(" incorrecte (attendu : clé = valeur, [section] ou un commentaire après ; ou #).");
}

// An empty list would give the heading alone.
std::string valeurs_possibles(std::span<const std::string_view> mots) {
  std::string r = "valeurs possibles : ";
  bool premier = true;
  for (std::string_view m : mots) {
    if (!premier) r += ", ";
    r += m;
    premier = false;
  }
  return r;
}

std::string attendu_rapide() { return commun::cp850("un nombre plus grand que 0, en mm/min"); }

std::string attendu_changement_outil() { return commun::cp850("un nombre de secondes, 0 ou plus"); }

// The example uses the refused key itself, as in "course_x = -250 250", a line the reader accepts.
std::string attendu_course(std::string_view cle) {
  return "deux nombres, le minimum puis le maximum, par exemple " + std::string(cle) + " = -250 250";
}

std::string titre_boite() { return commun::cp850("Réglages de la machine"); }

// The path is neither cut nor cleaned, unlike the pieces quoted in messages.
std::string entete_boite(std::string_view chemin) {
  return commun::cp850("Fichier de réglages : ") + std::string(chemin);
}

// French keeps the singular for 0 as well as 1, hence the test on more than 1.
std::string autres_messages(size_t nombre) {
  return "(et " + std::to_string(nombre) + (nombre > 1 ? " autres messages)" : " autre message)");
}

}  // namespace reglages::textes
