#pragma once
// A machine file written in the style of a real catalogue, and its DOS form.
#include <string>
#include <string_view>

#include "commun/cp850.h"

namespace essai {

// The machine file the catalogue is described with, in UTF-8, one line per source line.
inline constexpr std::string_view EXEMPLE =
    "' Fraiseuse 3 axes\n"
    "' Catalogue des fonctions ISO\n"
    "Déplacements\n"
    "|Déplacement rapide\n"
    "||||N G0 X#Position en X[-400,400]# Y#Position en Y[-300,300]#\n"
    "|Interpolation linéaire\n"
    "||||N G1 X#/Position en X# Y#/Position en Y# Z#/Profondeur§en mm# F#Avance§en mm/min[1,5000]#\n"
    "Cycles\n"
    "|Perçage\n"
    "||Perçage simple\n"
    "||||N G81 Z#Profondeur[-100,0]# R#Plan de retrait[0,100]#\n"
    "||Perçage avec débourrage\n"
    "|||Débourrage standard\n"
    "||||N G83 Z#Profondeur[-100,0]# P#Pas[1,10]#\n"
    "||||N G80\n"
    "Broche\n"
    "|Rotation sens horaire\n"
    "||||N M3 S#Vitesse§en tr/min[100,8000]#\n"
    "Fin de programme\n"
    "||||N M5\n"
    "||||N M30\n";

// UTF-8 lines (separated by "\n") as a DOS file: CP850, each line ended by CR LF.
inline std::string dos(std::string_view utf8) {
  std::string s;
  size_t debut = 0;
  while (debut < utf8.size()) {
    size_t fin = utf8.find('\n', debut);
    if (fin == std::string_view::npos) fin = utf8.size();
    s += commun::cp850(utf8.substr(debut, fin - debut));
    s += "\r\n";
    debut = fin + 1;
  }
  return s;
}

}  // namespace essai
