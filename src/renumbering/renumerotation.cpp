#include "renumbering/renumerotation.h"

#include <charconv>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "commun/cp850.h"
#include "commun/nombres.h"

namespace renumbering {

namespace {

constexpr std::string_view FIN_LIGNE = "\r\n";
constexpr std::size_t AUCUNE = std::string_view::npos;

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// One line of the text as the two passes see it (0-based positions in the old text).
struct Ligne {
  std::size_t debut = 0;      // first character once the leading blanks are gone
  std::size_t fin = 0;        // just past the last character, before the CR LF
  std::size_t reste = AUCUNE; // a block: the words after its old number; AUCUNE otherwise
  long long nouveau = 0;      // a block: its new number
};

// The old number as a key: its digits less the leading zeros, "0" when nothing is left,
// so that N010 and N10 name the same block, and N, N0 and N00 name 0.
std::string_view cle(std::string_view chiffres) {
  std::size_t p = chiffres.find_first_not_of('0');
  if (p == AUCUNE) return "0";
  return chiffres.substr(p);
}

void ecrire_nombre(std::string& sortie, long long n) {
  char tampon[24];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, n);
  sortie.append(tampon, r.ptr);
}

// Position of the first 'N' in [de, a), or a when there is none. Bounded by the line
// so that a long run of lines without any N does not rescan the rest of the text.
std::size_t chercher_N(std::string_view t, std::size_t de, std::size_t a) {
  if (de >= a) return a;
  const void* p = std::memchr(t.data() + de, 'N', a - de);
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - t.data()) : a;
}

}  // namespace

std::size_t Compter_lignes(std::string_view texte) {
  if (texte.empty()) return 0;
  std::size_t n = 1;
  for (std::size_t p = texte.find(FIN_LIGNE); p != AUCUNE; p = texte.find(FIN_LIGNE, p + 2)) ++n;
  return n;
}

Bornes Bornes_ligne(std::string_view texte, std::size_t i) {
  if (i == 0 || texte.empty()) return {};
  std::size_t debut = 0;  // 0-based start of line i
  for (std::size_t j = 1; j < i; ++j) {
    std::size_t p = texte.find(FIN_LIGNE, debut);
    if (p == AUCUNE) return {};
    debut = p + 2;
  }
  std::size_t fin = texte.find(FIN_LIGNE, debut);
  if (fin == AUCUNE) fin = texte.size();
  return {debut + 1, fin};
}

std::string Lire_ligne(std::string_view texte, std::size_t i) {
  Bornes b = Bornes_ligne(texte, i);
  if (b.premier == 0) return {};
  return std::string(texte.substr(b.premier - 1, b.dernier + 1 - b.premier));
}

int Renumeroter(std::string& texte, int pas, const std::function<void()>& non_trouvee) {
  const std::string_view t = texte;

  // The lines, found once.
  std::vector<Ligne> lignes;
  if (!t.empty()) {
    lignes.reserve(t.size() / 16 + 1);
    std::size_t debut = 0;
    for (;;) {
      std::size_t fin = t.find(FIN_LIGNE, debut);
      bool derniere = fin == AUCUNE;
      Ligne l;
      l.debut = debut;
      l.fin = derniere ? t.size() : fin;
      lignes.push_back(l);
      if (derniere) break;
      debut = fin + 2;
    }
  }

  // First pass: number the blocks and fill the correspondence. A reference goes to the
  // first line whose old number it names; a line that is not a block counts as old
  // number 0 with new number 0, so N0 finds it when it comes before any block 0.
  std::unordered_map<std::string_view, long long> correspondance;
  correspondance.reserve(lignes.size() + 1);
  long long k = 0;
  for (Ligne& l : lignes) {
    while (l.debut < l.fin && t[l.debut] == ' ') ++l.debut;
    if (l.debut < l.fin && (t[l.debut] == 'N' || t[l.debut] == 'n')) {
      std::size_t q = l.debut + 1;
      while (q < l.fin && chiffre(t[q])) ++q;
      ++k;
      l.nouveau = static_cast<long long>(pas) * k;
      l.reste = q;
      correspondance.emplace(cle(t.substr(l.debut + 1, q - l.debut - 1)), l.nouveau);
    } else {
      correspondance.emplace("0", 0);
    }
  }

  // Second pass: write each line afresh, its block number first, then its references
  // rewritten. The block's own number is not a reference; the line's first character
  // never starts one.
  std::string sortie;
  sortie.reserve(t.size() + t.size() / 4 + 16);
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    const Ligne& l = lignes[i];
    if (i > 0) sortie += FIN_LIGNE;
    std::size_t h = l.debut;
    if (l.reste != AUCUNE) {
      sortie += 'N';
      ecrire_nombre(sortie, l.nouveau);
      h = l.reste;
    }
    while (h < l.fin) {
      std::size_t m = chercher_N(t, h, l.fin);
      if (m == l.fin) break;
      std::size_t s = m + 1;
      while (s < l.fin && chiffre(t[s])) ++s;
      sortie.append(t.substr(h, m + 1 - h));  // up to and with the N
      h = m + 1;
      if (s == h) continue;  // an N without digits
      auto trouve = correspondance.find(cle(t.substr(h, s - h)));
      if (trouve == correspondance.end()) {
        sortie.append(t.substr(h, s - h));
        if (non_trouvee) non_trouvee();
      } else {
        ecrire_nombre(sortie, trouve->second);
      }
      h = s;
    }
    if (h < l.fin) sortie.append(t.substr(h, l.fin - h));
  }

  texte = std::move(sortie);
  return 0;
}

void RenumLignes_Click(ui::Application& app) {
  static const std::string titre = commun::cp850("Renumérotation des blocs");
  static const std::string question = commun::cp850(
      "Cette fonction va renuméroter les blocs par pas de 10.\r\n"
      "Ctrl+Z annule cette opération.\r\n"
      "Souhaitez-vous continuer ?");
  static const std::string titre_probleme = commun::cp850("Problème !");
  static const std::string probleme = commun::cp850(
      "Correspondance de blocs non trouvée. La renumérotation ne sera pas complète");

  if (app.ecran.message(titre, question, ui::Boutons::oui_non) != ui::Reponse::oui) return;

  ui::Controle& prgm = app.Prgm_Iso();
  std::string texte = prgm.texte;
  int non_trouvees = 0;
  Renumeroter(texte, 10, [&non_trouvees] { ++non_trouvees; });

  // Longer numbers can make the text outgrow its box; then nothing is changed, and the
  // warnings about unresolved references would only confuse.
  if (prgm.longueur_max != 0 && texte.size() > prgm.longueur_max) {
    app.ecran.message(
        commun::cp850("Renumérotation impossible"),
        commun::cp850("Le programme renuméroté aurait ") + commun::entier(static_cast<long long>(texte.size())) +
            commun::cp850(" caractères, plus que les ") +
            commun::entier(static_cast<long long>(prgm.longueur_max)) +
            commun::cp850(" que le texte peut contenir.\r\nLe programme n'a pas été modifié."),
        ui::Boutons::ok);
    return;
  }

  for (int i = 0; i < non_trouvees; ++i) app.ecran.message(titre_probleme, probleme, ui::Boutons::ok);
  prgm.fixer_texte(texte);
}

}  // namespace renumbering
