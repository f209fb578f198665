#include "shell/edition.h"

#include <new>

#include "commun/cp850.h"
#include "commun/nombres.h"
#include "dialogues/dialogues.h"
#include "dialogues/remplacer.h"

namespace shell {

using commun::cp850;

namespace {

void non_trouve(ui::Application& app, const std::string& motif) {
  app.ecran.message("Cherche : sans concordance", motif + "\r" + cp850("Non trouvé !"), ui::Boutons::ok);
}

void trop_long(ui::Application& app, const char* titre, const char* suite) {
  app.ecran.message(titre, ui::Message_trop_long() + "\r\n" + cp850(suite), ui::Boutons::ok);
}

bool dans_un_mot(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '.' || c >= 0x80;
}

const size_t ARRETEE = std::string::npos - 1;

// A search through the program as a long operation: the position found, npos for none,
// ARRETEE when the user stopped it.
size_t chercher(ui::Application& app, const Etat::Recherche& r, size_t depuis) {
  auto fin = app.ecran.travail_long(
      cp850("Recherche"),
      [](commun::Avancement& a, const texte::Texte& t, const Etat::Recherche& rr, const size_t& d) {
        return Trouver_texte(t, rr.texte, d, rr.casse, rr.mot_entier, a);
      },
      app.Prgm_Iso().texte, r, depuis);
  return fin ? *fin : ARRETEE;
}

// The next occurrence from depuis; at the end of the program, the user may go on from its
// start. npos when there is none or the user stops.
size_t suivante(ui::Application& app, const Etat::Recherche& r, size_t depuis, const char* titre) {
  size_t p = chercher(app, r, depuis);
  if (p == ARRETEE) return std::string::npos;
  if (p != std::string::npos) return p;
  if (depuis > 0) {
    if (app.ecran.message(titre,
                          r.texte + "\r\n" + cp850("Fin du programme atteinte. Continuer depuis le début ?"),
                          ui::Boutons::oui_non) != ui::Reponse::oui)
      return std::string::npos;
    p = chercher(app, r, 0);
    if (p == ARRETEE) return std::string::npos;
    if (p != std::string::npos) return p;
  }
  non_trouve(app, r.texte);
  return std::string::npos;
}

void selectionner(ui::Controle& prgm, size_t p, size_t longueur) {
  prgm.fixer_selection(p, p + longueur);
}

// Whether the selection is an occurrence of what r looks for: the text around it is looked
// at, one character on each side.
bool selection_trouvee(const ui::Controle& prgm, const Etat::Recherche& r) {
  if (prgm.sel_longueur() != r.texte.size() || r.texte.empty()) return false;
  size_t p = prgm.sel_debut(), a = p > 0 ? p - 1 : 0;
  std::string tampon;
  std::string_view v = prgm.texte.vue(a, p - a + r.texte.size() + 1, tampon);
  return Trouver(v, r.texte, p - a, r.casse, r.mot_entier) == p - a;
}

void tout_remplacer(ui::Application& app, const Etat::Recherche& r, const std::string& par) {
  ui::Controle& prgm = app.Prgm_Iso();
  // The result is never built past the limit: the search stops as soon as it would be.
  const size_t limite = prgm.longueur_max > 0 ? prgm.longueur_max : ui::LONGUEUR_MAX_TEXTE;
  struct Occurrences {
    size_t premier = std::string::npos, fin = 0, n = 0;
    std::string milieu;  // from the first occurrence to the end of the last, replaced
    bool trop = false;
  };
  // Every occurrence found first, as a long operation; stopped, nothing is replaced.
  auto trouvees = app.ecran.travail_long(
      cp850("Remplacement"),
      [](commun::Avancement& a, const texte::Texte& t, const Etat::Recherche& rr, const std::string& par,
         const size_t& limite_) {
        Occurrences o;
        for (size_t p = Trouver_texte(t, rr.texte, 0, rr.casse, rr.mot_entier, a); p < t.size();
             p = Trouver_texte(t, rr.texte, p + rr.texte.size(), rr.casse, rr.mot_entier, a)) {
          if (t.size() - (o.n + 1) * rr.texte.size() + (o.n + 1) * par.size() > limite_) {
            o.trop = true;
            o.milieu = std::string();
            return o;
          }
          if (o.premier == std::string::npos) o.premier = p;
          else t.copier(o.fin, p - o.fin, o.milieu);
          o.milieu += par;
          o.fin = p + rr.texte.size();
          ++o.n;
        }
        return o;
      },
      prgm.texte, r, par, limite);
  if (!trouvees) return;
  Occurrences& o = *trouvees;
  if (o.trop) {
    trop_long(app, "Remplacer", "Rien n'a été remplacé.");
    return;
  }
  if (o.n == 0) {
    non_trouve(app, r.texte);
    return;
  }
  // From the first occurrence to the end of the last: one edit, so one undo step.
  if (!prgm.remplacer(o.premier, o.fin - o.premier, o.milieu)) {
    trop_long(app, "Remplacer", "Rien n'a été remplacé.");
    return;
  }
  app.ecran.message("Remplacer",
                    commun::entier(static_cast<long long>(o.n)) +
                        cp850(o.n == 1 ? " remplacement effectué." : " remplacements effectués."),
                    ui::Boutons::ok);
}

void agir_remplacer(ui::Application& app, Etat& etat, dialogues::Action_remplacer a) {
  ui::Controle& prgm = app.Prgm_Iso();
  const dialogues::Champs_remplacer& champs = etat.remplacer;
  Etat::Recherche r{champs.cherche, champs.casse, champs.mot_entier};
  if (r.texte.empty()) {
    app.ecran.sonnerie();
    return;
  }
  etat.derniere_recherche = r;
  if (a == dialogues::Action_remplacer::tout) {
    tout_remplacer(app, r, champs.remplace);
    return;
  }
  bool trouvee = selection_trouvee(prgm, r);
  size_t depuis = prgm.sel_debut();
  if (trouvee && a == dialogues::Action_remplacer::remplacer) {
    if (!prgm.remplacer_selection(champs.remplace)) {
      trop_long(app, "Remplacer", "Le texte n'a pas été remplacé.");
      return;
    }
    depuis = prgm.curseur;  // the new text is not looked at again
  } else if (trouvee) {
    depuis = prgm.sel_debut() + 1;
  }
  size_t p = suivante(app, r, depuis, "Remplacer");
  if (p != std::string::npos) selectionner(prgm, p, r.texte.size());
}

std::string groupe(size_t n) { return commun::entier_groupe(static_cast<long long>(n)); }

}  // namespace

size_t Trouver(std::string_view t, std::string_view m, size_t depuis, bool casse, bool mot_entier) {
  if (depuis > t.size() || m.size() > t.size() - depuis) return std::string::npos;
  if (m.empty()) return depuis < t.size() ? depuis : std::string::npos;
  // Without case, the first character is looked for through a table of the bytes that
  // match it: most of the text is passed over in that one test.
  bool premier[256] = {};
  if (!casse)
    for (int c = 0; c < 256; ++c)
      premier[c] = commun::majuscule(static_cast<unsigned char>(c)) == commun::majuscule(static_cast<unsigned char>(m[0]));
  for (size_t p = depuis; p + m.size() <= t.size(); ++p) {
    if (casse) {
      p = t.find(m, p);
      if (p == std::string_view::npos) return p;
    } else {
      while (p + m.size() <= t.size() && !premier[static_cast<unsigned char>(t[p])]) ++p;
      if (p + m.size() > t.size()) return std::string::npos;
      size_t k = 0;
      while (k < m.size() && commun::majuscule(static_cast<unsigned char>(t[p + k])) ==
                                 commun::majuscule(static_cast<unsigned char>(m[k])))
        ++k;
      if (k < m.size()) continue;
    }
    if (mot_entier && ((p > 0 && dans_un_mot(static_cast<unsigned char>(t[p - 1]))) ||
                       (p + m.size() < t.size() && dans_un_mot(static_cast<unsigned char>(t[p + m.size()])))))
      continue;
    return p;
  }
  return std::string::npos;
}

size_t Trouver_texte(const texte::Texte& t, std::string_view m, size_t depuis, bool casse, bool mot_entier,
                     commun::Avancement& avancement) {
  const size_t n = t.size();
  if (depuis > n || m.size() > n - depuis) return std::string::npos;
  if (m.empty()) return depuis < n ? depuis : std::string::npos;
  // Window by window, each seen with one character more on each side for the whole-word
  // test; a match that starts past its window is the next window's.
  constexpr size_t FENETRE = size_t{1} << 16;
  std::string tampon;
  for (size_t debut = depuis; debut + m.size() <= n; debut += FENETRE) {
    // Stopped: as if there were no more.
    if (!avancement.continuer(debut, n)) return std::string::npos;
    size_t a = debut > 0 ? debut - 1 : 0;
    size_t b = std::min(n, debut + FENETRE + m.size());
    std::string_view v = t.vue(a, b - a, tampon);
    size_t k = Trouver(v, m, debut - a, casse, mot_entier);
    if (k != std::string::npos && a + k < debut + FENETRE) return a + k;
  }
  return std::string::npos;
}

void Annuler_Click(ui::Application& app) {
  if (!app.Prgm_Iso().annuler()) app.ecran.sonnerie();
}

void Retablir_Click(ui::Application& app) {
  if (!app.Prgm_Iso().retablir()) app.ecran.sonnerie();
}

void Couper_Click(ui::Application& app) {
  ui::Controle& prgm = app.Prgm_Iso();
  app.presse_papiers = prgm.texte_selectionne();
  prgm.remplacer_selection("");
}

void Copier_Click(ui::Application& app) { app.presse_papiers = app.Prgm_Iso().texte_selectionne(); }

void Envoyer_presse_papiers(ui::Application& app, const Etat& etat) {
  if (!etat.presse_papiers_terminal || app.presse_papiers.empty()) return;
  if (app.presse_papiers.size() > TAILLE_MAX_PRESSE_PAPIERS_SYSTEME) {
    // Until the caret next moves.
    if (app.principale) app.principale->Position.fixer_legende(cp850("Copie trop grande : gardée dans Quelmar"));
    return;
  }
  app.ecran.presse_papiers_systeme(app.presse_papiers);
}

void Coller_Click(ui::Application& app) {
  ui::Controle& prgm = app.Prgm_Iso();
  try {
    if (!prgm.saisir(app.presse_papiers)) trop_long(app, "Quelmar Coller", "Le texte n'a pas été collé.");
  } catch (const std::bad_alloc&) {
    app.ecran.message("Quelmar Coller", cp850("Mémoire insuffisante pour coller le texte : il n'a pas été collé."),
                      ui::Boutons::ok);
  }
}

void chercher_Click(ui::Application& app, Etat& etat) {
  dialogues::Recherche r = dialogues::FindText(app, "", 0, 7);
  if (r.annule) return;
  etat.derniere_recherche = {r.texte, true, false};
  ui::Controle& prgm = app.Prgm_Iso();
  // From the cursor, or from the first selected character: a match still selected is
  // found again. No wrap to the beginning.
  size_t debut = prgm.sel_debut();
  size_t p = std::string::npos;
  if (debut < prgm.texte.size()) p = chercher(app, etat.derniere_recherche, debut);
  if (p == ARRETEE) return;
  if (p == std::string::npos) {
    non_trouve(app, r.texte);
    return;
  }
  prgm.fixer_sel_debut(p);
  prgm.fixer_sel_longueur(r.texte.size());
}

void Chercher_suite_Click(ui::Application& app, Etat& etat) {
  const Etat::Recherche r = etat.derniere_recherche;
  // Nothing searched yet: the search itself.
  if (r.texte.empty()) {
    chercher_Click(app, etat);
    return;
  }
  ui::Controle& prgm = app.Prgm_Iso();
  // From the character after the current match (or selection), or from the caret.
  size_t depuis = prgm.sel_longueur() > 0 ? prgm.sel_debut() + 1 : prgm.curseur;
  size_t p = suivante(app, r, depuis, "Chercher la suite");
  if (p != std::string::npos) selectionner(prgm, p, r.texte.size());
}

void Remplacer_Click(ui::Application& app, Etat& etat) {
  dialogues::Remplacer(app, etat.remplacer,
                       [&app, &etat](dialogues::Action_remplacer a) { agir_remplacer(app, etat, a); });
}

std::string Position_curseur(const ui::Controle& c) {
  ui::Controle::Ligne_colonne lc = c.ligne_colonne();
  std::string s = "L " + std::to_string(lc.ligne) + " C " + std::to_string(lc.colonne) + "   " +
                  groupe(c.texte.size());
  if (c.longueur_max != 0) s += " / " + groupe(c.longueur_max);
  return s;
}

}  // namespace shell
