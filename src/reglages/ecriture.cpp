#include "commun/lignes.h"
#include "reglages/analyse.h"
#include "reglages/reglages.h"

namespace reglages {

namespace {

using analyse::Genre_ligne;
using analyse::meme_nom;

// A value fit for one line: its line ends become blanks, the blanks around it go.
std::string valeur_d_une_ligne(std::string_view valeur) {
  std::string v(valeur);
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  return std::string(analyse::sans_blancs(v));
}

std::string ligne_de_cle(std::string_view cle, const std::string& valeur) {
  return std::string(cle) + (valeur.empty() ? " =" : " = " + valeur);
}

}  // namespace

std::string ecrire_cle(std::string_view contenu, std::string_view section, std::string_view cle,
                       std::string_view valeur_donnee) {
  const std::string valeur = valeur_d_une_ligne(valeur_donnee);
  bool dans_section = false;
  bool section_vue = false;      // its first part: where a new key goes
  bool premiere_partie = false;  // inside that first part
  size_t insertion = 0;          // after the last line of that part that is neither blank nor comment
  std::string_view fin_insertion;
  bool insertion_a_la_fin = false;  // that line is the last one, without a line end
  analyse::Parcours p(contenu);
  while (p.suivante()) {
    analyse::Ligne a = analyse::analyser(p.ligne());
    if (a.genre == Genre_ligne::section) {
      dans_section = meme_nom(a.nom, section);
      premiere_partie = dans_section && !section_vue;
      if (dans_section) section_vue = true;
    }
    if (dans_section && a.genre == Genre_ligne::cle && meme_nom(a.nom, cle)) {
      // The key is there: only its value changes.
      std::string r(contenu.substr(0, p.debut));
      std::string_view ligne = p.ligne();
      if (a.valeur.empty() && valeur.empty()) {
        r.append(ligne);
      } else if (a.valeur.empty()) {
        bool blanc_avant = a.egal > 0 && analyse::blanc(ligne[a.egal - 1]);
        r.append(ligne.substr(0, a.egal + 1));
        r.append((blanc_avant ? " " : "") + valeur);
      } else {
        r.append(ligne.substr(0, a.debut_valeur));
        r.append(valeur);
        r.append(ligne.substr(a.fin_valeur));
      }
      r.append(contenu.substr(p.fin));
      return r;
    }
    if (premiere_partie && a.genre != Genre_ligne::vide && a.genre != Genre_ligne::commentaire) {
      insertion = p.apres;
      fin_insertion = p.fin_de_ligne();
      insertion_a_la_fin = fin_insertion.empty();
    }
  }
  const std::string nouvelle = ligne_de_cle(cle, valeur);
  if (section_vue) {
    std::string r(contenu.substr(0, insertion));
    // The new line ends as the line before it does; a CR alone cannot meet a following LF,
    // which would have made it one CR LF.
    if (insertion_a_la_fin)
      r.append(std::string(commun::fin_ligne_du_texte(contenu)) + nouvelle);
    else
      r.append(nouvelle + std::string(fin_insertion));
    r.append(contenu.substr(insertion));
    return r;
  }
  // No such section: it goes at the end, after an empty line.
  std::string r(contenu);
  std::string fin(commun::fin_ligne_du_texte(contenu));
  if (!r.empty()) {
    size_t derniere = contenu.size() - 1;
    bool termine = contenu[derniere] == '\n' || contenu[derniere] == '\r';
    if (termine) {
      // The text's last line end, so that a CR alone is not followed by an LF.
      size_t d = contenu[derniere] == '\n' && derniere > 0 && contenu[derniere - 1] == '\r' ? derniere - 1 : derniere;
      fin = std::string(contenu.substr(d));
    } else {
      r.append(fin);
    }
    // Already an empty line before it?
    analyse::Parcours q(contenu);
    bool derniere_vide = false;
    while (q.suivante()) derniere_vide = analyse::sans_blancs(q.ligne()).empty();
    if (!derniere_vide) r.append(fin);
  }
  r.append("[" + std::string(section) + "]" + fin + nouvelle + fin);
  return r;
}

}  // namespace reglages
