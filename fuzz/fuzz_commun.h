#pragma once
// What the fuzz targets share: a scratch current directory per process, the input cut
// into parts, and a main window holding only the controls the readers touch.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commun/fichiers.h"
#include "ui/modele.h"

namespace essai_fuzz {

// The scratch directory, made once per process. Every file a target writes goes there
// under a fixed name, so nothing piles up; the directory goes when the process ends.
inline std::string& repertoire_travail() {
  static std::string r;
  return r;
}

// Every file of the scratch directory removed.
inline void vider_repertoire_travail() {
  const std::string& r = repertoire_travail();
  for (const std::string& nom : commun::chercher_fichiers(r, "*")) std::remove(commun::nom_complet(r, nom).c_str());
}

inline void nettoyer_repertoire() {
  const std::string& r = repertoire_travail();
  if (r.empty()) return;
  vider_repertoire_travail();
  if (chdir("/") == 0) rmdir(r.c_str());
}

inline void creer_repertoire_travail() {
  const char* tmp = std::getenv("TMPDIR");
  std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/quelmar_fuzz_XXXXXX";
  std::vector<char> nom(modele.begin(), modele.end());
  nom.push_back('\0');
  if (!mkdtemp(nom.data())) {
    std::perror("quelmar fuzz: répertoire de travail");
    std::abort();
  }
  repertoire_travail() = nom.data();
  std::atexit(nettoyer_repertoire);
}

// The scratch directory as the current one while an input runs: the readers open their
// files by bare name. The directory the run started in comes back after each input,
// so that the names given to the fuzzer (inputs, corpus, artefacts) keep their meaning.
struct Dans_repertoire_travail {
  int ancien;
  Dans_repertoire_travail() : ancien(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (ancien < 0 || chdir(repertoire_travail().c_str()) != 0) {
      std::perror("quelmar fuzz: répertoire de travail");
      std::abort();
    }
  }
  ~Dans_repertoire_travail() {
    if (fchdir(ancien) != 0) std::abort();
    close(ancien);
  }
  Dans_repertoire_travail(const Dans_repertoire_travail&) = delete;
  Dans_repertoire_travail& operator=(const Dans_repertoire_travail&) = delete;
};

// Writes a file of the current (scratch) directory byte for byte; a failure is the harness's own.
inline void ecrire(const std::string& nom, std::string_view contenu) {
  FILE* f = std::fopen(nom.c_str(), "wb");
  if (!f || std::fwrite(contenu.data(), 1, contenu.size(), f) != contenu.size() || std::fclose(f) != 0) {
    std::perror("quelmar fuzz: écriture");
    std::abort();
  }
}

// The input cut at each NUL byte: a NUL never stands in the texts these readers take,
// so it is free to separate them. An input without one is a single part.
inline std::vector<std::string> parties(const uint8_t* data, size_t size) {
  std::vector<std::string> p(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      p.emplace_back();
    else
      p.back() += static_cast<char>(data[i]);
  }
  return p;
}

// The main window as far as the catalogue goes: its four lists and the program box,
// which holds at most the program's limit as in the real window.
inline std::unique_ptr<ui::Fenetre> fenetre_principale() {
  auto f = std::make_unique<ui::Fenetre>();
  f->nom = "Quelmarf";
  for (int n = 1; n <= 4; ++n) f->ajouter(ui::Genre::liste, "Liste_Fct" + std::to_string(n), 5, 0, 15, 42, 7, 0);
  f->ajouter(ui::Genre::etiquette, "Titre_Liste", 4, 0, 1, 42, 7, 0);
  f->ajouter(ui::Genre::bouton, "Annule", 20, 0, 1, 10, 7, 0);
  ui::Controle& prgm = f->ajouter(ui::Genre::zone_texte, "Prgm_Iso", 5, 42, 18, 38, 7, 0);
  prgm.longueur_max = ui::LONGUEUR_MAX_TEXTE;
  return f;
}

}  // namespace essai_fuzz
