#pragma once
// Test support: scratch directories and the user's answers to the standard dialogs.
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/modele.h"
#include "ui/sans_ecran/gestes.h"

namespace soutien {

// A fresh scratch directory, made the current directory while the object lives.
struct Repertoire_temporaire {
  Repertoire_temporaire();
  ~Repertoire_temporaire();
  Repertoire_temporaire(const Repertoire_temporaire&) = delete;
  Repertoire_temporaire& operator=(const Repertoire_temporaire&) = delete;

  // Writes a file of the directory, byte for byte; returns its full name.
  std::string ecrire(const std::string& nom, const std::string& contenu) const;
  std::string lire(const std::string& nom) const;
  std::string chemin(const std::string& nom) const;

  std::string repertoire;
  std::string ancien;
};

// Every file channel of the process taken while the object lives.
struct Plus_de_canal {
  Plus_de_canal();
  ~Plus_de_canal();
  Plus_de_canal(const Plus_de_canal&) = delete;
  Plus_de_canal& operator=(const Plus_de_canal&) = delete;

  rlimit avant{};
  std::vector<int> pris;
};

// The user's actions in a standard dialog (for Ecran_test::fenetre).
// FileOpen / FileSave: goes to the directory, types the name, presses OK.
std::function<void(ui::Fenetre&)> choisir_fichier(std::string repertoire, std::string nom);
// Any dialog: cancels it (Annuler).
std::function<void(ui::Fenetre&)> annuler();
// FindText: types the text and presses Suivant.
std::function<void(ui::Fenetre&)> chercher(std::string texte);
// About: presses OK.
std::function<void(ui::Fenetre&)> fermer_a_propos();

// A CP850 literal from UTF-8 (short for commun::cp850).
std::string c8(const char* utf8);

}  // namespace soutien
