/*
 * Keeps what lasts from one run to the next: the machine, the recent programs with their caret
 * lines, and the two display switches. Preparer_session fills etat from the memory file and the
 * configuration file; later calls change etat.memoire and hand it to Ecrire_memoire at once.
 * Failures to read or write become lines in etat.avis, and the program goes on. The recent items
 * of the Fichier menu are made from the same memory.
 */
#include "shell/session.h"

#include <algorithm>
#include <cstdlib>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/noms.h"
#include "reglages/reglages.h"
#include "shell/fichiers_programme.h"

namespace shell {

using commun::cp850;

namespace {

const std::string CR_LF = "\r\n";

std::string maison() {
  const char* h = std::getenv("HOME");
  // Only an absolute HOME counts. Unset or relative, it gives "", and Nom_court then shortens
  // nothing.
  return h && h[0] == '/' ? commun::nom_affiche(h) : std::string();
}

// The current directory's name for a machine file chosen there stays bare; the memory keeps
// the full one.
std::string nom_complet_programme(ui::Application& app) {
  return app.principale ? app.principale->Titre_3.legende : std::string();
}

long long ligne_curseur(const ui::Controle& prgm) {
  // The text counts its lines from 0 and the memory from 1: a caret on the first line gives 1.
  return static_cast<long long>(prgm.texte.ligne_de(prgm.curseur)) + 1;
}

// An entry of the Fichier menu for a program, its path cut from the left to stay readable.
std::string legende_recent(size_t i, const std::string& chemin) {
  std::string c = Nom_court(chemin);
  const size_t largeur = 44;
  // The end is kept because it holds the file name. A path of 60 characters becomes "..." and its
  // last 41, which makes 44.
  if (c.size() > largeur) c = "..." + c.substr(c.size() - (largeur - 3));
  std::string l = "&" + std::to_string(i + 1) + " ";
  // A "&" of the name is shown as such.
  for (char ch : c) l += ch == '&' ? std::string("&&") : std::string(1, ch);
  return l;
}

}  // namespace

// The order is that of the search: current directory, user's directory, installed files. An empty
// repertoire means the current directory, so an unknown place is left out rather than added empty.
std::vector<catalogue::Lieu_machines> Lieux_machines(const std::string& installees) {
  std::vector<catalogue::Lieu_machines> l = {{"", catalogue::fenetre::Choix_machines::Lieu_courant()}};
  std::string utilisateur = reglages::repertoire_utilisateur();
  if (!utilisateur.empty()) l.push_back({utilisateur, Nom_court(utilisateur)});
  if (!installees.empty()) l.push_back({installees, cp850("installée : ") + installees});
  return l;
}

std::string Nom_court(const std::string& chemin) {
  std::string m = maison();
  // The match must stop at a slash: with /home/u as home, /home/u/p.iso gives ~/p.iso, but
  // /home/u2/p.iso is left whole.
  if (!m.empty() && m != "/" && chemin.size() > m.size() && chemin.compare(0, m.size(), m) == 0 &&
      chemin[m.size()] == '/')
    return "~" + chemin.substr(m.size());
  return chemin;
}

std::string Fichier_configuration() {
  const std::string d = commun::repertoire_quelmar(commun::Repertoire_xdg::configuration);
  return d.empty() ? "" : commun::nom_complet(d, "quelmar.conf");
}

void Lire_configuration(Etat& etat, const std::string& contenu, const std::string& nom) {
  commun::Lecteur_lignes lecteur(contenu);
  size_t n = 0;
  while (!lecteur.fin()) {
    // Blank and comment lines are counted too, so that a notice gives the line's number in the
    // file.
    ++n;
    std::string_view ligne = lecteur.ligne();
    // A "#" starts a comment wherever it stands, so a value cannot contain one.
    if (size_t diese = ligne.find('#'); diese != std::string_view::npos) ligne = ligne.substr(0, diese);
    ligne = commun::sans_blancs(ligne);
    if (ligne.empty()) continue;
    size_t egal = ligne.find('=');
    // A line without "=" is all key, with an empty value: presse_papiers_terminal alone gets the
    // notice about oui and non.
    std::string_view cle = commun::sans_blancs(ligne.substr(0, egal == std::string_view::npos ? ligne.size() : egal));
    std::string_view valeur = egal == std::string_view::npos ? "" : commun::sans_blancs(ligne.substr(egal + 1));
    const std::string ou = "Quelmar : " + commun::utf8(nom) + ", ligne " + std::to_string(n) + " : ";
    if (cle != "presse_papiers_terminal") {
      etat.avis.push_back(ou + "« " + commun::utf8(std::string(cle)) + " » n'est pas un réglage connu ; ligne ignorée.");
    } else if (valeur == "oui" || valeur == "non") {
      // The last valid line wins; a refused value leaves the setting as it was.
      etat.presse_papiers_terminal = valeur == "oui";
    } else {
      etat.avis.push_back(ou + "presse_papiers_terminal vaut oui ou non ; ligne ignorée.");
    }
  }
}

void Preparer_session(Etat& etat, const std::string& installees) {
  etat.machines.lieux = Lieux_machines(installees);
  const std::string repertoire = memoire::repertoire_etat();
  etat.fichier_memoire = memoire::fichier_memoire(repertoire);
  memoire::Lecture l = memoire::lire_memoire(etat.fichier_memoire);
  // The memory is taken even when the reading reports an error, which only adds a notice.
  etat.memoire = std::move(l.memoire);
  if (!l.erreur.empty()) etat.avis.push_back(l.erreur);
  etat.machines.derniere = etat.memoire.machine;
  const std::string conf = Fichier_configuration();
  std::string contenu;
  // Having no configuration directory is treated as a missing file, and ENOENT gives no notice
  // because the file is optional.
  commun::Echec e = conf.empty() ? commun::Echec{ENOENT} : commun::lire_fichier(conf, contenu, 64 * 1024);
  if (e.ok())
    Lire_configuration(etat, contenu, conf);
  else if (e.code != ENOENT)
    etat.avis.push_back("Quelmar : " + commun::utf8(conf) + " est ignoré : " + commun::utf8(commun::raison(e.code)) + ".");
}

std::string Titre_sans_machine() { return cp850("Quelmar : aucun fichier machine"); }

std::string Texte_sans_machine(const std::vector<catalogue::Lieu_machines>& lieux) {
  std::string t = cp850("Aucun fichier machine (quel_??.dat) n'a été trouvé. Quelmar les cherche, dans cet ordre :");
  std::string utilisateur;
  for (const catalogue::Lieu_machines& l : lieux) {
    t += CR_LF + "  - " + (l.repertoire.empty() ? l.libelle + " (" + commun::repertoire_courant() + ")" : Nom_court(l.repertoire));
    if (utilisateur.empty() && !l.repertoire.empty()) utilisateur = Nom_court(l.repertoire);
  }
  t += CR_LF + CR_LF + cp850("Pour en ajouter un, copiez ou écrivez un fichier QUEL_01.DAT (voir man quelmar) ");
  t += utilisateur.empty() ? cp850("dans le répertoire courant.") : cp850("dans ") + utilisateur + cp850(" ou dans le répertoire courant.");
  return t;
}

void Ecrire_memoire(Etat& etat) {
  // Without a file name the memory lasts for this run only.
  if (etat.fichier_memoire.empty()) return;
  commun::Echec e = memoire::ecrire_memoire(etat.fichier_memoire, etat.memoire);
  if (e.ok()) return;
  const std::string avis = "Quelmar : l'état n'a pas pu être retenu dans " + commun::utf8(etat.fichier_memoire) +
                           " : " + commun::utf8(commun::raison(e.code)) + ".";
  // The notice is added once: a directory that cannot be written would otherwise repeat it at each
  // change.
  for (const std::string& a : etat.avis)
    if (a == avis) return;
  etat.avis.push_back(avis);
}

void Machine_choisie(Etat& etat) {
  // The full name is remembered, so that the machine can be found again from another directory.
  std::string m = catalogue::fenetre::Nom_complet_machine(std::string(commun::sans_blancs(etat.Fichier_machine)));
  if (m.empty() || m == etat.memoire.machine) return;
  etat.memoire.machine = m;
  etat.machines.derniere = m;
  Ecrire_memoire(etat);
}

void Programme_quitte(ui::Application& app, Etat& etat) {
  const std::string nom = nom_complet_programme(app);
  // A relative name would mean another file in another directory, so only absolute ones are
  // remembered.
  if (nom.empty() || nom.front() != '/') return;
  memoire::retenir_programme(etat.memoire, nom, ligne_curseur(app.Prgm_Iso()));
  Ecrire_memoire(etat);
}

void Programme_ouvert(ui::Application& app, Etat& etat) {
  const std::string nom = nom_complet_programme(app);
  if (nom.empty() || nom.front() != '/') return;
  ui::Controle& prgm = app.Prgm_Iso();
  // The line counts from 1: 12 in a program of 20 lines moves the caret to debut_ligne(11); in one
  // of 10 lines the caret is not moved.
  long long ligne = memoire::ligne_retenue(etat.memoire, nom);
  // A program grown shorter since keeps the caret at its start.
  if (ligne > 1 && static_cast<size_t>(ligne) <= prgm.texte.nombre_lignes())
    prgm.fixer_sel_debut(prgm.texte.debut_ligne(static_cast<size_t>(ligne - 1)));
  // The remembered line is stored again even if the program is now too short for it; a value below
  // 1 becomes 1.
  memoire::retenir_programme(etat.memoire, nom, ligne < 1 ? 1 : ligne);
  Ecrire_memoire(etat);
}

void Menu_recents(ui::Application& app, Etat& etat) {
  if (!app.principale) return;
  ui::Fenetre& f = app.principale->fenetre;
  ui::Menu& m = f.menu("Fichier");
  // Room for the separator and the nine made once, the first time: the menu's other items
  // never move, and a command may hold one of them while its menu opens anew.
  auto premier = std::find_if(m.elements.begin(), m.elements.end(),
                              [](const ui::Element_menu& e) { return e.nom.starts_with("Recent"); });
  // With no recent item yet, find_if gives the end, so base is the number of fixed items in both
  // cases.
  const size_t base = static_cast<size_t>(premier - m.elements.begin());
  if (m.elements.capacity() < base + 1 + memoire::NOMBRE_RECENTS) m.elements.reserve(base + 1 + memoire::NOMBRE_RECENTS);
  const size_t n = std::min(etat.memoire.recents.size(), memoire::NOMBRE_RECENTS);
  // The separator counts as one: 12 fixed items and 3 programs make 16. With no program the
  // separator goes too.
  const size_t voulu = n == 0 ? base : base + 1 + n;
  if (m.elements.size() > voulu) m.elements.erase(m.elements.begin() + static_cast<long>(voulu), m.elements.end());
  if (n > 0 && m.elements.size() == base) {
    ui::Element_menu separation;
    // The name must begin with "Recent", since the search above takes the separator as the start
    // of the recent items.
    separation.nom = "RecentSeparation";
    separation.legende = "-";
    separation.separateur = true;
    m.elements.push_back(separation);
  }
  for (size_t i = 0; i < n; ++i) {
    if (m.elements.size() <= base + 1 + i) m.elements.emplace_back();
    // Changed in place: the same item stays where it was.
    ui::Element_menu& e = m.elements[base + 1 + i];
    e.nom = "Recent" + std::to_string(i + 1);
    // The handler keeps its own copy of the path: the list can change while the program is being
    // opened.
    const std::string chemin = etat.memoire.recents[i].chemin;
    e.legende = legende_recent(i, chemin);
    e.sur_choix = [&app, &etat, chemin] { Ouvrir_recent_Click(app, etat, chemin); };
  }
  f.notifier();
}

void Remettre_interrupteurs(ui::Application& app, Etat& etat) {
  ui::Fenetre& f = app.principale->fenetre;
  ui::Element_menu& couleurs = f.menu("Fonctions").element("Couleurs");
  ui::Element_menu& editeur = f.menu("Fonctions").element("Editeur");
  // A switch without a remembered value is left alone. The last test is needed because calling an
  // empty std::function throws.
  if (etat.memoire.couleurs && *etat.memoire.couleurs != couleurs.coche && couleurs.sur_choix) couleurs.sur_choix();
  if (etat.memoire.editeur && *etat.memoire.editeur != editeur.coche && editeur.sur_choix) editeur.sur_choix();
}

void Retenir_interrupteurs(ui::Application& app, Etat& etat) {
  ui::Fenetre& f = app.principale->fenetre;
  bool couleurs = f.menu("Fonctions").element("Couleurs").coche;
  bool editeur = f.menu("Fonctions").element("Editeur").coche;
  // An optional without a value equals neither true nor false, so the first call writes the
  // switches even if they did not change.
  if (etat.memoire.couleurs == couleurs && etat.memoire.editeur == editeur) return;
  etat.memoire.couleurs = couleurs;
  etat.memoire.editeur = editeur;
  Ecrire_memoire(etat);
}

}  // namespace shell
