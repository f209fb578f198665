/*
 * Turns key/value texts into Reglages_transmission and back, and sums up the link for display.
 * lire_reglages_transmission starts from the defaults and lets an entry overwrite its field only
 * once the value has passed its check, while textes_reglages walks the same keys the other way.
 * Both rely on the table of line-end names and, for the leader and trailer, on the escape syntax
 * that lire_octets reads and texte_octets writes. The word lists for an enum must keep the enum's
 * order, since a word's position is cast to the value and the value indexes the word.
 */
#include "transmission/reglages.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "commun/cp850.h"

namespace transmission {

using commun::cp850;

namespace {

// Changes A to Z only, so the accented bytes of code page 850 pass through unchanged.
std::string minuscules_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The result is a view into the caller's text, which must outlive it. Blanks inside the text stay,
// and a text made only of blanks gives an empty view.
std::string_view sans_blancs_ni_tabs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Used in both directions by exact match. Plain C strings are enough here because none of these
// line ends contains a NUL.
struct Fin_nommee {
  const char* nom;
  const char* octets;
};
constexpr Fin_nommee fins_nommees[] = {
    {"CRLF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"LFCRCR", "\n\r\r"}, {"CRCRLF", "\r\r\n"}};

struct Octet_nomme {
  const char* nom;
  char octet;
};
// No name here is the start of another, so lire_octets can take the first one that matches. NUL is
// why the byte is held as a char and not as a string.
constexpr Octet_nomme octets_nommes[] = {{"NUL", '\0'}, {"DC2", '\x12'}, {"DC4", '\x14'}, {"CR", '\r'}, {"LF", '\n'}};

// A decimal number, a point or a comma before its decimals; nothing else.
bool lire_nombre(std::string_view s, double& v) {
  if (s.empty()) return false;
  // Either separator is stored as a point for strtod, so 2,25 reads as 2.25. ".5" and "5." pass; a
  // lone point, a second separator, a sign or an exponent is refused.
  bool chiffre = false, separateur = false;
  std::string normal;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      chiffre = true;
      normal += c;
    } else if ((c == '.' || c == ',') && !separateur) {
      separateur = true;
      normal += '.';
    } else {
      return false;
    }
  }
  if (!chiffre) return false;
  v = std::strtod(normal.c_str(), nullptr);
  return true;
}

bool lire_entier(std::string_view s, long long& v) {
  // Twelve digits at most keep v far from overflowing a long long. Leading zeros count towards the
  // twelve, and signs are refused below. v may hold a partial value after a failure.
  if (s.empty() || s.size() > 12) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

std::string liste(const std::vector<std::string>& valeurs) {
  std::string r;
  for (const auto& v : valeurs) r += (r.empty() ? "" : ", ") + v;
  return r;
}

// Only the French literals go through cp850; cle, valeur and possibles are joined as they come and
// must already be in that code page.
std::string refus(std::string_view cle, std::string_view valeur, const std::string& possibles) {
  return std::string(cle) + cp850(" : « ") + std::string(valeur) + cp850(" » n'est pas une valeur possible (") +
         possibles + ").";
}

// A decimal written without trailing zeros: 0.5, 60, 2.25.
std::string decimal(double v) {
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.3f", v);
  // Three decimals guarantee a point in the text, and that point stops the loop on zeros: 60.000
  // shrinks to "60." and then to 60, while 0.500 stops at 0.5.
  std::string s = tampon;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// This list is both the check applied to vitesse and the list of values quoted in its error
// message, so a rate added here is accepted and announced together.
const std::vector<int>& vitesses_possibles() {
  static const std::vector<int> v = {50,      75,      110,     134,     150,     200,    300,     600,
                                     1200,    1800,    2400,    4800,    9600,    19200,  38400,   57600,
                                     115200,  230400,  460800,  500000,  576000,  921600, 1000000, 1152000,
                                     1500000, 2000000, 2500000, 3000000, 3500000, 4000000};
  return v;
}

// The leading 1 is the start bit. The default settings give 1 + 8 + 0 + 2 = 11 bits, so 9600 bauds
// carry about 872 characters a second.
int bits_par_caractere(const Reglages_transmission& r) {
  return 1 + r.bits + (r.parite == Parite::aucune ? 0 : 1) + r.arret;
}

// Ignores case. octets is left untouched when the name is unknown, which lets the caller pass the
// setting itself and keep its default on an error.
bool lire_fin_de_bloc(std::string_view nom, std::string& octets) {
  const std::string n = commun::majuscules_ascii(nom);
  for (const auto& f : fins_nommees)
    if (n == f.nom) {
      octets = f.octets;
      return true;
    }
  return false;
}

// Bytes that match no name come back in the escape syntax: two line feeds give \LF\LF.
std::string nom_fin_de_bloc(std::string_view octets) {
  for (const auto& f : fins_nommees)
    if (octets == f.octets) return f.nom;
  return texte_octets(octets);
}

// Works left to right, one element a turn: a repeat, a plain character, \\, \xHH or a named byte.
// On failure octets holds what was read so far, so callers should use it only when the result is
// true.
bool lire_octets(std::string_view texte, std::string& octets, std::string& message) {
  octets.clear();
  size_t dernier = std::string::npos;  // where the last element starts in octets
  size_t i = 0;
  while (i < texte.size()) {
    const char c = texte[i];
    // A star is a repeat only right after an element and before a digit. Elsewhere, as at the
    // start of the text, it falls through and is kept as a plain character.
    if (c == '*' && dernier != std::string::npos && i + 1 < texte.size() && texte[i + 1] >= '0' &&
        texte[i + 1] <= '9') {
      size_t j = i + 1;
      while (j < texte.size() && texte[j] >= '0' && texte[j] <= '9') ++j;
      long long n = 0;
      // The limit bounds how far a short text can grow, and lire_entier also refuses an overlong
      // run of digits.
      if (!lire_entier(texte.substr(i + 1, j - i - 1), n) || n < 1 || n > 1000) {
        message = cp850("la répétition ") + std::string(texte.substr(i, j - i)) + cp850(" doit aller de *1 à *1000");
        return false;
      }
      // The element is copied out first because octets grows while it is appended. It is already
      // there once, hence n - 1 more copies: \NUL*50 adds 49.
      const std::string element = octets.substr(dernier);
      for (long long k = 1; k < n; ++k) octets += element;
      dernier = std::string::npos;  // \NUL*5*2 is no repeat of a repeat
      i = j;
      continue;
    }
    dernier = octets.size();
    if (c != '\\') {
      octets += c;
      ++i;
      continue;
    }
    if (i + 1 < texte.size() && texte[i + 1] == '\\') {
      octets += '\\';
      i += 2;
      continue;
    }
    if (i + 1 < texte.size() && (texte[i + 1] == 'x' || texte[i + 1] == 'X')) {
      auto hex = [](char h) {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      // Exactly two digits are taken: \x2A gives 2 * 16 + 10 = 42, and a third digit would be a
      // plain character.
      if (i + 3 < texte.size() && hex(texte[i + 2]) >= 0 && hex(texte[i + 3]) >= 0) {
        octets += static_cast<char>(hex(texte[i + 2]) * 16 + hex(texte[i + 3]));
        i += 4;
        continue;
      }
      message = cp850("\\x doit être suivi de deux chiffres hexadécimaux (\\x00 à \\xFF)");
      return false;
    }
    bool trouve = false;
    for (const auto& o : octets_nommes) {
      const std::string_view nom = o.nom;
      // Names match in either case and need no separator after them, so \CRLF is a carriage return
      // followed by the plain letters L and F.
      if (commun::majuscules_ascii(texte.substr(i + 1, nom.size())) == nom) {
        octets += o.octet;
        i += 1 + nom.size();
        trouve = true;
        break;
      }
    }
    if (!trouve) {
      // Quotes the backslash and at most four characters after it, stopping before the next
      // backslash or star.
      size_t j = i + 1;
      while (j < texte.size() && j < i + 5 && texte[j] != '\\' && texte[j] != '*') ++j;
      message = std::string(texte.substr(i, j - i)) +
                cp850(" n'est pas un caractère connu (\\NUL, \\DC2, \\DC4, \\CR, \\LF, \\xHH, \\\\)");
      return false;
    }
  }
  return true;
}

// Handles one run of equal bytes at a time. Each byte takes its name if it has one, else an escape
// if it is a control character, a backslash or a star, else itself; a bare star could be read back
// as a repeat.
std::string texte_octets(std::string_view octets) {
  std::string r;
  size_t i = 0;
  while (i < octets.size()) {
    const unsigned char c = static_cast<unsigned char>(octets[i]);
    size_t n = 1;
    while (i + n < octets.size() && octets[i + n] == octets[i]) ++n;
    std::string element;
    for (const auto& o : octets_nommes)
      if (o.octet == static_cast<char>(c)) element = std::string("\\") + o.nom;
    if (element.empty()) {
      if (c == '\\') {
        element = "\\\\";
      } else if (c < 0x20 || c == 0x7F || c == '*') {
        char h[8];
        std::snprintf(h, sizeof h, "\\x%02X", c);
        element = h;
      } else {
        element = std::string(1, static_cast<char>(c));
      }
    }
    // Shorter runs are written out in full: three NULs give \NUL\NUL\NUL, four give \NUL*4.
    if (n >= 4) {
      r += element + "*" + std::to_string(n);
    } else {
      for (size_t k = 0; k < n; ++k) r += element;
    }
    i += n;
  }
  return r;
}

// Each entry yields at most one error, carrying its index in textes. When a key appears twice, the
// last valid value wins, and a later bad one does not undo it.
Lecture_reglages lire_reglages_transmission(const Textes_reglages& textes) {
  Lecture_reglages l;
  Reglages_transmission& r = l.reglages;
  for (size_t indice = 0; indice < textes.size(); ++indice) {
    const std::string cle = minuscules_ascii(sans_blancs_ni_tabs(textes[indice].first));
    const std::string_view valeur = sans_blancs_ni_tabs(textes[indice].second);
    const std::string valeur_min = minuscules_ascii(valeur);
    std::string message;
    // Compares without case and gives the position of the word in noms, which the callers turn
    // into a number or an enum value. On failure it sets message and leaves choisi alone.
    auto choix = [&](const std::vector<std::string>& noms, int& choisi) {
      for (size_t k = 0; k < noms.size(); ++k)
        if (valeur_min == noms[k]) {
          choisi = static_cast<int>(k);
          return true;
        }
      message = refus(cle, valeur, liste(noms));
      return false;
    };
    // Both bounds are included, and v is written only when the value is a number within them.
    auto duree = [&](double minimum, double maximum, const char* unite, double& v) {
      double d = 0;
      if (lire_nombre(valeur, d) && d >= minimum && d <= maximum) {
        v = d;
        return;
      }
      message = cle + cp850(" : « ") + std::string(valeur) + cp850(" » n'est pas une durée possible (") +
                decimal(minimum) + cp850(" à ") + decimal(maximum) + " " + unite + ").";
    };
    int k = 0;
    if (cle == "port") {
      if (valeur.empty())
        message = cp850("port : un nom de port est attendu (/dev/ttyS0, /dev/ttyUSB0 ou tcp:HÔTE:PORT).");
      else
        r.port = std::string(valeur);
    } else if (cle == "vitesse") {
      long long v = 0;
      bool ok = lire_entier(valeur, v);
      if (ok) {
        ok = false;
        for (int p : vitesses_possibles())
          if (p == v) ok = true;
      }
      if (ok) {
        r.vitesse = static_cast<int>(v);
      } else {
        std::string possibles;
        for (int p : vitesses_possibles()) possibles += (possibles.empty() ? "" : ", ") + std::to_string(p);
        message = refus(cle, valeur, possibles);
      }
    } else if (cle == "bits") {
      // Position 0 is "7" and position 1 is "8", so 7 + k is the number of bits; arret uses 1 + k
      // the same way.
      if (choix({"7", "8"}, k)) r.bits = 7 + k;
    } else if (cle == "parite") {
      if (choix({"aucune", "paire", "impaire"}, k)) r.parite = static_cast<Parite>(k);
    } else if (cle == "arret") {
      if (choix({"1", "2"}, k)) r.arret = 1 + k;
    } else if (cle == "controle") {
      if (choix({"aucun", "xon_xoff", "rts_cts"}, k)) r.controle = static_cast<Controle>(k);
    } else if (cle == "fin_de_bloc") {
      if (!lire_fin_de_bloc(valeur, r.fin_de_bloc)) message = refus(cle, valeur, "CRLF, LF, CR, LFCRCR, CRCRLF");
    } else if (cle == "debut" || cle == "fin") {
      // Read into a local string so that a bad text leaves the optional unset. An empty value does
      // set it, to no bytes at all, which differs from leaving the key out.
      std::string octets, pourquoi;
      if (lire_octets(valeur, octets, pourquoi))
        (cle == "debut" ? r.debut : r.fin) = octets;
      else
        message = cle + " : " + pourquoi + ".";
    } else if (cle == "delai_debut") {
      duree(0, 600, "s", r.delai_debut);
    } else if (cle == "delai_ligne") {
      // The setting is a whole number but decimals are accepted, so the value goes through a
      // double and is rounded: 2,5 ms becomes 3.
      double v = r.delai_ligne;
      duree(0, 10000, "ms", v);
      r.delai_ligne = static_cast<int>(std::lround(v));
    } else if (cle == "attendre_xon") {
      if (choix({"non", "oui"}, k)) r.attendre_xon = k == 1;
    } else if (cle == "attente_xon") {
      duree(1, 3600, "s", r.attente_xon);
    } else if (cle == "reception_fin") {
      if (choix({"%", "silence"}, k)) r.reception_fin = static_cast<Fin_reception>(k);
    } else if (cle == "reception_silence") {
      duree(0.5, 600, "s", r.reception_silence);
    } else if (cle == "reception_dossier") {
      r.reception_dossier = std::string(valeur);
    } else if (cle == "reception_nettoyer") {
      // Starts with everything off, unlike the defaults of Nettoyage, because the words list what
      // to turn on. An empty value therefore means the same as "aucun".
      Nettoyage n{false, false, false};
      std::string_view reste = valeur;
      bool aucun = false;
      // Takes one word per turn and stops at the first unknown one. A trailing comma is accepted
      // since nothing is left after it, but an empty word before a comma is refused.
      while (message.empty() && !reste.empty()) {
        const size_t virgule = reste.find(',');
        const std::string mot = minuscules_ascii(sans_blancs_ni_tabs(reste.substr(0, virgule)));
        reste = virgule == std::string_view::npos ? std::string_view() : reste.substr(virgule + 1);
        if (mot == "controle")
          n.controle = true;
        else if (mot == "blancs")
          n.blancs = true;
        else if (mot == "lignes_vides")
          n.lignes_vides = true;
        else if (mot == "aucun")
          aucun = true;
        else
          message = refus(cle, mot, "controle, blancs, lignes_vides, ou aucun");
      }
      if (message.empty() && aucun && (n.controle || n.blancs || n.lignes_vides))
        message = cp850("reception_nettoyer : « aucun » ne va avec aucun autre mot.");
      if (message.empty()) r.reception_nettoyer = n;
    } else {
      message = cp850("« ") + cle +
                cp850(
                    " » n'est pas une clé de la section [transmission] (port, vitesse, bits, parite, arret, "
                    "controle, fin_de_bloc, debut, fin, delai_debut, delai_ligne, attendre_xon, attente_xon, "
                    "reception_fin, reception_silence, reception_dossier, reception_nettoyer).");
    }
    if (!message.empty()) l.erreurs.push_back({indice, cle, message});
  }
  return l;
}

// The word arrays here are indexed by the enum values and must stay in step with the lists given
// to choix in lire_reglages_transmission.
Textes_reglages textes_reglages(const Reglages_transmission& r) {
  Textes_reglages t;
  t.emplace_back("port", r.port);
  t.emplace_back("vitesse", std::to_string(r.vitesse));
  t.emplace_back("bits", std::to_string(r.bits));
  const char* parites[] = {"aucune", "paire", "impaire"};
  t.emplace_back("parite", parites[static_cast<int>(r.parite)]);
  t.emplace_back("arret", std::to_string(r.arret));
  const char* controles[] = {"aucun", "xon_xoff", "rts_cts"};
  t.emplace_back("controle", controles[static_cast<int>(r.controle)]);
  t.emplace_back("fin_de_bloc", nom_fin_de_bloc(r.fin_de_bloc));
  // Written even when set to no bytes, so that an empty leader does not turn back into an unset
  // one.
  if (r.debut) t.emplace_back("debut", texte_octets(*r.debut));
  if (r.fin) t.emplace_back("fin", texte_octets(*r.fin));
  t.emplace_back("delai_debut", decimal(r.delai_debut));
  t.emplace_back("delai_ligne", std::to_string(r.delai_ligne));
  t.emplace_back("attendre_xon", r.attendre_xon ? "oui" : "non");
  t.emplace_back("attente_xon", decimal(r.attente_xon));
  t.emplace_back("reception_fin", r.reception_fin == Fin_reception::pourcent ? "%" : "silence");
  t.emplace_back("reception_silence", decimal(r.reception_silence));
  t.emplace_back("reception_dossier", r.reception_dossier);
  std::string n;
  if (r.reception_nettoyer.controle) n += "controle";
  if (r.reception_nettoyer.blancs) n += std::string(n.empty() ? "" : ", ") + "blancs";
  if (r.reception_nettoyer.lignes_vides) n += std::string(n.empty() ? "" : ", ") + "lignes_vides";
  t.emplace_back("reception_nettoyer", n.empty() ? "aucun" : n);
  return t;
}

// With the default settings this gives "/dev/ttyS0 : 9600 bauds, 8N2, XON/XOFF, fin de bloc CRLF".
std::string resume_liaison(const Reglages_transmission& r) {
  const char parites[] = {'N', 'E', 'O'};
  const char* controles[] = {"sans contrôle de flux", "XON/XOFF", "RTS/CTS"};
  return r.port + " : " + std::to_string(r.vitesse) + " bauds, " + std::to_string(r.bits) +
         parites[static_cast<int>(r.parite)] + std::to_string(r.arret) + ", " +
         cp850(controles[static_cast<int>(r.controle)]) + ", fin de bloc " + nom_fin_de_bloc(r.fin_de_bloc);
}

}  // namespace transmission
