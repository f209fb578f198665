/*
 * Turns a text into the lines of an ISO program, appended to one string. For each character the
 * loop writes a comment and a G59 origin, then has Scanner_caractere walk the font line, whose
 * callbacks end up in Generateur. The block number, the prepared line prefix and the tool state
 * live there and carry over from one callback to the next, so each move must be followed by its
 * Fin_element before another is written.
 */
#include "gravure/generation.h"

#include <cstdint>

#include "commun/nombres.h"

namespace gravure {

namespace {

constexpr std::string_view CRLF = "\r\n";

struct Generateur {
  Generateur(float e, std::string& p) : echelle(e), programme(p) {}
  float echelle;
  std::string& programme;
  // 32 bits: a long text goes on counting instead of wrapping to negative numbers.
  std::int32_t Num_bloc = 10;
  // Start of the next move's line, such as "N40 ", built before the move is known. It copies
  // Num_bloc, so it must be rebuilt once the number has advanced.
  std::string Ligne_bloc;
  int Outil_leve = 1;

  void ecrire(std::string_view ligne) {
    programme += ligne;
    programme += CRLF;
  }
  std::string bloc(std::string_view suite) const {
    std::string s = "N";
    s += commun::entier(Num_bloc);
    s += suite;
    return s;
  }
  void nouveau_bloc() { Ligne_bloc = bloc(" "); }
  // A font number in millimetres: the double value times the scale taken exactly.
  std::string mm(std::string_view nombre) const {
    double v = commun::valeur(nombre) * static_cast<double>(echelle);
    return commun::forme_standard_sans_signe(v);
  }

  void Caractere_blanc() {
    // Uses the prefix prepared by the loop: with G59 in N10 this is N20, and the next character's
    // G59 takes N30. The scanner calls no Fin_element here, hence the step of the number.
    ecrire(Ligne_bloc + "G1 X0 Y0");
    Num_bloc += 10;
  }
  void Deplacement_droit(std::string_view x, std::string_view y) {
    ecrire(Ligne_bloc + "G1 X" + mm(x) + " Y" + mm(y));
  }
  void Deplacement_arc(std::string_view x, std::string_view y, std::string_view r, char sens) {
    ecrire(Ligne_bloc + (sens == 'H' ? "G2 X" : "G3 X") + mm(x) + " Y" + mm(y) + " R" + mm(r));
  }
  // Runs after the move has been written. For "X1Y0-X1Y6#" after a G59 in N10: N20 goes to the
  // first point, "-" lowers the tool in N30 and prepares N40 for the second point, and "#" raises
  // it in N50.
  void Fin_element(char s) {
    Num_bloc += 10;
    if (s == '-') {
      if (Outil_leve == 1) {
        ecrire(bloc(" G1 Z0"));
        Num_bloc += 10;
        Outil_leve = 0;
      }
      nouveau_bloc();
    } else if (s == ' ') {
      Outil_leve = 1;
      ecrire(bloc(" G1 Z1"));
      Num_bloc += 10;
      nouveau_bloc();
    } else if (s == '#') {
      ecrire(bloc(" G1 Z1"));
      Num_bloc += 10;
    }
  }
};

}  // namespace

std::string Texte_de_commentaire(std::string_view texte) {
  std::string s(texte);
  for (char& c : s) {
    if (c == '(') c = '[';
    else if (c == ')') c = ']';
  }
  return s;
}

float Pas_lettre(float largeur, float intervalle, float echelle) {
  float somme = largeur + intervalle;
  return somme * echelle;
}

Resultat_gravure Generer_programme(const Table_police& table, float largeur, float intervalle,
                                   float echelle, std::string_view texte) {
  Resultat_gravure r;
  const float pas = Pas_lettre(largeur, intervalle, echelle);
  Generateur g(echelle, r.programme);
  r.programme.reserve(texte.size() * 160 + 64);

  g.ecrire("%1");
  g.ecrire("( Texte : " + Texte_de_commentaire(texte) + " )");

  Rappels_scanner rappels;
  rappels.Caractere_blanc = [&] { g.Caractere_blanc(); };
  rappels.Deplacement_droit = [&](std::string_view x, std::string_view y) {
    g.Deplacement_droit(x, y);
  };
  rappels.Deplacement_arc = [&](std::string_view x, std::string_view y, std::string_view rayon,
                                char sens) { g.Deplacement_arc(x, y, rayon, sens); };
  rappels.Fin_element = [&](char s) { g.Fin_element(s); };

  for (size_t i = 1; i <= texte.size(); ++i) {
    const char ch = texte[i - 1];
    // A "#" raises the tool without updating this state, so each character has to start again from
    // raised.
    g.Outil_leve = 1;
    g.ecrire("( " + Texte_de_commentaire(std::string_view(&ch, 1)) + " )");
    // Computed from the index rather than by repeated addition, so rounding does not build up.
    // With width 4, interval 1 and scale 2 the step is 10, and the third letter starts at X20.
    const float decalage = static_cast<float>(i - 1) * pas;
    g.ecrire(g.bloc(" G59 X") + commun::forme_standard_sans_signe(decalage) + " Y0");
    g.Num_bloc += 10;
    g.nouveau_bloc();
    // Through unsigned char, as a code above 127 could otherwise give a negative index.
    const std::string& L = table[static_cast<unsigned char>(ch)];
    if (Scanner_caractere(ch, L, rappels, r.Erreurs_police)) {
      r.erreur = true;
      r.ligne_fautive = L;
      break;
    }
  }
  return r;
}

}  // namespace gravure
