// The window Transmission: the link in one line, the preview of the bytes in a grid, and
// the transfers as long operations whose progress box says where they are.
#include <algorithm>
#include <ctime>

#include "commun/chemins.h"
#include "commun/cp850.h"
#include "commun/lignes.h"
#include "comparaison/comparaison.h"
#include "transmission/envoi.h"
#include "transmission/fenetre/transmission.h"
#include "transmission/journal.h"
#include "transmission/reception.h"

namespace transmission::fenetre {

namespace {

using commun::cp850;
using ui::Case;
using ui::Touche;

// Runs the transmission window: the program text goes out to the control or comes back from it,
// and each outcome is journalled and shown in a message box. A click handler reads the settings
// afresh through reglages_de, then hands the transfer to a long operation that opens the port,
// moves the bytes, closes the port and returns one result struct. Relais turns the engine's state
// into the progress box's text along the way. The preview, its scroll position and the caller's
// Demande live in one Etat shared by the window's handlers. Verifying chains a send and a receive,
// then compares the two texts without saving the one received.
const char* TITRE = "Transmission";
constexpr unsigned char FOND = 0, ENCRE = 15, ENCRE_CONTROLE = 8;

std::string nom_seul(const std::string& chemin) {
  std::string dir, nom;
  commun::separer_chemin(chemin, dir, nom);
  return nom.empty() ? chemin : nom;
}

// One Etat serves the whole life of the window. demande points to the caller's object and is not
// owned. apercu is the result of the last preview, so it does not follow later edits of the
// program; premiere and colonne are the line and the character column shown at the grid's top left
// corner.
struct Etat {
  Demande* demande = nullptr;
  Apercu_envoi apercu;
  bool apercu_montre = false;
  size_t premiere = 0, colonne = 0;
};

// What the work's progress box says: the engine's state, before each of its questions.
template <class E, std::string (*texte)(const E&)>
struct Relais : commun::Avancement {
  // Both members are references, so a Relais must not outlive the Avancement or the state it
  // reads. In the two transfers, state and relay are locals of the same work function, the state
  // declared first.
  commun::Avancement& a;
  const E& etat;
  Relais(commun::Avancement& a_, const E& e) : a(a_), etat(e) {}
  bool continuer(size_t fait, size_t total) override {
    // The state is written before each call of continuer, so the text set here matches the
    // question that follows. The answer of the wrapped Avancement goes back unchanged, which is
    // how a stop by the user reaches the engine.
    a.detail(texte(etat));
    return a.continuer(fait, total);
  }
};

// The port, through the opener the window was given (a scripted line in the tests).
Ouverture ouvrir(const Ouvreur& ouvreur, const Reglages_transmission& r) {
  return ouvreur ? ouvreur(r) : ouvrir_port(r);
}

std::time_t maintenant(const Demande& d) { return d.maintenant ? d.maintenant() : std::time(nullptr); }

void journal(const Demande& d, const char* sens, const std::string& fichier, size_t octets,
             const std::string& resultat) {
  // The machine file is logged by its bare name and sens is converted to CP850 here, so callers
  // pass sens as a plain literal but must give resultat already converted.
  Ligne_journal l{maintenant(d), nom_seul(d.fichier_machine), cp850(sens), fichier, octets, resultat};
  journaliser(d.journal.empty() ? fichier_journal() : d.journal, l);
}

// The program's file as the main window names it ("" for a new program).
std::string fichier_programme(ui::Application& app) { return app.principale->Titre_3.legende; }

// What Envoyer sends: the selection when there is one, else the whole program.
std::string a_envoyer(ui::Application& app) {
  ui::Controle& p = app.Prgm_Iso();
  // With no selection the whole text is taken. The sending, the preview and the line count of
  // quoi_envoyer go through this function, so they agree on what would go out.
  return p.sel_longueur() > 0 ? p.texte_selectionne() : p.texte.chaine();
}

std::string quoi_envoyer(ui::Application& app) {
  ui::Controle& p = app.Prgm_Iso();
  const std::string nom = fichier_programme(app);
  const std::string t = a_envoyer(app);
  const size_t lignes = commun::decouper_lignes(t).size();
  std::string s = p.sel_longueur() > 0 ? cp850("La sélection") : (nom.empty() ? cp850("Le programme sans nom") : nom_seul(nom));
  return s + ", " + std::to_string(lignes) + (lignes > 1 ? " lignes" : " ligne");
}

void montrer_liaison(ui::Application& app, ui::Fenetre& f, const Etat& e) {
  f["Liaison"].fixer_legende(cp850("Liaison : ") + resume_liaison(reglages_de(*e.demande->reglages)));
  f["Programme"].fixer_legende(cp850("À envoyer : ") + quoi_envoyer(app));
}

// At least 1 even when the grid has no height, so that touche can subtract from it without going
// below zero.
int rangs_grille(const ui::Fenetre& f) { return std::max(1, f["Octets"].hauteur); }

void dessiner(ui::Fenetre& f, Etat& e) {
  ui::Controle& g = f["Octets"];
  g.fixer_cases(cases_apercu(e.apercu.lignes, e.premiere, e.colonne, g.largeur, g.hauteur));
}

void touche(ui::Fenetre& f, Etat& e, const ui::Frappe& k) {
  const size_t n = e.apercu.lignes.size(), h = static_cast<size_t>(rangs_grille(f));
  // A page moves one row less than the grid shows, which keeps one line in common between two
  // pages. dernier is the highest first line that still fills the grid: with 50 lines and 20 rows,
  // pas is 19 and dernier 30, so page down goes 0, 19, 30. With 10 lines dernier is 0 and nothing
  // scrolls.
  const size_t pas = h > 1 ? h - 1 : 1, dernier = n > h ? n - h : 0;
  switch (k.touche) {
    case Touche::haut: e.premiere = e.premiere > 0 ? e.premiere - 1 : 0; break;
    case Touche::bas: e.premiere = std::min(dernier, e.premiere + 1); break;
    case Touche::page_haut: e.premiere = e.premiere > pas ? e.premiere - pas : 0; break;
    case Touche::page_bas: e.premiere = std::min(dernier, e.premiere + pas); break;
    case Touche::debut: e.premiere = 0; break;
    case Touche::fin: e.premiere = dernier; break;
    case Touche::gauche: e.colonne = e.colonne > 8 ? e.colonne - 8 : 0; break;
    case Touche::droite: e.colonne += 8; break;
    // Other keys leave before the redraw, since nothing has moved.
    default: return;
  }
  dessiner(f, e);
}

// Also called by Reglages_Click once settings are written, so it must work from the current text
// and settings each time. It puts the scroll back to the top left, because the old position may
// lie beyond the end of the new preview, and gives the grid the focus so the arrow keys work at
// once.
void Apercu_Click(ui::Application& app, ui::Fenetre& f, Etat& e) {
  const Reglages_transmission r = reglages_de(*e.demande->reglages);
  e.apercu = apercu_envoi(a_envoyer(app), r);
  e.apercu_montre = true;
  e.premiere = e.colonne = 0;
  f["Resume"].fixer_legende(cp850("Aperçu de l'envoi : ") + e.apercu.resume);
  dessiner(f, e);
  f.donner_focus("Octets");
}

// The send, a long operation: the port opened and the bytes let out on the work's side.
struct Envoi_fait {
  bool ouvert = false;
  Resultat_envoi resultat;
  std::string message;  // the whole story, CP850
};

// Prepares the bytes first, then opens, sends and closes inside the long operation. The caller
// tells the endings apart by the result: ouvert false with a message means that nothing was sent,
// and an empty message means that the work gave no result.
Envoi_fait envoyer_programme(ui::Application& app, const Demande& d, const Reglages_transmission& r,
                             const std::string& texte) {
  Envoi_fait fait;
  const Envoi envoi = preparer_envoi(texte, r);
  // Checked before the port is opened, so a program that 7 bits would alter is refused whole
  // rather than cut off in the middle.
  if (envoi.ligne_hors_7_bits) {
    fait.message = cp850("La ligne ") + std::to_string(envoi.ligne_hors_7_bits) +
                   cp850(" a un caractère qui ne passe pas en 7 bits : rien n'a été envoyé.");
    return fait;
  }
  auto fin = app.ecran.travail_long(
      cp850("Envoi vers la commande"),
      [](commun::Avancement& a, const Ouvreur& ouvreur, const Reglages_transmission& r, const Envoi& envoi) {
        Envoi_fait fait;
        a.detail(cp850("ouverture de ") + r.port);
        Ouverture o = ouvrir(ouvreur, r);
        if (!o.ok()) {
          fait.message = o.message;
          return fait;
        }
        fait.ouvert = true;
        // The same state is given to envoyer, which writes it, and to the relay, which only reads
        // it.
        Etat_envoi etat;
        Relais<Etat_envoi, texte_etat_envoi> relais(a, etat);
        fait.resultat = envoyer(o.port, envoi, r, relais, &etat);
        // Closed whether the send succeeded, failed or was stopped, before the result goes back. A
        // port may come without a fermer, and calling an empty std::function would throw.
        if (o.port.fermer) o.port.fermer();
        fait.message = fait.resultat.message;
        return fait;
      },
      d.ouvrir, r, envoi);
  // Out of memory: said already, the message left empty.
  return fin.resultat ? *fin.resultat : fait;
}

struct Reception_faite {
  bool ouvert = false;
  Resultat_reception recu;
  std::string message;
};

// The counterpart of envoyer_programme. A port that does not open leaves ouvert false and the
// opener's message; past that point recu holds what arrived, even when the receive did not
// succeed. Nothing is written to disk here: the callers decide what becomes of the text.
Reception_faite recevoir_programme(ui::Application& app, const Demande& d, const Reglages_transmission& r) {
  auto fin = app.ecran.travail_long(
      cp850("Réception de la commande"),
      [](commun::Avancement& a, const Ouvreur& ouvreur, const Reglages_transmission& r) {
        Reception_faite fait;
        a.detail(cp850("ouverture de ") + r.port);
        Ouverture o = ouvrir(ouvreur, r);
        if (!o.ok()) {
          fait.message = o.message;
          return fait;
        }
        fait.ouvert = true;
        Etat_reception etat;
        Relais<Etat_reception, texte_etat_reception> relais(a, etat);
        fait.recu = recevoir(o.port, r, relais, &etat);
        if (o.port.fermer) o.port.fermer();
        fait.message = fait.recu.message;
        return fait;
      },
      d.ouvrir, r);
  return fin.resultat ? *fin.resultat : Reception_faite{};
}

// An empty text stops before any port is opened and is not journalled. Otherwise each attempt that
// gives a message is journalled before its box is shown, including a refusal for 7 bits or a port
// that did not open, both with 0 bytes.
void Envoyer_Click(ui::Application& app, Etat& e) {
  const std::string texte = a_envoyer(app);
  if (texte.empty()) {
    app.ecran.message(TITRE, cp850("Le programme est vide : rien à envoyer."), ui::Boutons::ok);
    return;
  }
  const Reglages_transmission r = reglages_de(*e.demande->reglages);
  const Envoi_fait fait = envoyer_programme(app, *e.demande, r, texte);
  if (fait.message.empty()) return;  // out of memory, already said
  journal(*e.demande, "envoi", fichier_programme(app), fait.resultat.octets, fait.message);
  app.ecran.message(TITRE, fait.message, ui::Boutons::ok);
}

// The folder received programs go to: the setting's, else the program's, else the current one.
std::string dossier_de(ui::Application& app, const Reglages_transmission& r) {
  std::string dir, nom;
  // The program's own folder is only the fallback handed to dossier_reception; a program without a
  // file gives an empty dir, replaced by the current folder.
  commun::separer_chemin(fichier_programme(app), dir, nom);
  if (dir.empty()) dir = commun::repertoire_courant();
  return dossier_reception(r, dir);
}

// Receives, splits the text into programs, asks about the one open in the editor, saves, journals,
// then offers the first file to the editor. When the port does not open, only the journal and the
// message remain to be done, and the folder stands in for the file name.
void Recevoir_Click(ui::Application& app, ui::Fenetre& f, Etat& e) {
  const Reglages_transmission r = reglages_de(*e.demande->reglages);
  const std::string dossier = dossier_de(app, r);
  const Reception_faite fait = recevoir_programme(app, *e.demande, r);
  if (!fait.ouvert) {
    journal(*e.demande, "réception", dossier, 0, fait.message);
    app.ecran.message(TITRE, fait.message, ui::Boutons::ok);
    return;
  }
  // Taken once after the transfer, so that splitting and saving work from the same moment.
  const std::time_t quand = maintenant(*e.demande);
  Enregistrement en;
  std::vector<Programme_recu> programmes;
  // Only a successful receive is split. A failed one, or a text in which no program is found,
  // leaves the list empty and goes to enregistrer_reception, which is given the whole result
  // instead.
  if (fait.recu.reussi) programmes = decouper_programmes(nettoyer(fait.recu.texte, r.reception_nettoyer), quand);
  if (!programmes.empty()) {
    // The program open in the editor is not written over without asking.
    const std::string ouvert = fichier_programme(app);
    for (Programme_recu& p : programmes) {
      // The question is asked only for a program whose target path equals the open file's path; a
      // new program without a file has nothing to overwrite.
      if (ouvert.empty() || fichier_du_programme(dossier, p.nom) != ouvert) continue;
      const ui::Reponse rep = app.ecran.message(
          TITRE,
          cp850("Le programme ") + nom_seul(ouvert) +
              cp850(" est ouvert dans l'éditeur. Le remplacer par celui reçu ?\r\n(Non : celui reçu est enregistré sous ") +
              p.nom + "_RECU.CN)",
          ui::Boutons::oui_non);
      // Anything but a yes keeps the open file, an escape included. The name is changed in the
      // list itself, before enregistrer_programmes uses it.
      if (rep != ui::Reponse::oui) p.nom = nom_sur(p.nom + "_RECU");
    }
    en = enregistrer_programmes(programmes, dossier);
  } else {
    en = enregistrer_reception(fait.recu, r, dossier, quand);
  }
  std::string fichiers;
  for (const std::string& fi : en.fichiers) fichiers += (fichiers.empty() ? "" : " ") + fi;
  // The size logged is that of the text as received, before any cleaning. When no file was
  // written, the folder is logged in place of the names.
  journal(*e.demande, "réception", fichiers.empty() ? dossier : fichiers, fait.recu.texte.size(), en.message);
  app.ecran.message(TITRE, en.message, ui::Boutons::ok);
  // The order of the tests matters: the callback is optional and runs only once a file has been
  // saved. The window closes only if it answers true; with several programs received, just the
  // first is opened.
  if (en.reussi && !en.fichiers.empty() && e.demande->ouvrir_programme && e.demande->ouvrir_programme(en.fichiers[0]))
    f.decharger();
}

// The lines that a round trip compares: cleaned as a receive is, without "%" and empty ones.
std::string lignes_comparees(std::string_view texte) {
  std::string r;
  const std::string propre = nettoyer(texte, Nettoyage{});
  for (std::string_view l : commun::decouper_lignes(propre)) {
    // Trailing blanks go along with the line end, so "N10 G0 " and "N10 G0" compare equal. Each
    // line kept gets CR LF, whatever ended it before.
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n' || l.back() == ' ' || l.back() == '\t'))
      l.remove_suffix(1);
    if (l.empty() || l == "%") continue;
    r.append(l);
    r += "\r\n";
  }
  return r;
}

// Sends, waits for the operator to start the control's own sending, receives, then compares. Each
// stage that fails ends the check with its own message, and both transfers are journalled as they
// happen, so the send stays on record even if the return is given up.
void Verifier_Click(ui::Application& app, Etat& e) {
  const std::string texte = a_envoyer(app);
  if (texte.empty()) {
    app.ecran.message(TITRE, cp850("Le programme est vide : rien à envoyer."), ui::Boutons::ok);
    return;
  }
  const Reglages_transmission r = reglages_de(*e.demande->reglages);
  const Envoi_fait envoi = envoyer_programme(app, *e.demande, r, texte);
  journal(*e.demande, "envoi", fichier_programme(app), envoi.resultat.octets, envoi.message);
  if (!envoi.resultat.reussi) {
    app.ecran.message(TITRE, envoi.message, ui::Boutons::ok);
    return;
  }
  if (app.ecran.message(TITRE,
                        envoi.message + cp850("\r\nFaites renvoyer le programme par la commande, puis OK pour le "
                                              "recevoir (Échap : pas de vérification)."),
                        ui::Boutons::ok_echap) == ui::Reponse::abandon)
    return;
  const Reception_faite retour = recevoir_programme(app, *e.demande, r);
  // The program's own file is logged, not a new one, since the text received is only compared.
  journal(*e.demande, "réception", fichier_programme(app), retour.recu.texte.size(),
          retour.ouvert ? cp850("vérification : ") + retour.message : retour.message);
  // A receive that failed but brought some text is still compared. It ends here only when the port
  // did not open or nothing at all arrived.
  if (!retour.ouvert || (!retour.recu.reussi && retour.recu.texte.empty())) {
    app.ecran.message(TITRE, retour.message, ui::Boutons::ok);
    return;
  }
  const Aller_retour a = comparer_aller_retour(texte, retour.recu.texte);
  std::string m = a.message;
  // The receive's own message comes first, so that differences due to a cut-off transfer are read
  // in that light.
  if (!retour.recu.reussi) m = retour.message + "\r\n" + m;
  if (!a.identiques) {
    // The lines that differ, as the comparison in its text mode lists them.
    const std::string g = lignes_comparees(texte), d = lignes_comparees(retour.recu.texte);
    comparaison::Options o;
    o.mode = comparaison::Mode::texte;
    const comparaison::Resultat res = comparaison::comparer(g, d, o);
    const std::vector<std::string> l = comparaison::liste_differences(res, g, d);
    m += "\r\n" + comparaison::texte_totaux(res);
    // Only the first five entries are added below the totals: a list of 12 shows 5, while the
    // totals still cover the whole comparison.
    for (size_t k = 0; k < l.size() && k < 5; ++k) m += "\r\n" + l[k];
  }
  app.ecran.message(TITRE, m, ui::Boutons::ok);
}

void Reglages_Click(ui::Application& app, ui::Fenetre& f, Etat& e) {
  // True only when settings were written. The link line and a preview already shown depend on them
  // and are rebuilt; a preview never asked for is not made.
  if (Montrer_Reglages(app, *e.demande)) {
    montrer_liaison(app, f, e);
    if (e.apercu_montre) Apercu_Click(app, f, e);
  }
}

// The grid takes what the buttons' column leaves; the link and what is sent above it.
void disposer(ui::Fenetre& f) {
  const int dx = f.colonnes_en_plus(), dy = f.lignes_en_plus();
  // droite is the column where the buttons begin. With no extra columns the grid takes 0 to 52 and
  // the buttons 54 to 78. With 10 more, droite is 64 and the grid is 63 wide: the extra width goes
  // to the grid and the buttons keep their 25 columns.
  const int droite = 54 + dx;
  f["Liaison"].placer(0, 0, 1, 78 + dx);
  f["Programme"].placer(1, 0, 1, 78 + dx);
  f["Resume"].placer(2, 0, 1, droite - 1);
  f["Octets"].placer(3, 0, 20 + dy, droite - 1);
  const char* boutons[] = {"Envoyer", "Recevoir", "Apercu", "Verifier", "Reglages", "Fermer"};
  // Each button is 3 rows high, so the six start at rows 3, 6, 9, 12, 15 and 18.
  for (int k = 0; k < 6; ++k) f[boutons[k]].placer(3 + 3 * k, droite, 3, 25);
}

}  // namespace

// Lays out the visible part of the preview row by row, as largeur times hauteur cells. Cells
// beyond the end of a line, or below the last line, stay blank, so a scroll past the text gives an
// empty grid and no error.
std::vector<Case> cases_apercu(const std::vector<Ligne_apercu>& lignes, size_t premiere, size_t colonne, int largeur,
                               int hauteur) {
  // Brought to at least 1 before the cast, since a negative int would become a huge size_t.
  const size_t l = static_cast<size_t>(std::max(1, largeur)), h = static_cast<size_t>(std::max(1, hauteur));
  std::vector<Case> cases(l * h, Case{' ', FOND, ENCRE});
  for (size_t y = 0; y < h && premiere + y < lignes.size(); ++y) {
    size_t x = 0;
    for (const Morceau_apercu& m : lignes[premiere + y])
      for (char c : m.texte) {
        // x counts the characters of the line across its pieces. With colonne 8, the character at
        // x 10 lands in cell 2 of the row. Testing x against colonne first keeps the unsigned
        // subtraction from wrapping for characters left of the view.
        if (x >= colonne && x - colonne < l)
          cases[y * l + x - colonne] = {c, FOND, m.controle ? ENCRE_CONTROLE : ENCRE};
        ++x;
      }
  }
  return cases;
}

// Builds the window without showing it. app and demande are kept by address and must outlive the
// window returned, whereas the Etat is held by the handlers through a shared_ptr and lasts as long
// as they do.
std::unique_ptr<ui::Fenetre> creer_Transmission(ui::Application& app, Demande& demande) {
  auto fenetre = std::make_unique<ui::Fenetre>();
  ui::Fenetre& f = *fenetre;
  f.definir("Transmission", TITRE, 2, 0, 25, 80, 7, 0);
  f.maximisee = true;
  auto e = std::make_shared<Etat>();
  e->demande = &demande;

  // In tab order; disposer gives their places.
  auto bouton = [&f](const char* nom, const char* legende) {
    ui::Controle& b = f.ajouter(ui::Genre::bouton, nom, 0, 0, 3, 25, 7, 0);
    b.legende = cp850(legende);
    return &b;
  };
  bouton("Envoyer", "&Envoyer");
  bouton("Recevoir", "&Recevoir");
  bouton("Apercu", "&Aperçu de l'envoi");
  bouton("Verifier", "Envoyer puis &vérifier");
  bouton("Reglages", "Réglage&s...");
  bouton("Fermer", "&Fermer");
  ui::Controle& grille = f.ajouter(ui::Genre::grille, "Octets", 3, 0, 20, 53, FOND, ENCRE);
  f.ajouter(ui::Genre::etiquette, "Liaison", 0, 0, 1, 80, 7, 0).raccourcir_a_gauche = true;
  f.ajouter(ui::Genre::etiquette, "Programme", 1, 0, 1, 80, 7, 0).raccourcir_a_gauche = true;
  f.ajouter(ui::Genre::etiquette, "Resume", 2, 0, 1, 53, 7, 1);
  f.focus = "Envoyer";

  ui::Fenetre* pf = &f;
  ui::Application* pa = &app;
  grille.sur_touche = [pf, e](const ui::Frappe& k) { touche(*pf, *e, k); };
  f["Envoyer"].sur_clic = [pa, e] { Envoyer_Click(*pa, *e); };
  f["Recevoir"].sur_clic = [pa, pf, e] { Recevoir_Click(*pa, *pf, *e); };
  f["Apercu"].sur_clic = [pa, pf, e] { Apercu_Click(*pa, *pf, *e); };
  f["Verifier"].sur_clic = [pa, e] { Verifier_Click(*pa, *e); };
  f["Reglages"].sur_clic = [pa, pf, e] { Reglages_Click(*pa, *pf, *e); };
  f["Fermer"].sur_clic = [pf] { pf->decharger(); };
  // Places and captions are set at loading, not at creation, because they depend on the screen's
  // size and on the program as it then stands.
  f.sur_chargement = [pa, pf, e] {
    disposer(*pf);
    montrer_liaison(*pa, *pf, *e);
    pf->fixer_legende(cp850("Transmission : ") + nom_seul(e->demande->fichier_machine));
  };
  f.sur_redimensionnement = [pf, e] {
    disposer(*pf);
    // The grid's cells are computed for one size, so they are laid out again from the stored
    // preview, without preparing the bytes anew.
    if (e->apercu_montre) dessiner(*pf, *e);
  };
  return fenetre;
}

// The window is owned here for the whole of the modal call, so the caller's demande has to stay
// valid until this returns.
void Montrer_Transmission(ui::Application& app, Demande& demande) {
  auto f = creer_Transmission(app, demande);
  app.ecran.modal(*f);
}

}  // namespace transmission::fenetre
