// Renumbering a program of 32,767 characters, the size of a program box of old, made of one
// program after another in one file, numbered by 10 by an earlier renumbering, then edited
// (blocks removed, a few put in between). It holds every kind of reference: calls of block
// ranges, comments that name blocks, GOTO, M97 P, M99 P, lathe cycles with P and Q,
// block-delete lines, sequence names, assignments, and now and then a reference to a block
// that is gone. Since blocks went away, the new numbers are no longer than the old ones and
// the renumbered program is no longer than the program.
#include <benchmark/benchmark.h>

#include "tailles.h"

#include <cstdint>
#include <string>
#include <vector>

#include "renumerotation/renumerotation.h"
#include "ui/modele.h"

namespace {

std::string programme_32_kio() {
  std::uint32_t graine = 12345;
  auto tirer = [&graine](std::uint32_t n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine >> 16) % n);
  };
  const std::size_t limite = TAILLE_PETITE;
  std::string t = "%\r\n";
  int numero = 0;                       // the last number given
  std::vector<int> principal;           // the blocks of the first program
  bool plein = false;
  auto ligne = [&](const std::string& l) {
    if (plein || t.size() + l.size() + 2 > limite) {
      plein = true;
      return;
    }
    t += l + "\r\n";
  };
  // The next block's number: one block in eight was removed since the last renumbering,
  // one in twenty-five was put in between.
  auto suivant = [&] {
    if (tirer(25) == 0) return numero + 5;
    numero += tirer(8) == 0 ? 20 : 10;
    return numero;
  };
  auto n = [](int v) {
    std::string s = "N";
    return s += std::to_string(v);
  };
  // Every draw in a statement of its own, so that every compiler makes the same program.
  auto coord = [&](char axe) {
    std::string s(1, axe);
    s += std::to_string(tirer(400) - 200);
    s += '.';
    return s += std::to_string(tirer(10));
  };

  // Texts that start with a literal are built by appending to it: GCC 12 at -O3 warns
  // wrongly about a literal + std::string.
  for (int p = 0; !plein; ++p) {
    std::string entete(1, 'O');
    entete += std::to_string(1000 + p);
    ligne(entete + " (PIECE " + std::to_string(p) + ")");
    std::vector<int> blocs;
    auto b = [&](const std::string& reste) {
      int v = suivant();
      blocs.push_back(v);
      if (p == 0) principal.push_back(v);
      ligne(n(v) + reste);
    };
    auto ancien = [&] { return blocs[static_cast<std::size_t>(tirer(static_cast<std::uint32_t>(blocs.size())))]; };
    b(" G90 G54 G0 X0 Y0");
    b(" #1=#1+1");
    for (int r = 0; r < 3; ++r) {
      std::string x = coord('X');
      std::string y = coord('Y');
      b(" G1 " + x + " " + y + " F200");
      std::string z = coord('Z');
      int reprise = ancien();
      b(" G1 " + z + " (REPRISE EN " + n(reprise) + ")");
      int saut = ancien();
      b(" IF [#1 GT 5] GOTO" + std::to_string(saut));
      int de = ancien();
      int a = tirer(40) == 0 ? 99999 : ancien();
      b(" G77 " + n(de) + " " + n(a));
      std::string saute(1, '/');
      ligne(saute += n(suivant()) + " M01");
      int appel = ancien();
      b(" M97 P" + std::to_string(appel));
      std::string parametre = "G13 N1=";
      ligne(parametre += std::to_string(8000 + tirer(100)));
      std::string sequence = "NPG";
      ligne(sequence += std::to_string(tirer(90)) + " CALL OSUB");
    }
    // A lathe cycle: roughing, its profile, finishing.
    const int cycle = suivant();
    const int premier = numero + 10;
    ligne(n(cycle) + " G71 P" + std::to_string(premier) + " Q" + std::to_string(premier + 20) + " U0.4 W0.1 F0.25");
    for (const char* profil : {" G0 X20", " G1 Z-15 F0.1", " X52"}) {
      numero += 10;
      blocs.push_back(numero);
      ligne(n(numero) + profil);
    }
    const int finition = suivant();
    ligne(n(finition) + " G70 P" + std::to_string(premier) + " Q" + std::to_string(premier + 20));
    int saut = ancien();
    b(" GOTO " + std::to_string(saut));
    if (p > 0) {
      int retour = principal[static_cast<std::size_t>(tirer(static_cast<std::uint32_t>(principal.size())))];
      b(" M99 P" + std::to_string(retour));
    } else {
      b(" M30");
    }
  }
  // The rest, a comment to the last character.
  if (t.size() + 2 < limite) t += "(" + std::string(limite - t.size() - 2, '-') + ")";
  return t;
}

void BM_Renumeroter_32_Kio(benchmark::State& state) {
  const std::string modele = programme_32_kio();
  std::string essai = modele;
  std::size_t perdues = 0;
  renumerotation::Renumeroter(essai, 10, [&perdues](const renumerotation::Reference_perdue&) { ++perdues; });
  if (modele.size() != TAILLE_PETITE || essai.size() > TAILLE_PETITE) {
    state.SkipWithError("the program is not of 32,767 characters, or renumbering lengthens it");
    return;
  }
  for (auto _ : state) {
    std::string t = modele;
    renumerotation::Renumeroter(t, 10);
    benchmark::DoNotOptimize(t.data());
    benchmark::ClobberMemory();
  }
  state.counters["caracteres"] = static_cast<double>(modele.size());
  state.counters["apres"] = static_cast<double>(essai.size());
  state.counters["lignes"] = static_cast<double>(renumerotation::Compter_lignes(modele));
  state.counters["perdues"] = static_cast<double>(perdues);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * modele.size()));
}
BENCHMARK(BM_Renumeroter_32_Kio)->Unit(benchmark::kMicrosecond);

}  // namespace
