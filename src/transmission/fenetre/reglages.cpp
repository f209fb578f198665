// The [transmission] settings as the window takes them, and their dialog.
#include <algorithm>
#include <array>
#include <memory>

#include "commun/chemins.h"
#include "commun/cp850.h"
#include "transmission/fenetre/transmission.h"

namespace transmission::fenetre {

namespace {

using commun::cp850;

// Turns the key and text pairs of the machine file's transmission section into typed settings, and
// lets the user edit them in a dialog. The list of keys drives everything: field k, its label and
// its initial text belong to key k. On OK the fields are gathered and checked by the same reader
// that serves the file, and only keys whose text changed are written. Both directions rely on the
// reader's error index to lead back to the field or the file line at fault.
constexpr size_t NOMBRE_CLES = reglages::CLES_TRANSMISSION.size();

std::string nom_seul(const std::string& chemin) {
  std::string dir, nom;
  commun::separer_chemin(chemin, dir, nom);
  return nom.empty() ? chemin : nom;
}

std::string nom_champ(size_t k) { return "Champ_" + std::string(reglages::CLES_TRANSMISSION[k]); }

// The text a key shows in its field: the file's, else the default's ("" for debut, fin and
// reception_dossier, which have none to write).
std::string texte_initial(const reglages::Reglages& r, std::string_view cle, const Textes_reglages& defauts) {
  if (const std::string* v = reglages::valeur_transmission(r, cle)) return *v;
  for (const auto& [c, v] : defauts)
    if (c == cle) return v;
  return "";
}

// initiaux keeps the texts as first shown, file values or defaults, and is what OK_Click compares
// with to find the changes. ecrit becomes true only after a successful write and is the dialog's
// answer.
struct Etat_reglages {
  Demande* demande = nullptr;
  std::array<std::string, NOMBRE_CLES> initiaux;
  bool ecrit = false;
};

// Goes through the fields once to build both the texts to check and the keys to write, then stops
// at the first stage that fails, leaving the dialog open with its contents. It closes only when
// the texts are accepted and any write has succeeded.
void OK_Click(ui::Application& app, ui::Fenetre& f, Etat_reglages& e) {
  const Textes_reglages defauts = textes_reglages(Reglages_transmission{});
  Textes_reglages textes;
  std::vector<size_t> champs;  // the field of each text
  std::vector<reglages::Cle_a_ecrire> cles;
  for (size_t k = 0; k < NOMBRE_CLES; ++k) {
    const std::string cle(reglages::CLES_TRANSMISSION[k]);
    std::string v = f[nom_champ(k)].texte.chaine();
    const bool octets = cle == "debut" || cle == "fin";
    // An emptied field gives the key back its default; debut and fin empty send nothing.
    if (v.empty() && !octets) v = texte_initial(reglages::Reglages{}, cle, defauts);
    // A key that is empty and has no default is left out of the check, except debut and fin, for
    // which empty is a value.
    if (!v.empty() || octets) {
      textes.emplace_back(cle, v);
      // Keys left out make the positions in textes differ from those of the keys: if key 3 is
      // skipped, text 3 belongs to key 4. champs holds the way back, and must grow together with
      // textes.
      champs.push_back(k);
    }
    // Compared after the default has been put back, so clearing a field that already showed its
    // default writes nothing, while clearing one with another value writes the default.
    if (v != e.initiaux[k] && !(v.empty() && e.initiaux[k].empty()))
      cles.push_back({std::string(reglages::SECTION_TRANSMISSION), cle, v});
  }
  // debut and fin left empty and never given stay unset.
  const Lecture_reglages lu = lire_reglages_transmission(textes);
  std::string fautes;
  for (const Erreur_reglage& err : lu.erreurs) {
    // An error on an empty text whose field was empty from the start is passed over, so a user who
    // never touched it is not held up.
    if (err.indice < textes.size() && textes[err.indice].second.empty() &&
        e.initiaux[champs[err.indice]].empty())
      continue;
    // Only the first error moves the focus; the messages of the following ones are still gathered
    // into the same box.
    if (fautes.empty()) f.donner_focus(nom_champ(champs[err.indice]));
    fautes += (fautes.empty() ? "" : "\r\n") + err.message;
  }
  if (!fautes.empty()) {
    app.ecran.message(cp850("Réglages de la transmission"), fautes, ui::Boutons::ok);
    return;
  }
  // With no change the file is left alone and the dialog just closes, with ecrit still false.
  if (!cles.empty()) {
    const reglages::Ecriture w = reglages::enregistrer_cles(e.demande->fichier_machine, cles);
    if (!w.message.empty()) {
      app.ecran.message(cp850("Réglages de la transmission"), w.message, ui::Boutons::ok);
      return;
    }
    e.ecrit = true;
    // Called after the write, so the caller can bring its settings up to date before the main
    // window reads them again for its link line and preview.
    if (e.demande->relire_reglages) e.demande->relire_reglages();
  }
  f.decharger();
}

}  // namespace

// Errors do not stop the conversion: the settings are returned in any case, and the errors are
// reported only to a caller that passes messages.
Reglages_transmission reglages_de(const reglages::Reglages& r, std::vector<reglages::Message>* messages) {
  Textes_reglages textes;
  for (const reglages::Valeur_texte& v : r.transmission) textes.emplace_back(v.cle, v.valeur);
  Lecture_reglages lu = lire_reglages_transmission(textes);
  if (messages)
    for (const Erreur_reglage& e : lu.erreurs) {
      // textes was filled in the order of r.transmission, so the same index gives the line in the
      // file; 0 stands for an index outside it.
      const int ligne = e.indice < r.transmission.size() ? r.transmission[e.indice].ligne : 0;
      messages->push_back({ligne, reglages::Genre_message::valeur_incorrecte,
                           "Fichier " + nom_seul(r.chemin) + ", ligne " + std::to_string(ligne) + " : " + e.message});
    }
  return lu.reglages;
}

// Shows the dialog and returns true only if something was written; cancelling, or an OK without
// changes, returns false.
bool Montrer_Reglages(ui::Application& app, Demande& demande) {
  ui::Fenetre f;
  f.definir("Reglages_transmission", cp850("Réglages de la transmission"), 0, 0, 16, 80, 7, 0);
  f.centree = true;
  auto e = std::make_shared<Etat_reglages>();
  e->demande = &demande;
  const Textes_reglages defauts = textes_reglages(Reglages_transmission{});
  // Rounded up, so an odd number of keys puts the extra one on the left. With 15 keys moitie is 8:
  // keys 0 to 7 fill rows 1 to 8 on the left, and key 8 starts again at row 1 on the right.
  const size_t moitie = (NOMBRE_CLES + 1) / 2;
  for (size_t k = 0; k < NOMBRE_CLES; ++k) {
    const std::string cle(reglages::CLES_TRANSMISSION[k]);
    const int rang = 1 + static_cast<int>(k % moitie), gauche = k < moitie ? 1 : 40;
    e->initiaux[k] = texte_initial(*demande.reglages, cle, defauts);
    // Labels take 18 columns and fields start 19 further on: columns 1 and 20 on the left, 40 and
    // 59 on the right. The second loop must use the same row and column formulas for labels and
    // fields to line up.
    ui::Controle& champ = f.ajouter(ui::Genre::ligne_texte, nom_champ(k), rang, gauche + 19, 1, 18, 15, 0);
    champ.arret_tab = true;
    champ.longueur_max = 200;
    champ.fixer_texte(e->initiaux[k]);
  }
  for (size_t k = 0; k < NOMBRE_CLES; ++k) {
    const int rang = 1 + static_cast<int>(k % moitie), gauche = k < moitie ? 1 : 40;
    f.ajouter(ui::Genre::etiquette, "Cle_" + std::string(reglages::CLES_TRANSMISSION[k]), rang, gauche, 1, 18, 7, 0)
        .legende = std::string(reglages::CLES_TRANSMISSION[k]);
  }
  ui::Controle& ok = f.ajouter(ui::Genre::bouton, "OK", 11, 24, 3, 12, 7, 0);
  ok.legende = "&OK";
  ok.arret_tab = true;
  ui::Controle& annuler = f.ajouter(ui::Genre::bouton, "Annuler", 11, 42, 3, 12, 7, 0);
  annuler.legende = "&Annuler";
  annuler.arret_tab = true;
  f.focus = nom_champ(0);
  ui::Fenetre* pf = &f;
  ui::Application* pa = &app;
  ok.sur_clic = [pa, pf, e] { OK_Click(*pa, *pf, *e); };
  annuler.sur_clic = [pf] { pf->decharger(); };
  // The handlers use pointers to f, a local, so it has to stay alive through the modal call; e is
  // read after it for the answer.
  app.ecran.modal(f);
  return e->ecrit;
}

}  // namespace transmission::fenetre
