#pragma once
#include <string>
#include <string_view>

namespace commun {

// Value of a text: the longest leading part that reads as a decimal number
// (leading blanks skipped, optional sign, digits, one point); 0 when there is none.
// A comma ends the number. No exponent.
double valeur(std::string_view texte);

// Standard numeric form: a sign position (blank or "-"), then fixed-point notation
// rounded half up to 7 (float) or 15 (double) significant digits, no trailing zeros,
// no trailing point, no "0" before the point of a value below 1 (.5).
std::string forme_standard(float v);
std::string forme_standard(double v);
// The same without its sign position, as written in a block (the sign is dropped too).
std::string forme_standard_sans_signe(float v);
std::string forme_standard_sans_signe(double v);

// General number format of a bound: shortest decimal form of the single-precision value,
// "-" for negatives, no leading blank, "0" before the point below 1 (0.1, -400, 5000).
std::string format_general(float v);

// Decimal integer with no blank.
std::string entier(long long n);
// The same with a blank between groups of three digits, as French writes it ("67 108 864").
std::string entier_groupe(long long n);

}  // namespace commun
