/*
 * Turns a program text into the exact bytes to put on a serial line, describes them for display,
 * and sends them through a port while obeying the pace of the line and the other end's XON and
 * XOFF. preparer_envoi builds the byte string and the offsets of its line ends; the duration, the
 * preview and the sending loop all work from that result, so what is previewed is what goes out.
 * envoyer runs as one polling loop: each turn publishes the state, asks the progress box whether
 * to go on, then either waits while reading the control or writes one small piece. The functions
 * keep no state between calls.
 */
#include "transmission/envoi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace transmission {

using commun::cp850;

namespace {

constexpr char XON = '\x11';
constexpr char XOFF = '\x13';
// No more than this goes out between two looks at what the control says.
constexpr size_t MORCEAU = 16;
// The longest wait between two questions to the progress box.
constexpr double PAS = 0.1;

// True when any line, not just the first, has '%' as its first character after leading blanks.
bool a_ligne_pourcent(std::string_view p) {
  commun::Lecteur_lignes l(p);
  while (!l.fin()) {
    const std::string_view ligne = commun::sans_blancs_debut(l.ligne());
    if (!ligne.empty() && ligne.front() == '%') return true;
  }
  return false;
}

std::string octets_sur(size_t fait, size_t total) {
  return commun::entier_groupe(static_cast<long long>(fait)) + " octet" + (fait > 1 ? "s" : "") + " sur " +
         commun::entier_groupe(static_cast<long long>(total));
}

}  // namespace

// Each program line is copied without its own line end and followed by fin_de_bloc, whatever line
// ends the source used. fins_de_ligne gets the offset just past each of these, for program lines
// alone: what goes before and after the program is not counted.
Envoi preparer_envoi(std::string_view programme, const Reglages_transmission& r) {
  Envoi e;
  const std::string& fb = r.fin_de_bloc;
  const bool pourcent = a_ligne_pourcent(programme);
  // Empty when the program already has a '%' line, so that none is doubled. Otherwise this line is
  // put both before and after the program, unless the settings give their own debut or fin, which
  // win even when empty.
  const std::string ligne_pourcent = pourcent ? std::string() : "%" + fb;
  e.octets = r.debut ? *r.debut : ligne_pourcent;
  e.debut_programme = e.octets.size();
  e.octets.reserve(e.octets.size() + programme.size() + programme.size() / 8 + 16);
  size_t i = 0, ligne = 1;
  while (i < programme.size()) {
    const size_t f = commun::chercher_fin_ligne(programme, i);
    const std::string_view texte = programme.substr(i, f - i);
    // Keeps the number, from 1, of the first line with a byte above 127; once it is set, later
    // lines are not examined. 0 means none was found.
    if (r.bits == 7 && e.ligne_hors_7_bits == 0)
      for (char c : texte)
        if (static_cast<unsigned char>(c) > 127) e.ligne_hors_7_bits = ligne;
    e.octets += texte;
    e.octets += fb;
    e.fins_de_ligne.push_back(e.octets.size());
    i = f + commun::longueur_fin_ligne(programme, f);
    ++ligne;
  }
  e.octets += r.fin ? *r.fin : ligne_pourcent;
  return e;
}

// In seconds: delai_debut is added as it is, while delai_ligne is in milliseconds. With 10 bits
// per character at 9600 bauds, 960 bytes count for 1 s; 50 line ends with a delay of 20 add
// another 1 s.
double duree_envoi(const Envoi& e, const Reglages_transmission& r) {
  return static_cast<double>(e.octets.size()) * bits_par_caractere(r) / r.vitesse + r.delai_debut +
         static_cast<double>(e.fins_de_ligne.size()) * r.delai_ligne / 1000.0;
}

std::string texte_duree(double secondes) {
  // Rounds up, so a remaining time never shows 0 s too early; the tiny subtraction keeps a
  // rounding error just above a whole second from adding one. 59.2 gives 60, shown as "1 min 00
  // s". From one hour up the seconds are dropped.
  const long long s = secondes <= 0 ? 0 : static_cast<long long>(std::ceil(secondes - 1e-9));
  char t[48];
  if (s < 60)
    std::snprintf(t, sizeof t, "%lld s", s);
  else if (s < 3600)
    std::snprintf(t, sizeof t, "%lld min %02lld s", s / 60, s % 60);
  else
    std::snprintf(t, sizeof t, "%lld h %02lld min", s / 3600, (s % 3600) / 60);
  return t;
}

std::string octet_visible(unsigned char c) {
  switch (c) {
    case 0x00: return "<NUL>";
    case 0x09: return "<TAB>";
    case 0x0A: return "<LF>";
    case 0x0D: return "<CR>";
    case 0x1B: return "<ESC>";
    case 0x7F: return "<DEL>";
    default: break;
  }
  // Other control codes take caret form: 0x11 added to '@' gives "^Q". Bytes from 0x80 up pass
  // unchanged.
  if (c < 0x20) return std::string("^") + static_cast<char>('@' + c);
  return std::string(1, static_cast<char>(c));
}

Apercu_envoi apercu_envoi(std::string_view programme, const Reglages_transmission& r) {
  const Envoi e = preparer_envoi(programme, r);
  Apercu_envoi a;
  a.octets = e.octets.size();
  a.duree = duree_envoi(e, r);
  a.resume = commun::entier_groupe(static_cast<long long>(a.octets)) + " octet" + (a.octets > 1 ? "s" : "") + ", " +
             texte_duree(a.duree) + cp850(" à ") + std::to_string(r.vitesse) + " bauds";
  Ligne_apercu ligne;
  auto ajouter = [&](const std::string& texte, bool controle) {
    // Neighbouring pieces of the same kind are merged, so a row alternates between plain text and
    // control runs.
    if (!ligne.empty() && ligne.back().controle == controle)
      ligne.back().texte += texte;
    else
      ligne.push_back({texte, controle});
  };
  auto finir_ligne = [&] {
    a.lignes.push_back(std::move(ligne));
    // A moved-from vector has no guaranteed content, so it is emptied before the next row.
    ligne.clear();
  };
  const std::string_view o = e.octets;
  const std::string& fb = r.fin_de_bloc;
  size_t i = 0;
  while (i < o.size()) {
    // The whole block end is tried before single bytes, so that one holding an LF closes its row
    // once, after all its characters. An LF met elsewhere, as in a custom debut, closes a row too.
    if (!fb.empty() && o.substr(i, fb.size()) == fb) {
      std::string v;
      for (char c : fb) v += octet_visible(static_cast<unsigned char>(c));
      ajouter(v, true);
      finir_ligne();
      i += fb.size();
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(o[i]);
    ajouter(octet_visible(c), c < 0x20 || c == 0x7F);
    if (c == '\n') finir_ligne();
    ++i;
  }
  if (!ligne.empty()) finir_ligne();
  return a;
}

std::string texte_etat_envoi(const Etat_envoi& e) {
  if (e.attente_xon_initial) return cp850("en attente du XON de la commande");
  std::string t = commun::entier_groupe(static_cast<long long>(e.octets)) + " / " +
                  commun::entier_groupe(static_cast<long long>(e.total)) + " octets, bloc " +
                  commun::entier_groupe(static_cast<long long>(e.blocs)) + " / " +
                  commun::entier_groupe(static_cast<long long>(e.blocs_total));
  if (e.ligne > 0) t += ", ligne " + commun::entier_groupe(static_cast<long long>(e.ligne));
  t += ", reste " + texte_duree(e.reste);
  if (e.attente_xoff) t += ", en attente (XOFF)";
  return t;
}

Resultat_envoi envoyer(const Port& port, const Envoi& envoi, const Reglages_transmission& r,
                       commun::Avancement& avancement, Etat_envoi* etat) {
  Etat_envoi local;
  Etat_envoi& e = etat ? *etat : local;
  // Clears whatever a previous sending left in the caller's state.
  e = Etat_envoi{};
  const std::string& o = envoi.octets;
  const std::vector<size_t>& fins = envoi.fins_de_ligne;
  e.total = o.size();
  e.blocs_total = fins.size();
  // Seconds per character; the cast avoids an integer division, where 10 / 9600 would give 0.
  const double t_car = static_cast<double>(bits_par_caractere(r)) / r.vitesse;
  const double delai = r.delai_ligne / 1000.0;
  const bool flux = r.controle == Controle::xon_xoff;

  Resultat_envoi res;
  size_t pos = 0, bloc = 0;  // bloc: the next line end to pass
  bool xoff = false, xon_vu = false;
  double t_xoff = 0;
  long erreur = 0;

  // Everything the control sends is read here: only XON and XOFF mean anything.
  auto lire_controle = [&](double attente) {
    char tampon[256];
    const long n = port.lire(tampon, sizeof tampon, std::max(0.0, attente));
    if (n < 0) {
      erreur = n;
      return false;
    }
    for (long k = 0; k < n; ++k) {
      // An XON is noted even without flow control, because the initial wait depends on it. The
      // time of an XOFF is taken on the first one alone, so repeated XOFFs do not push back the
      // time limit.
      if (tampon[k] == XON) {
        xon_vu = true;
        if (flux) xoff = false;
      } else if (tampon[k] == XOFF && flux && !xoff) {
        xoff = true;
        t_xoff = port.horloge();
      }
    }
    return true;
  };
  auto publier = [&](double maintenant, double t_libre) {
    e.octets = pos;
    e.blocs = bloc;
    // The line being sent, from 1, or 0 while the opening bytes go out. The cap holds it on the
    // last line during the closing bytes: with 3 lines all passed, min(4, 3) gives 3.
    e.ligne = pos < envoi.debut_programme || fins.empty() ? 0 : std::min(bloc + 1, fins.size());
    e.attente_xoff = xoff;
    e.reste = static_cast<double>(o.size() - pos) * t_car + static_cast<double>(fins.size() - bloc) * delai +
              std::max(0.0, t_libre - maintenant);
  };
  // Every exit goes through here, so the result and the published state agree on how many bytes
  // the port accepted.
  auto finir = [&](bool reussi, const std::string& message) {
    res.reussi = reussi;
    res.octets = pos;
    res.message = message;
    e.octets = pos;
    return res;
  };
  auto apres = [&] { return cp850(" : envoi arrêté après ") + octets_sur(pos, o.size()) + "."; };
  auto echec_port = [&] { return finir(false, "Le port " + port.nom + " : " + raison_port(erreur) + apres()); };
  auto arret = [&] {
    res.arrete = true;
    if (pos == 0) return finir(false, cp850("Envoi arrêté : rien n'a été envoyé."));
    return finir(false, cp850("Envoi arrêté après ") + octets_sur(pos, o.size()) +
                            cp850(" : la commande va signaler une alarme (programme incomplet)."));
  };

  if (r.attendre_xon) {
    e.attente_xon_initial = true;
    const double limite = port.horloge() + r.attente_xon;
    // The XON is tested before the time limit, so one that comes in the last read still counts.
    while (!xon_vu) {
      const double maintenant = port.horloge();
      publier(maintenant, maintenant);
      if (!avancement.continuer(0, o.size())) return arret();
      if (maintenant >= limite)
        return finir(false, cp850("La commande n'a pas envoyé de XON en ") + texte_duree(r.attente_xon) +
                                cp850(" : rien n'a été envoyé."));
      if (!lire_controle(std::min(PAS, limite - maintenant))) return echec_port();
    }
    e.attente_xon_initial = false;
  }

  double t_libre = port.horloge() + r.delai_debut;  // when the line is free again
  double t_progres = port.horloge();                // the line last took something
  long en_sortie_avant = 0;
  while (true) {
    double maintenant = port.horloge();
    publier(maintenant, t_libre);
    if (!avancement.continuer(pos, o.size())) return arret();
    // While held, nothing is written, but the control is still read, since its XON is what ends
    // the hold. Resetting t_progres keeps this wait from counting as a stalled line.
    if (xoff) {
      const double limite = t_xoff + r.attente_xon;
      if (maintenant >= limite)
        return finir(false, cp850("Pas de XON de la commande en ") + texte_duree(r.attente_xon) +
                                cp850(" après son XOFF") + apres());
      if (!lire_controle(std::min(PAS, limite - maintenant))) return echec_port();
      t_progres = port.horloge();
      continue;
    }
    if (maintenant < t_libre) {
      // Waiting for the pace or a delay is no stalled line.
      if (!lire_controle(std::min(PAS, t_libre - maintenant))) return echec_port();
      t_progres = port.horloge();
      continue;
    }
    // Where the port can tell, the next piece waits until its output queue is empty, which keeps
    // few bytes ahead of an XOFF. A shrinking queue counts as progress; one that stays put for
    // attente_xon seconds ends the sending.
    const long reste = port.en_sortie ? port.en_sortie() : 0;
    if (reste < 0) {
      erreur = reste;
      return echec_port();
    }
    if (reste > 0) {
      if (reste < en_sortie_avant) t_progres = maintenant;
      en_sortie_avant = reste;
      if (maintenant - t_progres >= r.attente_xon)
        return finir(false, "Le port " + port.nom + cp850(" ne laisse plus rien sortir depuis ") +
                                texte_duree(r.attente_xon) + apres());
      if (!lire_controle(std::min(PAS, std::max(0.001, reste * t_car)))) return echec_port();
      continue;
    }
    en_sortie_avant = 0;
    // Tested after the pace and the queue, so success is declared once the last bytes have had
    // time to leave, not when they were handed over.
    if (pos == o.size()) break;
    // A last look, so that an XOFF that has just come stops the next piece.
    if (!lire_controle(0)) return echec_port();
    if (xoff) continue;
    while (bloc < fins.size() && fins[bloc] <= pos) ++bloc;
    // A piece never crosses a line end: at 90 with a line end at 100, 10 bytes go instead of 16.
    // The exact comparison after the write relies on this to add the line delay.
    const size_t borne = bloc < fins.size() ? fins[bloc] : o.size();
    const size_t n = std::min(MORCEAU, borne - pos);
    const long ecrits = port.ecrire(o.data() + pos, n);
    if (ecrits < 0) {
      erreur = ecrits;
      return echec_port();
    }
    maintenant = port.horloge();
    // The port took nothing: the same bytes are offered again after a short read, until the time
    // limit.
    if (ecrits == 0) {
      if (maintenant - t_progres >= r.attente_xon)
        return finir(false, "Le port " + port.nom + cp850(" ne laisse plus rien sortir depuis ") +
                                texte_duree(r.attente_xon) + apres());
      if (!lire_controle(0.005)) return echec_port();
      continue;
    }
    pos += static_cast<size_t>(ecrits);
    t_progres = maintenant;
    // Counts from the later of the two times, so lateness is not made up by a burst. 16 bytes of
    // 10 bits at 9600 bauds hold the next piece back about 17 ms.
    t_libre = std::max(t_libre, maintenant) + static_cast<double>(ecrits) * t_car;
    if (bloc < fins.size() && pos == fins[bloc]) {
      ++bloc;
      t_libre += delai;
    }
  }
  publier(port.horloge(), t_libre);
  // The answer is ignored: everything has gone, so there is nothing left to stop.
  avancement.continuer(pos, o.size());
  return finir(true, cp850("Envoi terminé : ") + commun::entier_groupe(static_cast<long long>(o.size())) + " octets, " +
                         commun::entier_groupe(static_cast<long long>(fins.size())) + " blocs.");
}

}  // namespace transmission
