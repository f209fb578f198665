/*
 * Receives bytes from a port until the transfer ends, cleans them, splits them into programs and
 * writes those to files; it also compares a program sent with the one that came back. recevoir
 * gathers the raw text, and enregistrer_reception takes its result through nettoyer,
 * decouper_programmes and enregistrer_programmes. A failed reception, or one without a program,
 * goes to enregistrer_echec instead, which keeps the raw text. The cleaning works on views, so the
 * text they point into must outlive them. No state is kept between calls.
 */
#include "transmission/reception.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commun/cp850.h"
#include "commun/fichiers.h"
#include "commun/lignes.h"
#include "commun/nombres.h"
#include "commun/noms.h"
#include "transmission/envoi.h"

namespace transmission {

using commun::cp850;

namespace {

constexpr char XON = '\x11';
constexpr char XOFF = '\x13';
// The longest single wait for bytes, so that recevoir asks avancement whether to go on about ten
// times a second even on a silent line.
constexpr double PAS = 0.1;

bool blanc(char c) { return c == ' ' || c == '\t'; }

std::string_view sans_blancs_fin(std::string_view s) {
  while (!s.empty() && blanc(s.back())) s.remove_suffix(1);
  return s;
}
std::string_view sans_blancs_debut(std::string_view s) {
  while (!s.empty() && blanc(s.front())) s.remove_prefix(1);
  return s;
}

// A tab counts as a control byte, CR and LF do not. The parameter is unsigned because a signed
// char would make the accented letters of CP850 negative, and so below 0x20.
bool controle(unsigned char c) { return (c < 0x20 && c != '\r' && c != '\n') || c == 0x7F; }

std::string octets(size_t n) {
  return commun::entier_groupe(static_cast<long long>(n)) + " octet" + (n > 1 ? "s" : "");
}

// debut must be given in capitals: only s is converted before the comparison.
bool commence_par(std::string_view s, std::string_view debut) {
  return s.size() >= debut.size() && commun::majuscules_ascii(s.substr(0, debut.size())) == debut;
}

std::string horodatage(std::time_t quand) {
  std::tm t{};
  localtime_r(&quand, &t);
  char tampon[32];
  std::strftime(tampon, sizeof tampon, "%Y%m%d_%H%M%S", &t);
  return tampon;
}

// True when the line starts a program; nom is the name it gives, "" for none.
bool entete(std::string_view ligne, std::string& nom) {
  nom.clear();
  std::string_view s = sans_blancs_debut(ligne);
  // O0012 (AXE) gives O0012 and :12 gives O12. The digit is required, so that a line starting with
  // a word such as OK is not taken for a program.
  if (s.size() >= 2 && (s[0] == 'O' || s[0] == 'o' || s[0] == ':') && s[1] >= '0' && s[1] <= '9') {
    size_t j = 1;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    nom = "O" + std::string(s.substr(1, j - 1));
    return true;
  }
  if (commence_par(s, "%_N_")) {
    // The name runs to the first blank or semicolon: %_N_AXE_MPF ;X gives AXE_MPF.
    std::string_view reste = s.substr(4);
    size_t j = 0;
    while (j < reste.size() && !blanc(reste[j]) && reste[j] != ';') ++j;
    nom = nom_sur(reste.substr(0, j));
    return true;
  }
  if (commence_par(s, "%PM")) {
    const std::string_view reste = sans_blancs_fin(sans_blancs_debut(s.substr(3)));
    // %PM 12 gives PM12; %PM alone still starts a program, and decouper_programmes names it by the
    // date.
    if (!reste.empty()) nom = nom_sur("PM" + std::string(reste));
    return true;
  }
  // Heidenhain: "0 BEGIN PGM NAME MM", its block number first.
  size_t j = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  // With the block number skipped, 0 BEGIN PGM AXE MM is read from BEGIN on and gives AXE. A blank
  // must follow each keyword, so BEGINX does not match.
  std::string_view t = sans_blancs_debut(s.substr(j));
  if (commence_par(t, "BEGIN") && t.size() > 5 && blanc(t[5])) {
    t = sans_blancs_debut(t.substr(5));
    if (commence_par(t, "PGM") && t.size() > 3 && blanc(t[3])) {
      t = sans_blancs_debut(t.substr(3));
      size_t k = 0;
      while (k < t.size() && !blanc(t[k])) ++k;
      nom = nom_sur(t.substr(0, k));
      return true;
    }
  }
  return false;
}

bool marque_de_bande(std::string_view ligne) { return sans_blancs_fin(sans_blancs_debut(ligne)) == "%"; }

// Renames on disk, replacing the target.
commun::Echec renommer(const std::string& de, const std::string& vers) {
  // Gives EILSEQ when nom_sur_disque cannot turn one of the names into its form on disk. An
  // earlier file under the name vers is replaced.
  std::string d, v;
  if (!commun::nom_sur_disque(de, d) || !commun::nom_sur_disque(vers, v)) return {EILSEQ};
  if (std::rename(d.c_str(), v.c_str()) != 0) return {errno};
  return {};
}

std::string nom_seul(const std::string& chemin) {
  std::string r, n;
  commun::separer_chemin(chemin, r, n);
  return n;
}

}  // namespace

std::string texte_etat_reception(const Etat_reception& e) {
  if (!e.commence) return cp850("en attente de la commande");
  return octets(e.octets) + ", " + commun::entier_groupe(static_cast<long long>(e.lignes)) + " ligne" +
         (e.lignes > 1 ? "s" : "");
}

// Loops over short reads until the second %, a silence, a stop, a port error or too many bytes.
// The text received so far is in the result in each case, so that a failure can still be saved.
// etat, when given, is updated on every turn while the loop runs.
Resultat_reception recevoir(const Port& port, const Reglages_transmission& r, commun::Avancement& avancement,
                            Etat_reception* etat, double attente_premier_octet) {
  Etat_reception local;
  Etat_reception& e = etat ? *etat : local;
  e = Etat_reception{};
  Resultat_reception res;
  std::string& texte = res.texte;
  const double t0 = port.horloge();
  double t_dernier = t0;
  int pourcents = 0;
  char precedent = 0;
  const bool par_pourcent = r.reception_fin == Fin_reception::pourcent;
  auto finir = [&](bool reussi, const std::string& message) {
    res.reussi = reussi;
    res.message = message;
    e.octets = texte.size();
    return res;
  };
  char tampon[4096];
  while (true) {
    const double maintenant = port.horloge();
    e.octets = texte.size();
    // Until the first byte the silence is counted from the start, afterwards from the last read
    // that brought text.
    e.silence = maintenant - (e.commence ? t_dernier : t0);
    if (!avancement.continuer(texte.size(), 0)) {
      res.arrete = true;
      return finir(false, texte.empty() ? cp850("Réception arrêtée : rien n'a été reçu.")
                                        : cp850("Réception arrêtée après ") + octets(texte.size()) + ".");
    }
    double attente = PAS;
    if (e.commence) {
      // With a silence of 3 s, a last byte at 10 s and the clock at 12.95 s, 0.05 s remain and the
      // read waits only that long, not the full step.
      const double reste = t_dernier + r.reception_silence - maintenant;
      if (reste <= 0) {
        // The same silence is the normal end of a reception without end mark, but a failure when a
        // second % was expected.
        if (!par_pourcent) return finir(true, cp850("Réception terminée : ") + octets(texte.size()) + ".");
        return finir(false, cp850("Réception incomplète : ") + texte_duree(r.reception_silence) +
                                cp850(" de silence avant le second %, après ") + octets(texte.size()) + ".");
      }
      attente = std::min(attente, reste);
    } else if (attente_premier_octet > 0) {
      // A limit of 0 or less skips this branch, and the wait for the first byte then ends only by
      // a stop, a port error or a byte.
      const double reste = t0 + attente_premier_octet - maintenant;
      if (reste <= 0) return finir(false, cp850("Rien n'a été reçu en ") + texte_duree(attente_premier_octet) + ".");
      attente = std::min(attente, reste);
    }
    const long n = port.lire(tampon, sizeof tampon, attente);
    if (n < 0)
      return finir(false, "Le port " + port.nom + " : " + raison_port(n) + cp850(" ; réception interrompue après ") +
                              octets(texte.size()) + ".");
    bool venu = false;
    for (long k = 0; k < n; ++k) {
      const char c = tampon[k];
      // Flow control is not part of the program: these two bytes are not stored, do not start the
      // reception and do not restart the silence.
      if (c == XON || c == XOFF) continue;
      texte += c;
      venu = true;
      // Counts a CR at once and a LF only when no CR came just before: CR LF is one line, even
      // when split between two reads, because precedent outlives the read.
      if (c == '\n' ? precedent != '\r' : c == '\r') ++e.lignes;
      precedent = c;
      if (c == '%' && par_pourcent && ++pourcents == 2) {
        // Set here because this return skips the update after the loop.
        e.commence = true;
        return finir(true, cp850("Réception terminée : ") + octets(texte.size()) + ".");
      }
    }
    if (venu) {
      e.commence = true;
      t_dernier = port.horloge();
    }
    // Tested after a whole read, so the text can pass the limit by up to one buffer before the
    // reception stops.
    if (texte.size() > RECEPTION_MAX)
      return finir(false, cp850("Réception arrêtée : plus de ") + octets(RECEPTION_MAX) + cp850(" reçus."));
  }
}

// The order matters: control bytes go first, so that none hides a line end or a trailing blank,
// then the lines are cut, then trimmed. Whatever the options, each line comes out ending in CR LF.
std::string nettoyer(std::string_view texte, const Nettoyage& n) {
  std::string propre;
  if (n.controle) {
    propre.reserve(texte.size());
    for (char c : texte)
      if (!controle(static_cast<unsigned char>(c))) propre += c;
    // From here texte points into propre, and so do the lines cut from it: propre must stay
    // unchanged until the result is built.
    texte = propre;
  }
  std::vector<std::string_view> lignes;
  if (n.lignes_vides) {
    // A run of CR and LF is as many line ends as it has LF (CR CR LF, LF CR CR: one), or as
    // many as it has CR when it has no LF.
    size_t i = 0;
    while (i < texte.size()) {
      size_t f = i;
      while (f < texte.size() && texte[f] != '\r' && texte[f] != '\n') ++f;
      lignes.push_back(texte.substr(i, f - i));
      size_t lf = 0, cr = 0, j = f;
      for (; j < texte.size() && (texte[j] == '\r' || texte[j] == '\n'); ++j) (texte[j] == '\n' ? lf : cr)++;
      const size_t fins = lf ? lf : cr;
      // The first line end closes the line just stored, each further one adds an empty line: A LF
      // LF B gives A, an empty line, B, while A CR CR LF B gives A and B.
      for (size_t k = 1; k < fins; ++k) lignes.emplace_back();
      i = j;
    }
  } else {
    lignes = commun::decouper_lignes(texte);
  }
  std::string r;
  r.reserve(texte.size() + texte.size() / 16);
  bool vide_avant = false;
  for (std::string_view l : lignes) {
    if (n.blancs) l = sans_blancs_fin(l);
    // Of several empty lines in a row the first is kept. As the blanks were cut just before, a
    // line of blanks counts as empty when both options are on.
    if (n.lignes_vides && l.empty() && vide_avant) continue;
    vide_avant = l.empty();
    r += l;
    r += "\r\n";
  }
  return r;
}

// Keeps at most 64 characters, in capitals, and turns everything but letters, digits and the
// hyphen into an underscore: a b.c gives A_B_C. No slash or dot of a received line thus reaches a
// file name.
std::string nom_sur(std::string_view nom) {
  std::string r;
  for (char c : nom) {
    if (r.size() == 64) break;
    const char m = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    r += ((m >= 'A' && m <= 'Z') || (m >= '0' && m <= '9') || m == '-') ? m : '_';
  }
  return r;
}

std::string nom_date(std::time_t quand) { return "RECU_" + horodatage(quand); }

// Cuts the text before each header line. Without a header the whole text is one program, named by
// the date. The result is empty when there are only blank lines and lone % marks.
std::vector<Programme_recu> decouper_programmes(std::string_view texte, std::time_t quand) {
  struct Morceau {
    std::vector<std::string_view> lignes;
    bool entete = false;
    std::string nom;
  };
  std::vector<Morceau> morceaux(1);
  for (std::string_view ligne : commun::decouper_lignes(texte)) {
    if (marque_de_bande(ligne)) continue;
    std::string nom;
    if (entete(ligne, nom)) {
      // A new piece starts only when the current one already has its header, so lines before the
      // first header stay with the first program.
      if (morceaux.back().entete) morceaux.emplace_back();
      morceaux.back().entete = true;
      morceaux.back().nom = nom;
    }
    morceaux.back().lignes.push_back(ligne);
  }
  std::vector<Programme_recu> programmes;
  std::vector<std::string> pris;
  for (Morceau& m : morceaux) {
    size_t debut = 0, fin = m.lignes.size();
    while (debut < fin && sans_blancs_fin(m.lignes[debut]).empty()) ++debut;
    while (fin > debut && sans_blancs_fin(m.lignes[fin - 1]).empty()) --fin;
    if (debut == fin) continue;
    Programme_recu p;
    const std::string base = m.nom.empty() ? nom_date(quand) : m.nom;
    p.nom = base;
    // A name already taken gets a number: O0001, O0001_2, O0001_3. Otherwise the second program
    // would push the first, just written, aside as its backup.
    for (int k = 2; std::find(pris.begin(), pris.end(), p.nom) != pris.end(); ++k)
      p.nom = base + "_" + std::to_string(k);
    pris.push_back(p.nom);
    for (size_t k = debut; k < fin; ++k) {
      p.texte += m.lignes[k];
      p.texte += "\r\n";
    }
    programmes.push_back(std::move(p));
  }
  return programmes;
}

std::string dossier_reception(const Reglages_transmission& r, const std::string& repertoire_du_programme) {
  if (!r.reception_dossier.empty()) return r.reception_dossier;
  return repertoire_du_programme.empty() ? "." : repertoire_du_programme;
}

std::string fichier_du_programme(const std::string& dossier, const std::string& nom) {
  const std::string fichier = nom + ".CN";
  // A file found under another case lends its name, so that it is backed up and replaced and no
  // second file appears beside it.
  const std::string la = commun::trouver_sans_casse(dossier, fichier);
  return commun::nom_complet(dossier, la.empty() ? fichier : la);
}

// Writes the programs in order and stops at the first failure. Files already written stay on disk
// and in fichiers, while reussi remains false.
Enregistrement enregistrer_programmes(const std::vector<Programme_recu>& programmes, const std::string& dossier) {
  Enregistrement en;
  for (const Programme_recu& p : programmes) {
    const std::string fichier = fichier_du_programme(dossier, p.nom);
    if (commun::existe(fichier)) {
      // O0012.CN becomes O0012.CN.BAK before the new text is written, so the old program remains
      // on disk if the writing fails.
      const std::string bak = fichier + ".BAK";
      const commun::Echec e = renommer(fichier, bak);
      if (!e.ok()) {
        en.message = cp850("Le fichier ") + fichier + cp850(" n'a pas pu être renommé en ") + nom_seul(bak) + " : " +
                     commun::raison(e.code) + ".";
        return en;
      }
      en.sauvegardes.push_back(bak);
    }
    const commun::Echec e = commun::ecrire_fichier(fichier, p.texte);
    if (!e.ok()) {
      en.message = commun::message_ecriture(fichier, e);
      return en;
    }
    en.fichiers.push_back(fichier);
  }
  en.reussi = !en.fichiers.empty();
  if (!en.reussi) {
    en.message = cp850("Ce qui a été reçu ne contient aucun programme.");
    return en;
  }
  en.message = en.fichiers.size() > 1 ? cp850("Programmes reçus : ") : cp850("Programme reçu : ");
  for (size_t k = 0; k < en.fichiers.size(); ++k) en.message += (k ? ", " : "") + nom_seul(en.fichiers[k]);
  en.message += ".";
  if (!en.sauvegardes.empty()) {
    en.message += en.sauvegardes.size() > 1 ? cp850(" Anciens fichiers gardés : ") : cp850(" Ancien fichier gardé : ");
    for (size_t k = 0; k < en.sauvegardes.size(); ++k) en.message += (k ? ", " : "") + nom_seul(en.sauvegardes[k]);
    en.message += ".";
  }
  return en;
}

// Writes the text as received, without cleaning. On EEXIST it goes on to the next name, with _2 to
// _100 added, so that two failures within the same second do not share a file.
Enregistrement enregistrer_echec(std::string_view texte, const std::string& dossier, std::time_t quand) {
  Enregistrement en;
  const std::string base = "RECU_echec_" + horodatage(quand);
  for (int k = 1; k <= 100; ++k) {
    const std::string fichier =
        commun::nom_complet(dossier, base + (k > 1 ? "_" + std::to_string(k) : std::string()) + ".CN");
    const commun::Echec e = commun::creer_fichier_nouveau(fichier, std::string(texte), 0644);
    if (e.code == EEXIST) continue;
    if (!e.ok()) {
      en.message = commun::message_ecriture(fichier, e);
      return en;
    }
    en.reussi = true;
    en.fichiers.push_back(fichier);
    en.message = cp850("Ce qui a été reçu est gardé tel quel dans ") + nom_seul(fichier) + ".";
    return en;
  }
  en.message = cp850("Le fichier ") + commun::nom_complet(dossier, base + ".CN") + cp850(" n'a pas pu être écrit : ") +
               commun::raison(EEXIST) + ".";
  return en;
}

// A reception that succeeded but holds no program falls through to the same path as a failed one:
// its text is kept raw, or only the message is returned when there is no text.
Enregistrement enregistrer_reception(const Resultat_reception& recu, const Reglages_transmission& r,
                                     const std::string& dossier, std::time_t quand) {
  if (recu.reussi) {
    const std::vector<Programme_recu> p = decouper_programmes(nettoyer(recu.texte, r.reception_nettoyer), quand);
    if (!p.empty()) return enregistrer_programmes(p, dossier);
  }
  if (recu.texte.empty()) {
    Enregistrement en;
    en.message = recu.message.empty() ? cp850("Rien n'a été reçu.") : recu.message;
    return en;
  }
  Enregistrement en = enregistrer_echec(recu.texte, dossier, quand);
  // Kept, but a failure all the same.
  const std::string pourquoi = recu.reussi ? cp850("Ce qui a été reçu ne contient aucun programme.") : recu.message;
  en.message = pourquoi + " " + en.message;
  // enregistrer_echec reports success once the raw file is written; the caller must still learn
  // that no program was received.
  en.reussi = false;
  return en;
}

// Compares only what matters to the program: control bytes, trailing blanks, empty lines and lone
// % marks are left out on both sides. The byte counts cover just the compared text, so they can be
// lower than the sizes transferred.
Aller_retour comparer_aller_retour(std::string_view envoye, std::string_view recu) {
  struct Ligne {
    size_t numero;
    std::string texte;
  };
  auto lignes_comparees = [](std::string_view t, size_t& octets_total) {
    std::vector<Ligne> r;
    size_t numero = 0;
    for (std::string_view l : commun::decouper_lignes(t)) {
      ++numero;
      std::string s;
      for (char c : l)
        if (!controle(static_cast<unsigned char>(c))) s += c;
      s.erase(sans_blancs_fin(s).size());
      // The line was numbered before this test, so the numbers in the messages are those of the
      // full text, skipped lines included.
      if (s.empty() || marque_de_bande(s)) continue;
      octets_total += s.size();
      r.push_back({numero, std::move(s)});
    }
    return r;
  };
  Aller_retour a;
  const std::vector<Ligne> e = lignes_comparees(envoye, a.octets_envoyes);
  const std::vector<Ligne> r = lignes_comparees(recu, a.octets_recus);
  size_t k = 0;
  while (k < e.size() && k < r.size() && e[k].texte == r[k].texte) ++k;
  if (k == e.size() && k == r.size()) {
    a.identiques = true;
    a.message = cp850("Le programme revenu est celui envoyé : ") + octets(a.octets_envoyes) + ", " +
                commun::entier_groupe(static_cast<long long>(e.size())) + " lignes.";
    return a;
  }
  a.ligne = k < e.size() ? e[k].numero : (e.empty() ? 1 : e.back().numero + 1);
  if (k < e.size()) a.envoyee = e[k].texte;
  if (k < r.size()) a.recue = r[k].texte;
  const std::string taille =
      " (" + octets(a.octets_envoyes) + cp850(" envoyés, ") + octets(a.octets_recus) + cp850(" revenus).");
  const std::string numero = commun::entier_groupe(static_cast<long long>(a.ligne));
  // k is the first place where the two lists part: at the end of the received one the program came
  // back short, at the end of the sent one it came back with more, and elsewhere two lines differ.
  if (k == r.size())
    a.message = cp850("Le programme revenu s'arrête avant la ligne ") + numero + taille;
  else if (k == e.size())
    a.message = cp850("Le programme revenu a des lignes en plus après la fin du programme envoyé") + taille;
  else
    a.message = cp850("Le programme revenu diffère à la ligne ") + numero + cp850(" : envoyée « ") + a.envoyee +
                cp850(" », revenue « ") + a.recue + cp850(" »") + taille;
  return a;
}

}  // namespace transmission
