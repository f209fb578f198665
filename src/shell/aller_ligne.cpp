/*
 * Moves the caret of the program box to a line given by its number or by its block number. The
 * click trims the answer, refuses what is not digits after an optional N, and turns the digits
 * into a value; a block value is then searched from the top of the text. Both kinds of answer end
 * in Aller_a, which brings the line and column back within the text.
 */
#include "shell/aller_ligne.h"

#include <algorithm>
#include <string_view>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace shell {

using commun::cp850;

namespace {

const char* TITRE = "Aller à la ligne";

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The value of a run of digits, saturated: a number too large names no line and no block.
unsigned long long valeur(std::string_view chiffres) {
  unsigned long long n = 0;
  for (char c : chiffres) {
    // Tested before multiplying, so that n * 10 + 9 still fits in 64 bits; past that the result
    // stays at the largest value instead of wrapping to a small, valid-looking number.
    if (n > (~0ULL - 9) / 10) return ~0ULL;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n;
}

std::string_view sans_blancs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

void Aller_a(ui::Controle& prgm, size_t ligne, size_t colonne) {
  const texte::Texte& t = prgm.texte;
  size_t l = std::min(std::max<size_t>(ligne, 1), t.nombre_lignes()) - 1;
  size_t debut = t.debut_ligne(l), fin = t.fin_ligne(l);
  // The caret may stand just after the last character: on a line of 5 characters, column 9 gives
  // offset 5.
  prgm.fixer_sel_debut(debut + std::min(std::max<size_t>(colonne, 1) - 1, fin - debut));
}

size_t Ligne_du_bloc(const texte::Texte& t, unsigned long long numero) {
  size_t i = 1;
  for (texte::Lignes_texte lecteur(t); !lecteur.fin(); ++i) {
    std::string_view l = lecteur.ligne();
    size_t p = l.find_first_not_of(" \t");
    if (p == std::string_view::npos || (l[p] != 'N' && l[p] != 'n')) continue;
    size_t q = ++p;
    while (q < l.size() && chiffre(l[q])) ++q;
    // The whole run of digits is compared, so 12 does not stop at N120; an N without digits leaves
    // q equal to p and is passed over.
    if (q > p && valeur(l.substr(p, q - p)) == numero) return i;
  }
  return 0;
}

void Aller_ligne_Click(ui::Application& app) {
  ui::Controle& prgm = app.Prgm_Iso();
  size_t n = prgm.texte.nombre_lignes();
  std::string reponse = app.ecran.saisie(
      cp850(TITRE), cp850("Numéro de ligne, de 1 à ") + commun::entier_groupe(static_cast<long long>(n)) +
                        cp850(", ou N suivi d'un numéro de bloc (N120) :"));
  std::string_view r = sans_blancs(reponse);
  if (r.empty()) return;
  bool bloc = r.front() == 'N' || r.front() == 'n';
  std::string_view chiffres = bloc ? r.substr(1) : r;
  // A sign or an inner blank is refused too: "N 120" gets the message.
  if (chiffres.empty() || !std::all_of(chiffres.begin(), chiffres.end(), chiffre)) {
    app.ecran.message(cp850(TITRE),
                      cp850("« ") + std::string(r) + cp850(" » n'est ni un numéro de ligne ni N suivi d'un numéro de bloc."),
                      ui::Boutons::ok);
    return;
  }
  unsigned long long v = valeur(chiffres);
  size_t ligne = 0;
  if (bloc) {
    ligne = Ligne_du_bloc(prgm.texte, v);
    if (ligne == 0) {
      app.ecran.message(cp850(TITRE), cp850("Aucun bloc N") + std::string(chiffres) + cp850(" dans le programme."),
                        ui::Boutons::ok);
      return;
    }
  } else {
    // Compared before the cast, so a saturated value gives the last line; 0 is raised to 1 by
    // Aller_a.
    ligne = v > n ? n : static_cast<size_t>(v);
  }
  Aller_a(prgm, ligne);
  if (app.principale) app.principale->fenetre.donner_focus(prgm.nom);
}

}  // namespace shell
