/*
 * Keeps the Position caption in step with the state: a pending save message wins over the caret's
 * place, which is worked out afresh on each call. The message and its end time are set together by
 * a save, and clearing the message is what brings the caret's place back.
 */
#include "shell/indicateur.h"

#include "commun/chemins.h"
#include "commun/cp850.h"
#include "commun/nombres.h"
#include "shell/edition.h"

namespace shell {

void Montrer_indicateur(ui::Application& app, const Etat& etat) {
  if (!app.principale) return;
  ui::Quelmarf_controles& q = *app.principale;
  std::string s = etat.Message_indicateur;
  if (s.empty()) {
    // An empty box without a file name gets no star, even with Prgm_Sauve at 0.
    bool change = etat.Prgm_Sauve == 0 && (!q.Prgm_Iso.texte.empty() || !q.Titre_3.legende.empty());
    s = (change ? "* " : "") + Position_curseur(q.Prgm_Iso);
  }
  if (s != q.Position.legende) q.Position.fixer_legende(s);
}

void Annoncer_sauvegarde(ui::Application& app, Etat& etat, const std::string& nom, size_t octets,
                         Horloge::time_point maintenant) {
  std::string repertoire, fichier;
  commun::separer_chemin(nom, repertoire, fichier);
  etat.Message_indicateur = commun::cp850("Programme enregistré : ") + fichier + " (" +
                            commun::entier_groupe(static_cast<long long>(octets)) + " octets)";
  etat.Fin_message = maintenant + DUREE_MESSAGE;
  Montrer_indicateur(app, etat);
}

void Rafraichir_indicateur(ui::Application& app, Etat& etat, Horloge::time_point maintenant) {
  // At Fin_message exactly, the message already goes.
  if (etat.Message_indicateur.empty() || maintenant < etat.Fin_message) return;
  Fin_message_indicateur(app, etat);
}

void Fin_message_indicateur(ui::Application& app, Etat& etat) {
  etat.Message_indicateur.clear();
  Montrer_indicateur(app, etat);
}

}  // namespace shell
