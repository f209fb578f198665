// The machine settings file: its keys and values, the defaults, the messages with their
// lines, the writer that keeps the rest of the file, and where the file is looked for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "reglages/reglages.h"

using namespace reglages;
namespace fs = std::filesystem;

namespace {

// Runs the settings reader, the one-key writer and the file lookup through tables of cases, with a
// trace that names the failing row. Accented settings text goes through commun::cp850 on its way
// in, and messages come back through commun::utf8 for printing and for most comparisons. A key
// that is absent or refused stays unset in Machine, and en_vigueur fills the gaps with defaults
// that depend on the machine type. The first tests work on strings alone; those on the Fichiers
// fixture use a scratch tree with its own environment, and follow a setting from lookup through
// reading to writing, either beside the machine or in the user's copy.
std::string c8(const char* utf8) { return commun::cp850(utf8); }

// Starts from a Machine with no key set, so f states just what a case expects to differ from an
// empty file.
Machine avec(std::function<void(Machine&)> f) {
  Machine m;
  f(m);
  return m;
}

// One message per line in UTF-8, for the failure output; the library's own text is CP850 and would
// print its accents wrongly.
std::string textes(const std::vector<Message>& messages) {
  std::string t;
  for (const Message& m : messages) t += commun::utf8(m.texte) + "\n";
  return t;
}

}  // namespace

TEST(Lecture, ChaqueCleEtChaqueValeur) {
  // Besides plain decimals, the rows accept a leading point (.5 is 0.5), a plus sign (+100) and a
  // tab between the two numbers of a course. Zero is a valid changement_outil, whereas rapide must
  // be greater than 0.
  struct Cas {
    const char* ligne;
    Machine attendu;
  } cas[] = {
      {"type = fraiseuse", avec([](Machine& m) { m.type = Type_machine::fraiseuse; })},
      {"type = tour", avec([](Machine& m) { m.type = Type_machine::tour; })},
      {"codes_g = iso", avec([](Machine& m) { m.codes_g = Codes_g::iso; })},
      {"codes_g = tour_a", avec([](Machine& m) { m.codes_g = Codes_g::tour_a; })},
      {"x = rayon", avec([](Machine& m) { m.x = Mode_x::rayon; })},
      {"x = diametre", avec([](Machine& m) { m.x = Mode_x::diametre; })},
      {"x = diamètre", avec([](Machine& m) { m.x = Mode_x::diametre; })},
      {"avance = minute", avec([](Machine& m) { m.avance = Mode_avance::minute; })},
      {"avance = tour", avec([](Machine& m) { m.avance = Mode_avance::tour; })},
      {"unites = mm", avec([](Machine& m) { m.unites = Unites::mm; })},
      {"unites = pouce", avec([](Machine& m) { m.unites = Unites::pouce; })},
      {"nombres_sans_point = unites", avec([](Machine& m) { m.nombres_sans_point = Nombres_sans_point::unites; })},
      {"nombres_sans_point = unités", avec([](Machine& m) { m.nombres_sans_point = Nombres_sans_point::unites; })},
      {"nombres_sans_point = microns", avec([](Machine& m) { m.nombres_sans_point = Nombres_sans_point::microns; })},
      {"rapide = 10000", avec([](Machine& m) { m.rapide = 10000; })},
      {"rapide = 7500.5", avec([](Machine& m) { m.rapide = 7500.5; })},
      {"changement_outil = 0", avec([](Machine& m) { m.changement_outil = 0; })},
      {"changement_outil = 4.5", avec([](Machine& m) { m.changement_outil = 4.5; })},
      {"changement_outil = .5", avec([](Machine& m) { m.changement_outil = 0.5; })},
      {"course_x = -250 250", avec([](Machine& m) { m.course_x = Course{-250, 250}; })},
      {"course_y = 0 400.5", avec([](Machine& m) { m.course_y = Course{0, 400.5}; })},
      {"course_z = -300\t+100", avec([](Machine& m) { m.course_z = Course{-300, 100}; })},
      // Names and words ignore case; blanks and tabs around "=" and at the end do not count.
      {"TYPE=Tour", avec([](Machine& m) { m.type = Type_machine::tour; })},
      {"\t  Codes_G\t=  TOUR_A   ", avec([](Machine& m) { m.codes_g = Codes_g::tour_a; })},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    // The line is put under [machine] because a key outside a section sets nothing and gives a
    // message. c8 turns the è of diamètre into the single byte it has in a CP850 file, so the
    // accented spelling is tested as the reader meets it.
    Reglages r = lire_reglages("[machine]\r\n" + c8(c.ligne) + "\r\n", "QUEL_01.CFG");
    EXPECT_EQ(r.machine, c.attendu);
    EXPECT_TRUE(r.messages.empty()) << textes(r.messages);
    // Keys of [machine] must not end up in the list kept for the other section.
    EXPECT_TRUE(r.transmission.empty());
  }
}

TEST(Lecture, LesMotsEcritsSontCeuxQueLeLecteurPrend) {
  // mot gives the spelling without accents, as in diametre, although the reader also takes
  // diamètre. Its result is what goes into a file, so a change here changes what gets written.
  EXPECT_EQ(mot(Type_machine::tour), "tour");
  EXPECT_EQ(mot(Codes_g::tour_a), "tour_a");
  EXPECT_EQ(mot(Mode_x::diametre), "diametre");
  EXPECT_EQ(mot(Mode_avance::minute), "minute");
  EXPECT_EQ(mot(Unites::pouce), "pouce");
  EXPECT_EQ(mot(Nombres_sans_point::microns), "microns");
  // Feeds the words from mot back through the reader, which ties the two sides together: a word
  // changed in one and not in the other fails here.
  Reglages r = lire_reglages("[machine]\ntype = " + std::string(mot(Type_machine::fraiseuse)) + "\nx = " +
                                 std::string(mot(Mode_x::rayon)) + "\n",
                             "QUEL_01.CFG");
  EXPECT_EQ(r.machine.type, Type_machine::fraiseuse);
  EXPECT_EQ(r.machine.x, Mode_x::rayon);
}

TEST(Lecture, ValeursParDefaut) {
  struct Cas {
    const char* quoi;
    Machine machine;
    // The type to assume when the machine gives none, as when the program itself says it is for a
    // lathe. A type given in the settings wins over it.
    Type_machine sans_type;
    Machine_en_vigueur attendu;
  } cas[] = {
      {"rien sur une fraiseuse", {}, Type_machine::fraiseuse,
       {Type_machine::fraiseuse, Codes_g::iso, Mode_x::rayon, Mode_avance::minute, Unites::mm,
        Nombres_sans_point::unites}},
      {"rien, le programme dit tour", {}, Type_machine::tour,
       {Type_machine::tour, Codes_g::tour_a, Mode_x::rayon, Mode_avance::tour, Unites::mm, Nombres_sans_point::unites}},
      {"type = tour l'emporte", avec([](Machine& m) { m.type = Type_machine::tour; }), Type_machine::fraiseuse,
       {Type_machine::tour, Codes_g::tour_a, Mode_x::rayon, Mode_avance::tour, Unites::mm, Nombres_sans_point::unites}},
      {"type = fraiseuse l'emporte", avec([](Machine& m) { m.type = Type_machine::fraiseuse; }), Type_machine::tour,
       {Type_machine::fraiseuse, Codes_g::iso, Mode_x::rayon, Mode_avance::minute, Unites::mm,
        Nombres_sans_point::unites}},
      {"tour LinuxCNC", avec([](Machine& m) {
         // Each default of a lathe is overridden here. The type alone would give tour_a and feed
         // per turn, but the explicit iso and minute stand: defaults fill absent keys and do not
         // correct those given.
         m.type = Type_machine::tour;
         m.codes_g = Codes_g::iso;
         m.avance = Mode_avance::minute;
         m.x = Mode_x::diametre;
         m.unites = Unites::pouce;
         m.nombres_sans_point = Nombres_sans_point::microns;
       }),
       Type_machine::fraiseuse,
       {Type_machine::tour, Codes_g::iso, Mode_x::diametre, Mode_avance::minute, Unites::pouce,
        Nombres_sans_point::microns}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    // The type is settled first, from the machine or else from sans_type, and then decides two
    // defaults: tour gives tour_a and feed per turn, fraiseuse gives iso and feed per minute. The
    // defaults for x, unites and nombres_sans_point are the same for both types.
    Machine_en_vigueur e = en_vigueur(c.machine, c.sans_type);
    EXPECT_EQ(e.type, c.attendu.type);
    EXPECT_EQ(e.codes_g, c.attendu.codes_g);
    EXPECT_EQ(e.x, c.attendu.x);
    EXPECT_EQ(e.avance, c.attendu.avance);
    EXPECT_EQ(e.unites, c.attendu.unites);
    EXPECT_EQ(e.nombres_sans_point, c.attendu.nombres_sans_point);
  }
  // Nothing given: every key is "not given", and nothing is said.
  Reglages vide = lire_reglages("", "QUEL_01.CFG");
  EXPECT_EQ(vide.machine, Machine{});
  // Absent is not the same as zero: a caller can tell that no rapid rate was given, instead of
  // receiving one of 0.
  EXPECT_FALSE(vide.machine.rapide.has_value());
  EXPECT_FALSE(vide.machine.course_x.has_value());
  EXPECT_TRUE(vide.messages.empty());
}

TEST(Lecture, TransmissionGardeeEnTexte) {
  std::string fichier =
      "[transmission]\r\n"
      "port = tcp:atelier-7:4001\r\n"
      "vitesse=4800\r\n"
      "bits = 7\r\nparite = paire\r\narret = 2\r\ncontrole = xon_xoff\r\nfin_de_bloc = LFCRCR\r\n"
      "debut = \\NUL*50 %\r\nfin = %\r\ndelai_debut = 1\r\ndelai_ligne = 20\r\nattendre_xon = oui\r\n"
      "attente_xon = 60\r\nreception_fin = silence\r\nreception_silence = 5\r\n"
      "reception_dossier = /atelier/recus\r\nreception_nettoyer = oui\r\n"
      "Vitesse = 9600\r\n"
      "baud = 9600\r\n";
  Reglages r = lire_reglages(fichier, "QUEL_02.CFG");
  ASSERT_EQ(r.transmission.size(), CLES_TRANSMISSION.size());
  for (size_t i = 0; i < CLES_TRANSMISSION.size(); ++i) {
    EXPECT_EQ(r.transmission[i].cle, CLES_TRANSMISSION[i]);
    EXPECT_EQ(r.transmission[i].ligne, static_cast<int>(i) + 2);
  }
  // valeur_transmission returns null for a key that was not given, so the pointer is checked
  // before it is dereferenced.
  ASSERT_NE(valeur_transmission(r, "port"), nullptr);
  EXPECT_EQ(*valeur_transmission(r, "port"), "tcp:atelier-7:4001");
  EXPECT_EQ(*valeur_transmission(r, "vitesse"), "4800");  // the first one counts
  // The value is kept as typed, with its backslash, its repeat count and its inner space. The
  // reader does not interpret transmission values.
  EXPECT_EQ(*valeur_transmission(r, "debut"), "\\NUL*50 %");
  EXPECT_EQ(*valeur_transmission(r, "reception_dossier"), "/atelier/recus");
  ASSERT_EQ(r.messages.size(), 2u) << textes(r.messages);
  // Vitesse differs from vitesse by its case alone and still counts as the same key, so its 9600
  // is reported and dropped.
  EXPECT_EQ(r.messages[0].genre, Genre_message::cle_en_double);
  EXPECT_EQ(r.messages[0].ligne, 19);
  EXPECT_EQ(r.messages[1].genre, Genre_message::cle_inconnue);
  EXPECT_EQ(r.messages[1].ligne, 20);
  EXPECT_EQ(r.messages[1].texte, c8("Fichier QUEL_02.CFG, ligne 20 : clé « baud » inconnue dans la section [transmission]."));
  // An unknown key gives a message and is not stored, so looking it up finds nothing.
  EXPECT_EQ(valeur_transmission(r, "baud"), nullptr);
  EXPECT_EQ(r.machine, Machine{});
}

TEST(Lecture, ChaqueMessageAvecSaLigne) {
  // One expected message. Its text is in UTF-8 and holds the whole sentence, so rewording a
  // message in the library means changing it here too.
  struct Attendu {
    int ligne;
    Genre_message genre;
    const char* texte;
  };
  struct Cas {
    const char* quoi;
    const char* fichier;
    std::vector<Attendu> messages;
    // What is left once the bad lines are set aside. One bad line does not spoil the others: after
    // type = cercle is refused, x = diametre on the next line still counts.
    Machine machine;
  } cas[] = {
      {"valeur hors liste",
       "; tour\r\n[machine]\r\n\r\n\r\n\r\n\r\ntype = cercle\r\nx = diametre\r\n",
       {{7, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 7 : valeur « cercle » incorrecte pour type (valeurs possibles : fraiseuse, tour)."}},
       avec([](Machine& m) { m.x = Mode_x::diametre; })},
      {"chaque liste de valeurs",
       "[machine]\ncodes_g = fanuc\nx = rayons\navance = seconde\nunites = cm\nnombres_sans_point = dixiemes\n",
       {{2, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 2 : valeur « fanuc » incorrecte pour codes_g (valeurs possibles : iso, tour_a)."},
        {3, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 3 : valeur « rayons » incorrecte pour x (valeurs possibles : rayon, diametre)."},
        {4, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 4 : valeur « seconde » incorrecte pour avance (valeurs possibles : minute, tour)."},
        {5, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 5 : valeur « cm » incorrecte pour unites (valeurs possibles : mm, pouce)."},
        {6, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 6 : valeur « dixiemes » incorrecte pour nombres_sans_point (valeurs possibles : "
         "unites, microns)."}},
       {}},
      {"nombres refusés",
       "[machine]\nrapide = 0\nrapide = 5000\nchangement_outil = -1\ncourse_x = 800 0\ncourse_y = 0\n"
       "course_z = -300 1,5\n",
       {{2, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 2 : valeur « 0 » incorrecte pour rapide (un nombre plus grand que 0, en mm/min)."},
        {3, Genre_message::cle_en_double,
         "Fichier QUEL_02.CFG, ligne 3 : clé « rapide » déjà donnée ligne 2 ; celle-ci est ignorée."},
        {4, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 4 : valeur « -1 » incorrecte pour changement_outil (un nombre de secondes, 0 ou "
         "plus)."},
        {5, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 5 : valeur « 800 0 » incorrecte pour course_x (deux nombres, le minimum puis le "
         "maximum, par exemple course_x = -250 250)."},
        {6, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 6 : valeur « 0 » incorrecte pour course_y (deux nombres, le minimum puis le "
         "maximum, par exemple course_y = -250 250)."},
        {7, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 7 : valeur « -300 1,5 » incorrecte pour course_z (deux nombres, le minimum puis le "
         "maximum, par exemple course_z = -250 250)."}},
       {}},
      {"nombres mal écrits", "[machine]\nrapide = 1e4\nrapide = \nchangement_outil = 5 s\ncourse_x = 0 100 200\n",
       {{2, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 2 : valeur « 1e4 » incorrecte pour rapide (un nombre plus grand que 0, en mm/min)."},
        {3, Genre_message::cle_en_double,
         "Fichier QUEL_02.CFG, ligne 3 : clé « rapide » déjà donnée ligne 2 ; celle-ci est ignorée."},
        {4, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 4 : valeur « 5 s » incorrecte pour changement_outil (un nombre de secondes, 0 ou "
         "plus)."},
        {5, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 5 : valeur « 0 100 200 » incorrecte pour course_x (deux nombres, le minimum puis "
         "le maximum, par exemple course_x = -250 250)."}},
       {}},
      {"section inconnue: ses clés se taisent, la suite compte",
       "[machine]\ntype = tour\n[outils]\nT1 = foret\nT2 = fraise\n[Machine]\nrapide = 6000\ntype = fraiseuse\n",
       {{3, Genre_message::section_inconnue,
         "Fichier QUEL_02.CFG, ligne 3 : section « [outils] » inconnue (sections possibles : [machine], "
         "[transmission]) ; ses lignes sont ignorées."},
        {8, Genre_message::cle_en_double,
         "Fichier QUEL_02.CFG, ligne 8 : clé « type » déjà donnée ligne 2 ; celle-ci est ignorée."}},
       avec([](Machine& m) {
         m.type = Type_machine::tour;
         m.rapide = 6000;
       })},
      {"clé inconnue et clé hors section",
       "type = tour\n[machine]\nvitesse = 9600\nx = diametre\n",
       {{1, Genre_message::cle_hors_section,
         "Fichier QUEL_02.CFG, ligne 1 : clé « type » hors de toute section (à mettre sous [machine] ou "
         "[transmission])."},
        {3, Genre_message::cle_inconnue,
         "Fichier QUEL_02.CFG, ligne 3 : clé « vitesse » inconnue dans la section [machine]."}},
       avec([](Machine& m) { m.x = Mode_x::diametre; })},
      {"lignes qui ne sont ni clé ni section",
       "[machine]\ntype tour\n[machine\n= tour\n[]\n   ; commentaire après des blancs\n# autre commentaire\n"
       "x = diametre\n",
       {{2, Genre_message::ligne_incorrecte,
         "Fichier QUEL_02.CFG, ligne 2 : ligne « type tour » incorrecte (attendu : clé = valeur, [section] ou un "
         "commentaire après ; ou #)."},
        {3, Genre_message::ligne_incorrecte,
         "Fichier QUEL_02.CFG, ligne 3 : ligne « [machine » incorrecte (attendu : clé = valeur, [section] ou un "
         "commentaire après ; ou #)."},
        {4, Genre_message::ligne_incorrecte,
         "Fichier QUEL_02.CFG, ligne 4 : ligne « = tour » incorrecte (attendu : clé = valeur, [section] ou un "
         "commentaire après ; ou #)."},
        {5, Genre_message::ligne_incorrecte,
         "Fichier QUEL_02.CFG, ligne 5 : ligne « [] » incorrecte (attendu : clé = valeur, [section] ou un "
         "commentaire après ; ou #)."}},
       avec([](Machine& m) { m.x = Mode_x::diametre; })},
      {"ce qui est cité est coupé et lisible",
       "[machine]\ntype = fraiseuse\x01verticale a commande numerique de grande taille\n",
       {{2, Genre_message::valeur_incorrecte,
         "Fichier QUEL_02.CFG, ligne 2 : valeur « fraiseuse?verticale a commande numerique... » incorrecte pour type "
         "(valeurs possibles : fraiseuse, tour)."}},
       {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    Reglages r = lire_reglages(c8(c.fichier), "QUEL_02.CFG");
    // Stops this test when the counts differ, since the loop below indexes both lists by the same
    // i.
    ASSERT_EQ(r.messages.size(), c.messages.size()) << textes(r.messages);
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(r.messages[i].ligne, c.messages[i].ligne);
      EXPECT_EQ(r.messages[i].genre, c.messages[i].genre);
      // The last row shows how a value is quoted: the control byte 0x01 becomes a question mark,
      // and the text is cut after 40 characters, at the end of numerique, with three dots added. A
      // message therefore stays short and printable whatever the file holds.
      EXPECT_EQ(commun::utf8(r.messages[i].texte), c.messages[i].texte);
    }
    EXPECT_EQ(r.machine, c.machine);
  }
}

TEST(Lecture, FinsDeLigneEtCommentaires) {
  // Eight lines, with the faulty one last, so its reported number depends on each line before it
  // being counted once, the empty one included.
  const std::string lignes[] = {"; fraiseuse", "[machine]", "  # courses", "type = fraiseuse", "rapide = 9000",
                                "", "course_x = 0 800", "mauvaise ligne"};
  Machine attendu = avec([](Machine& m) {
    m.type = Type_machine::fraiseuse;
    m.rapide = 9000;
    m.course_x = Course{0, 800};
  });
  for (const char* fin : {"\r\n", "\n", "\r"}) {
    // PrintToString shows the line ending as escapes; printed raw it would be invisible or would
    // break up the trace.
    SCOPED_TRACE(::testing::PrintToString(std::string(fin)));
    std::string t;
    for (const std::string& l : lignes) t += l + fin;
    // The second text lacks the final line ending: two characters are taken off for CR LF, one for
    // LF or CR alone. The last line must be read all the same.
    for (const std::string& texte : {t, t.substr(0, t.size() - std::string(fin).size())}) {
      Reglages r = lire_reglages(texte, "QUEL_01.CFG");
      EXPECT_EQ(r.machine, attendu);
      ASSERT_EQ(r.messages.size(), 1u) << textes(r.messages);
      // With CR LF this would be a larger number if the two characters were counted as two line
      // ends.
      EXPECT_EQ(r.messages[0].ligne, 8);
    }
  }
}

TEST(Ecriture, UneCleChangeLeResteReste) {
  // The rows fix what may change in a file: the value and nothing around it. Blanks before and
  // after it, comments, unknown keys and the way the key was typed all stay, so TYPE = fraiseuse
  // becomes TYPE = tour. If a key appears twice the first is changed, which is the one the reader
  // takes.
  struct Cas {
    const char* quoi;
    const char* avant;
    // The key is looked for in this section only. fin under [transmission] is left alone when fin
    // is written to [machine], and a key above the first section does not count as a match.
    const char* section;
    const char* cle;
    // Line ends inside the value become blanks and the outer blanks are dropped: two blanks, %, CR
    // LF, % and two blanks give a % on each side of two spaces. A value thus stays on one line and
    // cannot start another key or section.
    const char* valeur;
    // A new key goes after the last key of its section, ahead of the blank lines and comments that
    // lead to the next one: x = diametre lands under inconnue = 3, before the empty line and the
    // comment about the link. In a section without keys it goes right under the header.
    const char* apres;
  } cas[] = {
      {"valeur remplacée, blancs et commentaires gardés",
       "; tour\r\n[machine]\r\n  type\t=  fraiseuse   \r\n# fin\r\n", "machine", "type", "tour",
       "; tour\r\n[machine]\r\n  type\t=  tour   \r\n# fin\r\n"},
      {"sans blancs autour de =", "[machine]\nrapide=8000\n", "machine", "rapide", "12000",
       "[machine]\nrapide=12000\n"},
      {"valeur vide remplie", "[transmission]\r\nport =\r\n", "transmission", "port", "/dev/ttyS1",
       "[transmission]\r\nport = /dev/ttyS1\r\n"},
      {"valeur vidée", "[transmission]\r\ndebut = %\r\n", "transmission", "debut", "", "[transmission]\r\ndebut = \r\n"},
      {"déjà vide, rien ne change", "[transmission]\r\ndebut = \r\n", "transmission", "debut", "",
       "[transmission]\r\ndebut = \r\n"},
      {"clé trouvée sans la casse, la première seulement",
       "[machine]\nTYPE = fraiseuse\ntype = tour\n", "machine", "type", "tour", "[machine]\nTYPE = tour\ntype = tour\n"},
      {"même clé dans une autre section non touchée",
       "[transmission]\nfin = %\n[machine]\nx = rayon\n", "machine", "fin", "oui",
       "[transmission]\nfin = %\n[machine]\nx = rayon\nfin = oui\n"},
      {"clé ajoutée après la dernière ligne de sa section",
       "[machine]\r\ntype = tour\r\ninconnue = 3\r\n\r\n; la liaison\r\n[transmission]\r\nport = /dev/ttyS0\r\n",
       "machine", "x", "diametre",
       "[machine]\r\ntype = tour\r\ninconnue = 3\r\nx = diametre\r\n\r\n; la liaison\r\n[transmission]\r\n"
       "port = /dev/ttyS0\r\n"},
      {"section vide", "[machine]\n\n[transmission]\n", "machine", "type", "tour",
       "[machine]\ntype = tour\n\n[transmission]\n"},
      {"dernière ligne sans fin de ligne", "[machine]\r\ntype = tour", "machine", "x", "diametre",
       "[machine]\r\ntype = tour\r\nx = diametre"},
      {"section absente ajoutée à la fin", "; réglages\r\n[machine]\r\ntype = tour\r\n", "transmission", "vitesse",
       "4800", "; réglages\r\n[machine]\r\ntype = tour\r\n\r\n[transmission]\r\nvitesse = 4800\r\n"},
      {"section absente, pas de fin de ligne finale", "[machine]\ntype = tour", "transmission", "bits", "7",
       "[machine]\ntype = tour\n\n[transmission]\nbits = 7\n"},
      {"section absente après une ligne vide", "[machine]\ntype = tour\n\n", "transmission", "bits", "7",
       "[machine]\ntype = tour\n\n[transmission]\nbits = 7\n"},
      {"fichier vide", "", "machine", "type", "fraiseuse", "[machine]\r\ntype = fraiseuse\r\n"},
      {"fins de ligne CR", "[machine]\rtype = tour\r", "machine", "x", "diametre", "[machine]\rtype = tour\rx = diametre\r"},
      {"fins de ligne mêlées: celle de la ligne d'avant", "x\r\n[machine]\rtype = tour\n", "machine", "avance", "tour",
       "x\r\n[machine]\rtype = tour\navance = tour\n"},
      {"une clé avant toute section ne compte pas", "type = fraiseuse\n[machine]\nx = rayon\n", "machine", "type",
       "tour", "type = fraiseuse\n[machine]\nx = rayon\ntype = tour\n"},
      {"fins de ligne dans la valeur et blancs autour", "[transmission]\n", "transmission", "debut", "  %\r\n%  ",
       "[transmission]\ndebut = %  %\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    // An added line takes the ending of the line before it, even in a file that mixes them, and an
    // empty file gets CR LF. A missing section is added at the end after one blank line, unless
    // the file already ends with one. If the last line of the section has no ending, it receives
    // one and the new last line goes without.
    EXPECT_EQ(ecrire_cle(c8(c.avant), c.section, c.cle, c8(c.valeur)), c8(c.apres));
  }
}

TEST(Ecriture, EcrireChaqueClePuisLaRelire) {
  // A real file: comments, an unknown key, an unknown section, a transmission key.
  const std::string fichier = c8(
      "; Fraiseuse de l'atelier 2\r\n"
      "[machine]\r\n"
      "type = fraiseuse\r\n"
      "; à régler\r\n"
      "broche_max = 12000\r\n"
      "course_x = 0 800\r\n"
      "\r\n"
      "[outils]\r\n"
      "T1 = foret D8\r\n"
      "\r\n"
      "[transmission]\r\n"
      "port = /dev/ttyUSB0\r\n");
  // The reading before any change, used as the baseline: it holds two messages, one for broche_max
  // and one for [outils].
  const Reglages avant = lire_reglages(fichier, "QUEL_01.CFG");
  struct Cas {
    const char* section;
    const char* cle;
    const char* valeur;
    // Applies to the baseline Machine the change the write should cause. It is null for
    // transmission keys, which are kept as text outside Machine.
    std::function<void(Machine&)> effet;
  } cas[] = {
      {"machine", "type", "tour", [](Machine& m) { m.type = Type_machine::tour; }},
      {"machine", "codes_g", "tour_a", [](Machine& m) { m.codes_g = Codes_g::tour_a; }},
      {"machine", "x", "diametre", [](Machine& m) { m.x = Mode_x::diametre; }},
      {"machine", "avance", "tour", [](Machine& m) { m.avance = Mode_avance::tour; }},
      {"machine", "unites", "pouce", [](Machine& m) { m.unites = Unites::pouce; }},
      {"machine", "nombres_sans_point", "microns", [](Machine& m) { m.nombres_sans_point = Nombres_sans_point::microns; }},
      {"machine", "rapide", "15000", [](Machine& m) { m.rapide = 15000; }},
      {"machine", "changement_outil", "3.5", [](Machine& m) { m.changement_outil = 3.5; }},
      {"machine", "course_x", "-400 400", [](Machine& m) { m.course_x = Course{-400, 400}; }},
      {"machine", "course_y", "0 500", [](Machine& m) { m.course_y = Course{0, 500}; }},
      {"machine", "course_z", "-300 0", [](Machine& m) { m.course_z = Course{-300, 0}; }},
      {"transmission", "port", "tcp:10.0.0.7:4001", nullptr},
      {"transmission", "vitesse", "19200", nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    // Each row starts again from the original text, not from the result of the row before, so
    // exactly one key differs from the baseline.
    std::string ecrit = ecrire_cle(fichier, c.section, c.cle, c.valeur);
    Reglages apres = lire_reglages(ecrit, "QUEL_01.CFG");
    // Comparing the whole Machine also shows a write that disturbed another key, such as the
    // course_x already in the file.
    Machine attendu = avant.machine;
    if (c.effet) c.effet(attendu);
    EXPECT_EQ(apres.machine, attendu);
    // Null for the [machine] keys, so it is dereferenced just in the branch for transmission keys,
    // after the check.
    const std::string* v = valeur_transmission(apres, c.cle);
    if (!c.effet) {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(*v, c.valeur);
    }
    // The port must survive any write except the one that replaces it.
    if (std::string(c.cle) != "port") {
      EXPECT_EQ(*valeur_transmission(apres, "port"), "/dev/ttyUSB0");
    }
    // Comments, the unknown key and the unknown section are all still there.
    for (const char* garde : {"; Fraiseuse de l'atelier 2\r\n", "; à régler\r\n", "broche_max = 12000\r\n",
                              "[outils]\r\nT1 = foret D8\r\n"})
      EXPECT_NE(ecrit.find(c8(garde)), std::string::npos) << garde;
    // The same messages (the unknown key, the unknown section), on the same lines or after the line added.
    ASSERT_EQ(apres.messages.size(), avant.messages.size()) << textes(apres.messages);
    for (size_t i = 0; i < avant.messages.size(); ++i) EXPECT_EQ(apres.messages[i].genre, avant.messages[i].genre);
  }
}

namespace {

// A scratch directory with its own XDG_CONFIG_HOME and HOME, both put back afterwards.
struct Fichiers : ::testing::Test {
  // Root of the scratch tree; the other paths lie below it, and TearDown removes it whole.
  std::string racine;
  std::string config;  // $XDG_CONFIG_HOME/quelmar/machines
  std::string atelier;
  std::string ancien_xdg, ancien_home;
  // Tell a variable that was unset from one that was set but empty; the saved strings alone look
  // the same in both cases.
  bool avait_xdg = false, avait_home = false;

  void SetUp() override {
    // mkdtemp replaces the six X in place, so this has to be a writable array and not a pointer to
    // a literal.
    char modele[] = "/tmp/quelmar_reglages_XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    racine = modele;
    config = racine + "/config/quelmar/machines";
    atelier = racine + "/atelier";
    // Only the workshop directory is made. The config tree is left for the code under test to
    // create, which lets a test check that it was not touched.
    fs::create_directories(atelier);
    // Copied into strings before the setenv calls below, which may invalidate the pointer getenv
    // returned.
    if (const char* v = getenv("XDG_CONFIG_HOME")) avait_xdg = true, ancien_xdg = v;
    if (const char* v = getenv("HOME")) avait_home = true, ancien_home = v;
    setenv("XDG_CONFIG_HOME", (racine + "/config").c_str(), 1);
    setenv("HOME", (racine + "/maison").c_str(), 1);
  }
  void TearDown() override {
    if (avait_xdg) setenv("XDG_CONFIG_HOME", ancien_xdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (avait_home) setenv("HOME", ancien_home.c_str(), 1); else unsetenv("HOME");
    std::error_code e;
    // Some tests take the write permission off this directory, and its entries cannot be deleted
    // without it, so it is given back before the removal. The error_code forms report a failure
    // without throwing, so cleanup goes on.
    fs::permissions(atelier, fs::perms::owner_all, e);
    fs::remove_all(racine, e);
  }
  // Makes the parent directories when needed and replaces any earlier content. Binary mode writes
  // the bytes as given, so CR LF and lone LF stay as each test wrote them.
  static void ecrire(const std::string& nom, const std::string& contenu) {
    fs::create_directories(fs::path(nom).parent_path());
    std::ofstream f(nom, std::ios::binary);
    f << contenu;
  }
  // Returns the exact bytes for comparison; a file that cannot be opened gives an empty string.
  static std::string lire(const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(Fichiers, RepertoireDeLUtilisateur) {
  EXPECT_EQ(repertoire_utilisateur(), config);
  // Without XDG_CONFIG_HOME (or with a relative one), under ~/.config.
  for (const char* xdg : {"", "relatif/config"}) {
    // An empty value and a relative path are both treated as if the variable were unset, and the
    // lookup falls back to HOME.
    setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_EQ(repertoire_utilisateur(), racine + "/maison/.config/quelmar/machines") << xdg;
  }
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(repertoire_utilisateur(), racine + "/maison/.config/quelmar/machines");
  unsetenv("HOME");
  // With neither variable there is no user directory, and an empty string says so.
  EXPECT_EQ(repertoire_utilisateur(), "");
}

TEST_F(Fichiers, TrouveSansLaCasseEtLaCopieDeLUtilisateurDAbord) {
  struct Cas {
    const char* quoi;
    const char* machine;                 // in the workshop
    std::vector<std::string> a_cote;     // settings files beside it
    std::vector<std::string> utilisateur;
    std::string attendu;                 // "atelier/..." or "config/...", "" none
  } cas[] = {
      {"aucun", "QUEL_02.DAT", {}, {}, ""},
      {"à côté", "QUEL_02.DAT", {"QUEL_02.CFG"}, {}, "atelier/QUEL_02.CFG"},
      {"à côté, autre casse", "QUEL_02.DAT", {"quel_02.cfg"}, {}, "atelier/quel_02.cfg"},
      {"machine en minuscules", "quel_02.dat", {"Quel_02.Cfg"}, {}, "atelier/Quel_02.Cfg"},
      {"le nom exact d'abord", "QUEL_02.DAT", {"quel_02.cfg", "QUEL_02.CFG"}, {}, "atelier/QUEL_02.CFG"},
      {"pas celui d'une autre machine", "QUEL_02.DAT", {"QUEL_01.CFG", "QUEL_02.CFG.BAK"}, {}, ""},
      {"la copie de l'utilisateur d'abord", "QUEL_02.DAT", {"QUEL_02.CFG"}, {"quel_02.CFG"}, "config/quel_02.CFG"},
      {"la copie seule", "QUEL_02.DAT", {}, {"QUEL_02.CFG"}, "config/QUEL_02.CFG"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    // Both places are emptied for each row; otherwise a file from an earlier row would still be
    // found by this one.
    fs::remove_all(atelier);
    fs::remove_all(racine + "/config");
    ecrire(atelier + "/" + c.machine, "Catalogue\r\n");
    for (const std::string& n : c.a_cote) ecrire(atelier + "/" + n, "[machine]\r\ntype = tour\r\n");
    // The user's copy says fraiseuse and the workshop file says tour, so the type read at the end
    // tells which of the two was opened, not just which path was returned.
    for (const std::string& n : c.utilisateur) ecrire(config + "/" + n, "[machine]\r\ntype = fraiseuse\r\n");
    // The config/ prefix stands for the full user directory: substr(6) keeps the slash, so
    // config/quel_02.CFG becomes the user path followed by /quel_02.CFG. Other non-empty values
    // are taken from the root of the scratch tree.
    std::string attendu = c.attendu.empty()             ? ""
                          : c.attendu.rfind("config/", 0) == 0 ? config + c.attendu.substr(6)
                                                          : racine + "/" + c.attendu;
    // The result carries the name as it is spelled on disk, not as derived from the machine's
    // name. If several spellings exist, the exact one wins.
    EXPECT_EQ(chemin_reglages(atelier + "/" + c.machine), attendu);
    Reglages r = lire_reglages_machine(atelier + "/" + c.machine);
    EXPECT_EQ(r.chemin, attendu);
    // Having no settings file is a normal state: the path is empty, the keys are unset and no
    // message is given.
    EXPECT_TRUE(r.messages.empty()) << textes(r.messages);
    if (attendu.empty())
      EXPECT_FALSE(r.machine.type.has_value());
    else
      EXPECT_EQ(r.machine.type, c.utilisateur.empty() ? Type_machine::tour : Type_machine::fraiseuse);
  }
}

TEST_F(Fichiers, NomNuDansLeRepertoireCourant) {
  ecrire(atelier + "/QUEL_01.DAT", "Catalogue\r\n");
  ecrire(atelier + "/quel_01.cfg", "[machine]\r\nrapide = 9000\r\n");
  std::string ancien = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the fixture
  // removes the scratch tree.
  ASSERT_EQ(chdir(atelier.c_str()), 0);
  // A bare name gives a bare name back, with no ./ or absolute path in front, and in the case
  // found on disk.
  EXPECT_EQ(chemin_reglages("QUEL_01.DAT"), "quel_01.cfg");
  EXPECT_EQ(lire_reglages_machine("QUEL_01.DAT").machine.rapide, 9000);
  Ecriture e = enregistrer_cle("QUEL_01.DAT", "machine", "rapide", "9500");
  EXPECT_TRUE(e.echec.ok()) << commun::utf8(e.message);
  EXPECT_EQ(e.chemin, "quel_01.cfg");
  ASSERT_EQ(chdir(ancien.c_str()), 0);
  // Read by its full path after the return, which shows that the relative write reached the file
  // already there and kept its lower-case name.
  EXPECT_EQ(lire(atelier + "/quel_01.cfg"), "[machine]\r\nrapide = 9500\r\n");
}

TEST_F(Fichiers, LaBoiteUneFoisParVersionDuFichier) {
  const std::string machine = atelier + "/QUEL_02.DAT";
  ecrire(machine, "Catalogue\r\n");
  ecrire(atelier + "/QUEL_02.CFG", "[machine]\r\ntype = cercle\r\n");
  // Holds which version of which file was last shown. The caller keeps it between calls, and
  // boite_a_montrer both compares with it and updates it.
  Signature montree;
  Reglages r = lire_reglages_machine(machine);
  EXPECT_EQ(titre_boite(), c8("Réglages de la machine"));
  // The box opens with the full path, then a blank line, then the messages, which use the bare
  // file name. The sentences stay short while the user can still tell which copy was read.
  EXPECT_EQ(commun::utf8(texte_boite(r)),
            "Fichier de réglages : " + atelier +
                "/QUEL_02.CFG\r\n\r\nFichier QUEL_02.CFG, ligne 2 : valeur « cercle » incorrecte pour type (valeurs "
                "possibles : fraiseuse, tour).");
  // This first call records the version in montree, which is why the same call on the next line
  // returns false.
  EXPECT_TRUE(boite_a_montrer(r, montree));
  EXPECT_FALSE(boite_a_montrer(r, montree));
  // Read again, unchanged: not again.
  EXPECT_FALSE(boite_a_montrer(lire_reglages_machine(machine), montree));
  // Changed (same size, another time): again.
  ecrire(atelier + "/QUEL_02.CFG", "[machine]\r\ntype = disque\r\n");
  // The first entry is the access time, left alone by UTIME_OMIT; the second sets the modification
  // time to 1000000000 seconds after the epoch. A mere rewrite could fall within the clock's
  // resolution and keep the same time, and cercle and disque have the same length, so nothing else
  // would mark the change.
  struct timespec t[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (atelier + "/QUEL_02.CFG").c_str(), t, 0), 0);
  EXPECT_TRUE(boite_a_montrer(lire_reglages_machine(machine), montree));
  // A good file: nothing to show.
  ecrire(atelier + "/QUEL_02.CFG", "[machine]\r\ntype = tour\r\n");
  // The file has changed again, so a recorded version cannot explain the answer: without messages
  // there is nothing to show.
  EXPECT_FALSE(boite_a_montrer(lire_reglages_machine(machine), montree));
  // Settings not read from a file (or no file) show nothing.
  Signature neuve;
  // [x] does give a message and neuve has recorded nothing, so the absence of a file path is what
  // makes this false.
  EXPECT_FALSE(boite_a_montrer(lire_reglages("[x]\r\n", "QUEL_02.CFG"), neuve));
}

TEST_F(Fichiers, UneLongueListeEstCoupee) {
  std::string t = "[machine]\r\n";
  for (int i = 0; i < 20; ++i) t += "faux" + std::to_string(i) + " = 1\r\n";
  ecrire(atelier + "/QUEL_01.CFG", t);
  ecrire(atelier + "/QUEL_01.DAT", "Catalogue\r\n");
  Reglages r = lire_reglages_machine(atelier + "/QUEL_01.DAT");
  ASSERT_EQ(r.messages.size(), 20u);
  std::string boite = commun::utf8(texte_boite(r));
  // faux14 is the fifteenth message and the last one listed; faux15 and those after it are
  // replaced by a count, 20 - 15 = 5.
  EXPECT_NE(boite.find("ligne 16 : clé « faux14 »"), std::string::npos) << boite;
  EXPECT_EQ(boite.find("faux15"), std::string::npos) << boite;
  // The closing line is 24 bytes long with its CR LF, and comparing the end of the text shows that
  // nothing follows it.
  EXPECT_EQ(boite.substr(boite.size() - 24), "\r\n(et 5 autres messages)");
}

TEST_F(Fichiers, FichierTropGrand) {
  ecrire(atelier + "/QUEL_01.DAT", "Catalogue\r\n");
  // The content is valid, a section and one comment of 2097152 characters, so its size is the sole
  // reason for the refusal.
  ecrire(atelier + "/QUEL_01.CFG", "[machine]\r\n; " + std::string(size_t{1} << 21, 'x') + "\r\n");
  Reglages r = lire_reglages_machine(atelier + "/QUEL_01.DAT");
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].genre, Genre_message::lecture);
  EXPECT_EQ(r.messages[0].ligne, 0);
  EXPECT_EQ(commun::utf8(r.messages[0].texte),
            "Le fichier " + atelier + "/QUEL_01.CFG n'a pas pu être lu : le fichier est trop grand.");
  Signature montree;
  // A file that could not be read is still worth a box, and it can be recorded in the signature
  // like any other.
  EXPECT_TRUE(boite_a_montrer(r, montree));
}

TEST_F(Fichiers, EcritACoteDeLaMachine) {
  const std::string machine = atelier + "/QUEL_02.DAT";
  ecrire(machine, "Catalogue\r\n");
  // No file yet: it is made beside the machine.
  Ecriture e = enregistrer_cles(machine, {{"machine", "type", "tour"}, {"machine", "x", "diametre"}});
  ASSERT_TRUE(e.echec.ok()) << commun::utf8(e.message);
  EXPECT_EQ(e.chemin, atelier + "/QUEL_02.CFG");
  EXPECT_EQ(lire(e.chemin), "[machine]\r\ntype = tour\r\nx = diametre\r\n");
  // An existing file keeps its name, its comments and its unknown keys.
  fs::remove(e.chemin);
  // This file uses LF and a lower-case name. Both must survive, so the section added below ends
  // its lines in LF and no second QUEL_02.CFG appears.
  ecrire(atelier + "/quel_02.cfg", "; mon tour\n[machine]\ntype = tour\nbroche = 3000\n");
  e = enregistrer_cle(machine, "transmission", "vitesse", "4800");
  ASSERT_TRUE(e.echec.ok()) << commun::utf8(e.message);
  EXPECT_EQ(e.chemin, atelier + "/quel_02.cfg");
  EXPECT_EQ(lire(e.chemin), "; mon tour\n[machine]\ntype = tour\nbroche = 3000\n\n[transmission]\nvitesse = 4800\n");
  // Since the workshop could be written, the user directory was not even created.
  EXPECT_FALSE(fs::exists(config));
  // No temporary file left.
  int n = 0;
  // Looks for leftovers by their leading dot. directory_iterator skips the . and .. entries, so
  // neither is counted.
  for (auto& f : fs::directory_iterator(atelier)) n += f.path().filename().string()[0] == '.';
  EXPECT_EQ(n, 0);
}

TEST_F(Fichiers, RepertoireProtegeLaCopieDeLUtilisateur) {
  const std::string machine = atelier + "/QUEL_02.DAT";
  ecrire(machine, "Catalogue\r\n");
  ecrire(atelier + "/QUEL_02.CFG", "; tour de l'atelier\r\n[machine]\r\ntype = tour\r\ninconnue = 1\r\n");
  // Read and execute stay, so the existing file can still be found and read; without write,
  // nothing can be created or renamed there. This needs an ordinary user, because root is not held
  // back by these bits.
  fs::permissions(atelier, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  Ecriture e = enregistrer_cle(machine, "machine", "x", "diametre");
  ASSERT_TRUE(e.echec.ok()) << commun::utf8(e.message);
  EXPECT_EQ(e.chemin, config + "/QUEL_02.CFG");
  // The copy begins as the whole workshop file, comment and unknown key included, and then
  // receives the new key. It has to be complete because from now on it is read in place of the
  // original, not merged with it.
  EXPECT_EQ(lire(e.chemin), "; tour de l'atelier\r\n[machine]\r\ntype = tour\r\ninconnue = 1\r\nx = diametre\r\n");
  EXPECT_EQ(lire(atelier + "/QUEL_02.CFG"), "; tour de l'atelier\r\n[machine]\r\ntype = tour\r\ninconnue = 1\r\n");
  // The copy is read first from now on, and the next write goes to it.
  Reglages r = lire_reglages_machine(machine);
  EXPECT_EQ(r.chemin, config + "/QUEL_02.CFG");
  EXPECT_EQ(r.machine.x, Mode_x::diametre);
  // The workshop is still protected, but the write no longer starts from it: the copy is found
  // first, so this key joins x there.
  e = enregistrer_cle(machine, "machine", "rapide", "8000");
  ASSERT_TRUE(e.echec.ok()) << commun::utf8(e.message);
  EXPECT_EQ(e.chemin, config + "/QUEL_02.CFG");
  EXPECT_EQ(lire_reglages_machine(machine).machine.rapide, 8000);
}

TEST_F(Fichiers, FichierProtegeLaCopieDeLUtilisateur) {
  const std::string machine = atelier + "/QUEL_01.DAT";
  ecrire(machine, "Catalogue\r\n");
  ecrire(atelier + "/QUEL_01.CFG", "[machine]\r\ntype = fraiseuse\r\n");
  // The directory stays writable, so a temporary file renamed over this one would succeed. The
  // protection on the file itself must be respected all the same, and the change goes to the
  // user's copy.
  fs::permissions(atelier + "/QUEL_01.CFG", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Ecriture e = enregistrer_cle(machine, "machine", "rapide", "10000");
  ASSERT_TRUE(e.echec.ok()) << commun::utf8(e.message);
  EXPECT_EQ(e.chemin, config + "/QUEL_01.CFG");
  // The protected file keeps its bytes; the new key is in the copy alone.
  EXPECT_EQ(lire(atelier + "/QUEL_01.CFG"), "[machine]\r\ntype = fraiseuse\r\n");
}

TEST_F(Fichiers, EchecDitLeFichier) {
  // Neither the machine's directory nor the user's can be written.
  const std::string machine = atelier + "/QUEL_01.DAT";
  ecrire(machine, "Catalogue\r\n");
  // A plain file takes the place of the config directory, so quelmar/machines cannot be created
  // below it.
  ecrire(racine + "/config", "un fichier, pas un répertoire");
  fs::permissions(atelier, fs::perms::owner_read | fs::perms::owner_exec);
  Ecriture e = enregistrer_cle(machine, "machine", "rapide", "10000");
  EXPECT_FALSE(e.echec.ok());
  // The path reported is the last place tried, the user's copy, and not the workshop file.
  EXPECT_EQ(e.chemin, config + "/QUEL_01.CFG");
  // rfind with position 0 tests the start of the message. The system's reason follows the colon
  // and is left unchecked, since its wording varies.
  EXPECT_EQ(commun::utf8(e.message).rfind("Le fichier " + config + "/QUEL_01.CFG n'a pas pu être écrit : ", 0), 0u)
      << commun::utf8(e.message);
}

TEST(Exemples, LesMachinesLivreesSeLisentSansMessage) {
  struct Cas {
    const char* nom;
    Machine attendu;
  } cas[] = {
      {"QUEL_01.CFG", avec([](Machine& m) {
         // The example gives neither x nor nombres_sans_point, so both must stay unset here; their
         // defaults come later, from en_vigueur.
         m.type = Type_machine::fraiseuse;
         m.codes_g = Codes_g::iso;
         m.unites = Unites::mm;
         m.avance = Mode_avance::minute;
         m.rapide = 10000;
         m.changement_outil = 6;
         m.course_x = Course{-250, 250};
         m.course_y = Course{-200, 200};
         m.course_z = Course{-200, 100};
       })},
      {"QUEL_02.CFG", avec([](Machine& m) {
         // A lathe with no course_y. The comparison with the whole Machine fails if the example
         // gains or loses a key, so the file and this list change together.
         m.type = Type_machine::tour;
         m.codes_g = Codes_g::tour_a;
         m.x = Mode_x::diametre;
         m.avance = Mode_avance::tour;
         m.unites = Unites::mm;
         m.rapide = 8000;
         m.changement_outil = 2;
         m.course_x = Course{-10, 400};
         m.course_z = Course{-600, 200};
       })},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string contenu;
    // QUELMAR_EXEMPLES expands to the directory of the delivered files. The test stops if one
    // cannot be read, since an empty text would also give no message.
    ASSERT_TRUE(commun::lire_fichier(std::string(QUELMAR_EXEMPLES) + "/" + c.nom, contenu).ok());
    Reglages r = lire_reglages(contenu, c.nom);
    EXPECT_TRUE(r.messages.empty()) << textes(r.messages);
    EXPECT_EQ(r.machine, c.attendu);
    // The examples describe the machine and leave the serial link out, so a [transmission] key
    // added to one of them fails here.
    EXPECT_TRUE(r.transmission.empty());
  }
}
