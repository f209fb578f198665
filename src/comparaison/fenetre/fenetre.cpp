// The window Comparaison: both programs side by side in a grid, the differences one after
// the other, the manner of comparing chosen and remembered, the list printed.
#include <algorithm>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "comparaison/fenetre/comparaison.h"
#include "impression/impression.h"

namespace comparaison::fenetre {

namespace {

using ui::Case;
using ui::Touche;

const std::string CR_LF = "\r\n";

// The colours of the grid.
constexpr unsigned char FOND = 1, ENCRE_EGAL = 7, ENCRE_DIFFERENT = 15, ENCRE_NUMERO = 3;
constexpr unsigned char FOND_RETIRE = 4, FOND_AJOUTE = 2;
constexpr unsigned char FOND_COURANTE = 7, ENCRE_COURANTE = 0;
constexpr unsigned char SEPARATION = 0xB3;  // a vertical line in code page 850

// What the window's handlers share. lg and ld are views into gauche and into demande->droite, so
// neither text may change once they are cut. courante and premiere are indexes into
// resultat.rangees (the row in sight and the top row of the grid); colonne is the first character
// shown, the same on both sides.
struct Etat {
  const Demande* demande = nullptr;
  std::string gauche;  // the program box's text as it stood at the opening
  std::vector<std::string_view> lg, ld;
  Memoire memoire;
  Resultat resultat;
  std::size_t courante = 0, premiere = 0, colonne = 0;
};

// The mode keeps its default here: comparer_selon sets it from the manner, which is passed beside
// the options.
Options options_de(const Etat& e) {
  Options o;
  o.sans_point = e.demande->sans_point;
  o.tolerances = e.memoire.tolerances;
  return o;
}

// At least 1, so that the conversions to size_t and the h - 1 of the callers hold even for a grid
// without height.
int rangs_grille(const ui::Fenetre& f) { return std::max(1, f["Lignes"].hauteur); }

std::size_t nombre_rangees(const Etat& e) { return e.resultat.rangees.size(); }

// The view follows the row in sight: it stays on the screen, a third from the top after a
// jump.
void suivre(ui::Fenetre& f, Etat& e, bool saut) {
  const std::size_t n = nombre_rangees(e), h = static_cast<std::size_t>(rangs_grille(f));
  if (n == 0) {
    e.courante = e.premiere = 0;
    return;
  }
  // A new comparison may give fewer rows than the last one, so the row is brought back within them
  // before anything is reckoned from it.
  e.courante = std::min(e.courante, n - 1);
  // Only a jump that leaves the screen moves the view this way: with h = 18, from the top to row
  // 40, premiere becomes 40 - 6 = 34. A difference already on the screen leaves the view still.
  if (saut && (e.courante < e.premiere || e.courante >= e.premiere + h))
    e.premiere = e.courante > h / 3 ? e.courante - h / 3 : 0;
  // For a plain move, the least scroll that shows the row: with h = 18 and premiere = 0, row 18
  // gives premiere = 1.
  if (e.courante < e.premiere) e.premiere = e.courante;
  if (e.courante >= e.premiere + h) e.premiere = e.courante + 1 - h;
  // No blank rows below the last one when there are enough to fill the grid: with 45 rows and h =
  // 18, premiere stops at 27. This comes last because the steps above may go past it.
  e.premiere = std::min(e.premiere, n > h ? n - h : 0);
}

// One side of a row: its number, then its text from the column in sight.
void dessiner_cote(std::vector<Case>& cases, std::size_t debut, std::size_t largeur, std::size_t chiffres,
                   std::size_t ligne, const std::vector<std::string_view>& lignes, Genre genre, bool gauche,
                   const std::vector<Ecart>& ecarts, std::size_t colonne, bool courante) {
  // Needed before the digits are placed: the caller then passes chiffres = 0 too, and chiffres - 1
  // would wrap round.
  if (largeur == 0) return;
  auto mettre = [&](std::size_t x, char c, unsigned char fond, unsigned char encre) {
    if (x < largeur) cases[debut + x] = {c, fond, encre};
  };
  const bool presente = ligne != AUCUNE && ligne < lignes.size();
  const std::string numero = presente ? commun::entier(static_cast<long long>(ligne + 1)) : "";
  // The row in sight is shown by its number cells alone, so that its text keeps the colours of the
  // differences.
  const unsigned char fn = courante ? FOND_COURANTE : FOND, en = courante ? ENCRE_COURANTE : ENCRE_NUMERO;
  // The digits end one column before the text.
  const std::size_t depart = chiffres - 1 > numero.size() ? chiffres - 1 - numero.size() : 0;
  // With chiffres = 4 and line index 11, numero is "12" and depart is 1: the digits fall in
  // columns 1 and 2, and column 3 stays blank. A side without a line gets blanks here, then
  // returns.
  for (std::size_t x = 0; x < chiffres; ++x)
    mettre(x, x >= depart && x - depart < numero.size() ? numero[x - depart] : ' ', fn, en);
  if (!presente) return;
  const std::string_view texte = lignes[ligne];
  // A removed or added line is coloured over its whole width, past its end too; a modified one
  // keeps the plain background, and only its ecarts are coloured below.
  const unsigned char fond_ligne = genre == Genre::retiree ? FOND_RETIRE : genre == Genre::ajoutee ? FOND_AJOUTE : FOND;
  const unsigned char encre = genre == Genre::egal ? ENCRE_EGAL : ENCRE_DIFFERENT;
  const unsigned char fond_mot = gauche ? FOND_RETIRE : FOND_AJOUTE;
  for (std::size_t x = chiffres; x < largeur; ++x) {
    // The character of the line under this cell, from 0, as the portions count them: with colonne
    // = 8, the third cell after the number shows character 10.
    const std::size_t p = colonne + x - chiffres;
    unsigned char fond = fond_ligne;
    for (const Ecart& ec : ecarts) {
      const Portion& po = gauche ? ec.gauche : ec.droite;
      // A word missing on this side is marked where it would stand.
      if ((p >= po.debut && p < po.debut + po.longueur) || (po.longueur == 0 && p == po.debut)) fond = fond_mot;
    }
    mettre(x, p < texte.size() ? texte[p] : ' ', fond, encre);
  }
}

// Fills the whole grid anew, then the captions that depend on the result. suivre must have run
// first: courante is used as an index below without another check.
void dessiner(ui::Fenetre& f, const Etat& e) {
  ui::Controle& g = f["Lignes"];
  const std::size_t l = static_cast<std::size_t>(std::max(1, g.largeur)), h = static_cast<std::size_t>(rangs_grille(f));
  std::vector<Case> cases(l * h, Case{' ', FOND, ENCRE_EGAL});
  // One column goes to the separation: at 80 wide, 39 on the left and 40 on the right. disposer
  // halves the titles by the same reckoning, so they stand above their sides.
  const std::size_t lw = (l - 1) / 2, rw = l - 1 - lw;
  const std::size_t plus = std::max(e.resultat.lignes_gauche, e.resultat.lignes_droite);
  // Both sides get the same number width, from the longer program: at least three digits and a
  // blank, so 4 up to 999 lines and 6 for 12345.
  const std::size_t chiffres = std::max<std::size_t>(3, commun::entier(static_cast<long long>(plus)).size()) + 1;
  for (std::size_t v = 0; v < h; ++v) {
    const std::size_t k = e.premiere + v;
    cases[v * l + lw] = {static_cast<char>(SEPARATION), FOND, ENCRE_NUMERO};
    // Below the last row only the separation is drawn; the cells were made blank above.
    if (k >= nombre_rangees(e)) continue;
    const Rangee& r = e.resultat.rangees[k];
    const bool courante = k == e.courante;
    dessiner_cote(cases, v * l, lw, std::min(chiffres, lw), r.gauche, e.lg, r.genre, true, r.ecarts, e.colonne, courante);
    dessiner_cote(cases, v * l + lw + 1, rw, std::min(chiffres, rw), r.droite, e.ld, r.genre, false, r.ecarts, e.colonne,
                  courante);
  }
  g.fixer_cases(std::move(cases));

  std::string totaux = " " + texte_totaux(e.resultat);
  const std::size_t n = nombre_rangees(e);
  if (n > 0 && e.resultat.rangees[e.courante].genre != Genre::egal) {
    std::size_t rang = 0;
    // The rank of this difference, counted from the first row at each drawing: the comparison adds
    // 1 for a row that differs and 0 for an equal one.
    for (std::size_t k = 0; k <= e.courante; ++k) rang += e.resultat.rangees[k].genre != Genre::egal;
    totaux += commun::cp850(" ; différence ") + commun::entier(static_cast<long long>(rang)) + " sur " +
              commun::entier(static_cast<long long>(e.resultat.differences()));
  }
  f["Totaux"].fixer_legende(totaux);
  f["Mode"].fixer_legende("&Mode : " + libelle_maniere(e.memoire.maniere));
}

// The row's line on the left, or for a line only on the right the nearest one there.
std::size_t ligne_gauche(const Etat& e) {
  const auto& r = e.resultat.rangees;
  if (r.empty()) return AUCUNE;
  // Searches outwards from the row in sight, the row above tested before the one below, so a tie
  // goes to the earlier line: between rows whose left lines are 4 and 5, an added row gives 4.
  for (std::size_t d = 0; d < r.size(); ++d) {
    if (e.courante >= d && r[e.courante - d].gauche != AUCUNE) return r[e.courante - d].gauche;
    if (e.courante + d < r.size() && r[e.courante + d].gauche != AUCUNE) return r[e.courante + d].gauche;
  }
  return AUCUNE;
}

void aller_a_la_ligne(ui::Application& app, ui::Fenetre& f, const Etat& e) {
  const std::size_t l = ligne_gauche(e);
  ui::Controle& prgm = app.Prgm_Iso();
  // The index is checked against the program box's own lines before the start of that line is
  // asked for; with no line to go to, the caret stays and the window still closes.
  if (l != AUCUNE && l < prgm.texte.nombre_lignes()) prgm.fixer_sel_debut(prgm.texte.debut_ligne(l));
  f.decharger();
}

// suivre comes before dessiner because it brings courante within the rows; a caller may thus pass
// 0 when there are none.
void aller(ui::Fenetre& f, Etat& e, std::size_t rangee, bool saut) {
  e.courante = rangee;
  suivre(f, e, saut);
  dessiner(f, e);
}

void difference(ui::Application& app, ui::Fenetre& f, Etat& e, bool arriere) {
  // The search starts beside the row in sight, not on it, so repeated calls advance. When none is
  // left that way the bell sounds and the view stays; it does not wrap round.
  const std::size_t k = prochaine_difference(e.resultat, nombre_rangees(e) == 0 ? AUCUNE : e.courante, arriere);
  if (k == AUCUNE) {
    app.ecran.sonnerie();
    return;
  }
  aller(f, e, k, true);
}

void touche(ui::Fenetre& f, Etat& e, const ui::Frappe& k) {
  const std::size_t n = nombre_rangees(e), h = static_cast<std::size_t>(rangs_grille(f));
  if (n == 0) return;
  // A page keeps one row of the previous one in sight: 17 rows for a grid of 18.
  const std::size_t pas = h > 1 ? h - 1 : 1;
  std::size_t c = e.courante;
  switch (k.touche) {
    case Touche::haut: c = c > 0 ? c - 1 : 0; break;
    case Touche::bas: c = std::min(n - 1, c + 1); break;
    case Touche::page_haut:
      c = c > pas ? c - pas : 0;
      // The top moves by the same step as the row, so the row keeps its place on the screen;
      // suivre then holds premiere within bounds.
      e.premiere = e.premiere > pas ? e.premiere - pas : 0;
      break;
    case Touche::page_bas:
      c = std::min(n - 1, c + pas);
      e.premiere += pas;
      break;
    case Touche::debut: c = 0; break;
    case Touche::fin: c = n - 1; break;
    case Touche::gauche: e.colonne = e.colonne > 8 ? e.colonne - 8 : 0; break;
    case Touche::droite: e.colonne += 8; break;
    // Other keys return without a redraw.
    default: return;
  }
  aller(f, e, c, false);
}

// Compares anew in the manner and tolerances of the memory; stopped, nothing changes and
// false.
bool comparer_tout(ui::Application& app, Etat& e, const Memoire& memoire) {
  Options o = options_de(e);
  o.tolerances = memoire.tolerances;
  auto fin = app.ecran.travail_long(
      commun::cp850("Comparaison des programmes"),
      [](commun::Avancement& a, const std::string& gauche, const std::string& droite, const Maniere& maniere,
         const Options& op) { return comparer_selon(gauche, droite, maniere, op, a); },
      e.gauche, e.demande->droite, memoire.maniere, o);
  // e is still untouched here, so a stopped comparison leaves the former rows with the manner and
  // tolerances that gave them. The two are replaced together below for the same reason.
  if (!fin || fin->arrete) return false;
  e.resultat = std::move(*fin);
  e.memoire = memoire;
  return true;
}

// After a new comparison: the first difference in sight, or the top.
void au_debut(ui::Fenetre& f, Etat& e) {
  // The view restarts from the top, so that where the old result stood has no say: a first
  // difference at row 5 is shown with the top row still 0.
  e.premiere = 0;
  const std::size_t k = prochaine_difference(e.resultat, AUCUNE);
  aller(f, e, k == AUCUNE ? 0 : k, true);
}

// The choice is written to the file only once its comparison has ended; a stopped one is neither
// remembered nor shown.
void changer(ui::Application& app, ui::Fenetre& f, Etat& e, const Memoire& memoire) {
  if (!comparer_tout(app, e, memoire)) return;
  ecrire_memoire(chemin_memoire(), e.memoire);
  // Puts the text back in its regular form, letters in order, whatever way it was typed.
  f["Tolerances"].fixer_texte(ecrire_tolerances(e.memoire.tolerances));
  au_debut(f, e);
}

void Mode_Click(ui::Application& app, ui::Fenetre& f, Etat& e) {
  Memoire m = e.memoire;
  // Goes round the four values of Maniere in their declared order: parcours, 3, gives (3 + 1) % 4
  // = 0, texte. The 4 must follow the enumeration if it grows.
  m.maniere = static_cast<Maniere>((static_cast<int>(m.maniere) + 1) % 4);
  changer(app, f, e, m);
}

void Tolerances_Entree(ui::Application& app, ui::Fenetre& f, Etat& e) {
  // Worked on a copy: neither a text refused nor a comparison stopped may alter the memory that
  // goes with the rows shown.
  Memoire m = e.memoire;
  std::string erreur;
  if (!lire_tolerances(f["Tolerances"].texte.chaine(), m.tolerances, erreur)) {
    app.ecran.message("Comparaison", erreur, ui::Boutons::ok);
    return;
  }
  changer(app, f, e, m);
}

void Imprimer_Click(ui::Application& app, const Etat& e) {
  std::string corps = texte_totaux(e.resultat) + CR_LF + CR_LF;
  // The rows hold only line indexes and portions, so the list needs the very texts that were
  // compared: the copy taken at the load, not the program box.
  for (const std::string& l : liste_differences(e.resultat, e.gauche, e.demande->droite)) corps += l + CR_LF;
  const std::string gauche = e.demande->nom_gauche.empty() ? commun::cp850("programme sans nom") : e.demande->nom_gauche;
  const std::string entete = "Comparaison de " + gauche + " et " + e.demande->nom_droite + " (" +
                             libelle_maniere(e.memoire.maniere) + ")";
  impression::Imprimer_document(app.ecran, entete, corps, commun::cp850("Imprimer la liste des différences ?"));
}

// The controls placed for the window's size: the titles, the grid, the totals and the
// buttons below. A maximised window has the screen's rows less the menu bar and its title.
void disposer(ui::Fenetre& f) {
  const int l = std::max(80, f.largeur), rangs = std::max(23, f.hauteur - 2);
  const int moitie = (l - 1) / 2;
  f["Titre_gauche"].placer(0, 0, 1, moitie);
  f["Titre_droite"].placer(0, moitie + 1, 1, l - moitie - 1);
  f["Lignes"].placer(1, 0, rangs - 5, l);
  f["Totaux"].placer(rangs - 4, 0, 1, l);
  f["Mode"].placer(rangs - 3, 0, 3, 20);
  // The 30 columns taken off on the right are for Imprimer and Fermer: at 80 wide, this text ends
  // at column 49 and Imprimer starts at 51.
  f["Touches"].placer(rangs - 3, 21, 1, l - 21 - 30);
  f["Touche_entree"].placer(rangs - 1, 21, 1, l - 21 - 30);
  f["Etiquette_tolerances"].placer(rangs - 2, 21, 1, 13);
  f["Tolerances"].placer(rangs - 2, 34, 1, l - 34 - 30);
  f["Imprimer"].placer(rangs - 3, l - 29, 3, 14);
  f["Fermer"].placer(rangs - 3, l - 14, 3, 13);
}

void Form_Load(ui::Application& app, ui::Fenetre& f, Etat& e) {
  // Before any drawing, since the grid's size is read from the placed control.
  disposer(f);
  const Demande& d = *e.demande;
  // Copied before it is cut into lines: lg points into this copy.
  e.gauche = app.Prgm_Iso().texte.chaine();
  e.lg = commun::decouper_lignes(e.gauche);
  e.ld = commun::decouper_lignes(d.droite);
  f["Titre_gauche"].fixer_legende(" " + (d.nom_gauche.empty() ? commun::cp850("(programme sans nom)") : d.nom_gauche) +
                                  commun::cp850(" (à l'écran)"));
  f["Titre_droite"].fixer_legende(" " + d.nom_droite);
  const Memoire m = lire_memoire(chemin_memoire());
  // At the load there is no former result to fall back on, so a stopped comparison closes the
  // window.
  if (!comparer_tout(app, e, m)) {
    f.decharger();
    return;
  }
  f["Tolerances"].fixer_texte(ecrire_tolerances(e.memoire.tolerances));
  au_debut(f, e);
}

}  // namespace

std::unique_ptr<ui::Fenetre> creer_Comparaison(ui::Application& app, const Demande& demande) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("Comparaison", "Comparaison", 2, 0, 25, 80, 7, 0);
  f.maximisee = true;
  // Held by the handlers through shared pointers, so it lives as long as they do. They keep the
  // window itself by plain address, which stays the same when the unique_ptr is handed to the
  // caller.
  auto e = std::make_shared<Etat>();
  e->demande = &demande;

  // In tab order; disposer gives their places.
  ui::Controle& grille = f.ajouter(ui::Genre::grille, "Lignes", 1, 0, 19, 80, FOND, ENCRE_EGAL);
  // A first caption only: dessiner writes the manner in use once the rows are there.
  f.ajouter(ui::Genre::bouton, "Mode", 21, 0, 3, 21, 7, 0).legende = "&Mode : mots";
  ui::Controle& tol = f.ajouter(ui::Genre::ligne_texte, "Tolerances", 22, 34, 1, 16, 7, 0);
  tol.longueur_max = 200;
  f.ajouter(ui::Genre::bouton, "Imprimer", 21, 51, 3, 14, 7, 0).legende = "&Imprimer";
  f.ajouter(ui::Genre::bouton, "Fermer", 21, 66, 3, 13, 7, 0).legende = "&Fermer";
  f.ajouter(ui::Genre::etiquette, "Titre_gauche", 0, 0, 1, 39, 2, 15).raccourcir_a_gauche = true;
  f.ajouter(ui::Genre::etiquette, "Titre_droite", 0, 40, 1, 40, 2, 15).raccourcir_a_gauche = true;
  f.ajouter(ui::Genre::etiquette, "Totaux", 20, 0, 1, 46, 7, 0);
  f.ajouter(ui::Genre::etiquette, "Touches", 20, 46, 1, 34, 7, 1).legende =
      commun::cp850("F8, Maj+F8 : différences");
  f.ajouter(ui::Genre::etiquette, "Touche_entree", 23, 21, 1, 29, 7, 1).legende = commun::cp850("Entrée : à la ligne");
  f.ajouter(ui::Genre::etiquette, "Etiquette_tolerances", 22, 22, 1, 12, 7, 0).legende = commun::cp850("Tolérances :");
  f.focus = "Lignes";

  ui::Fenetre* pf = &f;
  ui::Application* pa = &app;
  grille.sur_touche = [pf, e](const ui::Frappe& k) { touche(*pf, *e, k); };
  // Enter depends on the control: on the grid it goes to the line and closes, in the tolerances it
  // compares anew.
  grille.sur_entree = [pa, pf, e] { aller_a_la_ligne(*pa, *pf, *e); };
  tol.sur_entree = [pa, pf, e] { Tolerances_Entree(*pa, *pf, *e); };
  f["Mode"].sur_clic = [pa, pf, e] { Mode_Click(*pa, *pf, *e); };
  f["Imprimer"].sur_clic = [pa, e] { Imprimer_Click(*pa, *e); };
  f["Fermer"].sur_clic = [pf] { pf->decharger(); };
  f.raccourcis = {{Touche::f8, [pa, pf, e] { difference(*pa, *pf, *e, false); }},
                  {Touche::maj_f8, [pa, pf, e] { difference(*pa, *pf, *e, true); }}};
  f.sur_chargement = [pa, pf, e] { Form_Load(*pa, *pf, *e); };
  return fenetre;
}

void Montrer_Comparaison(ui::Application& app, const Demande& demande) {
  auto f = creer_Comparaison(app, demande);
  app.ecran.modal(*f);
}

}  // namespace comparaison::fenetre
