// Value entry for the fields of a code template, and the numbered insertion of its blocks
// at the end of the program.
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/fenetre/catalogue.h"
#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace catalogue::fenetre {

namespace {

using commun::cp850;

constexpr char PARAGRAPHE = '\xF5';  // "§" in code page 850

// The first field of the text: positions of its two "#"; false when the first "#" opens none.
bool premier_champ(std::string_view a, size_t& b, size_t& c) {
  b = a.find('#');
  if (b == std::string_view::npos) return false;
  c = a.find('#', b + 1);
  return c != std::string_view::npos && c - b >= 3;
}

// The program's last G word: backwards from its last character but one to the nearest
// upper-case G or M; a G word runs up to the next blank of the text, wherever it is. Read
// from the end of the text: its last characters only, as many as it takes.
std::string dernier_mot_G(const texte::Texte& t) {
  for (size_t n = size_t{1} << 12;; n *= 8) {
    const size_t debut = t.size() > n ? t.size() - n : 0;
    const std::string fin = t.substr(debut);
    // Backwards from the last character but one, down to the window's start.
    for (size_t i = fin.size() >= 2 ? fin.size() - 1 : 0; i-- > 0;) {
      if (fin[i] == 'M') return {};
      if (fin[i] == 'G') {
        size_t blanc = fin.find(' ', i);
        return fin.substr(i, blanc == std::string::npos ? std::string::npos : blanc - i);
      }
    }
    if (debut == 0) return {};
  }
}

// A repeated G0 or G1 as the only block's second word is blanked, keeping the columns.
void effacer_G_repete(std::string& p, std::string_view mot_programme) {
  size_t premier = p.find(' ');
  if (premier == std::string::npos || premier + 1 == p.size()) return;
  size_t suivant = p.find(' ', premier + 1);
  if (suivant == p.size() - 1) suivant = std::string::npos;
  std::string_view mot = std::string_view(p).substr(
      premier + 1, suivant == std::string::npos ? std::string::npos : suivant - premier - 1);
  if (mot.empty() || mot != mot_programme || (mot != "G0" && mot != "G1")) return;
  p = p.substr(0, premier + 1) + "  " + (suivant == std::string::npos ? std::string() : p.substr(suivant));
}

}  // namespace

std::string Saisir_valeur(ui::Application& app, const std::string& corps) {
  std::string invite = corps;
  float inferieure = 0, superieure = 0;
  size_t ouvrant = corps.find('[');
  size_t fermant = ouvrant == std::string::npos ? std::string::npos : corps.find(']', ouvrant + 1);
  if (fermant != std::string::npos && fermant - ouvrant > 1) {
    invite = corps.substr(0, ouvrant);
    inferieure = static_cast<float>(commun::valeur(std::string_view(corps).substr(ouvrant + 1)));
    size_t virgule = corps.find(',', ouvrant + 1);
    superieure = static_cast<float>(
        commun::valeur(virgule == std::string::npos ? std::string_view(corps) : std::string_view(corps).substr(virgule + 1)));
  }
  size_t paragraphe = invite.find(PARAGRAPHE);
  if (paragraphe != std::string::npos) invite.replace(paragraphe, 1, commun::FIN_LIGNE);

  std::string ligne_bornes;
  if (inferieure != superieure)
    ligne_bornes = "\r\n( " + commun::format_general(inferieure) + " <= valeur <= " +
                   commun::format_general(superieure) + " )";
  invite += ligne_bornes;
  if (!invite.empty() && invite[0] == '/')
    invite = invite.substr(1) + "\r\n\r\n" + cp850("Si vous ne désirez pas spécifier de valeur, taper /");

  const std::string titre = "Entrez une valeur pour Quelmar";
  std::string h;
  for (;;) {
    h = app.ecran.saisie(titre, invite);
    if (ligne_bornes.empty() || h.empty() || h == "/") break;
    // The answer in double against the bounds as single precision holds them.
    double v = commun::valeur(h);
    if (v >= static_cast<double>(inferieure) && v <= static_cast<double>(superieure)) break;
    app.ecran.sonnerie();  // refused: the same box comes back
  }
  return h;
}

std::string Remplacer_champ(ui::Application& app, const std::string& a) {
  size_t b, c;
  if (!premier_champ(a, b, c)) return a;
  std::string v = Saisir_valeur(app, a.substr(b + 1, c - b - 1));
  if (v.empty()) return "";
  if (v == "/") {
    // The field's word goes, with the blank in front of it.
    size_t blanc = b == 0 ? std::string::npos : a.rfind(' ', b - 1);
    b = blanc == std::string::npos ? 0 : blanc;
    v.clear();
  }
  return a.substr(0, b) + v + a.substr(c + 1);
}

std::string Developper_modele(ui::Application& app, std::string texte) {
  size_t b, c;
  // A "#" that opens no field (a lone one, or one typed in an answer) would be asked for
  // again and again: the expansion stops there and the text goes in as it stands.
  while (premier_champ(texte, b, c)) texte = Remplacer_champ(app, texte);
  return texte;
}

void Inserer_blocs(ui::Application& app, std::string p) {
  ui::Controle& prgm = app.Prgm_Iso();
  if (!p.empty() && p[0] == 'N') {
    long long q = Prochain_numero(prgm.texte);
    int blocs = 0;
    size_t r = 0;
    do {
      p.insert(r + 1, commun::entier(q));
      q += 10;
      ++blocs;
      r = p.find("N ", r);
    } while (r != std::string::npos);
    if (blocs == 1) effacer_G_repete(p, dernier_mot_G(prgm.texte));
  }
  // The blocks end their lines as the program does, the template's line ends included.
  const std::string_view fin = prgm.texte.fin_de_ligne_du_texte();
  std::string bloc = commun::avec_fins_ligne(commun::majuscules(p), fin);
  bloc += fin;
  bloc = texte::lignes_a_part(prgm.texte, prgm.texte.size(), prgm.texte.size(), bloc);
  // The program box holds at most its limit: never cut a block short.
  // Appended at the end, the caret after it.
  if (prgm.texte.size() + bloc.size() > ui::LONGUEUR_MAX_TEXTE ||
      !prgm.remplacer(prgm.texte.size(), 0, bloc)) {
    app.ecran.message("Quelmar", ui::Message_trop_long() + cp850("\r\nLes blocs n'ont pas été ajoutés."),
                      ui::Boutons::ok);
  }
}

}  // namespace catalogue::fenetre
