// The dialog of "Renuméroter avec options...": first number, step, digits, range and
// the numbering of lines without a number.
#include <string>
#include <string_view>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "renumerotation/fenetre/renumerotation.h"

namespace renumerotation::fenetre {

namespace {

using commun::cp850;
using ui::Genre;

// A whole number from mini to maxi written with digits only (blanks around allowed).
bool lire_entier(std::string_view s, long long mini, long long maxi, long long& v) {
  // Nine digits at most keep v within 999999999, so the sum cannot overflow. Leading zeros count
  // among the nine: "0000000010" is refused although it is worth 10. The range is checked last, so
  // v may have changed even when the result is false.
  s = commun::sans_blancs(s);
  if (s.empty() || s.size() > 9) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= mini && v <= maxi;
}

}  // namespace

// The handlers work on this function's locals by reference, which holds because modal runs them
// before the function ends. They only fill o and choisi; the renumbering starts once the dialog is
// closed, and any way out but a valid OK leaves choisi false and the program as it was.
void RenumOptions_Click(ui::Application& app) {
  const std::string titre = cp850("Renuméroter avec options");
  ui::Controle& prgm = app.Prgm_Iso();
  const bool selection = prgm.sel_longueur() > 0;

  ui::Fenetre f;
  f.definir("RenumOptions", titre, 5, 8, 13, 64, 7, 0);
  auto champ = [&f](const char* nom_etiquette, const char* etiquette, const char* nom, int haut,
                    std::string valeur) -> ui::Controle& {
    f.ajouter(Genre::etiquette, nom_etiquette, haut, 2, 1, 22, 7, 0).legende = cp850(etiquette);
    ui::Controle& c = f.ajouter(Genre::ligne_texte, nom, haut, 25, 1, 10, 15, 0);
    // The same limit of nine characters as in lire_entier.
    c.longueur_max = 9;
    c.texte = std::move(valeur);
    c.curseur = c.texte.size();  // all selected: what is typed replaces it
    return c;
  };
  ui::Controle& premier = champ("Etiquette_premier", "Premier numéro :", "Premier", 0, "10");
  ui::Controle& pas = champ("Etiquette_pas", "Pas :", "Pas", 1, "10");
  ui::Controle& largeur = champ("Etiquette_largeur", "Nombre de chiffres :", "Largeur", 2,
                                commun::entier(Largeur_numeros(prgm.texte)));
  f.ajouter(Genre::etiquette, "Etiquette_zeros", 2, 36, 1, 26, 7, 0).legende = cp850("(0 : pas de zéros en tête)");
  ui::Controle& plage = f.ajouter(Genre::case_a_cocher, "Selection", 4, 2, 1, 40, 7, 0);
  plage.legende = cp850("Seulement les lignes &sélectionnées");
  plage.actif = selection;
  ui::Controle& sans_numero = f.ajouter(Genre::case_a_cocher, "Sans_numero", 5, 2, 1, 44, 7, 0);
  sans_numero.legende = cp850("Numéroter aussi les lignes sans &numéro");
  ui::Controle& ok = f.ajouter(Genre::bouton, "OK", 7, 14, 3, 12, 7, 0);
  ok.legende = "&OK";
  ui::Controle& annuler = f.ajouter(Genre::bouton, "Annuler", 7, 36, 3, 14, 7, 0);
  annuler.legende = "&Annuler";
  f.focus = "Premier";

  Options o;
  bool choisi = false;
  ok.sur_clic = [&] {
    long long v = 0;
    // The dialog stays open after a refusal, as decharger is not reached. Fields of o already set
    // do no harm: the next OK writes them again before choisi can become true.
    auto refuser = [&](const char* texte, const char* champ) {
      app.ecran.message(titre, cp850(texte), ui::Boutons::ok);
      f.donner_focus(champ);
    };
    if (!lire_entier(premier.texte.chaine(), 0, 99999999, v))
      return refuser("Le premier numéro doit être un nombre entier de 0 à 99999999.", "Premier");
    o.premier = v;
    if (!lire_entier(pas.texte.chaine(), 1, 99999999, v))
      return refuser("Le pas doit être un nombre entier de 1 à 99999999.", "Pas");
    o.pas = v;
    if (!lire_entier(largeur.texte.chaine(), 0, 9, v))
      return refuser("Le nombre de chiffres doit être un nombre entier de 0 à 9.", "Largeur");
    o.largeur = static_cast<int>(v);
    o.sans_numero = sans_numero.coche;
    if (selection && plage.coche) {
      // From the line of the first selected character to that of the last one.
      o.premiere_ligne = Ligne_de_position(prgm.texte, prgm.sel_debut());
      // The - 1 gives the last selected character itself: 20 characters from position 100 end at
      // 119, while 120 may already be on the next line. The length is at least 1 here, since
      // selection is true.
      o.derniere_ligne = Ligne_de_position(prgm.texte, prgm.sel_debut() + prgm.sel_longueur() - 1);
    }
    choisi = true;
    f.decharger();
  };
  annuler.sur_clic = [&f] { f.decharger(); };
  // Enter in a number field goes through the same checks as the OK button.
  for (ui::Controle* c : {&premier, &pas, &largeur}) c->sur_entree = [&ok] { ok.sur_clic(); };
  app.ecran.modal(f);

  // The title is passed so that Renumeroter_programme asks about numbers past five digits, which
  // this dialog has not done; F4 passes "" because its own question covers them. The lines are
  // selected again only when the range was limited to them.
  if (choisi) Renumeroter_programme(app, o, selection && plage.coche, titre);
}

}  // namespace renumerotation::fenetre
