#!/usr/bin/env python3
"""Converts a Hershey font in the JHF format into a Quelmar stroke font (*.GRV).

    python3 convertir_hershey.py futural.jhf HERSHEY.GRV

The JHF file holds one glyph per printable ASCII character, from the blank (32) on.
A glyph is a number (5 columns), a count of pairs (3 columns), then pairs of letters:
the first pair is the left and right bounds, the others are points whose coordinates
are the letter codes less that of "R"; the pair " R" lifts the pen. Y grows downwards.

The GRV font gets:
- Y turned upwards and shifted so that the lowest point of all glyphs stands at 0:
  every glyph keeps the same base line;
- X shifted per glyph so that its leftmost point stands at 0, then the glyph centred
  in the widest glyph's width: the font has a fixed pitch;
- a header of three lines: that width, the height of all glyphs, and an interval
  that makes the pitch equal to the widest advance (right less left bound) of the font;
- one line per character: the character, a blank, then its strokes, each one a chain of
  points joined by "-", the strokes separated by blanks, the last point ending with "#".
  A GRV number has no sign, hence the shifts. The blank is a line that holds one blank.
The file is written in code page 850 (plain ASCII here) with CR LF line ends.
"""
import sys


def lire_glyphes(texte):
    """The glyphs of a JHF text, in file order: (left, right, strokes)."""
    glyphes = []
    lignes = texte.splitlines()
    i = 0
    while i < len(lignes):
        ligne = lignes[i]
        i += 1
        if not ligne.strip():
            continue
        paires = int(ligne[5:8])
        donnees = ligne[8:]
        # A long glyph may go on over the next lines.
        while len(donnees) < 2 * paires and i < len(lignes):
            donnees += lignes[i]
            i += 1
        if len(donnees) < 2 * paires:
            raise ValueError("glyphe tronqué : " + ligne[:8])
        code = [ord(c) - ord("R") for c in donnees[: 2 * paires]]
        gauche, droite = code[0], code[1]
        traits, trait = [], []
        for k in range(2, 2 * paires, 2):
            if donnees[k : k + 2] == " R":
                if trait:
                    traits.append(trait)
                trait = []
            else:
                trait.append((code[k], code[k + 1]))
        if trait:
            traits.append(trait)
        glyphes.append((gauche, droite, traits))
    return glyphes


def nombre(v):
    if v < 0:
        raise ValueError("coordonnée négative")
    return str(v)


def convertir(glyphes):
    imprimables = glyphes[: 126 - 32 + 1]  # from the blank to "~"
    points = [p for (_, _, traits) in imprimables for t in traits for p in t]
    y_bas = max(y for (_, y) in points)   # Y grows downwards in JHF
    y_haut = min(y for (_, y) in points)
    largeurs = []
    for (_, _, traits) in imprimables:
        xs = [x for t in traits for (x, _) in t]
        largeurs.append(max(xs) - min(xs) if xs else 0)
    largeur = max(largeurs)
    avance = max(d - g for (g, d, _) in imprimables)
    intervalle = max(avance - largeur, 0)
    hauteur = y_bas - y_haut

    sortie = [str(largeur), str(hauteur), str(intervalle)]
    for rang, (_, _, traits) in enumerate(imprimables):
        car = chr(32 + rang)
        traits = [t for t in traits if len(t) >= 2]
        if not traits:
            if car == " ":
                sortie.append(" ")
            continue
        xs = [x for t in traits for (x, _) in t]
        decalage = (largeur - (max(xs) - min(xs))) // 2 - min(xs)
        elements = []
        for t in traits:
            chaine = "-".join(
                "X" + nombre(x + decalage) + "Y" + nombre(y_bas - y) for (x, y) in t)
            elements.append(chaine)
        sortie.append(car + " " + " ".join(elements) + "#")
    return sortie


def main(args):
    if len(args) != 2:
        sys.stderr.write("usage : convertir_hershey.py POLICE.jhf SORTIE.GRV\n")
        return 2
    with open(args[0], encoding="ascii") as f:
        glyphes = lire_glyphes(f.read())
    lignes = convertir(glyphes)
    with open(args[1], "wb") as f:
        for ligne in lignes:
            f.write(ligne.encode("cp850") + b"\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
