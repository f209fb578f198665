// Find and replace in the program box against a plain search written here: the text (its
// first part, repeated up to a size the input chooses, so that the search's windows of
// 64 KiB are crossed), the text looked for, the new text and the case and whole-word
// choices. Find from a few places, then Remplacer's "Tout" through the dialog as the user
// presses it: the text must be the reference's, in one undo step.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "commun/avancement.h"
#include "commun/cp850.h"
#include "dialogues/remplacer.h"
#include "fuzz_commun.h"
#include "shell/edition.h"
#include "shell/quelmarf.h"
#include "ui/sans_ecran/ecran_test.h"
#include "ui/sans_ecran/gestes.h"

namespace {

bool de_mot(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.' ||
         c >= 0x80;
}

// Every place, one after the other, every character compared.
size_t reference(const std::string& t, const std::string& m, size_t depuis, bool casse, bool mot) {
  if (m.empty()) return std::string::npos;
  for (size_t p = depuis; p + m.size() <= t.size(); ++p) {
    bool egal = true;
    for (size_t k = 0; k < m.size() && egal; ++k) {
      auto a = static_cast<unsigned char>(t[p + k]), b = static_cast<unsigned char>(m[k]);
      egal = casse ? a == b : commun::majuscule(a) == commun::majuscule(b);
    }
    if (!egal) continue;
    if (mot && ((p > 0 && de_mot(static_cast<unsigned char>(t[p - 1]))) ||
                (p + m.size() < t.size() && de_mot(static_cast<unsigned char>(t[p + m.size()])))))
      continue;
    return p;
  }
  return std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider d(data, size);
  const bool casse = d.ConsumeBool(), mot = d.ConsumeBool();
  // Mostly the text as given; now and then long enough to cross windows.
  const size_t taille = d.ConsumeIntegralInRange<uint8_t>(0, 15) == 0 ? d.ConsumeIntegralInRange<size_t>(0, 2 * 65536 + 256) : 0;
  std::string cherche = d.ConsumeRandomLengthString(12);
  std::string par = d.ConsumeRandomLengthString(12);
  std::string base = d.ConsumeRemainingBytesAsString();
  std::string t = base;
  while (!base.empty() && t.size() < taille) t += base;
  if (cherche.empty()) return 0;

  const texte::Texte tt(t);
  for (size_t depuis : {size_t{0}, t.size() / 3, size_t{65535}, t.size() - std::min(t.size(), cherche.size())}) {
    size_t attendu = reference(t, cherche, depuis, casse, mot);
    if (shell::Trouver_texte(tt, cherche, depuis, casse, mot, commun::sans_avancement()) != attendu) std::abort();
  }

  std::string remplace;
  size_t n = 0, p = reference(t, cherche, 0, casse, mot), fin = 0;
  for (; p != std::string::npos; p = reference(t, cherche, p + cherche.size(), casse, mot), ++n) {
    remplace.append(t, fin, p - fin);
    remplace += par;
    fin = p + cherche.size();
  }
  remplace.append(t, fin);

  ui::sans_ecran::Ecran_test e;
  ui::Application app{e};
  shell::Etat etat;
  auto f = shell::creer_Quelmarf(app, etat);
  ui::Controle& prgm = (*f)["Prgm_Iso"];
  prgm.fixer_texte(texte::Texte(t));
  prgm.historique.vider();
  e.fenetre(dialogues::FENETRE_REMPLACER, [&](ui::Fenetre& dialogue) {
    dialogue["Cherche"].fixer_texte(cherche);
    dialogue["Remplace"].fixer_texte(par);
    if (dialogue["Casse"].coche != casse) ui::cliquer(dialogue, "Casse");
    if (dialogue["Mot_entier"].coche != mot) ui::cliquer(dialogue, "Mot_entier");
    ui::cliquer(dialogue, "Tout");
    ui::cliquer(dialogue, "Fermer");
  });
  e.repondre(n == 0 ? "Cherche : sans concordance" : "Remplacer", ui::Reponse::ok);
  shell::Remplacer_Click(app, etat);
  if (!e.script_epuise()) std::abort();
  if (!(prgm.texte == remplace)) std::abort();
  if (n > 0) {
    if (!prgm.annuler() || !(prgm.texte == t) || prgm.annuler()) std::abort();
  }
  return 0;
}
