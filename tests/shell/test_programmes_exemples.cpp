// The bundled programs of exemples/: their bytes, and each one opened from the command
// line on its machine, renumbered (F4) and verified (F6) with the machine's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "dialogues/dialogues.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {

// EXPECT is used because an ASSERT cannot stand in a function that returns a value. After a failed
// read the caller goes on with whatever is in the string, and the failure is recorded under the
// file's name.
std::string exemple(const std::string& nom) {
  std::string contenu;
  EXPECT_TRUE(commun::lire_fichier(std::string(QUELMAR_EXEMPLES) + "/" + nom, contenu).ok()) << nom;
  return contenu;
}

// The texts here are written in the source's own encoding and go through c8 before they are
// compared with the bytes of a file or a control.
struct Programme {
  const char* nom;
  const char* machine;
  // The blocks F4 rewrites, as they read afterwards; none when the program is already
  // numbered by tens.
  std::vector<std::pair<const char*, const char*>> renumerotes;
  // The wording must match whole: the test compares the complete report, heading included, and not
  // a part of it.
  const char* violation;  // the one entry F6 reports, or nullptr
};

// In REPETE.CN the shift grows on the way down: N55 becomes N60, N100 becomes N110, then the odd
// N105 becomes N120 and N110 becomes N130. The G77 blocks must follow their targets, so N80 N140
// reads N90 N160 afterwards. FAUTIF.CN needs no renumbering and is there for its one violation.
const Programme PROGRAMMES[] = {
    {"POCHE.CN", "QUEL_01.DAT", {}, nullptr},
    {"PERCAGE.CN", "QUEL_01.DAT", {}, nullptr},
    {"ARBRE.CN", "QUEL_02.DAT", {}, nullptr},
    {"REPETE.CN",
     "QUEL_01.DAT",
     {{"N55 M08", "N60 M08"},
      {"N60 G00 X-10 Y-10", "N70 G00 X-10 Y-10"},
      {"N70 Z0", "N80 Z0"},
      {"N80 G91 G01 Z-5 F150", "N90 G91 G01 Z-5 F150"},
      {"N90 G90 G41 D3 X0 Y0 F400", "N100 G90 G41 D3 X0 Y0 F400"},
      {"N100 Y50", "N110 Y50"},
      {"N105 X90", "N120 X90"},
      {"N110 Y10", "N130 Y10"},
      {"N120 G02 X80 Y0 R10", "N140 G02 X80 Y0 R10"},
      {"N130 G01 X0", "N150 G01 X0"},
      {"N140 G40 X-10 Y-10", "N160 G40 X-10 Y-10"},
      {"N150 G77 N80 N140 (DEUXIÈME PASSE)", "N170 G77 N90 N160 (DEUXIÈME PASSE)"},
      {"N160 G77 N80 N140 (TROISIÈME PASSE)", "N180 G77 N90 N160 (TROISIÈME PASSE)"},
      {"N170 G00 Z50", "N190 G00 Z50"},
      {"N180 M05 M09", "N200 M05 M09"},
      {"N190 G91 G28 Z0", "N210 G91 G28 Z0"},
      {"N200 G28 X0 Y0", "N220 G28 X0 Y0"},
      {"N210 G90", "N230 G90"},
      {"N220 M30", "N240 M30"}},
     nullptr},
    {"FAUTIF.CN", "QUEL_01.DAT", {},
     " Il doit y avoir après la fonction G81 (cycle fixe) située au bloc N80 (ligne 10) une fonction G80,G0,G00,G1,G01,G2,G02,G3,G03 "
     "(annulation du cycle)"},
};

TEST(Programmes_exemples, CodePage850EtCRLF) {
  for (const Programme& p : PROGRAMMES) {
    SCOPED_TRACE(p.nom);
    const std::string f = exemple(p.nom);
    ASSERT_GT(f.size(), 2u);
    EXPECT_EQ(f.substr(f.size() - 2), "\r\n");
    // Checked in both directions, so a lone LF and a lone CR each fail. The bounds are tested
    // first, which keeps the look at the neighbour inside the string.
    for (size_t i = 0; i < f.size(); ++i) {
      if (f[i] == '\n') {
        EXPECT_TRUE(i > 0 && f[i - 1] == '\r') << "LF without CR at " << i;
      }
      if (f[i] == '\r') {
        EXPECT_TRUE(i + 1 < f.size() && f[i + 1] == '\n') << "CR without LF at " << i;
      }
    }
    std::string utf8 = commun::utf8(f);
    // Plain ASCII reads the same in both encodings, so a difference proves at least one accented
    // or other extended character. Without one, the round trip below would prove nothing.
    EXPECT_NE(utf8, f) << "accented comments, in code page 850";
    std::string retour;
    EXPECT_TRUE(commun::vers_cp850(utf8, retour) && retour == f);
    // 0xC3 opens the UTF-8 form of letters such as é (C3 A9). In code page 850 it is a box-drawing
    // character, which these programs do not use.
    EXPECT_EQ(f.find("\xC3"), std::string::npos) << "not UTF-8";
  }
}

TEST(Programmes_exemples, OuvertsRenumerotesEtVerifies) {
  for (const Programme& p : PROGRAMMES) {
    SCOPED_TRACE(p.nom);
    soutien::Repertoire_temporaire dir;
    std::string machine = p.machine;
    // Drops the three letters of the extension and keeps the dot: QUEL_01.DAT gives QUEL_01.VER.
    // The machine names in the table must therefore keep a three-letter extension.
    std::string regles = machine.substr(0, machine.size() - 3) + "VER";
    for (const std::string& nom : {machine, regles, std::string(p.nom)})
      dir.ecrire(nom, exemple(nom));
    const std::string original = exemple(p.nom);
    std::string attendu = original;
    // From the last block up, so that a block rewritten is not taken for another.
    for (auto r = p.renumerotes.rbegin(); r != p.renumerotes.rend(); ++r) {
      // With a line end on both sides only a whole block matches, never the start of a longer one.
      // The block must therefore have a line before it, and the replacement starts two bytes
      // further on to keep that CR LF.
      size_t i = attendu.find("\r\n" + c8(r->first) + "\r\n");
      ASSERT_NE(i, std::string::npos) << r->first;
      attendu.replace(i + 2, c8(r->first).size(), c8(r->second));
    }

    ui::sans_ecran::Ecran_test ecran;
    ui::Application app{ecran};
    shell::Etat etat_shell;
    std::string ouvert, renumerote, rapport, etat;
    // Nothing runs here: the script is only queued, and Demarrer plays it below. The handlers
    // write to the strings above by reference, so those must outlive the call.
    ecran.fenetre(dialogues::FENETRE_A_PROPOS, soutien::fermer_a_propos())
        .fenetre("Quelmarf", [&](ui::Fenetre& f) {
          ouvert = f["Prgm_Iso"].texte;
          // The answer is queued before the key is pressed, since the question comes up while the
          // key is being handled.
          ecran.repondre(c8("Renumérotation des blocs"), Reponse::oui);
          ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f4));
          renumerote = f["Prgm_Iso"].texte;
          ecran.repondre(c8("Avertissement !"), Reponse::ok).fenetre("Verif1", [&](ui::Fenetre& v) {
            ui::cliquer(v, "Lancer");
            // Read before Sortir, while the controls of the box are still there.
            rapport = v["Texte_erreur"].texte;
            etat = v["Action"].legende;
            ui::cliquer(v, "Sortir");
          });
          ASSERT_TRUE(ui::presser_raccourci(f, ui::Touche::f6));
          // Renumbered, the program is changed: closing asks first.
          ecran.repondre("Quelmar Ouvrir", Reponse::non);
          f.fermer_par_boite();
        });
    // Every box is one the script expects: no unresolved reference, no syntax error.
    EXPECT_EQ(shell::Demarrer(app, etat_shell, {machine, p.nom}), 0);
    EXPECT_TRUE(ecran.script_epuise()) << ecran.reste();
    // Opening must not alter a byte, line ends and accents included.
    EXPECT_EQ(ouvert, original);
    EXPECT_EQ(renumerote, attendu);
    if (p.violation) {
      EXPECT_EQ(rapport, c8(" Erreur trouvée dans le programme ISO :\r\n\r\n") + c8(p.violation));
      EXPECT_EQ(etat, c8("Vérification terminée : 1 erreur détectée."));
    } else {
      EXPECT_EQ(rapport, "");
      EXPECT_EQ(etat, c8("Vérification terminée : pas d'erreur détectée."));
    }
  }
}

}  // namespace
