// Whether a program needs the evaluator, and in which language it is written.
#include <array>
#include <string>

#include "apercu/macro.h"

namespace apercu {

namespace {

char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The text at i, in any case, is mot.
bool devant(std::string_view t, size_t i, std::string_view mot) {
  if (t.size() - i < mot.size()) return false;
  for (size_t k = 0; k < mot.size(); ++k)
    if (majuscule(t[i + k]) != mot[k]) return false;
  return true;
}

// The number of a word at i (blanks and leading zeros passed): n, and no digit nor point after.
bool code(std::string_view t, size_t i, int n) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  int v = 0, chiffres = 0;
  for (; i < t.size() && chiffre(t[i]) && chiffres < 6; ++i, ++chiffres) v = v * 10 + (t[i] - '0');
  return chiffres > 0 && v == n && (i >= t.size() || (!chiffre(t[i]) && t[i] != '.'));
}

const std::string_view MOTS_O[] = {"SUB", "ENDSUB", "CALL", "IF", "ELSEIF", "ELSE", "ENDIF",
                                   "WHILE", "ENDWHILE", "DO", "REPEAT", "ENDREPEAT", "BREAK",
                                   "CONTINUE", "RETURN"};

// An o-word at i (just past the O): <name>, or digits, blanks, then one of its keywords.
bool mot_o(std::string_view t, size_t i) {
  if (i < t.size() && t[i] == '<') return true;
  size_t d = i;
  while (i < t.size() && chiffre(t[i])) ++i;
  if (i == d) return false;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  for (std::string_view m : MOTS_O)
    if (devant(t, i, m)) {
      size_t f = i + m.size();
      if (f >= t.size() || !(majuscule(t[f]) >= 'A' && majuscule(t[f]) <= 'Z')) return true;
    }
  return false;
}

}  // namespace

bool a_besoin_du_macro(std::string_view t) {
  // The bytes that may start what the evaluator reads; every other byte is passed at once.
  static const auto TABLE = [] {
    std::array<bool, 256> a{};
    for (unsigned char c : std::string_view("#[(;GgMmWwOo")) a[c] = true;
    return a;
  }();
  const size_t n = t.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (!TABLE[c]) continue;
    switch (c) {
      case '#': case '[': return true;
      case '(':
        while (i < n && t[i] != ')' && t[i] != '\n' && t[i] != '\r') ++i;
        break;
      case ';':
        while (i < n && t[i] != '\n' && t[i] != '\r') ++i;
        break;
      case 'G': case 'g':
        if (code(t, i + 1, 65) || devant(t, i + 1, "OTO")) return true;
        break;
      case 'M': case 'm':
        if (code(t, i + 1, 98) || code(t, i + 1, 99)) return true;
        break;
      case 'W': case 'w':
        if (devant(t, i + 1, "HILE")) return true;
        break;
      default:  // O
        if (mot_o(t, i + 1)) return true;
        break;
    }
  }
  return false;
}

std::optional<Langage_macro> indice_langage(std::string_view ligne) {
  // Blanks and comments out, upper case; names and their case do not matter here.
  std::string s;
  for (size_t i = 0; i < ligne.size(); ++i) {
    char c = ligne[i];
    if (c == ';') break;
    if (c == '(') {
      size_t f = ligne.find(')', i);
      if (f == std::string_view::npos) break;
      i = f;
      continue;
    }
    if (c != ' ' && c != '\t') s += majuscule(c);
  }
  if (s.find("#<") != std::string::npos || s.find("**") != std::string::npos ||
      s.find("EXISTS[") != std::string::npos)
    return Langage_macro::linuxcnc;
  size_t i = 0;
  if (i < s.size() && s[i] == '/') ++i;
  if (i < s.size() && s[i] == 'N')
    for (++i; i < s.size() && (chiffre(s[i]) || s[i] == '.');) ++i;
  if (i < s.size() && s[i] == 'O' && mot_o(s, i + 1)) return Langage_macro::linuxcnc;
  std::string_view r = std::string_view(s).substr(i);
  if (r.starts_with("IF[") || r.starts_with("GOTO") || r.starts_with("WHILE[") ||
      (r.starts_with("DO") && r.size() > 2 && chiffre(r[2])) ||
      (r.starts_with("END") && r.size() > 3 && chiffre(r[3])))
    return Langage_macro::fanuc;
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == 'M' && (code(s, k + 1, 98) || code(s, k + 1, 99))) return Langage_macro::fanuc;
    if (s[k] == 'G' && code(s, k + 1, 65)) return Langage_macro::fanuc;
  }
  return std::nullopt;
}

Langage_macro langage_du_programme(std::string_view texte, Langage_macro par_defaut) {
  size_t i = 0;
  while (i < texte.size()) {
    size_t f = texte.find_first_of("\r\n", i);
    if (f == std::string_view::npos) f = texte.size();
    if (auto l = indice_langage(texte.substr(i, f - i))) return *l;
    i = f + 1;
  }
  return par_defaut;
}

}  // namespace apercu
