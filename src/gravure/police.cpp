/*
 * Reads stroke fonts and checks their lines. Both readers skip or keep the three header items
 * first, then treat each non-empty line as one character, either listing its first byte or storing
 * the whole line in the slot of that byte. Scanner_caractere later takes such a line, tests its
 * length and its blank, then has Scan cut it into elements, handing moves to the callbacks and
 * adding messages to the caller's string. Rapport_erreurs finally sets those messages above the
 * line and a ruler whose columns match the positions they quote.
 */
#include "gravure/police.h"

#include <initializer_list>

#include "commun/cp850.h"
#include "commun/lignes.h"
#include "commun/nombres.h"

namespace gravure {

namespace {

constexpr std::string_view CRLF = "\r\n";

// Reads the three header items; false when the text ends before the third one.
bool Lire_entete(commun::Lecteur_lignes& lecteur, std::array<std::string, 3>* entete) {
  for (int i = 0; i < 3; ++i) {
    if (lecteur.fin()) return false;
    std::string_view item = lecteur.element();
    // With a null entete the item is still consumed, so the reader moves past the header in both
    // uses.
    if (entete) (*entete)[static_cast<size_t>(i)].assign(item);
  }
  return true;
}

}  // namespace

Police_affichage Lire_police_affichage_texte(std::string_view contenu) {
  Police_affichage p;
  commun::Lecteur_lignes lecteur(contenu);
  if (!Lire_entete(lecteur, &p.entete)) {
    p.etat = Etat_police::entete_incomplete;
    return p;
  }
  while (!lecteur.fin()) {
    std::string_view ligne = lecteur.ligne();
    // A character described on two lines is listed twice here, whereas the generation table keeps
    // just its last line.
    if (!ligne.empty()) p.caracteres += ligne.front();
  }
  if (p.caracteres.empty()) p.etat = Etat_police::sans_caractere;
  return p;
}

Police_affichage Lire_police_affichage(const std::string& nom) {
  std::string contenu;
  commun::Echec e = commun::lire_fichier(nom, contenu);
  if (!e.ok()) {
    Police_affichage p;
    p.echec = e;
    return p;
  }
  return Lire_police_affichage_texte(contenu);
}

void Remplir_table(std::string_view contenu, Police_generation& police) {
  commun::Lecteur_lignes lecteur(contenu);
  if (!Lire_entete(lecteur, nullptr)) {
    police.etat = Etat_police::entete_incomplete;
    return;
  }
  bool une_ligne = false;
  while (!lecteur.fin()) {
    std::string_view ligne = lecteur.ligne();
    if (ligne.empty()) continue;  // an empty line describes no character
    // The line is kept whole, with its character and blank, because the scanner counts positions
    // from the start of the line and the report shows it entire.
    police.table[static_cast<unsigned char>(ligne.front())].assign(ligne);
    une_ligne = true;
  }
  if (!une_ligne) police.etat = Etat_police::sans_caractere;
}

Police_generation Lire_police_generation(const std::string& nom) {
  Police_generation p;
  std::string contenu;
  p.echec = commun::lire_fichier(nom, contenu);
  // On a read failure etat stays at correcte, so a caller has to look at echec before trusting
  // etat.
  if (p.echec.ok()) Remplir_table(contenu, p);
  return p;
}

// Each item is trimmed of blanks, may have one sign, then must be digits with at most one point.
// "+2.5" and "12." pass; "1e3", "1,5", "." and an empty item are refused.
bool Entete_numerique(const std::array<std::string, 3>& entete) {
  for (const std::string& item : entete) {
    size_t i = 0, n = item.size();
    auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && blanc(item[i])) ++i;
    while (n > i && blanc(item[n - 1])) --n;
    if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
    bool chiffre = false, point = false;
    for (; i < n; ++i) {
      const char c = item[i];
      if (c >= '0' && c <= '9') {
        chiffre = true;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        return false;
      }
    }
    if (!chiffre) return false;
  }
  return true;
}

std::string Message_entete_non_numerique(const std::string& nom) {
  return commun::cp850("Le fichier ") + nom +
         commun::cp850(" n'est sans doute pas une police de gravure : ses trois premiers "
                       "éléments, la largeur, la hauteur et l'intervalle des lettres, ne sont "
                       "pas tous des nombres.");
}

std::string Message_police(Etat_police etat, const std::string& nom) {
  switch (etat) {
    case Etat_police::correcte:
      return "";
    case Etat_police::entete_incomplete:
      return commun::cp850("La police ") + nom +
             commun::cp850(" est incomplète : le fichier se termine avant ses trois dimensions "
                           "(largeur, hauteur et intervalle des lettres).");
    case Etat_police::sans_caractere:
      return commun::cp850("La police ") + nom +
             commun::cp850(" ne définit aucun caractère : aucune ligne de caractère ne suit ses "
                           "trois dimensions.");
  }
  return "";
}

// ---- The stroke scanner

namespace {

// Bytes are read as 0 to 255, so -1 cannot be mistaken for a character of the line.
constexpr int VIDE = -1;  // the character beyond the end of the line

struct Textes {
  std::string caractere = commun::cp850("caractère <");
  std::string fin_ligne = commun::cp850("Fin de ligne non valide.");
  std::string r_sans_sens = commun::cp850("Argument de R non valide. H ou T non spécifié.");
  std::string r_invalide = commun::cp850("Argument de R non valide.");
  std::string y_invalide = commun::cp850("Argument de Y non valide.");
  std::string y_manquant = commun::cp850("Y manquant.");
  std::string x_invalide = commun::cp850("Argument de X non valide.");
  std::string x_manquant = commun::cp850("X manquant.");
  std::string diese_attendu = commun::cp850("\"#\" attendu.");
  std::string syntaxe_suite = commun::cp850("\"R\" \"-\" espace ou \"#\" attendu.");
  std::string apres_diese = commun::cp850("Caractères en trop après le \"#\" final.");
  std::string inconnu = commun::cp850(" : Caractère inconnu.");
  std::string manque = commun::cp850(" : Manque de données.");
  std::string minimum = commun::cp850("Il faut au minimum : ");
  std::string concerne =
      commun::cp850("Le caractère concerné, un espace et deux couples de points.");
  std::string exemple = commun::cp850("Exemple :        I X1Y0-X1Y6");
  std::string espace = commun::cp850(" : Espace manquant.");
  std::string deuxieme =
      commun::cp850("Le deuxième caractère de la ligne doit être un espace.");
};

// Built at the first call and then shared, so the conversions to code page 850 are done once.
const Textes& textes() {
  static const Textes t;
  return t;
}

bool chiffre(int c) { return c >= '0' && c <= '9'; }
bool chiffre_ou_point(int c) { return chiffre(c) || c == '.'; }
// VIDE is none of these, so a line that ends where a separator is due falls into the syntax error.
bool separateur(int c) { return c == '-' || c == ' ' || c == '#'; }

// Cursor over one font line, with positions counted from 1 as in the messages. p is the next
// position to read and c the character at p - 1 once prendre has run. p starts at 3, past the
// character and its blank.
struct Scan {
  std::string_view L;
  int n;
  int p = 3;
  int c = VIDE;
  bool erreur = false;
  std::string& erreurs;

  Scan(std::string_view l, std::string& e) : L(l), n(static_cast<int>(l.size())), erreurs(e) {}

  int a(int k) const { return k >= 1 && k <= n ? static_cast<unsigned char>(L[k - 1]) : VIDE; }
  void prendre() { c = a(p++); }
  // The character at p must already be known to be a digit, since the loop takes it without
  // testing it. The result is a view into L, valid only as long as the line is.
  std::string_view nombre() {
    int debut = p;
    do ++p;
    while (chiffre_ou_point(a(p)));
    return L.substr(static_cast<size_t>(debut - 1), static_cast<size_t>(p - debut));
  }
  // Reading the position just after the line leaves p at n + 2, so this is true once prendre has
  // returned VIDE.
  bool fin_depassee() const { return p > n + 1; }

  void entete(const char* code, bool syntaxe) {
    erreur = true;
    erreurs += "Erreur [";
    erreurs += code;
    erreurs += syntaxe ? "] de syntaxe : ligne < " : "] ligne < ";
    erreurs += L.front();
    erreurs += " > ";
    erreurs += textes().caractere;
    // p - 1 is the position of c, the last character read.
    erreurs += commun::entier(p - 1);
  }
  void positionnelle(const char* code, const std::string& cloture) {
    entete(code, false);
    erreurs += "> : ";
    erreurs += cloture;
    erreurs += CRLF;
  }
  void syntaxe(const char* code) {
    entete(code, true);
    erreurs += ">.";
    erreurs += CRLF;
    erreurs += textes().syntaxe_suite;
    erreurs += CRLF;
  }

  // One element; returns after it, complete or stopped by an error.
  void element(const Rappels_scanner& r) {
    const Textes& t = textes();
    // c already holds the first character of the element, read by Scanner_caractere for the first
    // one and by the closing prendre of the previous element for the others.
    if (c != 'X') return positionnelle("15", t.x_manquant);
    if (!chiffre(a(p))) return positionnelle("14", t.x_invalide);
    std::string_view x = nombre();
    prendre();
    // Does not return: c is then VIDE and the next test fails too. A line cut after its first X
    // number therefore gets messages 2 and 13, then 16 from the final check.
    if (fin_depassee()) positionnelle("2", t.fin_ligne);
    if (c != 'Y') return positionnelle("13", t.y_manquant);
    if (!chiffre(a(p))) return positionnelle("12", t.y_invalide);
    std::string_view y = nombre();
    prendre();
    if (fin_depassee()) positionnelle("4", t.fin_ligne);
    if (c == 'R') {
      if (!chiffre(a(p))) return positionnelle("10", t.r_invalide);
      std::string_view rayon = nombre();
      prendre();
      if (fin_depassee()) positionnelle("6", t.fin_ligne);
      if (c == 'H' || c == 'T') {
        char sens = static_cast<char>(c);
        prendre();
        // The arc is handed over only once its separator is seen, so a faulty element produces no
        // move.
        if (separateur(c)) {
          if (r.Deplacement_arc) r.Deplacement_arc(x, y, rayon, sens);
          prendre();
        } else {
          syntaxe(sens == 'H' ? "7" : "8");
        }
      } else {
        positionnelle("9", t.r_sans_sens);
      }
      return;
    }
    if (separateur(c)) {
      if (r.Deplacement_droit) r.Deplacement_droit(x, y);
      // Reads one character ahead, so c is ready for the next element and the separator lies at p
      // - 2, where Scanner_caractere looks for it.
      prendre();
    } else {
      syntaxe("11");
    }
  }
};

// A message of the line checks: its head with the character, then its lines, each ended.
void erreur_de_ligne(std::string& erreurs, const char* code, char c,
                     std::initializer_list<std::string_view> lignes) {
  erreurs += "Erreur [";
  erreurs += code;
  erreurs += "] ligne < ";
  erreurs += c;
  erreurs += " > ";
  for (std::string_view l : lignes) {
    erreurs += l;
    erreurs += CRLF;
  }
}

}  // namespace

bool Scanner_caractere(char ch, std::string_view L, const Rappels_scanner& rappels,
                       std::string& Erreurs_police) {
  const Textes& t = textes();
  const size_t n = L.size();
  if (n == 0) {
    erreur_de_ligne(Erreurs_police, "0", ch, {t.inconnu});
    return true;
  }
  // "I X1Y0-X1Y6" has 11 characters and passes this test. At 10 or fewer, a line starting with a
  // blank is the space character, and any other is reported as short of data.
  if (n <= 10) {
    if (L[0] == ' ') {
      if (rappels.Caractere_blanc) rappels.Caractere_blanc();
      return false;
    }
    erreur_de_ligne(Erreurs_police, "0'", L[0], {t.manque, t.minimum, t.concerne, t.exemple});
    return true;
  }
  if (L[1] != ' ') {
    erreur_de_ligne(Erreurs_police, "0''", L[0], {t.espace, t.deuxieme});
    return true;
  }
  if (L[0] == ' ') return false;  // two blanks and strokes: nothing to engrave

  Scan s(L, Erreurs_police);
  s.prendre();
  for (;;) {
    s.element(rappels);
    // In "I X1Y0-X1Y6#" the first element leaves p at 9 and this reads the "-" at 7; the second
    // leaves p at 14 and this reads the "#" at 12. After an error it is merely the character
    // before the last one read.
    int fin = s.a(s.p - 2);
    if (rappels.Fin_element) rappels.Fin_element(fin == VIDE ? '\0' : static_cast<char>(fin));
    if (s.erreur || s.p > s.n) break;
    // A "#" ends the character: what follows it is refused rather than scanned.
    if (fin == '#') {
      s.positionnelle("17", t.apres_diese);
      break;
    }
  }
  // Also reached after an error, so a line stopped midway can get this message on top of its own.
  if (s.a(s.p - 2) != '#') s.positionnelle("16", t.fin_ligne + std::string(CRLF) + t.diese_attendu);
  return s.erreur;
}

std::string Rapport_erreurs(std::string_view Erreurs_police, std::string_view L) {
  std::string r(Erreurs_police);
  r += CRLF;
  r += commun::cp850("Ligne incriminée dans le fichier de la police :");
  r += CRLF;
  r += CRLF;
  const std::string tirets(73, '-');
  r += tirets;
  r += CRLF;
  // Fifteen blanks and the quote put the first character of L in column 17, right above the first
  // "1" of the ruler, which follows 16 blanks.
  r += std::string(15, ' ');
  r += '"';
  r += L;
  r += '"';
  r += CRLF;
  r += CRLF;
  r += std::string(16, ' ');
  r += "12345678901234567890123456789012345678901234567890";
  r += CRLF;
  // The tens row starts in column 26, above which stands the tenth character of L, so a position
  // quoted in a message can be found by eye.
  r += std::string(25, ' ');
  r += "1         2         3         4         5";
  r += CRLF;
  r += tirets;
  r += CRLF;
  return r;
}

}  // namespace gravure
