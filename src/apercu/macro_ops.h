#pragma once
// The operations of the evaluator's expressions, shared by their reading and their run.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "apercu/macro.h"

namespace apercu {

enum Op_macro : std::uint8_t {
  OP_AUCUN, OP_CONST, OP_NUM, OP_NUM_CALCULE, OP_NOM, OP_EXISTE,
  OP_NEG, OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_PUIS,
  OP_EQ, OP_NE, OP_GT, OP_GE, OP_LT, OP_LE, OP_ET, OP_OU, OP_XOU,
  OP_SIN, OP_COS, OP_TAN, OP_ASIN, OP_ACOS, OP_ATAN, OP_ATAN2, OP_SQRT, OP_ABS, OP_ROUND,
  OP_FIX, OP_FUP, OP_EXP, OP_LN,
};

// What an operation does to the height of the stack.
inline int effet_pile(std::uint8_t code) {
  switch (code) {
    case OP_CONST: case OP_NUM: case OP_NOM: case OP_EXISTE: return 1;
    case OP_NEG: case OP_NUM_CALCULE: return 0;
    default: return code >= OP_ADD && code <= OP_XOU ? -1 : code == OP_ATAN2 ? -1 : 0;
  }
}

// A function by its name (upper case), or OP_AUCUN.
inline std::uint8_t fonction_de(std::string_view nom) {
  static constexpr struct {
    std::string_view nom;
    std::uint8_t code;
  } FONCTIONS[] = {
      {"SIN", OP_SIN},   {"COS", OP_COS},     {"TAN", OP_TAN},   {"ASIN", OP_ASIN},
      {"ACOS", OP_ACOS}, {"ATAN", OP_ATAN},   {"SQRT", OP_SQRT}, {"SQR", OP_SQRT},
      {"ABS", OP_ABS},   {"ROUND", OP_ROUND}, {"FIX", OP_FIX},   {"FUP", OP_FUP},
      {"EXP", OP_EXP},   {"LN", OP_LN},       {"POW", OP_PUIS},  {"EXISTS", OP_EXISTE},
  };
  for (const auto& f : FONCTIONS)
    if (f.nom == nom) return f.code;
  return OP_AUCUN;
}

// Precedence of a binary operator, higher binds first. Fanuc: comparisons, then + - OR XOR,
// then * / AND MOD. LinuxCNC: AND OR XOR, then comparisons, then + -, then * / MOD, then **.
inline int niveau_de(std::uint8_t op, Langage_macro langage) {
  const bool fanuc = langage == Langage_macro::fanuc;
  switch (op) {
    case OP_EQ: case OP_NE: case OP_GT: case OP_GE: case OP_LT: case OP_LE: return fanuc ? 0 : 1;
    case OP_ADD: case OP_SUB: return fanuc ? 1 : 2;
    case OP_OU: case OP_XOU: return fanuc ? 1 : 0;
    case OP_MUL: case OP_DIV: case OP_MOD: return fanuc ? 2 : 3;
    case OP_ET: return fanuc ? 2 : 0;
    case OP_PUIS: return 4;
    default: return -1;
  }
}

// Pieces of a message put end to end.
inline std::string joindre(std::initializer_list<std::string_view> morceaux) {
  std::string s;
  for (std::string_view m : morceaux) s.append(m);
  return s;
}

// The index of a name among the program's, added when new.
std::uint32_t interner(Programme_macro& p, std::string_view nom);

}  // namespace apercu
