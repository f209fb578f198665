/*
 * Translates between the toolkit's keys and text and the program's: CP850 to wide characters,
 * typed keys to CP850 bytes or Unicode points, FKey to Touche and back. The typing functions share
 * clavier, set by lire_clavier_par: with it, bytes from 0x80 are read through that codeset;
 * without it, keys are taken as Unicode points and raw bytes as UTF-8. completer_touches adds to
 * the toolkit's key table the sequences that it lacks, among them the focus reports and paste
 * marks.
 */
#include "ui/terminal/textes_touches.h"

#include <algorithm>
#include <cstring>

#include "commun/cp850.h"

namespace ui::terminal {

// Gives one wide character per byte, so lengths and columns counted in CP850 stay right.
std::wstring en_unicode(std::string_view cp850) {
  std::wstring w;
  w.reserve(cp850.size());
  for (char o : cp850) {
    unsigned char b = static_cast<unsigned char>(o);
    if (b == '\n') {
      w.push_back(L'\n');
      continue;
    }
    char32_t u = commun::unicode_de(b);
    // A control character would move the cursor or vanish; a space keeps its cell.
    w.push_back(u < 0x20 || u == 0x7f ? L' ' : static_cast<wchar_t>(u));
  }
  return w;
}

// Both CR LF and a lone CR become one LF: "a\r\nb\rc" gives "a\nb\nc".
std::string lignes_lf(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      r.push_back('\n');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      r.push_back(s[i]);
    }
  }
  return r;
}

namespace {
// Not owned: the codeset must outlive the reading of keys.
const Jeu_terminal* clavier = nullptr;
}

void lire_clavier_par(const Jeu_terminal* j) { clavier = j; }

// A second call finds its sequences already in the table and adds nothing.
void completer_touches() {
  struct Ajout {
    FKey touche;
    const char* suite;
    char nom[4];
  };
  static const Ajout ajouts[] = {
      {FKey::Home, "\033[1~", "qh1"}, {FKey::End, "\033[4~", "qe1"},
      {FKey::Home, "\033[7~", "qh2"}, {FKey::End, "\033[8~", "qe2"},
      {FOCUS_REVENU, "\033[I", "qfi"}, {FOCUS_PARTI, "\033[O", "qfo"},
      {COLLAGE_DEBUT, "\033[200~", "qpd"}, {COLLAGE_FIN, "\033[201~", "qpf"}};
  auto& table = finalcut::FKeyMap::getKeyCapMap();
  bool change = false;
  for (const Ajout& a : ajouts) {
    auto connue = std::find_if(table.begin(), table.end(), [&](const finalcut::FKeyMap::KeyCapMap& e) {
      return e.length > 0 && e.string && std::strcmp(e.string, a.suite) == 0;
    });
    if (connue != table.end()) continue;  // the description's own meaning stays
    // The entries the terminal has come first; the keyboard reads up to the first empty one.
    auto libre = std::find_if(table.begin(), table.end(),
                              [](const finalcut::FKeyMap::KeyCapMap& e) { return e.length == 0; });
    // The table has a fixed size: once it is full, the remaining additions are dropped.
    if (libre == table.end()) break;
    libre->num = a.touche;
    // The table keeps the pointer, which stays valid because the sequences are string literals.
    libre->string = a.suite;
    libre->length = std::strlen(a.suite);
    std::memcpy(libre->tname, a.nom, sizeof libre->tname);
    change = true;
  }
  if (change) finalcut::FKeyboard::getInstance().setTermcapMap();
}

// Returns the CP850 byte of a typed character, or -1. manque tells the two failures apart: true
// for a character that CP850 cannot give, false for a key that is no character.
int octet_tape(FKey k, bool& manque) {
  manque = false;
  auto v = static_cast<uint32_t>(k);
  if (v < 0x20 || v == 0x7f || v >= 0x01000000) return -1;
  // Only 0x80 to 0xFF are bytes of the codeset: 0x41 and 0x20AC pass as they are.
  if (clavier && v >= 0x80 && v < 0x100) v = clavier->caractere(static_cast<unsigned char>(v));
  int o = commun::cp850_de(static_cast<char32_t>(v));
  if (o < 0 || o < 0x20 || o == 0x7f) {
    manque = true;
    return -1;
  }
  return o;
}

// Unlike octet_tape, accepts characters outside CP850. When it returns false, point is left
// untouched.
bool point_de_touche(FKey k, char32_t& point) {
  switch (k) {
    // These three come first because the range test below would refuse them as control characters.
    case FKey::Return: point = U'\r'; return true;
    case FKey::Ctrl_j: point = U'\n'; return true;
    case FKey::Tab: point = U'\t'; return true;
    default: break;
  }
  auto v = static_cast<uint32_t>(k);
  if (v < 0x20 || v == 0x7f || v >= 0x01000000) return false;
  if (clavier && v >= 0x80 && v < 0x100) v = clavier->caractere(static_cast<unsigned char>(v));
  point = static_cast<char32_t>(v);
  return true;
}

// Appends to sortie without clearing it. There are never more points than bytes, so the reserve is
// enough.
void points_du_clavier(std::string_view octets, std::u32string& sortie) {
  sortie.reserve(sortie.size() + octets.size());
  if (clavier) {
    for (char o : octets) {
      auto b = static_cast<unsigned char>(o);
      sortie.push_back(b < 0x80 ? char32_t{b} : clavier->caractere(b));
    }
    return;
  }
  for (size_t i = 0; i < octets.size();) {
    char32_t u;
    if (commun::lire_point(octets, i, u)) {
      sortie.push_back(u);
    } else {
      // A byte that cannot be decoded gives one replacement mark and is stepped over, so the loop
      // ends and reading resumes at the next byte: 'a', 0xFF, 'b' gives three points.
      sortie.push_back(U'\uFFFD');
      ++i;
    }
  }
}

// Not the exact inverse of fkey_de: the arrows, Home, End, the page keys and Tab give aucune here.
Touche touche_de(FKey k) {
  switch (k) {
    case FKey::Ctrl_o: return Touche::ctrl_o;
    case FKey::Ctrl_s: return Touche::ctrl_s;
    case FKey::Ctrl_p: return Touche::ctrl_p;
    case FKey::Ctrl_q: return Touche::ctrl_q;
    case FKey::Ctrl_x: return Touche::ctrl_x;
    case FKey::Ctrl_c: return Touche::ctrl_c;
    case FKey::Ctrl_v: return Touche::ctrl_v;
    case FKey::Ctrl_z: return Touche::ctrl_z;
    case FKey::Ctrl_y: return Touche::ctrl_y;
    case FKey::Ctrl_g: return Touche::ctrl_g;
    case FKey::Ctrl_h: return Touche::ctrl_h;
    case FKey::Ctrl_t: return Touche::ctrl_t;
    // Two toolkit keys lead to each shifted one, and fkey_de returns the second: F13 becomes
    // maj_f3, which goes back as F15.
    case FKey::F13:
    case FKey::F15: return Touche::maj_f3;
    case FKey::F14:
    case FKey::F16: return Touche::maj_f4;
    case FKey::F18:
    case FKey::F20: return Touche::maj_f8;
    case FKey::F2: return Touche::f2;
    case FKey::F3: return Touche::f3;
    case FKey::F4: return Touche::f4;
    case FKey::F5: return Touche::f5;
    case FKey::F6: return Touche::f6;
    case FKey::F7: return Touche::f7;
    case FKey::F8: return Touche::f8;
    case FKey::F9: return Touche::f9;
    case FKey::F11: return Touche::f11;
    case FKey::F12: return Touche::f12;
    default: return Touche::aucune;
  }
}

// The switch has no default, so a compiler's warning can point out a Touche added without its key.
// The last return serves values outside the enumeration.
FKey fkey_de(Touche t) {
  switch (t) {
    case Touche::aucune: return FKey::None;
    case Touche::ctrl_o: return FKey::Ctrl_o;
    case Touche::ctrl_s: return FKey::Ctrl_s;
    case Touche::ctrl_p: return FKey::Ctrl_p;
    case Touche::ctrl_q: return FKey::Ctrl_q;
    case Touche::ctrl_x: return FKey::Ctrl_x;
    case Touche::ctrl_c: return FKey::Ctrl_c;
    case Touche::ctrl_v: return FKey::Ctrl_v;
    case Touche::ctrl_z: return FKey::Ctrl_z;
    case Touche::ctrl_y: return FKey::Ctrl_y;
    case Touche::ctrl_g: return FKey::Ctrl_g;
    case Touche::ctrl_h: return FKey::Ctrl_h;
    case Touche::ctrl_t: return FKey::Ctrl_t;
    case Touche::maj_f3: return FKey::F15;
    case Touche::maj_f4: return FKey::F16;
    case Touche::maj_f8: return FKey::F20;
    case Touche::f2: return FKey::F2;
    case Touche::f3: return FKey::F3;
    case Touche::f4: return FKey::F4;
    case Touche::f5: return FKey::F5;
    case Touche::f6: return FKey::F6;
    case Touche::f7: return FKey::F7;
    case Touche::f8: return FKey::F8;
    case Touche::f9: return FKey::F9;
    case Touche::f11: return FKey::F11;
    case Touche::f12: return FKey::F12;
    case Touche::haut: return FKey::Up;
    case Touche::bas: return FKey::Down;
    case Touche::gauche: return FKey::Left;
    case Touche::droite: return FKey::Right;
    case Touche::debut: return FKey::Home;
    case Touche::fin: return FKey::End;
    case Touche::page_haut: return FKey::Page_up;
    case Touche::page_bas: return FKey::Page_down;
    case Touche::tab: return FKey::Tab;
    case Touche::maj_tab: return FKey::Back_tab;
  }
  return FKey::None;
}

// Finds the window menu among the dialog's children and replaces its items by exact text,
// ampersand included. Other items keep their words, and a second call matches nothing. The letter
// after the ampersand is the access key, so the keys change with the words.
void franciser_menu_fenetre(finalcut::FDialog& d) {
  for (auto* enfant : d.getChildren()) {
    auto* menu = dynamic_cast<finalcut::FMenu*>(enfant);
    if (!menu) continue;
    for (auto* e : menu->getItemList()) {
      std::wstring t = e->getText().toWString();
      if (t == L"&Move/Size") e->setText(L"&Déplacer");
      else if (t == L"&Zoom") e->setText(L"&Agrandir");
      else if (t == L"&Minimize") e->setText(L"&Réduire");
      else if (t == L"&Close") e->setText(L"&Fermer");
    }
  }
}

}  // namespace ui::terminal
