// Charger_regles: the rule file loaded into the window's labels, its messages shown.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "commun/fichiers.h"
#include "commun/noms.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"
#include "verification/exemple.h"
#include "verification/fenetre/verification.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Nom_fichier_regles;
using verification::Regle;
using verification::fenetre::Charger_regles;

namespace {

// The messages and captions expected below spell this name out in full, so renaming the file here
// means changing them as well.
const std::string FICHIER = "QUEL_01.VER";

// The reference binds to a static that exemple::regles() builds on its first call, so the text is
// ready whatever order the globals of the different sources are initialised in.
const std::string& EXEMPLE = exemple::regles();

using Message = std::pair<std::string, std::string>;  // title, text

// The rule number n counts from 1, and detail comes without its final period, which is added here:
// syntaxe(1, "doit se terminer par un -") ends in "La règle n°1 doit se terminer par un -.".
Message syntaxe(int n, const char* detail) {
  return {c8("Erreur de syntaxe"),
          c8("Erreur de syntaxe dans le fichier QUEL_01.VER qui contient les règles de "
             "vérification.\r\nLa règle n°") +
              std::to_string(n) + " " + c8(detail) + "."};
}

// The argument is the last line without its line end. It goes into the text as given, not through
// c8, so a caller has to pass it as the bytes stand in the rule file.
Message fin_de_fichier(const std::string& derniere) {
  std::string t = c8("Le fichier QUEL_01.VER doit se terminer par\r\n"
                     "une ligne contenant le caractère \"-\",\r\n"
                     "or la dernière ligne est ");
  // The sentence so far ends in "est ", and both branches complete it: an empty line gives "est
  // une ligne vide.", while "fin" gives "est :" and then "fin" in quotes on a line of its own.
  t += derniere.empty() ? c8("une ligne vide.") : ":\r\n\"" + derniere + "\"";
  t += c8("\r\n\r\nVérification annulée");
  return {c8("Erreur sur le fichier de vérification"), t};
}

// The caption left on the action label tells how far a load went. This one stays when the file
// cannot be read or its last line is wrong, SYNTAXE stays after a load that succeeds, and ERREUR
// replaces it once a rule is refused. All three are kept unconverted, so each comparison passes
// them through c8.
const char* CHARGEMENT = "Chargement du fichier QUEL_01.VER ...";
const char* SYNTAXE = "Vérification de la syntaxe du fichier QUEL_01.VER ...";
const char* ERREUR = "Erreur de syntaxe dans le fichier QUEL_01.VER .";

// What a load leaves behind, copied out so that it outlives the screen, the labels and the scratch
// directory. The messages keep the order in which they were shown.
struct Resultat {
  bool ok = false;
  std::vector<Regle> table;
  std::vector<Message> messages;
  std::string action, nombre;
};

// Loads a file written in a scratch directory; every message box is answered OK.
Resultat charger(const std::string* contenu, size_t boites_prevues = 4) {
  // Declared first and kept until the return, since the loader is given a bare file name and has
  // to find it in this directory.
  soutien::Repertoire_temporaire rep;
  // A null pointer means that no file is written at all, which is not the same as an empty string:
  // that one writes an empty file, and the loader then complains of its last line instead of
  // failing to read it.
  if (contenu) rep.ecrire(FICHIER, *contenu);
  ui::sans_ecran::Ecran_test ecran;
  // The answers are queued before the load because the loader asks while it runs. The cases here
  // show two boxes at most, so the default of four leaves a margin.
  for (size_t i = 0; i < boites_prevues; ++i) ecran.repondre("", ui::Reponse::ok);
  ui::Controle action, nombre;
  // Both labels start with a caption the loader does not write, so a label it left alone can be
  // told from one it set. FichierAbsent relies on this for the count.
  action.legende = "avant";
  nombre.legende = "avant";
  Resultat r;
  r.ok = Charger_regles(ecran, FICHIER, action, nombre, r.table);
  for (const auto& b : ecran.messages()) {
    // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile
    // in a function that returns a Resultat.
    EXPECT_EQ(b.boutons, ui::Boutons::ok);
    r.messages.emplace_back(b.titre, b.texte);
  }
  r.action = action.legende;
  r.nombre = nombre.legende;
  return r;
}

// ---- Loader cases

struct Cas_chargement {
  // Becomes part of the test's name, so it has to be unique in the table and made of ASCII
  // letters, digits and underscores only.
  const char* nom;
  std::string contenu;
  bool ok;
  std::vector<Message> messages;
  std::string action;
  // The count is shown after a blank, as in " 2". It is a count of the lines that begin with SI in
  // any case, not of the valid blocks: "Sinon rien" is counted and "TOTO" is not.
  std::string nombre;
};

class Chargement : public ::testing::TestWithParam<Cas_chargement> {};

// The messages are compared as a whole list, so an extra box, a missing one or two in the wrong
// order fails the case just as a wrong text does.
TEST_P(Chargement, MessagesEtEtiquettes) {
  const Cas_chargement& c = GetParam();
  Resultat r = charger(&c.contenu);
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.messages, c.messages);
  EXPECT_EQ(r.action, c.action);
  EXPECT_EQ(r.nombre, c.nombre);
  // Holds even when earlier rules were good: with BLOC_A followed by a faulty second rule, the
  // first is not kept either.
  if (!c.ok) {
    EXPECT_TRUE(r.table.empty()) << "a failed load leaves no table";
  }
}

// One valid rule closed by its dash and line end, so whatever is appended to it starts rule 2.
const std::string BLOC_A = "SI G41\r\nCHERCHER AVANT\r\nTROUVER G01\r\n-\r\n";

// The last line is judged before any rule: it must be exactly "-", with or without a line end
// after it, and the count is already shown when that check fails. Rules are then read up to the
// number of SI lines counted, but the first is read even when the count is 0, hence the error on
// rule 1 for a lone dash. "TOTO" after BLOC_A is therefore not reached, while "Sinon rien" raises
// the count to 2 and is read as a faulty rule. A bad CHERCHER argument does not end the reading of
// its rule, so a second message can follow; later rules are not looked at.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, Chargement,
    ::testing::Values(
        Cas_chargement{"exemple", EXEMPLE, true, {}, c8(SYNTAXE), " 2"},
        Cas_chargement{"exemple_sans_fin_de_ligne", EXEMPLE.substr(0, EXEMPLE.size() - 2), true,
                       {}, c8(SYNTAXE), " 2"},
        Cas_chargement{"ligne_vide_a_la_fin", EXEMPLE + "\r\n", false, {fin_de_fichier("")},
                       c8(CHARGEMENT), " 2"},
        Cas_chargement{"derniere_ligne_texte", BLOC_A + "fin", false, {fin_de_fichier("fin")},
                       c8(CHARGEMENT), " 1"},
        Cas_chargement{"derniere_ligne_tiret_blanc", BLOC_A + "- \r\n", false,
                       {fin_de_fichier("- ")}, c8(CHARGEMENT), " 1"},
        Cas_chargement{"fichier_vide", "", false, {fin_de_fichier("")}, c8(CHARGEMENT), " 0"},
        Cas_chargement{"seulement_un_tiret", "-\r\n", false,
                       {syntaxe(1, "ne commence pas par l'instruction SI")}, c8(ERREUR), " 0"},
        Cas_chargement{"si_en_toute_casse",
                       "si G41\r\nchercher avant\r\ntrouver G01\r\napres G40\r\n-\r\n"
                       "Si G42\r\nChercher Apres\r\nTrouver G40\r\n-\r\n"
                       "sI G43\r\nCHERCHER AVANT\r\nTROUVER T#\r\n-\r\n",
                       true, {}, c8(SYNTAXE), " 3"},
        Cas_chargement{"ligne_vide_entre_deux_blocs", BLOC_A + "\r\n" + BLOC_A, false,
                       {syntaxe(2, "ne commence pas par l'instruction SI")}, c8(ERREUR), " 2"},
        Cas_chargement{"ligne_si_apres_le_dernier_bloc", BLOC_A + "Sinon rien\r\n-\r\n", false,
                       {syntaxe(2, "ne comporte pas d'instruction CHERCHER à la deuxième ligne")},
                       c8(ERREUR), " 2"},
        Cas_chargement{"texte_apres_le_dernier_bloc", BLOC_A + "TOTO\r\n-\r\n", true, {},
                       c8(SYNTAXE), " 1"},
        Cas_chargement{"pas_de_chercher", "SI G41\r\nTROUVER G01\r\n-\r\n", false,
                       {syntaxe(1, "ne comporte pas d'instruction CHERCHER à la deuxième ligne")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"chercher_av_refuse", BLOC_A + "SI G42\r\nCHERCHER AV\r\nTROUVER G01\r\n-\r\n",
                       false,
                       {syntaxe(2, "ne comporte pas d'argument valable après l'instruction CHERCHER "
                                   "à la deuxième ligne. Il doit y avoir AVANT ou APRES")},
                       c8(ERREUR), " 2"},
        // "AVANT" from character 9 is not an argument.
        Cas_chargement{"chercher_colle", "SI G41\r\nCHERCHERAVANT\r\nTROUVER G01\r\n-\r\n", false,
                       {syntaxe(1, "ne comporte pas d'argument valable après l'instruction CHERCHER "
                                   "à la deuxième ligne. Il doit y avoir AVANT ou APRES")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"chercher_sans_argument_puis_pas_de_trouver",
                       "SI G41\r\nCHERCHER\r\nPAS TROUVER\r\n-\r\n", false,
                       {syntaxe(1, "ne comporte pas d'argument valable après l'instruction CHERCHER "
                                   "à la deuxième ligne. Il doit y avoir AVANT ou APRES"),
                        syntaxe(1, "ne comporte pas d'instruction TROUVER à la troisième ligne")},
                       c8(ERREUR), " 1"},
        // After a bad CHERCHER argument the limit line is read but line 5 is not checked.
        Cas_chargement{"argument_faux_et_limite", "SI G41\r\nCHERCHER\r\nTROUVER G01\r\nAPRES G40\r\nfin\r\n-\r\n",
                       false,
                       {syntaxe(1, "ne comporte pas d'argument valable après l'instruction CHERCHER "
                                   "à la deuxième ligne. Il doit y avoir AVANT ou APRES")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"argument_faux_et_limite_invalide",
                       "SI G41\r\nCHERCHER PLUS TARD\r\nTROUVER G01\r\nAVANT\r\n-\r\n", false,
                       {syntaxe(1, "ne comporte pas d'argument valable après l'instruction CHERCHER "
                                   "à la deuxième ligne. Il doit y avoir AVANT ou APRES"),
                        syntaxe(1, "comporte une quatrième ligne contenant une instruction AVANT ou "
                                   "APRES suivie d'un paramètre non valide")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"limite_seule", "SI G41\r\nCHERCHER AVANT\r\nTROUVER G01\r\nAVANT\r\n-\r\n",
                       false,
                       {syntaxe(1, "comporte une quatrième ligne contenant une instruction AVANT ou "
                                   "APRES suivie d'un paramètre non valide")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"limite_de_six_caracteres",
                       "SI G41\r\nCHERCHER AVANT\r\nTROUVER G01\r\nAPRES \r\n-\r\n", false,
                       {syntaxe(1, "comporte une quatrième ligne contenant une instruction AVANT ou "
                                   "APRES suivie d'un paramètre non valide")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"limite_plus_tard",
                       "SI G41\r\nCHERCHER AVANT\r\nTROUVER G01\r\nPLUS TARD G40\r\n-\r\n", false,
                       {syntaxe(1, "comporte une quatrième ligne qui ne commence pas par "
                                   "l'instruction AVANT ou APRES")},
                       c8(ERREUR), " 1"},
        Cas_chargement{"pas_de_tiret_apres_la_limite",
                       "SI G41\r\nCHERCHER AVANT\r\nTROUVER G01\r\nAPRES G40\r\nAPRES G49\r\n-\r\n",
                       false, {syntaxe(1, "doit se terminer par un -")}, c8(ERREUR), " 1"},
        Cas_chargement{"erreur_a_la_deuxieme_regle_arrete",
                       BLOC_A + "SI G42\r\nCHERCHER AVANT\r\nG01\r\n-\r\nSI\r\n-\r\n", false,
                       {syntaxe(2, "ne comporte pas d'instruction TROUVER à la troisième ligne")},
                       c8(ERREUR), " 3"},
        Cas_chargement{"declencheur_vide_refuse",
                       "SI  G41\r\nCHERCHER AVANT\r\nTROUVER G01\r\n-\r\n", false,
                       {syntaxe(1, "ne désigne aucune fonction après l'instruction SI")}, c8(ERREUR),
                       " 1"},
        Cas_chargement{"si_seul_refuse", "SI\r\nCHERCHER AVANT\r\nTROUVER G01\r\n-\r\n", false,
                       {syntaxe(1, "ne désigne aucune fonction après l'instruction SI")}, c8(ERREUR),
                       " 1"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Charger_regles, FichierAbsent) {
  // A file gone, or that cannot be read, is named with the reason.
  Resultat r = charger(nullptr);
  EXPECT_FALSE(r.ok);
  // An ASSERT, because the lines after it index the first message.
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], Message("Erreur sur Verif", commun::message_lecture(FICHIER, {ENOENT})));
  // The same text written out in full, since the comparison above would still hold if
  // message_lecture changed its wording.
  EXPECT_EQ(r.messages[0].second,
            c8("Le fichier QUEL_01.VER n'a pas pu être lu : fichier ou répertoire introuvable."));
  // The caption is set before the file is read, so it shows even though the read fails.
  EXPECT_EQ(r.action, c8(CHARGEMENT));
  EXPECT_EQ(r.nombre, "avant") << "nothing was counted";
}

// A machine file whose name code page 850 cannot show: its rule file is found and read.
TEST(Charger_regles, NomQueLaPageNePeutMontrer) {
  // No object holds this setting, so it would outlast the test; the last statement sets it again
  // for the tests that follow.
  commun::fixer_jeu_des_noms("UTF-8");
  soutien::Repertoire_temporaire rep;
  rep.ecrire("quel_日本.dat", "' Machine\r\n");
  rep.ecrire("QUEL_日本.VER", EXEMPLE);
  // Each "?" stands for one character, not one byte, so two of them match the two characters of
  // the name. Each comes back as a single \xFE byte.
  std::vector<std::string> machines = commun::chercher_fichiers("", "quel_??.dat");
  ASSERT_EQ(machines, std::vector<std::string>{"quel_\xFE\xFE.dat"});
  commun::oublier_noms();  // only what the lookup of the rule file itself lists
  // The derived name is in capitals with the extension VER, and the \xFE bytes are carried over
  // unchanged. They no longer say which characters they stood for, so the loader has to find the
  // real file from them.
  const std::string nom = Nom_fichier_regles(machines[0]);
  EXPECT_EQ(nom, "QUEL_\xFE\xFE.VER");
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle action, nombre;
  std::vector<Regle> table;
  EXPECT_TRUE(Charger_regles(ecran, nom, action, nombre, table));
  // Two rules can only come from the example's text, which shows that the right file was opened
  // and not merely that something was.
  EXPECT_EQ(table.size(), 2u);
  commun::fixer_jeu_des_noms("");
}

TEST(Charger_regles, FichierIllisibleEtSansCanal) {
  soutien::Repertoire_temporaire rep;
  // On Linux a directory can be opened for reading but the read itself fails with EISDIR, which
  // takes the loader past the opening and into a read error.
  std::filesystem::create_directory(rep.chemin(FICHIER));  // opened, but no file to read
  ui::sans_ecran::Ecran_test ecran;
  ecran.repondre("Erreur sur Verif", ui::Reponse::ok);
  ui::Controle action, nombre;
  std::vector<Regle> table;
  EXPECT_FALSE(Charger_regles(ecran, FICHIER, action, nombre, table));
  ASSERT_EQ(ecran.messages().size(), 1u);
  EXPECT_EQ(ecran.messages()[0].texte, commun::message_lecture(FICHIER, {EISDIR}));
#ifndef __SANITIZE_ADDRESS__
  // The directory has to go first, as the file written next takes the same name.
  std::filesystem::remove(rep.chemin(FICHIER));
  // If this file could be read, its lone dash would give a syntax error on rule 1, so the disk
  // message expected below cannot come from its content.
  rep.ecrire(FICHIER, "-\r\n");
  ecran.repondre("Erreur sur Verif", ui::Reponse::ok);
  {
    // The inner block limits the life of plein to this one call, so that it is gone before the
    // checks that follow.
    soutien::Plus_de_canal plein;
    EXPECT_FALSE(Charger_regles(ecran, FICHIER, action, nombre, table));
  }
  // The screen is the one used above and keeps its earlier message, so the new one is second, at
  // index 1.
  ASSERT_EQ(ecran.messages().size(), 2u);
  EXPECT_EQ(ecran.messages()[1].texte, c8("Accès disque impossible!"));
#endif
}

// Follows both shapes of rule through the loader. A code list ends at the first blank and the rest
// of the line, blank included, becomes its text: "TROUVER G00,G01 (déplacement)" gives "G00,G01"
// and " (déplacement)". AVANT and APRES are stored as "AV" and "AP", and a rule without a limit
// line has both limit fields empty.
TEST(Charger_regles, ChampsDeLExemple) {
  Resultat r = charger(&EXEMPLE);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.table.size(), 2u);
  const Regle& a = r.table[0];
  EXPECT_EQ(a.Fonction_si, "G41");
  EXPECT_EQ(a.Texte_si, c8(" (correction à gauche)"));
  EXPECT_EQ(a.Sens_recherche, "AV");
  EXPECT_EQ(a.Liste_trouver, "G00,G01");
  EXPECT_EQ(a.Texte_trouver, c8(" (déplacement)"));
  EXPECT_EQ(a.Sens_limite, "AP");
  EXPECT_EQ(a.Liste_limite, "G40");
  const Regle& b = r.table[1];
  EXPECT_EQ(b.Fonction_si, "M06");
  EXPECT_EQ(b.Texte_si, "");
  EXPECT_EQ(b.Sens_recherche, "AV");
  EXPECT_EQ(b.Liste_trouver, "T#");
  EXPECT_EQ(b.Texte_trouver, "");
  EXPECT_EQ(b.Sens_limite, "");
  EXPECT_EQ(b.Liste_limite, "");
}

// How each line of a valid block goes into the rule.
struct Cas_champs {
  const char* nom;
  std::string si, chercher, trouver, limite;  // limite "" = a four-line block
  // Filled by position in the table below, so the order of the fields in Regle matters: moving one
  // there changes what every row expects.
  Regle attendu;
};

class Champs : public ::testing::TestWithParam<Cas_champs> {};

TEST_P(Champs, LigneParLigne) {
  const Cas_champs& c = GetParam();
  std::string f = c.si + "\r\n" + c.chercher + "\r\n" + c.trouver + "\r\n";
  // An empty limit leaves the line out altogether instead of writing a blank one, so the dash
  // directly follows the TROUVER line.
  if (!c.limite.empty()) f += c.limite + "\r\n";
  f += "-\r\n";
  Resultat r = charger(&f);
  // On failure the loader's own first message is printed, which tells which line of the block it
  // refused.
  ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].second);
  ASSERT_EQ(r.table.size(), 1u);
  const Regle& g = r.table[0];
  const Regle& a = c.attendu;
  // Compared field by field so that a failure names the field that went wrong.
  EXPECT_EQ(g.Fonction_si, a.Fonction_si);
  EXPECT_EQ(g.Texte_si, a.Texte_si);
  EXPECT_EQ(g.Sens_recherche, a.Sens_recherche);
  EXPECT_EQ(g.Liste_trouver, a.Liste_trouver);
  EXPECT_EQ(g.Texte_trouver, a.Texte_trouver);
  EXPECT_EQ(g.Sens_limite, a.Sens_limite);
  EXPECT_EQ(g.Liste_limite, a.Liste_limite);
}

// The fields are cut by position. The character after SI or TROUVER is skipped whatever it is:
// "SIG41" loses its G and gives "41", and "TROUVERxM5" gives "M5". The direction may stand
// anywhere in the CHERCHER argument, and AVANT wins when both words are there. A limit line needs
// at least seven characters, and its list is everything from the seventh on, so "G40 fin" stays
// whole where a TROUVER line would be split at the blank. An empty TROUVER list is accepted,
// unlike an empty SI.
INSTANTIATE_TEST_SUITE_P(
    Blocs, Champs,
    ::testing::Values(
        Cas_champs{"sig41", "SIG41", "CHERCHER AVANT", "TROUVER G0", "",
                   {"41", "", "AV", "G0", "", "", ""}},
        Cas_champs{"troisieme_caractere_saute", "SI-M3 x", "CHERCHER APRES", "TROUVERxM5", "",
                   {"M3", " x", "AP", "M5", "", "", ""}},
        Cas_champs{"chercher_vers_l_avant", "SI M3", "CHERCHER vers l'avant", "TROUVER M5", "",
                   {"M3", "", "AV", "M5", "", "", ""}},
        Cas_champs{"avant_teste_d_abord", "SI M3", "CHERCHER apres ou avant", "TROUVER M5", "",
                   {"M3", "", "AV", "M5", "", "", ""}},
        // The argument counts from character 10 only.
        Cas_champs{"argument_au_dixieme", "SI M3", "CHERCHERAAPRES", "TROUVER M5", "",
                   {"M3", "", "AP", "M5", "", "", ""}},
        Cas_champs{"limite_avant", "SI G41", "CHERCHER AVANT", "TROUVER G0,G1 (texte)", "AVANT G40",
                   {"G41", "", "AV", "G0,G1", " (texte)", "AV", "G40"}},
        Cas_champs{"limite_en_minuscules", "SI G41", "CHERCHER AVANT", "TROUVER G0", "apres G40",
                   {"G41", "", "AV", "G0", "", "AP", "G40"}},
        Cas_champs{"limite_de_sept_caracteres", "SI G41", "CHERCHER AVANT", "TROUVER G0", "APRES X",
                   {"G41", "", "AV", "G0", "", "AP", "X"}},
        Cas_champs{"texte_apres_la_limite", "SI G41", "CHERCHER AVANT", "TROUVER G0",
                   "APRES G40 fin", {"G41", "", "AV", "G0", "", "AP", "G40 fin"}},
        Cas_champs{"codes_tels_qu_ecrits", "si g41 (Gauche)", "chercher avant", "trouver g0,T#",
                   "", {"g41", " (Gauche)", "AV", "g0,T#", "", "", ""}},
        Cas_champs{"trouver_vide", "SI G41", "CHERCHER AVANT", "TROUVER", "",
                   {"G41", "", "AV", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
