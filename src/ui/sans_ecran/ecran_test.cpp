/*
 * Plays the user's part from a queue: repondre, saisir and fenetre add entries, and message,
 * saisie and modal each take the front one through prendre, then record in vues_ what was shown. A
 * kind or title that does not match throws Inattendu, so entries must be scripted in the order the
 * program shows things. Stops of long operations wait in a queue of their own, arrets_, and can be
 * scripted anywhere among the answers. mener runs such an operation, joins it, then replays its
 * steps on the calling thread.
 */
#include "ui/sans_ecran/ecran_test.h"

#include <algorithm>
#include <exception>
#include <new>

#include "commun/cp850.h"
#include "commun/signaux.h"

namespace ui::sans_ecran {

namespace {
const char* nom_genre(Boite_vue::Genre g) {
  switch (g) {
    case Boite_vue::Genre::message: return "message";
    case Boite_vue::Genre::saisie: return "saisie";
    case Boite_vue::Genre::fenetre: return "fenêtre";
  }
  return "";
}
}  // namespace

Ecran_test& Ecran_test::repondre(std::string titre, Reponse r) {
  script_.push_back({Boite_vue::Genre::message, std::move(titre), r, {}, {}});
  return *this;
}

Ecran_test& Ecran_test::saisir(std::string titre, std::string reponse) {
  script_.push_back({Boite_vue::Genre::saisie, std::move(titre), Reponse::ok, std::move(reponse), {}});
  return *this;
}

Ecran_test& Ecran_test::fenetre(std::string nom, std::function<void(Fenetre&)> actions) {
  script_.push_back({Boite_vue::Genre::fenetre, std::move(nom), Reponse::ok, {}, std::move(actions)});
  return *this;
}

Ecran_test& Ecran_test::arreter_travail(std::string libelle, double fraction) {
  arrets_.emplace_back(std::move(libelle), fraction);
  return *this;
}

bool Ecran_test::mener(std::string_view libelle, const std::function<void(commun::Avancement&)>& corps,
                       const std::function<void(size_t)>& sur_etape) {
  // Touched by the work's thread alone while it runs; read here once it is joined.
  struct Suivi : commun::Avancement {
    double arret = 2;  // past the end: never
    bool arrete = false;
    double atteint = 0;
    std::vector<std::string> details;
    void detail(std::string_view d) override {
      // Only a repeat of the last word kept is dropped: A, A, B, A is stored as A, B, A.
      if (details.size() < 1000 && (details.empty() || details.back() != d)) details.emplace_back(d);
    }
    std::vector<size_t> etapes;
    void etape(size_t n) override { etapes.push_back(n); }
    bool continuer(size_t fait, size_t total) override {
      // A total of 0 counts as finished, which also avoids the division. At 3 of 4, x is 0.75: a
      // stop at 0.5 is reached, one at 0.9 is not yet.
      double x = total == 0 ? 1 : static_cast<double>(fait) / static_cast<double>(total);
      atteint = std::max(atteint, x);
      // Once set, arrete stays set, so later calls keep answering false even if the fraction falls
      // back.
      if (x >= arret) arrete = true;
      return !arrete;
    }
  } suivi;
  // A front stop with another label stays queued for a later operation, and this one runs to its
  // end.
  if (!arrets_.empty() && (arrets_.front().first.empty() || arrets_.front().first == libelle)) {
    suivi.arret = arrets_.front().second;
    arrets_.pop_front();
  }
  // On a thread of its own, as the terminal runs it, joined at once: a work that touches a
  // control trips the forms' thread check here too.
  std::exception_ptr erreur;
  commun::fil_sans_signaux([&] {
    try {
      corps(suivi);
    } catch (...) {
      // An exception leaving the thread's function would end the process, so it is carried over to
      // the calling thread.
      erreur = std::current_exception();
    }
  }).join();
  // The steps heard on the forms' side, every one, in order.
  if (sur_etape)
    for (size_t n : suivi.etapes) sur_etape(n);
  // Running out of memory becomes a message box, which needs its own scripted answer, and counts
  // as a stop. Any other exception goes on to the caller, with nothing added to travaux_.
  if (erreur) {
    try {
      std::rethrow_exception(erreur);
    } catch (const std::bad_alloc&) {
      // Recorded before the box, since message throws when the script has no answer for it.
      travaux_.push_back({std::string(libelle), true, suivi.atteint, suivi.details});
      message("Quelmar", Message_memoire(libelle), Boutons::ok);
      return true;
    }
  }
  travaux_.push_back({std::string(libelle), suivi.arrete, suivi.atteint, std::move(suivi.details)});
  return suivi.arrete;
}

std::vector<Boite_vue> Ecran_test::messages() const {
  std::vector<Boite_vue> m;
  for (const auto& v : vues_)
    if (v.genre == Boite_vue::Genre::message) m.push_back(v);
  return m;
}

std::string Ecran_test::reste() const {
  std::string s;
  for (const auto& p : script_) s += std::string(nom_genre(p.genre)) + " \"" + commun::utf8(p.titre) + "\"; ";
  for (const auto& a : arrets_) s += "arrêt de \"" + commun::utf8(a.first) + "\"; ";
  return s;
}

Ecran_test::Pas Ecran_test::prendre(Boite_vue::Genre genre, std::string_view titre,
                                    std::string_view texte) {
  auto decrire = [&] {
    return std::string(nom_genre(genre)) + " \"" + commun::utf8(titre) + "\" : \"" +
           commun::utf8(texte) + "\"";
  };
  if (script_.empty()) throw Inattendu("inattendu : " + decrire());
  Pas p = std::move(script_.front());
  if (p.genre != genre || (!p.titre.empty() && p.titre != titre))
    throw Inattendu("inattendu : " + decrire() + ", le script attendait " + nom_genre(p.genre) +
                    " \"" + commun::utf8(p.titre) + "\"");
  // Removed before the caller acts on it, so that boxes shown by a window's scripted actions meet
  // the next entry.
  script_.pop_front();
  return p;
}

Reponse Ecran_test::message(std::string_view titre, std::string_view texte, Boutons boutons) {
  Pas p = prendre(Boite_vue::Genre::message, titre, texte);
  Reponse r = p.reponse;
  // An OK box gives OK whatever was scripted; an ok_echap box turns oui or non into OK as well.
  if (boutons == Boutons::ok) r = Reponse::ok;
  else if (boutons == Boutons::ok_echap) r = r == Reponse::abandon ? r : Reponse::ok;
  else if (r == Reponse::ok)
    throw Inattendu("OK scripté pour la question \"" + commun::utf8(titre) + "\" : \"" + commun::utf8(texte) +
                    "\", qui n'a que Oui et Non");
  const char* nom = r == Reponse::ok ? "OK" : r == Reponse::oui ? "Oui" : r == Reponse::non ? "Non" : "Echap";
  vues_.push_back({Boite_vue::Genre::message, std::string(titre), std::string(texte), boutons, nom});
  return r;
}

std::string Ecran_test::saisie(std::string_view titre, std::string_view invite) {
  Pas p = prendre(Boite_vue::Genre::saisie, titre, invite);
  vues_.push_back({Boite_vue::Genre::saisie, std::string(titre), std::string(invite), Boutons::ok, p.texte});
  return p.texte;
}

void Ecran_test::modal(Fenetre& f) {
  // The load runs before the window is shown; it may show boxes of its own.
  if (!charger(f)) {
    // When charger answers false, the window is recorded but takes no script entry and runs no
    // actions.
    vues_.push_back({Boite_vue::Genre::fenetre, f.nom, f.legende, Boutons::ok, ""});
    return;
  }
  f.redimensionner(colonnes_, lignes_);
  // Taken after the load, so a box shown while loading must be scripted before the window itself.
  Pas p = prendre(Boite_vue::Genre::fenetre, f.nom, f.legende);
  vues_.push_back({Boite_vue::Genre::fenetre, f.nom, f.legende, Boutons::ok, ""});
  if (f.sur_affichage) f.sur_affichage();
  // sur_affichage may already have unloaded the window; its scripted actions are then skipped.
  if (p.actions && !f.dechargee) p.actions(f);
  if (!f.dechargee) laissees_.push_back(f.nom);
}

// The window given here needs a fenetre entry too, like any modal one.
void Ecran_test::executer(Fenetre& f) { modal(f); }

Ecran_test& Ecran_test::fixer_taille(int colonnes, int lignes) {
  colonnes_ = colonnes;
  lignes_ = lignes;
  return *this;
}

void Ecran_test::couleurs_interface(const std::array<int, 18>& valeurs) { couleurs_ = valeurs; }

}  // namespace ui::sans_ecran
