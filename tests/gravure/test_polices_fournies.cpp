// The bundled fonts BATON and HERSHEY: the characters a French workshop writes, each one
// engraved; accented letters made of their letter and an accent; the heights of BATON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "commun/nombres.h"
#include "gravure/generation.h"
#include "gravure/police.h"
#include "soutien/soutien.h"

using soutien::c8;

namespace {

const char* POLICES[] = {"BATON.GRV", "HERSHEY.GRV"};

// The set both fonts cover, in UTF-8.
const char* JEU =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
    "àâäçéèêëîïôöùûüÀÂÄÇÉÈÊËÎÏÔÖÙÛÜÿ"
    "°Øø±µ²³×½¼"
    " ";

struct Police {
  gravure::Police_affichage affichage;
  gravure::Police_generation generation;
  double largeur = 0, hauteur = 0, intervalle = 0;
  const std::string& ligne(char c) const { return generation.table[static_cast<unsigned char>(c)]; }
};

Police lire(const char* nom) {
  const std::string chemin = std::string(QUELMAR_EXEMPLES) + "/" + nom;
  Police p;
  p.affichage = gravure::Lire_police_affichage(chemin);
  p.generation = gravure::Lire_police_generation(chemin);
  EXPECT_TRUE(p.affichage.echec.ok() && p.generation.echec.ok()) << chemin;
  p.largeur = commun::valeur(p.affichage.entete[0]);
  p.hauteur = commun::valeur(p.affichage.entete[1]);
  p.intervalle = commun::valeur(p.affichage.entete[2]);
  return p;
}

// ---- The strokes of a character line, as numbers

struct Element {
  double x = 0, y = 0, r = 0;
  char sens = 0;  // 0: a straight line, or the first point of a stroke
};
using Trait = std::vector<Element>;  // one stroke: the tool down from its first point on

std::vector<Trait> traits(const std::string& L) {
  std::vector<Trait> t;
  bool bas = false;
  gravure::Rappels_scanner r;
  auto point = [&](Element e) {
    if (!bas) {
      e.r = 0;
      e.sens = 0;
      t.emplace_back();
    }
    t.back().push_back(e);
  };
  r.Caractere_blanc = [] {};
  r.Deplacement_droit = [&](std::string_view x, std::string_view y) {
    point({commun::valeur(x), commun::valeur(y), 0, 0});
  };
  r.Deplacement_arc = [&](std::string_view x, std::string_view y, std::string_view rayon, char s) {
    point({commun::valeur(x), commun::valeur(y), commun::valeur(rayon), s});
  };
  r.Fin_element = [&](char s) { bas = s == '-'; };
  std::string erreurs;
  EXPECT_FALSE(gravure::Scanner_caractere(L.empty() ? '?' : L[0], L, r, erreurs)) << erreurs;
  // A point reached in the air and left in the air engraves nothing.
  t.erase(std::remove_if(t.begin(), t.end(), [](const Trait& s) { return s.size() < 2; }), t.end());
  return t;
}

struct Boite {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  void ajouter(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

// The box of the strokes, arcs included: the shorter arc of the radius, clockwise for H.
Boite boite(const std::vector<Trait>& t) {
  Boite b;
  for (const Trait& s : t) {
    b.ajouter(s[0].x, s[0].y);
    for (size_t i = 1; i < s.size(); ++i) {
      const Element &p = s[i - 1], &q = s[i];
      b.ajouter(q.x, q.y);
      if (q.sens == 0) continue;
      const double vx = q.x - p.x, vy = q.y - p.y, d = std::hypot(vx, vy);
      if (d == 0) continue;
      const double h = std::sqrt(std::max(q.r * q.r - d * d / 4, 0.0));
      const double signe = q.sens == 'H' ? -1 : 1;
      const double cx = (p.x + q.x) / 2 - signe * vy / d * h;
      const double cy = (p.y + q.y) / 2 + signe * vx / d * h;
      const double rayon = std::hypot(p.x - cx, p.y - cy);
      double a0 = std::atan2(p.y - cy, p.x - cx), a1 = std::atan2(q.y - cy, q.x - cx);
      if (q.sens == 'H') std::swap(a0, a1);  // the sweep anticlockwise from a0 to a1
      while (a1 < a0) a1 += 2 * M_PI;
      for (int k = -4; k <= 8; ++k) {
        const double a = k * M_PI / 2;
        if (a > a0 && a < a1) b.ajouter(cx + rayon * std::cos(a), cy + rayon * std::sin(a));
      }
    }
  }
  return b;
}

bool egal(double a, double b) { return std::fabs(a - b) < 1e-9; }

bool meme_trait(const Trait& a, const Trait& b, double dx, double dy) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!egal(a[i].x + dx, b[i].x) || !egal(a[i].y + dy, b[i].y)) return false;
    if (i > 0 && (!egal(a[i].r, b[i].r) || a[i].sens != b[i].sens)) return false;
  }
  return true;
}

// What tout holds beyond the strokes of partie moved as one piece, or nothing when tout
// does not hold them all.
std::optional<std::vector<Trait>> reste(const std::vector<Trait>& tout,
                                        const std::vector<Trait>& partie) {
  if (partie.empty()) return std::nullopt;
  for (const Trait& candidat : tout) {
    if (candidat.size() != partie[0].size()) continue;
    const double dx = candidat[0].x - partie[0][0].x, dy = candidat[0].y - partie[0][0].y;
    std::vector<bool> pris(tout.size(), false);
    bool tous = true;
    for (const Trait& s : partie) {
      bool trouve = false;
      for (size_t i = 0; i < tout.size() && !trouve; ++i)
        if (!pris[i] && meme_trait(s, tout[i], dx, dy)) pris[i] = trouve = true;
      tous = tous && trouve;
    }
    if (!tous) continue;
    std::vector<Trait> r;
    for (size_t i = 0; i < tout.size(); ++i)
      if (!pris[i]) r.push_back(tout[i]);
    return r;
  }
  return std::nullopt;
}

// The strokes of i without its dot: those that stand wholly above all the others go.
std::vector<Trait> sans_point(const std::vector<Trait>& t) {
  std::vector<Trait> r;
  for (size_t i = 0; i < t.size(); ++i) {
    std::vector<Trait> autres = t;
    autres.erase(autres.begin() + static_cast<long>(i));
    if (!autres.empty() && boite({t[i]}).y0 > boite(autres).y1) continue;
    r.push_back(t[i]);
  }
  return r;
}

// ---- Every character of the set, engraved

TEST(PolicesFournies, MemeJeuDansLesDeuxPolices) {
  const std::string jeu = c8(JEU);
  ASSERT_EQ(jeu.size(), 136u);
  for (const char* nom : POLICES) {
    SCOPED_TRACE(nom);
    const Police p = lire(nom);
    EXPECT_EQ(p.affichage.etat, gravure::Etat_police::correcte);
    EXPECT_TRUE(gravure::Entete_numerique(p.affichage.entete));
    std::string caracteres = p.affichage.caracteres, attendu = jeu;
    std::sort(caracteres.begin(), caracteres.end());
    std::sort(attendu.begin(), attendu.end());
    // Each character once: no line replaces another.
    EXPECT_EQ(caracteres, attendu);
  }
}

TEST(PolicesFournies, ToutLeJeuSeGrave) {
  const std::string jeu = c8(JEU);
  // Each font at a scale its users would type.
  const std::pair<const char*, float> cas_polices[] = {{"BATON.GRV", 0.5f}, {"HERSHEY.GRV", 0.125f}};
  for (const auto& [nom, echelle] : cas_polices) {
    SCOPED_TRACE(nom);
    const Police p = lire(nom);
    gravure::Resultat_gravure r =
        gravure::Generer_programme(p.generation.table, static_cast<float>(p.largeur),
                                     static_cast<float>(p.intervalle), echelle, jeu);
    ASSERT_FALSE(r.erreur) << r.Erreurs_police;
    EXPECT_EQ(r.Erreurs_police, "");

    // The program cut at each character's comment: its strokes follow it.
    std::vector<std::string> lignes;
    for (size_t d = 0, f; d < r.programme.size(); d = f + 2) {
      f = r.programme.find("\r\n", d);
      lignes.push_back(r.programme.substr(d, f - d));
    }
    ASSERT_GE(lignes.size(), 2u);
    const std::regex mouvement(" G[123] X");
    size_t rang = 0;
    for (size_t i = 2; i < lignes.size(); ++rang) {
      ASSERT_LT(rang, jeu.size());
      const char ch = jeu[rang];
      SCOPED_TRACE(std::string("caractère ") + ch);
      ASSERT_EQ(lignes[i], "( " + gravure::Texte_de_commentaire(std::string(1, ch)) + " )");
      size_t fin = i + 1;
      while (fin < lignes.size() && lignes[fin].rfind("( ", 0) != 0) ++fin;
      // An engraved move: one that follows the lowering of the tool, before it is raised.
      int graves = 0;
      bool outil_bas = false;
      for (size_t k = i + 1; k < fin; ++k) {
        const std::string& l = lignes[k];
        if (l.find(" G1 Z0") != std::string::npos) outil_bas = true;
        else if (l.find(" G1 Z1") != std::string::npos) outil_bas = false;
        else if (outil_bas && std::regex_search(l, mouvement))
          ++graves;
      }
      if (ch == ' ')
        EXPECT_EQ(graves, 0);
      else
        EXPECT_GE(graves, 1);
      i = fin;
    }
    EXPECT_EQ(rang, jeu.size());
  }
}

// ---- Accented letters

struct Accentuee {
  const char* lettre;
  const char* base;
  const char* accent;
};

const Accentuee ACCENTUEES[] = {
    {"à", "a", "grave"},       {"â", "a", "circonflexe"}, {"ä", "a", "tréma"},
    {"ç", "c", "cédille"},     {"é", "e", "aigu"},        {"è", "e", "grave"},
    {"ê", "e", "circonflexe"}, {"ë", "e", "tréma"},       {"î", "i", "circonflexe"},
    {"ï", "i", "tréma"},       {"ô", "o", "circonflexe"}, {"ö", "o", "tréma"},
    {"ù", "u", "grave"},       {"û", "u", "circonflexe"}, {"ü", "u", "tréma"},
    {"ÿ", "y", "tréma"},       {"À", "A", "grave"},       {"Â", "A", "circonflexe"},
    {"Ä", "A", "tréma"},       {"Ç", "C", "cédille"},     {"É", "E", "aigu"},
    {"È", "E", "grave"},       {"Ê", "E", "circonflexe"}, {"Ë", "E", "tréma"},
    {"Î", "I", "circonflexe"}, {"Ï", "I", "tréma"},       {"Ô", "O", "circonflexe"},
    {"Ö", "O", "tréma"},       {"Ù", "U", "grave"},       {"Û", "U", "circonflexe"},
    {"Ü", "U", "tréma"},
};

TEST(PolicesFournies, LettreAccentueeEgaleLettrePlusAccent) {
  for (const char* nom : POLICES) {
    SCOPED_TRACE(nom);
    const Police p = lire(nom);
    // The first accent of each kind seen, to which the others must be equal.
    std::map<std::string, std::vector<Trait>> modeles;
    for (const Accentuee& a : ACCENTUEES) {
      SCOPED_TRACE(a.lettre);
      const std::vector<Trait> lettre = traits(p.ligne(c8(a.lettre)[0]));
      std::vector<Trait> base = traits(p.ligne(c8(a.base)[0]));
      if (std::string(a.base) == "i") base = sans_point(base);
      ASSERT_FALSE(base.empty());
      std::optional<std::vector<Trait>> accent = reste(lettre, base);
      ASSERT_TRUE(accent) << "la lettre ne contient pas les traits de " << a.base;
      ASSERT_FALSE(accent->empty()) << "aucun accent";

      // Above the letter, or below it for the cedilla, and drawn by the moved letter's box.
      const std::optional<std::vector<Trait>> moins_accent = reste(lettre, *accent);
      ASSERT_TRUE(moins_accent);
      const Boite l = boite(*moins_accent), b = boite(*accent);
      if (std::string(a.accent) == "cédille") {
        EXPECT_LE(b.y1, l.y0 + 1e-9);
        EXPECT_LT(b.y0, l.y0);
      } else {
        EXPECT_GT(b.y0, l.y1);
      }
      EXPECT_LE(std::fabs((b.x0 + b.x1) / 2 - (l.x0 + l.x1) / 2), 0.1 * p.largeur);

      // Every accent of a kind is the same strokes, moved.
      auto [it, nouveau] = modeles.emplace(a.accent, *accent);
      if (!nouveau) {
        std::optional<std::vector<Trait>> ecart = reste(*accent, it->second);
        EXPECT_TRUE(ecart && ecart->empty()) << "accent " << a.accent << " dessiné autrement";
      }
    }
    EXPECT_EQ(modeles.size(), 5u);
  }
}

// ---- Where the letters stand

TEST(PolicesFournies, ToutTientDansLaLargeurEtSurLaBase) {
  for (const char* nom : POLICES) {
    SCOPED_TRACE(nom);
    const Police p = lire(nom);
    double bas = 1e9;
    for (char ch : p.affichage.caracteres) {
      if (ch == ' ') continue;
      SCOPED_TRACE(std::string("caractère ") + ch);
      const Boite b = boite(traits(p.ligne(ch)));
      EXPECT_GE(b.x0, -1e-9);
      EXPECT_LE(b.x1, p.largeur + 1e-9);
      EXPECT_GE(b.y0, -1e-9);
      bas = std::min(bas, b.y0);
    }
    EXPECT_TRUE(egal(bas, 0));  // the lowest point of the font is Y0
  }
}

TEST(PolicesFournies, HauteursDesMinusculesDeBaton) {
  const Police p = lire("BATON.GRV");
  const double capitale = p.hauteur, x = 0.75 * p.hauteur;
  ASSERT_TRUE(egal(capitale, 6));
  // The capitals keep their height; the small letters stand on Y0, at 3/4 of it, the
  // ascenders reach the capitals, and the tails of g, j, p, q and y stay above Y0.
  struct Cas {
    const char* lettres;
    double haut_min, haut_max;
  };
  const Cas cas_hauteurs[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", capitale, capitale},
      {"acegmnopqrsuvwxyzµ", x, x},
      {"bdfhkl", capitale, capitale},
      {"t", x + 0.5, capitale},
      {"ij", capitale - 0.5, capitale},  // with its dot
      {"àâäçéèêëîïôöùûüÿ", x + 0.5, capitale},
  };
  // Round letters end their arcs at 3.41 for 2 + sqrt(2): their tops may miss by a hair.
  const double pres = 0.01;
  for (const Cas& c : cas_hauteurs) {
    for (char ch : c8(c.lettres)) {
      SCOPED_TRACE(std::string("caractère ") + ch);
      const Boite b = boite(traits(p.ligne(ch)));
      EXPECT_NEAR(b.y0, 0, pres);
      EXPECT_GE(b.y1, c.haut_min - pres);
      EXPECT_LE(b.y1, c.haut_max + pres);
    }
  }
  // Without the dot, i and j are as high as the other small letters.
  for (char ch : std::string("ij")) EXPECT_TRUE(egal(boite(sans_point(traits(p.ligne(ch)))).y1, x));
}

}  // namespace
