// What the view writes under a single-byte locale: UTF-8 converted to the codeset through its
// tables, in pieces cut anywhere (the toolkit writes as it goes). The first byte of the input
// picks the codeset, the next ones where the writes are cut, the rest is the text. The pieces
// must give what the whole gives; no more bytes come out than went in; each character the
// codeset has comes out as its byte, which reads back as it; any other one as a byte of ASCII.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commun/cp850.h"
#include "ui/terminal/jeu_terminal.h"

namespace {

const ui::terminal::Jeu_terminal& jeu(unsigned k) {
  static const std::vector<ui::terminal::Jeu_terminal> jeux = [] {
    std::vector<ui::terminal::Jeu_terminal> v;
    for (const char* nom : {"ISO-8859-15", "ISO-8859-1", "CP1252", "KOI8-R", "CP850", "ISO-8859-2"}) {
      ui::terminal::Jeu_terminal j = ui::terminal::choisir_jeu_terminal(nom, true, true);
      if (j.mode == ui::terminal::Jeu_terminal::Mode::conversion) v.push_back(std::move(j));
    }
    if (v.empty()) std::abort();  // iconv knows none of them
    return v;
  }();
  return jeux[k % jeux.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider d(data, size);
  const ui::terminal::Jeu_terminal& j = jeu(d.ConsumeIntegral<uint8_t>());
  std::vector<size_t> coupes(d.ConsumeIntegralInRange<size_t>(0, 8));
  for (size_t& c : coupes) c = d.ConsumeIntegralInRange<size_t>(0, 64);
  const std::string texte = d.ConsumeRemainingBytesAsString();

  std::string reste;
  const std::string tout = j.convertir(texte, reste);
  const std::string reste_tout = reste;
  std::string par_morceaux, r;
  size_t p = 0;
  for (size_t c : coupes) {
    size_t n = std::min(c, texte.size() - p);
    par_morceaux += j.convertir(std::string_view(texte).substr(p, n), r);
    p += n;
  }
  par_morceaux += j.convertir(std::string_view(texte).substr(p), r);
  if (par_morceaux != tout || r != reste_tout) std::abort();
  if (tout.size() + reste_tout.size() > texte.size()) std::abort();

  // Character by character, where the text is well formed: its byte, or ASCII.
  std::string attendu;
  size_t i = 0;
  const std::string_view entier = std::string_view(texte).substr(0, texte.size() - reste_tout.size());
  bool bien_forme = true;
  while (i < entier.size() && bien_forme) {
    char32_t u;
    if (!commun::lire_point(entier, i, u)) {
      bien_forme = false;
      break;
    }
    auto t = j.octet_de.find(u);
    if (u < 0x80) attendu.push_back(static_cast<char>(u));
    else if (t != j.octet_de.end()) attendu.push_back(static_cast<char>(t->second));
    else attendu.push_back('\x7f');  // some ASCII look
  }
  if (bien_forme) {
    if (attendu.size() != tout.size()) std::abort();
    for (size_t k = 0; k < tout.size(); ++k) {
      auto o = static_cast<unsigned char>(tout[k]);
      if (attendu[k] == '\x7f') {
        if (o >= 0x80) std::abort();
      } else if (tout[k] != attendu[k] || (o >= 0x80 && j.octet_de.at(j.caractere(o)) != o)) {
        std::abort();
      }
    }
  }
  return 0;
}
