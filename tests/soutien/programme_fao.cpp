#include "soutien/programme_fao.h"

#include <charconv>
#include <cstdint>

namespace soutien {

namespace {

// A coordinate in thousandths of a millimetre, written as CAM output writes it: "-12.345",
// "3." for a whole number.
void coordonnee(std::string& s, char axe, long long milliemes) {
  s += axe;
  if (milliemes < 0) {
    s += '-';
    milliemes = -milliemes;
  }
  char tampon[24];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, milliemes / 1000);
  s.append(tampon, r.ptr);
  s += '.';
  long long reste = milliemes % 1000;
  if (reste != 0) {
    char d[3] = {static_cast<char>('0' + reste / 100), static_cast<char>('0' + reste / 10 % 10),
                 static_cast<char>('0' + reste % 10)};
    size_t n = 3;
    while (n > 0 && d[n - 1] == '0') --n;
    s.append(d, n);
  }
}

}  // namespace

std::string Programme_fao(size_t octets, unsigned graine, int pas, size_t passes) {
  if (passes == 0) passes = octets / 16384 + 1;
  std::uint32_t etat = graine * 2654435761u + 1;
  auto tirer = [&etat](std::uint32_t n) {
    etat = etat * 1103515245u + 12345u;
    return static_cast<long long>((etat >> 8) % n);
  };
  std::string t;
  t.reserve(octets + 256);
  t += "%\r\nO4711 (CARTER AVANT - FINITION 3D)\r\n(FAO : BALAYAGE EN Z CONSTANT, TOLERANCE 0.01)\r\n";
  t += "(OUTIL T12 : FRAISE BOULE D6 R3)\r\n";
  long long n = 0;
  auto bloc = [&](const std::string& b) {
    t += 'N';
    char tampon[24];
    auto r = std::to_chars(tampon, tampon + sizeof tampon, n += pas);
    t.append(tampon, r.ptr);
    t += ' ';
    t += b;
    t += "\r\n";
  };
  bloc("G90 G94 G17 G21");
  bloc("G40 G49 G80");
  bloc("T12 M06");
  bloc("S9500 M03");
  bloc("G54 G00 X-12.5 Y8.25");
  bloc("G43 H12 Z15. M08");
  bloc("G01 Z2.5 F1200.");
  long long x = -12500, y = 8250, z = 2500;
  int passe = 0;
  // What the end takes, with numbers of eight digits.
  const size_t fin = 4 * 10 + 40;
  std::string b;
  size_t passes_faites = 0;
  while (t.size() + fin + 120 < octets) {
    b.clear();
    long long d = tirer(1000) + 2;
    // The passes come at even steps of the size.
    if (passes_faites < passes && t.size() >= (passes_faites + 1) * (octets / (passes + 1))) {
      ++passes_faites;
      // Between two passes: the comment of the next, the retract, the move and the plunge.
      z -= 250;
      b = "(PASSE " + std::to_string(++passe) + " ";
      coordonnee(b, 'Z', z);
      b += ")";
      bloc(b);
      bloc("G00 Z5.");
      b.clear();
      coordonnee(b, 'X', x);
      b += ' ';
      coordonnee(b, 'Y', y);
      bloc("G00 " + b);
      b.clear();
      coordonnee(b, 'Z', z);
      bloc("G01 " + b + " F800.");
      b.clear();
      bloc("F2400.");
      continue;
    }
    long long dx = tirer(1400) - 700, dy = tirer(1400) - 700, dz = tirer(300) - 150;
    x += dx;
    y += dy;
    if (d < 60) {
      // An arc of the surface, its centre half-way, then straight moves again.
      b += tirer(2) ? "G02 " : "G03 ";
      coordonnee(b, 'X', x);
      b += ' ';
      coordonnee(b, 'Y', y);
      b += ' ';
      coordonnee(b, 'I', -dx / 2);
      b += ' ';
      coordonnee(b, 'J', -dy / 2);
      bloc(b);
      b.clear();
      bloc("G01");
      continue;
    }
    coordonnee(b, 'X', x);
    b += ' ';
    coordonnee(b, 'Y', y);
    b += ' ';
    coordonnee(b, 'Z', z + dz);
    bloc(b);
  }
  bloc("G00 Z15. M09");
  bloc("M05");
  bloc("G28 G91 Z0.");
  bloc("M30");
  t += "%\r\n";
  return t;
}

}  // namespace soutien
