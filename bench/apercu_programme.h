#pragma once
// A milling program of about n characters for the preview's benchmarks: pockets with
// rounded corners, their plunge, and a hole drilled in each, on a grid of 20 by 15. Whole
// blocks only, a comment at the end making up the length.
#include <string>

inline std::string apercu_programme(size_t n) {
  std::string t = "%\r\n(POCHES ET PERCAGES)\r\nN10 G90 G17 G21 G94\r\n";
  int num = 20;
  bool plein = false;
  auto bloc = [&](const std::string& b) {
    std::string l = "N" + std::to_string(num) + " " + b + "\r\n";
    if (plein || t.size() + l.size() + 2 > n) {
      plein = true;
      return;
    }
    t += l;
    num += 10;
  };
  auto n_ = [](int v) { return std::to_string(v); };
  for (int k = 0; !plein; ++k) {
    int x = (k % 20) * 12, y = (k / 20 % 15) * 12;
    bloc("G0 X" + n_(x) + " Y" + n_(y + 2) + " Z5");
    bloc("G1 Z-1 F300");
    bloc("X" + n_(x + 8) + " F800");
    bloc("G3 X" + n_(x + 10) + " Y" + n_(y + 4) + " I0 J2");
    bloc("G1 Y" + n_(y + 8));
    bloc("G2 X" + n_(x + 8) + " Y" + n_(y + 10) + " R2");
    bloc("G1 X" + n_(x));
    bloc("Y" + n_(y + 2));
    bloc("G0 Z5");
    bloc("G81 X" + n_(x + 5) + " Y" + n_(y + 5) + " Z-8 R2 F200");
    bloc("G80");
  }
  if (t.size() + 2 <= n) t += "(" + std::string(n - t.size() - 2, '-') + ")";
  t.resize(n, ' ');
  return t;
}
