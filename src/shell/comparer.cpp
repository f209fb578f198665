/*
 * Compares two programs, either in a comparison window or as text for the command line. Both
 * window commands find a file name and go through comparer_avec, which reads that file as a long
 * operation before the window is shown. Comparer_en_ligne checks the request first, then reads the
 * machine's settings and both files, and lists the differences in sortie or the reason for
 * stopping in erreurs. The two ways share the rule for numbers written without a point.
 */
#include "shell/comparer.h"

#include <iconv.h>

#include <cerrno>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "comparaison/fenetre/comparaison.h"
#include "dialogues/dialogues.h"
#include "reglages/reglages.h"

namespace shell {

namespace {

using commun::cp850;
namespace cf = comparaison::fenetre;

// Taken from the settings in force for the machine; a value other than microns counts as units.
comparaison::Sans_point sans_point_de(const reglages::Reglages& r) {
  return reglages::en_vigueur(r.machine).nombres_sans_point == reglages::Nombres_sans_point::microns
             ? comparaison::Sans_point::microns
             : comparaison::Sans_point::unites;
}

// The other program read whole, as Open reads one; false after its message.
bool lire_autre(ui::Application& app, const std::string& nom, std::string& contenu) {
  // The work captures nothing from this function: it takes the file name as its argument and hands
  // back the error and the text together, so contenu is left alone unless the reading succeeds.
  struct Lecture {
    commun::Echec e;
    std::string lu;
  };
  auto fin = app.ecran.travail_long(
      cp850("Lecture du programme à comparer"),
      [](commun::Avancement& a, const std::string& fichier) {
        Lecture l;
        l.e = commun::lire_fichier(fichier, ui::LONGUEUR_MAX_TEXTE, [&l](std::string_view m) { l.lu.append(m); }, a);
        return l;
      },
      nom);
  // A reading that was stopped is not a failure: the function returns false without a message box.
  if (!fin || fin->e.code == ECANCELED) return false;
  const commun::Echec e = fin->e;
  if (e.ok()) contenu = std::move(fin->lu);
  if (!e.ok()) {
    app.ecran.message("Comparaison", commun::message_lecture(nom, e), ui::Boutons::ok);
    return false;
  }
  return true;
}

void comparer_avec(ui::Application& app, Etat& etat, const std::string& nom) {
  cf::Demande d;
  if (!lire_autre(app, nom, d.droite)) return;
  d.nom_gauche = app.principale->Titre_3.legende;
  d.nom_droite = nom;
  d.sans_point = sans_point_de(etat.reglages);
  cf::Montrer_Comparaison(app, d);
}

}  // namespace

void Comparer_avec_Click(ui::Application& app, Etat& etat) {
  dialogues::Choix_fichier choix = dialogues::FileOpen(app, "", "", "*.CN", "Comparer avec", 0, 7);
  if (choix.annule) return;
  comparer_avec(app, etat, commun::nom_complet(choix.repertoire, choix.nom));
}

void Comparer_disque_Click(ui::Application& app, Etat& etat) {
  const std::string nom = app.principale->Titre_3.legende;
  // The caption names the file to read again and also serves as the left name; when it is empty
  // there is no file to read.
  if (nom.empty()) return;
  comparer_avec(app, etat, nom);
}

std::string Verifier_comparaison(const Comparaison_demandee& demande) {
  cf::Maniere m;
  if (!cf::lire_maniere(demande.mode, m))
    return "mode de comparaison inconnu : « " + demande.mode + " » (texte, mots, tolerance ou parcours)";
  // The tolerances read here are dropped, as just their validity matters; Comparer_en_ligne reads
  // them again into its options.
  comparaison::Tolerances t;
  std::string erreur;
  if (demande.tolerances_donnees && !comparaison::lire_tolerances(demande.tolerances, t, erreur))
    return commun::utf8(erreur);
  return "";
}

// Converts byte by byte to the charset of the file names, so a character that charset lacks costs
// one '?' and not the rest of the line. With ISO-8859-1, a byte that commun::utf8 turns into C3 A9
// (é) comes out as E9.
std::string Vers_locale(std::string_view texte) {
  const std::string& jeu = commun::jeu_des_noms();
  if (jeu == "UTF-8") return commun::utf8(texte);
  std::string sortie;
  iconv_t d = iconv_open(jeu.c_str(), "UTF-8");
  // iconv does not know this charset: the text is given in UTF-8 instead.
  if (d == reinterpret_cast<iconv_t>(-1)) return commun::utf8(texte);
  for (char o : texte) {
    if (static_cast<unsigned char>(o) < 0x80) {
      sortie += o;
      continue;
    }
    std::string u = commun::utf8(std::string_view(&o, 1));
    char tampon[8];
    char* in = u.data();
    char* out = tampon;
    size_t reste = u.size(), place = sizeof tampon;
    if (iconv(d, &in, &reste, &out, &place) == static_cast<size_t>(-1))
      sortie += '?';
    else
      sortie.append(tampon, static_cast<size_t>(out - tampon));
    // Puts the converter back in its initial state, so that a failed character does not affect the
    // next one.
    iconv(d, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(d);
  return sortie;
}

// Returns 0 when there are no differences, 1 when there are some, and 2 when the request is
// refused or a file cannot be read; in that last case sortie is left untouched.
int Comparer_en_ligne(const Comparaison_demandee& demande, const std::string& machine, std::string& sortie,
                      std::string& erreurs) {
  if (std::string e = Verifier_comparaison(demande); !e.empty()) {
    erreurs += "quelmar : " + e + "\n";
    return 2;
  }
  cf::Maniere maniere = cf::Maniere::mots;
  // The result can be ignored: Verifier_comparaison has already accepted this mode, and the
  // tolerances below.
  cf::lire_maniere(demande.mode, maniere);
  comparaison::Options options;
  std::string erreur;
  if (demande.tolerances_donnees) comparaison::lire_tolerances(demande.tolerances, options.tolerances, erreur);
  if (!machine.empty()) {
    const std::string nom = commun::nom_affiche(machine);
    std::string contenu;
    // This reading serves to report a machine file that cannot be read; the settings themselves
    // are read from nom below. Without a machine, options.sans_point keeps its default.
    if (commun::Echec e = commun::lire_premiere_ligne(nom, contenu); !e.ok()) {
      erreurs += "quelmar : " + Vers_locale(commun::message_lecture(nom, e)) + "\n";
      return 2;
    }
    options.sans_point = sans_point_de(reglages::lire_reglages_machine(nom));
  }
  std::string textes[2];
  const std::string* noms[2] = {&demande.gauche, &demande.droite};
  // Left first, then right: the first file that fails ends the comparison, so one error is
  // reported even if both are unreadable.
  for (int k = 0; k < 2; ++k) {
    const std::string nom = commun::nom_affiche(*noms[k]);
    if (commun::Echec e = commun::lire_fichier(nom, textes[k], ui::LONGUEUR_MAX_TEXTE); !e.ok()) {
      erreurs += "quelmar : " + Vers_locale(commun::message_lecture(nom, e)) + "\n";
      return 2;
    }
  }
  const comparaison::Resultat r =
      cf::comparer_selon(textes[0], textes[1], maniere, options, commun::sans_avancement());
  for (const std::string& l : comparaison::liste_differences(r, textes[0], textes[1])) sortie += Vers_locale(l) + "\n";
  return r.differences() == 0 ? 0 : 1;
}

}  // namespace shell
