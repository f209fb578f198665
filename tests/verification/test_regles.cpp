// The rule file: its name, the list splitting, and its reading into the table with what
// the reading has to tell.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "commun/fichiers.h"
#include "soutien/soutien.h"
#include "verification/exemple.h"
#include "verification/regles.h"

using soutien::c8;
using verification::Decouper_liste;
using verification::Lire_regles;
using verification::Message;
using verification::Nom_fichier_regles;
using verification::Regles_lues;

namespace {

// The expected messages below spell this name out in full, so changing it here means changing
// their texts too.
const std::string FICHIER = "QUEL_01.VER";

// Expected when the third line of rule 1 does not hold TROUVER. The comparison is exact, so
// accents, the \r\n and the final full stop all count.
const Message SANS_TROUVER = {
    c8("Erreur de syntaxe"),
    c8("Erreur de syntaxe dans le fichier QUEL_01.VER qui contient les règles de vérification.\r\n"
       "La règle n°1 ne comporte pas d'instruction TROUVER à la troisième ligne.")};
const Message ARGUMENT_FAUX = {
    c8("Erreur de syntaxe"),
    c8("Erreur de syntaxe dans le fichier QUEL_01.VER qui contient les règles de vérification.\r\n"
       "La règle n°1 ne comporte pas d'argument valable après l'instruction CHERCHER à la deuxième "
       "ligne. Il doit y avoir AVANT ou APRES.")};
// The "or" in this text is the French conjunction, meaning "yet"; it is not a stray English word
// to translate.
const Message LIGNE_VIDE_A_LA_FIN = {
    c8("Erreur sur le fichier de vérification"),
    c8("Le fichier QUEL_01.VER doit se terminer par\r\nune ligne contenant le caractère \"-\",\r\n"
       "or la dernière ligne est une ligne vide.\r\n\r\nVérification annulée")};

// ---- The reading, each pass and what it stops at

struct Cas_lecture {
  const char* nom;
  const char* contenu;  // nullptr: no file
  // Rules counted in the file, whether or not they reach the table: a file with a wrong second
  // rule still gives 2 here and 0 in regles.
  int nombre;
  // Both stay false when the reading stops at a trailing blank line, because the syntax has not
  // been looked at yet.
  bool syntaxe_lue, erreur_syntaxe;
  // Compared as a sequence, so the order in which the faults are told matters too.
  std::vector<Message> messages;
  size_t regles;
};

class Lecture : public ::testing::TestWithParam<Cas_lecture> {};

TEST_P(Lecture, PassagesEtMessages) {
  const Cas_lecture& c = GetParam();
  // Lire_regles receives a bare file name, so rep has to exist before the file is written and stay
  // alive until the reading is over.
  soutien::Repertoire_temporaire rep;
  if (c.contenu) rep.ecrire(FICHIER, c8(c.contenu));
  const Regles_lues lues = Lire_regles(FICHIER);
  EXPECT_EQ(lues.nombre, c.nombre);
  EXPECT_EQ(lues.syntaxe_lue, c.syntaxe_lue);
  EXPECT_EQ(lues.erreur_syntaxe, c.erreur_syntaxe);
  EXPECT_EQ(lues.messages, c.messages);
  // ok() follows the messages and not erreur_syntaxe: the trailing blank line gives no syntax
  // error, yet ok() must be false.
  EXPECT_EQ(lues.ok(), c.messages.empty());
  EXPECT_EQ(lues.table.size(), c.regles);
}

// A rule runs from its SI line to a line holding "-". The blank-line case adds one \r\n after that
// last "-", which is enough to stop the reading with one rule counted and none in the table. The
// nom of each case becomes part of the test name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, Lecture,
    ::testing::Values(
        Cas_lecture{"deux_regles",
                    "SI G41 (correction à gauche)\r\nCHERCHER AVANT\r\nTROUVER G00,G01\r\nAPRES G40\r\n-\r\n"
                    "SI M06\r\nCHERCHER AVANT\r\nTROUVER T#\r\n-\r\n",
                    2, true, false, {}, 2},
        Cas_lecture{"ligne_vide_a_la_fin", "SI M06\r\nCHERCHER AVANT\r\nTROUVER T#\r\n-\r\n\r\n", 1, false,
                    false, {LIGNE_VIDE_A_LA_FIN}, 0},
        // A rule may tell two faults before the reading stops.
        Cas_lecture{"deux_messages_pour_une_regle", "SI G41\r\nCHERCHER\r\nPAS TROUVER\r\n-\r\n", 1, true,
                    true, {ARGUMENT_FAUX, SANS_TROUVER}, 0},
        // The first rule right, the second wrong: no table at all.
        Cas_lecture{"seconde_regle_fausse",
                    "SI M06\r\nCHERCHER AVANT\r\nTROUVER T#\r\n-\r\nSI G41\r\nCHERCHER\r\nTROUVER G01\r\n-\r\n",
                    2, true, true,
                    {{c8("Erreur de syntaxe"),
                      c8("Erreur de syntaxe dans le fichier QUEL_01.VER qui contient les règles de "
                         "vérification.\r\nLa règle n°2 ne comporte pas d'argument valable après "
                         "l'instruction CHERCHER à la deuxième ligne. Il doit y avoir AVANT ou APRES.")}},
                    0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Lire_regles, FichierAbsent) {
  soutien::Repertoire_temporaire rep;
  const Regles_lues lues = Lire_regles(FICHIER);
  EXPECT_EQ(lues.nombre, -1) << "nothing was counted";
  EXPECT_FALSE(lues.syntaxe_lue);
  // ASSERT rather than EXPECT, since messages[0] below would be out of range on an empty list.
  ASSERT_EQ(lues.messages.size(), 1u);
  EXPECT_EQ(lues.messages[0],
            (Message{"Erreur sur Verif",
                     c8("Le fichier QUEL_01.VER n'a pas pu être lu : fichier ou répertoire introuvable.")}));
  EXPECT_TRUE(lues.table.empty());
}

TEST(Lire_regles, ChampsDeLExemple) {
  soutien::Repertoire_temporaire rep;
  rep.ecrire(FICHIER, exemple::regles());
  const Regles_lues lues = Lire_regles(FICHIER);
  ASSERT_TRUE(lues.ok());
  ASSERT_EQ(lues.table.size(), 2u);
  EXPECT_EQ(lues.table[0].Fonction_si, "G41");
  // The text starts right after the function, so its leading space is kept.
  EXPECT_EQ(lues.table[0].Texte_si, c8(" (correction à gauche)"));
  EXPECT_EQ(lues.table[0].Liste_limite, "G40");
  EXPECT_EQ(lues.table[1].Liste_trouver, "T#");
  EXPECT_EQ(lues.table[1].Sens_limite, "");
}

// ---- The list splitting rule

struct Cas_liste {
  const char* liste;
  std::vector<std::string> elements;
};

class Liste : public ::testing::TestWithParam<Cas_liste> {};

TEST_P(Liste, Decoupage) {
  const Cas_liste& c = GetParam();
  auto v = Decouper_liste(c.liste);
  // Copied into a vector of strings so that it has the same type as elements, whichever container
  // Decouper_liste returns.
  std::vector<std::string> obtenu(v.begin(), v.end());
  EXPECT_EQ(obtenu, c.elements);
}

// A comma closes an element, and nothing is added after a final comma: "G00," gives one element
// and ",," gives two empty ones. The empty list still gives one empty element. Spaces are kept, as
// in " G49", and the last case checks that 22 elements come through uncut.
INSTANTIATE_TEST_SUITE_P(
    Listes, Liste,
    ::testing::Values(Cas_liste{"G40", {"G40"}}, Cas_liste{"", {""}},
                      Cas_liste{"G00,G01", {"G00", "G01"}}, Cas_liste{"G00,,G01", {"G00", "", "G01"}},
                      Cas_liste{"G00,", {"G00"}}, Cas_liste{",G01", {"", "G01"}},
                      Cas_liste{",", {""}}, Cas_liste{",,", {"", ""}},
                      Cas_liste{"G40 fin, G49", {"G40 fin", " G49"}},
                      Cas_liste{"A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V",
                                {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
                                 "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V"}}));

// ---- The file name

TEST(Nom_fichier_regles, TrouveSansCasseEtDansLeRepertoireCourant) {
  // The steps build on each other: no file, then the lower-case one alone, then both. The last
  // stage needs a file system where names differing only in case can coexist.
  soutien::Repertoire_temporaire rep;
  EXPECT_EQ(Nom_fichier_regles("QUEL_01.DAT"), "");
  rep.ecrire("quel_01.ver", "-\r\n");
  // The name comes back as it is written on disk, not as derived from the machine name.
  EXPECT_EQ(Nom_fichier_regles("QUEL_01.DAT"), "quel_01.ver");
  EXPECT_EQ(Nom_fichier_regles("quel_01.dat"), "quel_01.ver");
  rep.ecrire("QUEL_01.VER", "-\r\n");
  EXPECT_EQ(Nom_fichier_regles("QUEL_01.DAT"), "QUEL_01.VER") << "the exact name first";
  EXPECT_EQ(Nom_fichier_regles("QUEL_02.DAT"), "");
  EXPECT_EQ(Nom_fichier_regles(""), "") << "no machine chosen";
  // The machine name is not trimmed: its last three characters go whatever they are.
  rep.ecrire("QUEL_03.DVER", "-\r\n");
  // Dropping the last three characters, "AT" and the space, leaves "QUEL_03.D", and adding VER
  // gives "QUEL_03.DVER".
  EXPECT_EQ(Nom_fichier_regles("QUEL_03.DAT "), "QUEL_03.DVER");
}

}  // namespace
