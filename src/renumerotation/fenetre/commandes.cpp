// The F4 command and the renumbering of the program box, as a long operation the user can stop.
#include <algorithm>
#include <string>

#include "commun/cp850.h"
#include "commun/nombres.h"
#include "renumerotation/fenetre/renumerotation.h"

namespace renumerotation::fenetre {

namespace {

const std::string LIBELLE = commun::cp850("Renumérotation des blocs");

}  // namespace

void Renumeroter_programme(ui::Application& app, const Options& options, bool selection,
                           const std::string& titre_avertissement) {
  ui::Controle& prgm = app.Prgm_Iso();
  Options o = options;
  o.perdues_max = 10;  // as many as the box lists
  // The text stays as it is while the work reads it; stopped, nothing changes.
  auto fin = app.ecran.travail_long(
      LIBELLE, [](commun::Avancement& a, const texte::Texte& t, const Options& op) { return Renumeroter(t, op, a); },
      prgm.texte, o);
  if (!fin || fin->arrete) return;
  Resultat& r = *fin;

  static const std::string titre_refus = commun::cp850("Renumérotation impossible");
  static const std::string inchange = commun::cp850("\r\nLe programme n'a pas été modifié.");
  auto numero = [&o](long long n) {
    std::string s = "N";
    Ecrire_nombre(s, n, o.largeur);
    return s;
  };
  auto ligne = [](std::size_t n) { return commun::entier(static_cast<long long>(n)); };
  switch (r.refus) {
    case Resultat::Refus::largeur:
      app.ecran.message(titre_refus,
                        commun::cp850("Le numéro ") + numero(r.numero) + commun::cp850(", à la ligne ") +
                            ligne(r.ligne) + ", ne tient pas sur " + commun::entier(o.largeur) +
                            (o.largeur == 1 ? " chiffre." : " chiffres.") + inchange,
                        ui::Boutons::ok);
      return;
    case Resultat::Refus::doublon:
      app.ecran.message(titre_refus,
                        commun::cp850("Le numéro ") + numero(r.numero) + commun::cp850(", donné à la ligne ") +
                            ligne(r.ligne) + commun::cp850(", existe déjà à la ligne ") + ligne(r.ligne_existante) +
                            commun::cp850(", hors des lignes sélectionnées.") + inchange,
                        ui::Boutons::ok);
      return;
    case Resultat::Refus::aucun: break;
  }

  // Longer numbers can make the text outgrow its box; then nothing is changed, and the
  // warnings about unresolved references would only confuse.
  if (prgm.longueur_max != 0 && r.texte.size() > prgm.longueur_max) {
    app.ecran.message(
        titre_refus,
        commun::cp850("Le programme renuméroté aurait ") + commun::entier_groupe(static_cast<long long>(r.texte.size())) +
            commun::cp850(" caractères, plus que les ") + commun::entier_groupe(static_cast<long long>(prgm.longueur_max)) +
            commun::cp850(" que le texte peut contenir.") + inchange,
        ui::Boutons::ok);
    return;
  }

  // Numbers past five digits: asked first, when no confirmation said so before.
  if (!titre_avertissement.empty() && r.dernier > NUMERO_CINQ_CHIFFRES &&
      app.ecran.message(titre_avertissement,
                        Avertissement_cinq_chiffres(r.dernier) + commun::cp850("\r\nSouhaitez-vous continuer ?"),
                        ui::Boutons::oui_non) != ui::Reponse::oui)
    return;

  // OK goes to the first of them, once the text is replaced; Escape leaves the caret.
  bool aller = r.nombre_perdues > 0 && !r.perdues.empty() &&
               app.ecran.message(commun::cp850("Problème !"), Texte_references_perdues(r.perdues, r.nombre_perdues),
                                 ui::Boutons::ok_echap) == ui::Reponse::ok;
  prgm.fixer_texte(std::move(r.texte));
  // The lines renumbered stay selected.
  if (selection) prgm.fixer_selection(r.debut_plage, r.fin_plage);
  if (aller) {
    // The references stay as written, on the lines they were on.
    const Reference_perdue& p = r.perdues.front();
    size_t l = std::min(p.ligne, prgm.texte.nombre_lignes()) - 1;
    size_t debut = prgm.texte.debut_ligne(l), fin = prgm.texte.fin_ligne(l);
    size_t ou = prgm.texte.substr(debut, fin - debut).find(p.ecrite);
    prgm.fixer_sel_debut(ou == std::string::npos ? debut : debut + ou);
    if (app.principale) app.principale->fenetre.donner_focus(prgm.nom);
  }
}

void RenumLignes_Click(ui::Application& app) {
  static const std::string titre = commun::cp850("Renumérotation des blocs");
  Options o;
  o.comme_F4 = true;
  std::string question = commun::cp850(
      "Cette fonction va renuméroter les blocs par pas de 10.\r\n"
      "Ctrl+Z annule cette opération.\r\n");
  // Numbers of more than five digits need 10,000 blocks, so as many lines at least.
  ui::Controle& prgm = app.Prgm_Iso();
  // Nothing to renumber: F4 would only take the leading blanks away.
  if (!Contient_un_bloc(prgm.texte)) {
    app.ecran.message(titre,
                      commun::cp850("Aucun bloc numéroté : rien à renuméroter. Shift+F4 numérote aussi les "
                                    "lignes sans numéro."),
                      ui::Boutons::ok);
    return;
  }
  if (prgm.texte.nombre_lignes() >= 10000) {
    struct Dernier {
      long long numero = -1;
      bool arrete = false;
    };
    auto fin = app.ecran.travail_long(
        LIBELLE,
        [](commun::Avancement& a, const texte::Texte& t, const Options& op) {
          Dernier d;
          d.numero = Dernier_numero(t, op, a, d.arrete);
          return d;
        },
        prgm.texte, o);
    if (!fin || fin->arrete) return;
    std::string avertissement = Avertissement_cinq_chiffres(fin->numero);
    if (!avertissement.empty()) question += avertissement + "\r\n";
  }
  question += commun::cp850("Souhaitez-vous continuer ?");
  if (app.ecran.message(titre, question, ui::Boutons::oui_non) != ui::Reponse::oui) return;
  Renumeroter_programme(app, o, false, "");
}

}  // namespace renumerotation::fenetre
