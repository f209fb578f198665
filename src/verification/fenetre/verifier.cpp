// The rule file loaded and the program verified into the controls of a window.
#include "commun/cp850.h"
#include "commun/nombres.h"
#include "verification/course.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"

namespace verification::fenetre {

void Montrer_message(ui::Ecran& ecran, const Message& message) {
  ecran.message(message.titre, message.texte, ui::Boutons::ok);
}

bool Charger_regles(ui::Ecran& ecran, const std::string& fichier, ui::Controle& Action,
                    ui::Controle& Nombre_regles, std::vector<Regle>& table) {
  // Emptied before reading, so every failure below leaves no rules from an earlier file.
  table.clear();
  Action.fixer_legende(commun::cp850("Chargement du fichier ") + fichier + " ...");
  Regles_lues lues = Lire_regles(fichier);
  // The labels as they stood when each pass ended: the messages come after both.
  if (lues.nombre >= 0) Nombre_regles.fixer_legende(" " + commun::entier(lues.nombre));
  if (lues.syntaxe_lue)
    Action.fixer_legende(commun::cp850("Vérification de la syntaxe du fichier ") + fichier + " ...");
  // Shown whether or not the reading succeeded, and before the syntax error label, which therefore
  // appears once the boxes have been gone through.
  for (const Message& m : lues.messages) Montrer_message(ecran, m);
  if (lues.erreur_syntaxe)
    Action.fixer_legende(commun::cp850("Erreur de syntaxe dans le fichier ") + fichier + " .");
  if (!lues.ok()) return false;
  table = std::move(lues.table);
  return true;
}

bool Verifier_programme(ui::Ecran& ecran, const std::vector<Regle>& table, const texte::Texte& programme,
                        ui::Controle& Texte_erreur, ui::Controle& Action, std::vector<Entree>* entrees) {
  // Passing an address selects the overload below; it is never null here, so the rules are run.
  return Verifier_programme(ecran, &table, reglages::Machine{}, programme, Texte_erreur, Action, entrees);
}

// True means the check ran to its end, with or without errors found; the controls and entrees then
// describe the same run.
bool Verifier_programme(ui::Ecran& ecran, const std::vector<Regle>* table, const reglages::Machine& machine,
                        const texte::Texte& programme, ui::Controle& Texte_erreur, ui::Controle& Action,
                        std::vector<Entree>* entrees) {
  const std::string progression = commun::cp850("Vérification du programme ISO : Règle n°");
  auto fin = ecran.travail_long_par_etapes(
      commun::cp850("Vérification du programme ISO"),
      [&Action, &progression](size_t n) {
        // Verifier numbers its rules from 1, which leaves 0 free to announce the travel.
        Action.fixer_legende(n == ETAPE_COURSE ? commun::cp850("Vérification de la course de la machine ...")
                                               : progression + commun::entier(static_cast<long long>(n)));
      },
      [](commun::Avancement& a, const texte::Texte& t, const std::vector<Regle>* const& regles,
         const reglages::Machine& m) { return Verifier_avec_course(t, regles, m, a); },
      programme, table, machine);
  // Stopped: the report stays as it was; the label, which told of the rules being read or
  // checked, says so.
  if (!fin || fin->arrete) {
    Action.fixer_legende(commun::cp850("Vérification arrêtée."));
    return false;
  }
  Verification& v = *fin;
  // Tested after the stop, since an interrupted removal of comments is not an unclosed one;
  // Verifier sets only one of the two flags.
  if (v.commentaire_non_ferme) {
    Montrer_message(ecran, Commentaire_non_ferme());
    return false;
  }
  // The debut of each entry is an offset into this very text, so the box and entrees are replaced
  // together. Both are moved out of v, and only its error count is read afterwards.
  Texte_erreur.fixer_texte(std::move(v.rapport));
  if (entrees) *entrees = std::move(v.entrees);
  // Counts the rules' entries and the travel's together. The notes at the head of the report add
  // nothing, so a program with unfollowed blocks can still end with no error detected.
  const int erreurs = v.erreurs;
  if (erreurs == 0)
    Action.fixer_legende(commun::cp850("Vérification terminée : pas d'erreur détectée."));
  else if (erreurs == 1)
    Action.fixer_legende(commun::cp850("Vérification terminée : 1 erreur détectée."));
  else
    Action.fixer_legende(commun::cp850("Vérification terminée : ") + commun::entier(erreurs) +
                         commun::cp850(" erreurs détectées."));
  return true;
}

}  // namespace verification::fenetre
