#pragma once
// The sizes the benchmarks measure: 32,767 characters, the size of a program box of old,
// whose figures must stay as they were, and the big program of about 500,000 blocks.
#include <cstddef>

inline constexpr size_t TAILLE_PETITE = 32767;
inline constexpr size_t TAILLE_GRANDE = size_t{16} << 20;
