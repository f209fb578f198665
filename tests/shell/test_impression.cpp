// The print operation on the spooler: the job's bytes as lp receives them, the printer
// messages when lp is missing, stops reading or refuses the job, with the first line it
// said on its standard error, and a spooler that does not answer stopped at the time-out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/noms.h"
#include "impression/impression.h"
#include "shell/fichiers_programme.h"
#include "shell/quelmarf.h"
#include "soutien/soutien.h"
#include "ui/sans_ecran/ecran_test.h"

using soutien::c8;
using ui::Reponse;

namespace {

const char* TITRE_IMPRIMANTE = "Problème avec l'imprimante";
const char* GENERAL =
    "Une erreur s'est produite avec l'imprimante ! Vérifier les connexions, assurez vous que l'imprimante est "
    "sous tension et qu'il y a du papier.";

struct Impression : ::testing::Test {
  soutien::Repertoire_temporaire dir;
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat);
  std::string ancien_path;
  std::string recu;  // where the fake lp puts what it read

  void SetUp() override {
    const char* p = std::getenv("PATH");
    ancien_path = p ? p : "";
    std::filesystem::create_directory(dir.chemin("bin"));
    recu = dir.chemin("recu");
  }
  void TearDown() override {
    setenv("PATH", ancien_path.c_str(), 1);
    impression::Delai_impression = std::chrono::milliseconds(15000);
  }

  // A fake lp first on PATH, with the given shell body; "$R" names the file for what it reads.
  void faux_lp(const std::string& corps) {
    std::string script = "#!/bin/sh\nR='" + recu + "'\n" + corps + "\n";
    std::string nom = dir.ecrire("bin/lp", script);
    ::chmod(nom.c_str(), 0755);
    setenv("PATH", (dir.chemin("bin") + ":" + ancien_path).c_str(), 1);
  }
  void lp_absent() { setenv("PATH", dir.chemin("bin").c_str(), 1); }
  bool lp_a_tourne() { return std::filesystem::exists(recu); }

  void programme(const std::string& texte, const std::string& nom) {
    (*f)["Prgm_Iso"].fixer_texte(texte);
    (*f)["Titre_3"].fixer_legende(nom);
    etat.Prgm_Sauve = 1;
  }
  std::vector<std::string> textes(const char* titre) {
    std::vector<std::string> t;
    for (const auto& m : ecran.messages())
      if (m.titre == c8(titre)) t.push_back(m.texte);
    return t;
  }
};

TEST_F(Impression, OctetsDuTravailAvecEtSansNom) {
  faux_lp("cat > \"$R\"");
  const std::string corps = c8("N10 G0 X5\r\n(pièce é)\r\nN20 M30");  // last block without CR LF
  const std::string corps_utf8 = "N10 G0 X5\r\n(pi\xc3\xa8" "ce \xc3\xa9)\r\nN20 M30";
  struct Cas {
    std::string nom, attendu;
  } cas[] = {
      {"", corps_utf8 + "\f\r\n"},
      {c8("/tmp/PRÉ.CN"), "   /tmp/PR\xc3\x89.CN\r\n\r\n" + corps_utf8 + "\f\r\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove(recu);
    programme(corps, c.nom);
    ecran.repondre("Quelmar Imprimer", Reponse::oui);
    shell::Imprimer_Click(app);
    ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
    EXPECT_EQ(dir.lire("recu"), c.attendu);
  }
  ASSERT_EQ(ecran.messages().size(), 2u);  // the two confirmations, nothing else
  EXPECT_EQ(ecran.messages()[0].texte, "Imprimer ce programme ?");
  EXPECT_EQ(ecran.messages()[0].boutons, ui::Boutons::oui_non);
  EXPECT_EQ((*f)["Prgm_Iso"].texte, corps);  // the document is not touched
  EXPECT_EQ(etat.Prgm_Sauve, 1);
}

// A file whose name code page 850 cannot show prints under its real name.
TEST_F(Impression, EnteteSousLeVraiNom) {
  faux_lp("cat > \"$R\"");
  commun::fixer_jeu_des_noms("UTF-8");
  dir.ecrire("日本.CN", "N10\r\n");
  std::vector<std::string> montres = commun::chercher_fichiers(dir.repertoire, "*.CN");
  ASSERT_EQ(montres, std::vector<std::string>{"\xFE\xFE.CN"});
  programme("N10\r\n", dir.repertoire + "/" + montres[0]);
  ecran.repondre("Quelmar Imprimer", Reponse::oui);
  shell::Imprimer_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(dir.lire("recu"), "   " + dir.repertoire + "/日本.CN\r\n\r\nN10\r\n\f\r\n");
  commun::fixer_jeu_des_noms("");
}

TEST_F(Impression, RienAImprimerOuRefusNEnvoieRien) {
  faux_lp("cat > \"$R\"");
  programme("", "/x/P.CN");
  ecran.repondre("Quelmar Imprimer", Reponse::ok);
  shell::Imprimer_Click(app);
  programme("N10\r\n", "");
  ecran.repondre("Quelmar Imprimer", Reponse::non);
  shell::Imprimer_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  auto m = ecran.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].texte, c8("Il n'y a rien à imprimer !"));
  EXPECT_EQ(m[0].boutons, ui::Boutons::ok);
  EXPECT_FALSE(lp_a_tourne());
}

TEST_F(Impression, SansLpUnMessageParEtape) {
  lp_absent();
  const std::string non_disponible = c8("Périphérique d'impression non disponible !");
  struct Cas {
    const char* nom;
    size_t messages;
  } cas[] = {{"/x/P.CN", 3}, {"", 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    auto fen = shell::creer_Quelmarf(a, etat_a);
    (*fen)["Prgm_Iso"].fixer_texte("N10\r\n");
    (*fen)["Titre_3"].fixer_legende(c.nom);
    e.repondre("Quelmar Imprimer", Reponse::oui);
    for (size_t i = 0; i < c.messages; ++i) e.repondre(c8(TITRE_IMPRIMANTE), Reponse::ok);
    shell::Imprimer_Click(a);
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    auto m = e.messages();
    ASSERT_EQ(m.size(), c.messages + 1);
    for (size_t i = 1; i < m.size(); ++i) EXPECT_EQ(m[i].texte, non_disponible);
  }
}

TEST_F(Impression, LpQuiRefuseLeTravailDonneLeMessageGeneral) {
  faux_lp("cat > \"$R\"; exit 1");
  programme("N10\r\n", "/x/P.CN");
  ecran.repondre("Quelmar Imprimer", Reponse::oui).repondre(c8(TITRE_IMPRIMANTE), Reponse::ok);
  shell::Imprimer_Click(app);
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(textes(TITRE_IMPRIMANTE),
            std::vector<std::string>{c8("Une erreur s'est produite avec l'imprimante ! Vérifier les connexions, "
                                        "assurez vous que l'imprimante est sous tension et qu'il y a du papier.")});
}

TEST_F(Impression, LpQuiNeLitPasDonneUneErreurDES) {
  // lp closes its input at once: the long body meets a broken pipe, which must not end
  // the program.
  faux_lp("exec 0<&-; : > \"$R\"; exit 0");
  struct sigaction avant {};
  ::sigaction(SIGPIPE, nullptr, &avant);
  ecran.repondre("Quelmar Imprimer", Reponse::oui).repondre(c8(TITRE_IMPRIMANTE), Reponse::ok);
  impression::Imprimer_document(app.ecran, "", std::string(400000, 'N'), "Imprimer le compte rendu ?");
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(textes(TITRE_IMPRIMANTE), std::vector<std::string>{c8("Erreur d'E/S du périphérique d'impression !")});
  struct sigaction apres {};
  ::sigaction(SIGPIPE, nullptr, &apres);
  EXPECT_EQ(apres.sa_handler, avant.sa_handler);  // put back as it was
}

// The verification's report, printed as its window prints it: no heading.
TEST_F(Impression, LOperationSertAuCompteRendu) {
  faux_lp("cat > \"$R\"");
  ecran.repondre("Quelmar Imprimer", Reponse::oui);
  impression::Imprimer_document(app.ecran, "", c8("Règle 1 : défaut"), c8("Imprimer le compte rendu ?"));
  ASSERT_TRUE(ecran.script_epuise()) << ecran.reste();
  EXPECT_EQ(ecran.messages()[0].texte, c8("Imprimer le compte rendu ?"));
  EXPECT_EQ(dir.lire("recu"), "R\xc3\xa8gle 1 : d\xc3\xa9" "faut\f\r\n");
}

TEST_F(Impression, CtrlPImprimeLeProgramme) {
  faux_lp("cat > \"$R\"");
  programme("N10\r\n", "");
  ecran.repondre("Quelmar Imprimer", Reponse::oui);
  f->element_raccourci(ui::Touche::ctrl_p)->sur_choix();
  EXPECT_EQ(dir.lire("recu"), "N10\r\n\f\r\n");
}

}  // namespace

namespace {

TEST_F(Impression, LpQuiNeRepondPasEstArreteAuDelai) {
  // The fake lp says something, writes its number for the test, then never ends: without
  // reading (a job larger than the pipe then blocks the write), after reading it all, or
  // deaf to TERM. Each time the job ends at the time-out with the general message and what
  // lp said, and lp is gone.
  impression::Delai_impression = std::chrono::milliseconds(500);
  const std::string dit = "echo $$ > \"$R.pid\"; echo 'lp: l\xe2\x80\x99imprimante \xc2\xab LASER \xc2\xbb ne r\xc3\xa9pond pas' >&2; ";
  struct Cas {
    const char* nom;
    std::string script, entete, corps;
  } cas[] = {
      {"ne lit rien", dit + "exec sleep 60", "", std::string(400000, 'N')},
      {"lit tout sans finir", dit + "cat > /dev/null; exec sleep 60", "/x/P.CN", "N10\r\n"},
      {"sourd a TERM", "trap '' TERM; " + dit + "while :; do sleep 1; done", "/x/P.CN", std::string(400000, 'N')},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    faux_lp(c.script);
    std::filesystem::remove(recu + ".pid");
    e.repondre("Quelmar Imprimer", Reponse::oui).repondre(c8(TITRE_IMPRIMANTE), Reponse::ok);
    impression::Imprimer_document(a.ecran, c.entete, c.corps, "Imprimer ce programme ?");
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    ASSERT_EQ(e.messages().size(), 2u);
    EXPECT_EQ(e.messages()[1].texte, c8(GENERAL) + "\r\n\r\n" + c8("lp: l?imprimante « LASER » ne répond pas"));
    pid_t pid = std::stoi(dir.lire("recu.pid"));
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
  }
}

TEST_F(Impression, LpQuiEchoueDitPourquoi) {
  // A failure before the time-out shows the first line lp said that is not blank; a job
  // taken shows nothing of what lp said.
  struct Cas {
    const char* nom;
    std::string script, corps;
    std::vector<std::string> messages;
  } cas[] = {
      {"refus", "cat > /dev/null; printf '\\n  \\nlp: Erreur - la destination \xc2\xab LASER \xc2\xbb n\\047existe pas\\r\\nlp: suite\\n' >&2; exit 1",
       "N10\r\n", {c8(GENERAL) + "\r\n\r\n" + c8("lp: Erreur - la destination « LASER » n'existe pas")}},
      {"ne lit plus", "exec 0<&-; printf 'lp:\\tplus de place\\n' >&2; exit 0", std::string(400000, 'N'),
       {c8("Erreur d'E/S du périphérique d'impression !") + "\r\n\r\nlp: plus de place"}},
      {"pris avec un avertissement", "cat > /dev/null; echo 'lp: avertissement' >&2; exit 0", "N10\r\n", {}},
      // Each byte that starts no UTF-8 character is one "?", an overlong "A" included.
      {"pas de l'UTF-8", "cat > /dev/null; printf 'lp: \\377 \\340\\201\\201 fin\\n' >&2; exit 1", "N10\r\n",
       {c8(GENERAL) + "\r\n\r\nlp: ? ??? fin"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ui::sans_ecran::Ecran_test e;
    ui::Application a{e};
    shell::Etat etat_a;
    faux_lp(c.script);
    e.repondre("Quelmar Imprimer", Reponse::oui);
    for (size_t i = 0; i < c.messages.size(); ++i) e.repondre(c8(TITRE_IMPRIMANTE), Reponse::ok);
    impression::Imprimer_document(a.ecran, "", c.corps, "Imprimer ce programme ?");
    EXPECT_TRUE(e.script_epuise()) << e.reste();
    std::vector<std::string> vus;
    for (const auto& m : e.messages())
      if (m.titre == c8(TITRE_IMPRIMANTE)) vus.push_back(m.texte);
    EXPECT_EQ(vus, c.messages);
  }
}

}  // namespace
