// A program of many megabytes: CAM output of 16 MiB, about 500,000 blocks, made by the
// tests' generator. Opened, edited and moved through in the program box (through the view
// on a pseudo-terminal, the caret's place and the colours on), renumbered, verified
// against 50 rules, searched to its end, previewed and saved, each as the program does it
// for the user; and the most memory all of that takes at once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apercu/fenetre/apercu.h"
#include "apercu/trace.h"
#include "banc.h"
#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "memoire.h"
#include "renumerotation/fenetre/renumerotation.h"
#include "shell/edition.h"
#include "shell/fichiers_programme.h"
#include "shell/quelmarf.h"
#include "soutien/programme_fao.h"
#include "tailles.h"
#include "ui/mise_en_page.h"
#include "ui/sans_ecran/ecran_test.h"
#include "reglages/reglages.h"
#include "verification/course.h"
#include "verification/fenetre/verification.h"
#include "verification/moteur.h"

namespace {

using Saut = ui::terminal::Banc_zone_texte::Saut;

// Numbered by 10, with 1,000 passes: each pass's plunge at F800 is the trigger of the one
// rule that fails.
const std::string& programme() {
  static const std::string p = soutien::Programme_fao(TAILLE_GRANDE, 7, 10, 1000);
  return p;
}

std::string etiquette(const std::string& t) {
  size_t blocs = 0;
  for (char c : t) blocs += c == '\n';
  char mio[32];
  std::snprintf(mio, sizeof mio, "%.1f Mio, ", static_cast<double>(t.size()) / (1 << 20));
  return mio + std::to_string(blocs) + " lignes";
}

// The main window, headless, with its program box as the program makes it.
struct Principale {
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  shell::Etat etat;
  std::unique_ptr<ui::Fenetre> f = shell::creer_Quelmarf(app, etat);
  ui::Controle& prgm() { return (*f)["Prgm_Iso"]; }
};

// Numbered by 1, as CAM output often is: every number changes when renumbered by 10.
const std::string& programme_par_un() {
  static const std::string p = soutien::Programme_fao(TAILLE_GRANDE, 7, 1, 1000);
  return p;
}

// A scratch directory with a program written in it.
struct Fichier {
  std::string repertoire, nom;
  explicit Fichier(const std::string& contenu = programme()) {
    std::string modele = (std::filesystem::temp_directory_path() / "quelmar-banc-XXXXXX").string();
    repertoire = mkdtemp(modele.data());
    nom = repertoire + "/GRAND.CN";
    commun::ecrire_fichier(nom, contenu);
  }
  ~Fichier() {
    std::remove(nom.c_str());
    rmdir(repertoire.c_str());
  }
};

void BM_grand_ouvrir(benchmark::State& state) {
  Fichier fichier;
  Principale p;
  for (auto _ : state) {
    if (!shell::Ouvrir_fichier(p.app, p.etat, fichier.nom)) state.SkipWithError("ouverture");
    benchmark::DoNotOptimize(p.prgm().texte.nombre_lignes());
  }
  state.SetLabel(etiquette(programme()));
}
BENCHMARK(BM_grand_ouvrir)->Unit(benchmark::kMillisecond);

void BM_grand_sauvegarder(benchmark::State& state) {
  Fichier fichier;
  Principale p;
  shell::Ouvrir_fichier(p.app, p.etat, fichier.nom);
  for (auto _ : state) {
    p.etat.Prgm_Sauve = 0;
    shell::Sauvegarder_Click(p.app, p.etat);
    if (p.etat.Prgm_Sauve != 1) state.SkipWithError("sauvegarde");
  }
  state.SetLabel(etiquette(programme()) + ", fsync compris");
}
BENCHMARK(BM_grand_sauvegarder)->Unit(benchmark::kMillisecond);

// F4 as the user runs it: the count that tells whether numbers pass 99999, the question,
// both passes and the text replaced, its undo step kept. The program is numbered by 1, as
// CAM output often is, so that every number changes.
void BM_grand_renumeroter(benchmark::State& state) {
  const std::string& par_un = programme_par_un();
  Principale p;
  size_t apres = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.prgm().historique.vider();
    p.prgm().fixer_texte(par_un);
    p.prgm().historique.vider();
    p.ecran.repondre("", ui::Reponse::oui);
    state.ResumeTiming();
    renumerotation::fenetre::RenumLignes_Click(p.app);
    apres = p.prgm().texte.size();
  }
  if (!p.ecran.script_epuise() || apres <= par_un.size()) state.SkipWithError("pas renuméroté");
  state.counters["octets_apres"] = static_cast<double>(apres);
  state.SetLabel(etiquette(par_un));
}
BENCHMARK(BM_grand_renumeroter)->Unit(benchmark::kMillisecond);

// 50 rules in the style of a mill's rule file, both directions, limits and prefixes: 49
// hold all through the program, one fails at each of the 1,000 plunges, which no M07
// comes before (its backward search meets nothing, from each of them).
std::vector<verification::Regle> regles() {
  using verification::Regle;
  const Regle tenues[] = {
      {"M06", " (changement d'outil)", "AV", "T#", " (appel d'outil)", "", ""},
      {"G02", " (arc)", "AV", "G01", " (interpolation)", "", ""},
      {"G03", " (arc)", "AV", "G01", " (interpolation)", "", ""},
      {"G43", " (longueur)", "AV", "M06", " (outil)", "AP", "G80,G40"},
      {"M05", commun::cp850(" (arrêt broche)"), "AP", "M30", " (fin)", "", ""},
      {"M08", " (arrosage)", "AP", "M09", commun::cp850(" (arrêt)"), "AV", "M30"},
      {"S9500", " (vitesse)", "AP", "M05", commun::cp850(" (arrêt)"), "AV", "M30"},
      {"F2400.", " (avance)", "AV", "F800.", " (plongée)", "", ""},
      {"Z5.", " (retrait)", "AP", "G01", " (reprise)", "", ""},
      {"G28", " (retour)", "AV", "M05", commun::cp850(" (arrêt broche)"), "", ""},
  };
  std::vector<Regle> v;
  for (int k = 0; v.size() < 49; ++k) v.push_back(tenues[k % 10]);
  // Its own limit: each plunge is a fault of its own, not one with the first.
  v.push_back({"F800.", commun::cp850(" (plongée)"), "AV", "M07", " (brouillard)", "AP", "F800."});
  return v;
}

void BM_grand_verifier(benchmark::State& state) {
  const texte::Texte texte(programme());
  const auto table = regles();
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle rapport, action;
  rapport.genre = ui::Genre::zone_texte;
  for (auto _ : state) verification::fenetre::Verifier_programme(ecran, table, texte, rapport, action);
  size_t erreurs = 0;
  for (size_t k = rapport.texte.find(commun::cp850(" située ")); k != std::string::npos; k = rapport.texte.find(commun::cp850(" située "), k + 1))
    ++erreurs;
  state.counters["erreurs"] = static_cast<double>(erreurs);
  state.SetLabel(etiquette(programme()) + ", " + std::to_string(table.size()) + " règles");
}
BENCHMARK(BM_grand_verifier)->Unit(benchmark::kMillisecond);

// F6 on a machine whose settings give its travel: the 50 rules, then the program followed
// as the preview reads it and every move checked against the travel, in which it stays but
// for one move past X. With 0, the travel alone (a machine without a rule file).
void BM_grand_verifier_course(benchmark::State& state) {
  const bool avec_regles = state.range(0) != 0;
  // One block past the travel in X, in the middle of the program.
  const std::string& p = programme();
  const size_t milieu = p.find("\r\n", p.size() / 2) + 2;
  const std::string programme_hors = p.substr(0, milieu) + "G01 X912.5\r\n" + p.substr(milieu);
  const texte::Texte texte(programme_hors);
  const auto table = regles();
  reglages::Machine machine;
  machine.course_x = reglages::Course{-500, 500};
  machine.course_y = reglages::Course{-400, 400};
  machine.course_z = reglages::Course{-300, 100};
  ui::sans_ecran::Ecran_test ecran;
  ui::Controle rapport, action;
  rapport.genre = ui::Genre::zone_texte;
  std::vector<verification::Entree> entrees;
  for (auto _ : state)
    verification::fenetre::Verifier_programme(ecran, avec_regles ? &table : nullptr, machine, texte, rapport, action,
                                              &entrees);
  size_t course = 0;
  const std::string sort = commun::cp850(" sort de la course ");
  for (size_t k = rapport.texte.find(sort); k != std::string::npos; k = rapport.texte.find(sort, k + 1)) ++course;
  if (course != 1) state.SkipWithError("la course dépassée n'est pas signalée une fois");
  state.counters["entrees"] = static_cast<double>(entrees.size());
  state.SetLabel(etiquette(programme_hors) + (avec_regles ? ", 50 règles et la course" : ", la course seule"));
}
BENCHMARK(BM_grand_verifier_course)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The report of a million violations laid out in its wrapping box, as when the verification
// hands it over: each line's rows counted once.
void BM_grand_rapport_mise_en_page(benchmark::State& state) {
  std::string r;
  for (int k = 0; k < 1000000; ++k) {
    if (k) r += "\r\n\r\n";
    r += commun::cp850(" Erreur trouvée dans le programme ISO :\r\n\r\n Il doit y avoir avant la fonction F"
                       " (vitesse d'avance) située au bloc N") +
         std::to_string(k + 3) + " une fonction M3,M4,M03,M04 (mise en rotation de la broche)";
  }
  const texte::Texte texte(r);
  ui::Mise_en_page mise;
  for (auto _ : state) {
    mise.fixer_retour(texte, 76);
    benchmark::DoNotOptimize(mise.nombre_rangees(texte));
  }
  state.counters["rangees"] = static_cast<double>(mise.nombre_rangees(texte));
  state.SetLabel(etiquette(r));
}
BENCHMARK(BM_grand_rapport_mise_en_page)->Unit(benchmark::kMillisecond);

// Find to the end without a match, from the start: with case as F3 looks, and without it
// as Remplacer may.
void BM_grand_chercher(benchmark::State& state) {
  const texte::Texte texte(programme());
  const bool casse = state.range(0) != 0;
  for (auto _ : state) {
    size_t p = shell::Trouver_texte(texte, "G99 X", 0, casse, false, commun::sans_avancement());
    if (p != std::string::npos) state.SkipWithError("trouvé");
  }
  state.SetLabel(etiquette(programme()) + (casse ? ", casse respectée" : ", sans la casse"));
}
BENCHMARK(BM_grand_chercher)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// F7: the program read, the path fitted and drawn, the window made.
void BM_grand_apercu(benchmark::State& state) {
  const texte::Texte texte(programme());
  ui::sans_ecran::Ecran_test ecran;
  ui::Application app{ecran};
  size_t mouvements = 0;
  for (auto _ : state) {
    apercu::Parcours p;
    apercu::Interpreter(texte, p, commun::sans_avancement());
    mouvements = p.mouvements.size();
    auto f = apercu::fenetre::creer_Apercu1(app, std::move(p), static_cast<int>(texte.nombre_lignes() / 2));
    benchmark::DoNotOptimize(f.get());
  }
  state.counters["mouvements"] = static_cast<double>(mouvements);
  state.SetLabel(etiquette(programme()));
}
BENCHMARK(BM_grand_apercu)->Unit(benchmark::kMillisecond);

// ---- the program box through the view

// The main window's program box as the program makes it (history, colours, the caret's
// place below it), holding the big program, the caret in its middle.
void remplir(ui::Fenetre& f) { ui::terminal::remplir_fenetre_principale(f, programme()); }

ui::terminal::Banc_zone_texte* banc_grand(benchmark::State& state) {
  static ui::Fenetre f;
  if (f.controles.empty()) remplir(f);
  ui::terminal::Banc_zone_texte* banc = ui::terminal::Banc_zone_texte::ouvrir(f);
  if (!banc) state.SkipWithError("pas de pseudo-terminal");
  return banc;
}

void BM_grand_frappe(benchmark::State& state) {
  auto* banc = banc_grand(state);
  if (!banc) return;
  banc->commencer();
  for (auto _ : state) {
    banc->taper(U'X');
    banc->effacer_avant();
  }
  banc->terminer();
  state.counters["par_frappe"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(etiquette(programme()));
}
BENCHMARK(BM_grand_frappe);

// The first keystroke once Ctrl+End has gone from the start to the end of the program.
void BM_grand_frappe_apres_ctrl_fin(benchmark::State& state) {
  auto* banc = banc_grand(state);
  if (!banc) return;
  banc->commencer();
  for (auto _ : state) {
    state.PauseTiming();
    banc->sauter(Saut::debut_du_texte);
    banc->sauter(Saut::fin_du_texte);
    state.ResumeTiming();
    banc->taper(U'X');
    state.PauseTiming();
    banc->effacer_avant();
    state.ResumeTiming();
  }
  banc->terminer();
  state.SetLabel(etiquette(programme()));
}
BENCHMARK(BM_grand_frappe_apres_ctrl_fin)->Unit(benchmark::kMicrosecond);

void BM_grand_ctrl_fin(benchmark::State& state) {
  auto* banc = banc_grand(state);
  if (!banc) return;
  banc->commencer();
  for (auto _ : state) {
    state.PauseTiming();
    banc->sauter(Saut::debut_du_texte);
    state.ResumeTiming();
    banc->sauter(Saut::fin_du_texte);
  }
  banc->terminer();
  state.SetLabel(etiquette(programme()));
}
BENCHMARK(BM_grand_ctrl_fin)->Unit(benchmark::kMicrosecond);

void BM_grand_page_suivante(benchmark::State& state) {
  auto* banc = banc_grand(state);
  if (!banc) return;
  banc->commencer();
  banc->sauter(Saut::debut_du_texte);
  int n = 0;
  for (auto _ : state) {
    banc->sauter(Saut::page_suivante);
    if (++n % 10000 == 0) {
      state.PauseTiming();
      banc->sauter(Saut::debut_du_texte);
      state.ResumeTiming();
    }
  }
  banc->terminer();
  state.SetLabel(etiquette(programme()));
}
BENCHMARK(BM_grand_page_suivante)->Unit(benchmark::kMicrosecond);

// ---- a single line of 60 MiB (a binary, or a post-processor's output without line ends)

constexpr size_t TAILLE_LIGNE = size_t{60} << 20;

const std::string& longue_ligne() {
  static const std::string l = [] {
    const std::string motif = "N10 G1 X12.5 Y-3.25 F800 (passe) ";
    std::string t;
    t.reserve(TAILLE_LIGNE);
    while (t.size() + motif.size() <= TAILLE_LIGNE) t += motif;
    t.resize(TAILLE_LIGNE, ' ');
    return t;
  }();
  return l;
}

// A key at the end of the line, and Backspace, through the view: the caret's column, the
// row's visible part read and coloured, the terminal written, as on a short line.
void BM_longue_ligne_frappe(benchmark::State& state) {
  static ui::Fenetre f;
  if (f.controles.empty()) ui::terminal::remplir_fenetre_principale(f, longue_ligne());
  auto* banc = ui::terminal::Banc_zone_texte::ouvrir(f);
  if (!banc) {
    state.SkipWithError("pas de pseudo-terminal");
    return;
  }
  banc->commencer();
  banc->sauter(Saut::fin_du_texte);
  for (auto _ : state) {
    banc->taper(U'X');
    banc->effacer_avant();
  }
  banc->terminer();
  state.counters["par_frappe"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("une ligne de 60 Mio");
}
BENCHMARK(BM_longue_ligne_frappe);

// The heap's peak from the line given to the box to 100 keys typed at its end and as many
// Backspaces, Ctrl+Home and Ctrl+End between them: within 4 times the line and 20 MB.
void BM_longue_ligne_memoire(benchmark::State& state) {
  const std::string& ligne = longue_ligne();
  size_t pic = 0;
  for (auto _ : state) {
    memoire::remettre_pic();
    const size_t depart = memoire::en_usage();
    {
      ui::Fenetre f;
      ui::terminal::remplir_fenetre_principale(f, ligne);
      auto* banc = ui::terminal::Banc_zone_texte::ouvrir(f);
      if (!banc) {
        state.SkipWithError("pas de pseudo-terminal");
        return;
      }
      banc->commencer();
      for (int tour = 0; tour < 2; ++tour) {
        banc->sauter(Saut::debut_du_texte);
        banc->sauter(Saut::fin_du_texte);
        for (int i = 0; i < 100; ++i) banc->taper(U'X');
        for (int i = 0; i < 100; ++i) banc->effacer_avant();
      }
      banc->terminer();
      pic = memoire::pic() - depart;
      static ui::Fenetre vide;
      if (vide.controles.empty()) ui::terminal::remplir_fenetre_principale(vide, "");
      ui::terminal::Banc_zone_texte::ouvrir(vide);  // the long line's window goes before f
    }
  }
  state.counters["pic_Mo"] = static_cast<double>(pic) / 1e6;
  state.counters["borne_Mo"] = static_cast<double>(4 * TAILLE_LIGNE + 20'000'000) / 1e6;
  if (pic > 4 * TAILLE_LIGNE + 20'000'000) state.counters["AU_DELA_DE_LA_BORNE"] = 1;
  state.SetLabel("une ligne de 60 Mio");
}
BENCHMARK(BM_longue_ligne_memoire)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- memory

// The user's day on the big program, the heap's peak watched: open it, type, renumber
// (one undo step holding the old text), undo and redo, type again, renumber twice more
// with other steps (the history then holds twice the program, its most), verify, preview,
// save.
void BM_grand_memoire(benchmark::State& state) {
  Fichier fichier(programme_par_un());
  const size_t taille = programme_par_un().size();
  size_t pic = 0, fin = 0;
  for (auto _ : state) {
    memoire::remettre_pic();
    const size_t depart = memoire::en_usage();
    {
      Principale p;
      auto etape = [&](const char* nom) {
        if (getenv("QUELMAR_ETAPES"))
          fprintf(stderr, "%s : pic %.1f Mo, en usage %.1f Mo\n", nom, (memoire::pic() - depart) / 1e6,
                  (memoire::en_usage() - depart) / 1e6);
      };
      shell::Ouvrir_fichier(p.app, p.etat, fichier.nom);
      etape("ouvert");
      ui::Controle& prgm = p.prgm();
      // A block typed at the start of a line a third of the way down.
      prgm.fixer_sel_debut(prgm.texte.debut_ligne(prgm.texte.nombre_lignes() / 3));
      for (char c : std::string("N5 G01 X1.\r\n")) prgm.remplacer_selection(std::string(1, c), texte::Nature::frappe);
      p.ecran.repondre("", ui::Reponse::oui);
      renumerotation::fenetre::RenumLignes_Click(p.app);
      if (!prgm.historique.peut_annuler()) state.SkipWithError("pas renuméroté");
      etape("renuméroté");
      prgm.annuler();
      etape("annulé");
      prgm.retablir();
      etape("rétabli");
      prgm.fixer_sel_debut(prgm.texte.debut_ligne(prgm.texte.nombre_lignes() / 2));
      prgm.remplacer_selection("N7 M08\r\n");
      for (long long pas : {5, 10}) {
        renumerotation::Options o;
        o.premier = o.pas = pas;
        p.ecran.repondre("", ui::Reponse::oui);
        renumerotation::fenetre::Renumeroter_programme(p.app, o, false, "Renumeroter avec options");
      }
      etape("renuméroté deux fois de plus");
      ui::Controle rapport, action;
      rapport.genre = ui::Genre::zone_texte;
      verification::fenetre::Verifier_programme(p.ecran, regles(), prgm.texte, rapport, action);
      etape("vérifié");
      {
        apercu::Parcours parcours;
        apercu::Interpreter(prgm.texte, parcours, commun::sans_avancement());
        auto f = apercu::fenetre::creer_Apercu1(p.app, std::move(parcours), 1);
        benchmark::DoNotOptimize(f.get());
        etape("aperçu");
      }
      shell::Sauvegarder_Click(p.app, p.etat);
      etape("sauvegardé");
      fin = memoire::en_usage() - depart;
    }
    pic = memoire::pic() - depart;
  }
  state.counters["pic_Mo"] = static_cast<double>(pic) / 1e6;
  state.counters["a_la_fin_Mo"] = static_cast<double>(fin) / 1e6;
  state.counters["borne_Mo"] = static_cast<double>(4 * taille + 20'000'000) / 1e6;
  if (pic > 4 * taille + 20'000'000) state.counters["AU_DELA_DE_LA_BORNE"] = 1;
  state.SetLabel(etiquette(programme_par_un()));
}
BENCHMARK(BM_grand_memoire)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
