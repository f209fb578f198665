// The settings reader on any bytes, then the writer: one key set, the file read again gives
// that key its value and every other key the value it had.
//
// Input: a byte choosing the key, a byte choosing the value, then the file; a NUL in the
// file ends it and what follows is the value written (when the second byte asks for it).
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "reglages/reglages.h"

namespace {

using namespace reglages;

// Well-formed values of each [machine] key, one of which is written when the input asks.
const char* const VALEURS[][2] = {
    {"fraiseuse", "tour"}, {"iso", "tour_a"},  {"rayon", "diametre"}, {"minute", "tour"},
    {"mm", "pouce"},       {"unites", "microns"}, {"12000", "2500.5"}, {"0", "4.5"},
    {"-250 250", "0 800"}, {"-200 200", "0 .5"},  {"-300 100", "-1 0"},
};
static_assert(sizeof VALEURS / sizeof VALEURS[0] == CLES_MACHINE.size());

std::map<std::string, std::string> transmission(const Reglages& r) {
  std::map<std::string, std::string> m;
  for (const Valeur_texte& v : r.transmission) m[v.cle] = v.valeur;
  return m;
}

size_t nombre_de_lignes(std::string_view t) {
  size_t n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n'))) ++n;
  }
  return n + (t.empty() || t.back() == '\n' || t.back() == '\r' ? 0 : 1);
}

// What the reader makes of [machine] with that one line: the record the key must give.
Machine seule(std::string_view cle, std::string_view valeur) {
  return lire_reglages("[machine]\n" + std::string(cle) + " = " + std::string(valeur) + "\n", "F").machine;
}

// The record with one field taken from another.
Machine avec_champ(Machine m, const Machine& de, size_t n) {
  switch (n) {
    case 0: m.type = de.type; break;
    case 1: m.codes_g = de.codes_g; break;
    case 2: m.x = de.x; break;
    case 3: m.avance = de.avance; break;
    case 4: m.unites = de.unites; break;
    case 5: m.nombres_sans_point = de.nombres_sans_point; break;
    case 6: m.rapide = de.rapide; break;
    case 7: m.changement_outil = de.changement_outil; break;
    case 8: m.course_x = de.course_x; break;
    case 9: m.course_y = de.course_y; break;
    case 10: m.course_z = de.course_z; break;
  }
  return m;
}

std::string une_ligne(std::string_view v) {
  std::string s(v);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  size_t d = s.find_first_not_of(" \t");
  if (d == std::string::npos) return "";
  return s.substr(d, s.find_last_not_of(" \t") - d + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view entree(reinterpret_cast<const char*>(data), size);

  // Any bytes are read; every message names a line of the file.
  const Reglages avant = lire_reglages(entree, "QUEL_01.CFG");
  const size_t lignes = nombre_de_lignes(entree);
  for (const Message& m : avant.messages)
    if (m.ligne < 1 || static_cast<size_t>(m.ligne) > lignes || m.texte.rfind("Fichier QUEL_01.CFG, ligne ", 0) != 0)
      std::abort();
  for (const Valeur_texte& v : avant.transmission)
    if (v.ligne < 1 || static_cast<size_t>(v.ligne) > lignes || v.valeur != une_ligne(v.valeur)) std::abort();
  if (size < 2) return 0;

  const size_t choix = data[0] % (CLES_MACHINE.size() + CLES_TRANSMISSION.size());
  const bool donnee = (data[1] & 1) != 0;
  std::string_view fichier = entree.substr(2);
  std::string_view libre;
  if (size_t nul = fichier.find('\0'); nul != std::string_view::npos) {
    libre = fichier.substr(nul + 1);
    fichier = fichier.substr(0, nul);
  }
  const Reglages lu = lire_reglages(fichier, "QUEL_01.CFG");
  const bool machine = choix < CLES_MACHINE.size();
  const std::string_view section = machine ? SECTION_MACHINE : SECTION_TRANSMISSION;
  const std::string_view cle = machine ? CLES_MACHINE[choix] : CLES_TRANSMISSION[choix - CLES_MACHINE.size()];
  const std::string valeur = machine && !donnee ? VALEURS[choix][(data[1] >> 1) & 1] : std::string(libre);

  const std::string ecrit = ecrire_cle(fichier, section, cle, valeur);
  const Reglages apres = lire_reglages(ecrit, "QUEL_01.CFG");
  // The same key and value written again change nothing more.
  if (ecrire_cle(ecrit, section, cle, valeur) != ecrit) std::abort();

  std::map<std::string, std::string> t_avant = transmission(lu), t_apres = transmission(apres);
  if (machine) {
    // The key reads as that line alone would; the other keys as they did.
    if (apres.machine != avec_champ(lu.machine, seule(cle, une_ligne(valeur)), choix)) std::abort();
    if (!donnee && apres.machine == avec_champ(apres.machine, Machine{}, choix)) std::abort();  // a value given
    if (t_apres != t_avant) std::abort();
  } else {
    if (apres.machine != lu.machine) std::abort();
    auto v = t_apres.find(std::string(cle));
    if (v == t_apres.end() || v->second != une_ligne(valeur)) std::abort();
    t_apres.erase(std::string(cle));
    t_avant.erase(std::string(cle));
    if (t_apres != t_avant) std::abort();
  }
  return 0;
}
