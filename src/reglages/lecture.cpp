/*
 * Turns the text of a settings file into a Reglages, and enum values back into the words of the
 * file. lire_reglages walks the lines once, keeping the current section and the line where each
 * key was first seen, and hands each [machine] value to a Lecteur, which stores it or adds a
 * message. Transmission values are kept as text, unchecked. A refusal leaves its field empty and
 * reading goes on, so en_vigueur can later fill the gaps with defaults. The word tables serve both
 * directions, so their order must match the enums.
 */
#include <charconv>
#include <span>

#include "reglages/analyse.h"
#include "reglages/messages.h"
#include "reglages/reglages.h"

namespace reglages {

namespace {

using analyse::meme_nom;

// The words of each value, in the order of its enum.
using Mots = std::array<std::string_view, 2>;
constexpr Mots MOTS_TYPE = {"fraiseuse", "tour"};
constexpr Mots MOTS_CODES_G = {"iso", "tour_a"};
constexpr Mots MOTS_X = {"rayon", "diametre"};
constexpr Mots MOTS_AVANCE = {"minute", "tour"};
constexpr Mots MOTS_UNITES = {"mm", "pouce"};
constexpr Mots MOTS_NOMBRES = {"unites", "microns"};

// n indexes the table unchecked: it must be the value of an enumerator that has a word there.
std::string_view mot_numero(const Mots& mots, int n) { return mots[static_cast<size_t>(n)]; }

// The accented spellings a French user may type (CP850 è = 0x8A, é = 0x82).
std::string_view sans_accent(std::string_view v) {
  // The escape \x8A ends at the t, which is no hex digit. Before a letter from a to f the literal
  // would have to be split in two.
  if (meme_nom(v, "diam\x8Atre")) return "diametre";
  if (meme_nom(v, "unit\x82s")) return "unites";
  return v;
}

// The number of the word v in mots, or -1.
int numero_mot(std::string_view v, const Mots& mots) {
  // Only this local copy loses its accent; choisir still quotes the word as it was typed.
  v = sans_accent(v);
  int n = 0;
  for (std::string_view m : mots) {
    if (meme_nom(v, m)) return n;
    ++n;
  }
  return -1;
}

// A decimal number as a program writes one: optional sign, digits, one point; no exponent,
// no comma (which would be read as two numbers in a travel).
std::optional<double> nombre(std::string_view t) {
  size_t i = 0;
  bool negatif = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';
  size_t chiffres = 0;
  // The sign is left out of the conversion because from_chars refuses a leading "+"; it is put
  // back on return.
  size_t debut = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++chiffres;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++chiffres;
  }
  // Digits are counted on both sides of the point, so "5." and ".5" pass while "", "-" and "." do
  // not. Anything left over, as in "1e3" or "1,5", refuses the whole text.
  if (chiffres == 0 || i != t.size()) return std::nullopt;
  double v = 0;
  auto [fin, erreur] = std::from_chars(t.data() + debut, t.data() + t.size(), v, std::chars_format::fixed);
  // The syntax is already checked, so this mostly catches a run of digits too long for a double.
  if (erreur != std::errc() || fin != t.data() + t.size()) return std::nullopt;
  return negatif ? -v : v;
}

// Splits at the first blank: "-250 250" gives -250 and 250. A lone number leaves an empty second
// part and "1 2 3" leaves "2 3", both refused by nombre. Equal or reversed bounds are refused too.
std::optional<Course> course(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && !analyse::blanc(t[i])) ++i;
  std::optional<double> min = nombre(t.substr(0, i));
  std::optional<double> max = nombre(analyse::sans_blancs(t.substr(i)));
  if (!min || !max || !(*min < *max)) return std::nullopt;
  return Course{*min, *max};
}

enum class Section { aucune, machine, transmission, inconnue };

// Gathers the result while the lines are read. fichier is a view, so the name must outlive the
// reader.
struct Lecteur {
  std::string_view fichier;
  Reglages r;

  void signaler(int ligne, Genre_message genre, std::string texte) {
    r.messages.push_back({ligne, genre, std::move(texte)});
  }

  // A refused word leaves champ as it was, that is empty, since a key gets here once at most. The
  // cast relies on the table following the order of E.
  template <class E>
  void choisir(std::optional<E>& champ, int ligne, std::string_view cle, std::string_view v,
               const Mots& mots) {
    int n = numero_mot(v, mots);
    if (n >= 0)
      champ = static_cast<E>(n);
    else
      signaler(ligne, Genre_message::valeur_incorrecte,
               textes::valeur_incorrecte(fichier, ligne, v, cle, textes::valeurs_possibles(mots)));
  }

  void mesurer(std::optional<double>& champ, int ligne, std::string_view cle, std::string_view v, bool zero_admis,
               const std::string& attendu) {
    std::optional<double> n = nombre(v);
    // "-0" compares equal to 0, so it passes where zero is admitted and is refused for rapide.
    if (n && (*n > 0 || (zero_admis && *n == 0)))
      champ = *n == 0 ? 0.0 : *n;  // "-0" is 0
    else
      signaler(ligne, Genre_message::valeur_incorrecte, textes::valeur_incorrecte(fichier, ligne, v, cle, attendu));
  }

  void borner(std::optional<Course>& champ, int ligne, std::string_view cle, std::string_view v) {
    std::optional<Course> c = course(v);
    if (c)
      champ = c;
    else
      signaler(ligne, Genre_message::valeur_incorrecte,
               textes::valeur_incorrecte(fichier, ligne, v, cle, textes::attendu_course(cle)));
  }

  // n is the position of the key in CLES_MACHINE, and the cases repeat that order by hand: 6 is
  // rapide, 8 is course_x. Inserting a key in the array shifts the cases after it, and a key
  // without a case would be accepted with no effect and no message.
  void cle_machine(size_t n, int ligne, std::string_view v) {
    Machine& m = r.machine;
    std::string_view cle = CLES_MACHINE[n];
    switch (n) {
      case 0: choisir(m.type, ligne, cle, v, MOTS_TYPE); break;
      case 1: choisir(m.codes_g, ligne, cle, v, MOTS_CODES_G); break;
      case 2: choisir(m.x, ligne, cle, v, MOTS_X); break;
      case 3: choisir(m.avance, ligne, cle, v, MOTS_AVANCE); break;
      case 4: choisir(m.unites, ligne, cle, v, MOTS_UNITES); break;
      case 5: choisir(m.nombres_sans_point, ligne, cle, v, MOTS_NOMBRES); break;
      case 6: mesurer(m.rapide, ligne, cle, v, false, textes::attendu_rapide()); break;
      case 7: mesurer(m.changement_outil, ligne, cle, v, true, textes::attendu_changement_outil()); break;
      case 8: borner(m.course_x, ligne, cle, v); break;
      case 9: borner(m.course_y, ligne, cle, v); break;
      case 10: borner(m.course_z, ligne, cle, v); break;
    }
  }
};

// The index returned selects both the case in cle_machine and the slot that remembers the first
// line, so it must stay the position in cles.
template <size_t N>
int numero_cle(std::string_view cle, const std::array<std::string_view, N>& cles) {
  for (size_t i = 0; i < N; ++i)
    if (meme_nom(cle, cles[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string_view mot(Type_machine v) { return mot_numero(MOTS_TYPE, static_cast<int>(v)); }
std::string_view mot(Codes_g v) { return mot_numero(MOTS_CODES_G, static_cast<int>(v)); }
std::string_view mot(Mode_x v) { return mot_numero(MOTS_X, static_cast<int>(v)); }
std::string_view mot(Mode_avance v) { return mot_numero(MOTS_AVANCE, static_cast<int>(v)); }
std::string_view mot(Unites v) { return mot_numero(MOTS_UNITES, static_cast<int>(v)); }
std::string_view mot(Nombres_sans_point v) { return mot_numero(MOTS_NOMBRES, static_cast<int>(v)); }

Machine_en_vigueur en_vigueur(const Machine& m, Type_machine sans_type) {
  Machine_en_vigueur e;
  // The type is settled first because two defaults depend on it. With only "type = tour" given,
  // codes_g becomes tour_a and avance tour; adding "codes_g = iso" changes the first and leaves
  // avance at tour.
  e.type = m.type.value_or(sans_type);
  bool tour = e.type == Type_machine::tour;
  e.codes_g = m.codes_g.value_or(tour ? Codes_g::tour_a : Codes_g::iso);
  e.x = m.x.value_or(Mode_x::rayon);
  e.avance = m.avance.value_or(tour ? Mode_avance::tour : Mode_avance::minute);
  e.unites = m.unites.value_or(Unites::mm);
  e.nombres_sans_point = m.nombres_sans_point.value_or(Nombres_sans_point::unites);
  return e;
}

Reglages lire_reglages(std::string_view contenu, std::string_view nom_fichier) {
  Lecteur l{nom_fichier, {}};
  // The line where each key was first given, 0 while it is not.
  std::array<int, CLES_MACHINE.size()> vue_machine{};
  // Both tables live outside the loop, so a section opened a second time still has its repeated
  // keys detected.
  std::array<int, CLES_TRANSMISSION.size()> vue_transmission{};
  Section section = Section::aucune;
  analyse::Parcours p(contenu);
  while (p.suivante()) {
    const int n = p.numero;
    analyse::Ligne a = analyse::analyser(p.ligne());
    switch (a.genre) {
      case analyse::Genre_ligne::vide:
      case analyse::Genre_ligne::commentaire: break;
      case analyse::Genre_ligne::incorrecte:
        l.signaler(n, Genre_message::ligne_incorrecte,
                   textes::ligne_incorrecte(nom_fichier, n, analyse::sans_blancs(p.ligne())));
        break;
      case analyse::Genre_ligne::section:
        if (meme_nom(a.nom, SECTION_MACHINE)) {
          section = Section::machine;
        } else if (meme_nom(a.nom, SECTION_TRANSMISSION)) {
          section = Section::transmission;
        } else {
          // Leaving the previous section here keeps the keys that follow from being stored under
          // it.
          section = Section::inconnue;
          l.signaler(n, Genre_message::section_inconnue, textes::section_inconnue(nom_fichier, n, a.nom));
        }
        break;
      case analyse::Genre_ligne::cle: {
        if (section == Section::inconnue) break;  // said once, at its head
        if (section == Section::aucune) {
          l.signaler(n, Genre_message::cle_hors_section, textes::cle_hors_section(nom_fichier, n, a.nom));
          break;
        }
        const bool machine = section == Section::machine;
        int k = machine ? numero_cle(a.nom, CLES_MACHINE) : numero_cle(a.nom, CLES_TRANSMISSION);
        if (k < 0) {
          l.signaler(n, Genre_message::cle_inconnue,
                     textes::cle_inconnue(nom_fichier, n, a.nom, machine ? SECTION_MACHINE : SECTION_TRANSMISSION));
          break;
        }
        // A reference, so that the assignment below marks the key in the table chosen here.
        int& vue = machine ? vue_machine[k] : vue_transmission[k];
        if (vue != 0) {
          l.signaler(n, Genre_message::cle_en_double, textes::cle_en_double(nom_fichier, n, a.nom, vue));
          break;
        }
        vue = n;
        // The transmission key is stored in the spelling of CLES_TRANSMISSION, not as typed, and
        // both strings are copies independent of contenu.
        if (machine)
          l.cle_machine(static_cast<size_t>(k), n, a.valeur);
        else
          l.r.transmission.push_back({std::string(CLES_TRANSMISSION[k]), std::string(a.valeur), n});
        break;
      }
    }
  }
  // A member of a local is not moved implicitly; without std::move the whole result would be
  // copied. chemin and signature are still at their defaults here.
  return std::move(l.r);
}

// The pointer leads into r: it holds as long as r lives and its transmission list is not changed.
const std::string* valeur_transmission(const Reglages& r, std::string_view cle) {
  for (const Valeur_texte& v : r.transmission)
    if (meme_nom(v.cle, cle)) return &v.valeur;
  return nullptr;
}

}  // namespace reglages
