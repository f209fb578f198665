#!/usr/bin/env python3
"""Draws every character of a Quelmar stroke font (*.GRV) to a PNG picture.

    python3 outils/dessiner_police.py exemples/BATON.GRV exemples/BATON.png

The characters stand in the order of the file, 16 to a row, each in a cell one pitch
(width + interval) wide. In each cell a grey line is the base line (Y0) and a light box
the letter's width and height from the header; the engraved strokes are black, the moves
in the air are not drawn. Arcs are drawn as the control would cut them: the shorter arc
of the radius, clockwise for "H", anticlockwise for "T".

Only the Python standard library is used (zlib for the PNG). The same font gives the same
picture, byte for byte.
"""
import math
import re
import struct
import sys
import zlib

COLONNES = 16
HAUTEUR_CELLULE = 72   # pixels, the font's height with its margins
MARGE = 6

BLANC, GRIS_CLAIR, GRIS, NOIR = 255, 225, 170, 0

ELEMENT = re.compile(r"X([0-9][0-9.]*)Y([0-9][0-9.]*)(?:R([0-9][0-9.]*)([HT]))?([- #])")


def valeur(texte):
    """The value of a GRV number: its longest leading part that reads as a number."""
    m = re.match(r"[0-9]+(\.[0-9]*)?", texte)
    return float(m.group(0)) if m else 0.0


def lire_police(contenu):
    """(width, height, interval, [(code, line)]) from the bytes of a GRV file."""
    lignes = contenu.split(b"\r\n")
    entete = []
    reste = []
    for ligne in lignes:
        if len(entete) < 3:
            for item in ligne.split(b","):
                if len(entete) < 3:
                    entete.append(valeur(item.decode("cp850").strip()))
            continue
        reste.append(ligne)
    caracteres = [(ligne[0], ligne.decode("cp850")) for ligne in reste if ligne]
    return entete[0], entete[1], entete[2], caracteres


def traits(ligne):
    """The engraved pieces of a character line: ("droit", p, q) or ("arc", p, q, r, sens)."""
    pieces = []
    precedent = None
    outil_bas = False
    for m in ELEMENT.finditer(ligne, 2):
        point = (valeur(m.group(1)), valeur(m.group(2)))
        if outil_bas and precedent is not None:
            if m.group(3):
                pieces.append(("arc", precedent, point, valeur(m.group(3)), m.group(4)))
            else:
                pieces.append(("droit", precedent, point))
        precedent = point
        outil_bas = m.group(5) == "-"
    return pieces


def points_arc(p, q, r, sens):
    """Points along the shorter arc of radius r from p to q (H clockwise, T anticlockwise)."""
    vx, vy = q[0] - p[0], q[1] - p[1]
    d = math.hypot(vx, vy)
    if d == 0:
        return [p, q]
    h = math.sqrt(max(r * r - d * d / 4, 0.0))
    nx, ny = -vy / d, vx / d          # left of the chord
    signe = -1 if sens == "H" else 1  # a clockwise arc turns about a centre on the right
    cx = (p[0] + q[0]) / 2 + signe * nx * h
    cy = (p[1] + q[1]) / 2 + signe * ny * h
    a0 = math.atan2(p[1] - cy, p[0] - cx)
    a1 = math.atan2(q[1] - cy, q[0] - cx)
    if sens == "H":
        while a1 > a0:
            a1 -= 2 * math.pi
    else:
        while a1 < a0:
            a1 += 2 * math.pi
    rayon = math.hypot(p[0] - cx, p[1] - cy)
    n = max(2, int(abs(a1 - a0) * 16))
    return [(cx + rayon * math.cos(a0 + (a1 - a0) * k / n),
             cy + rayon * math.sin(a0 + (a1 - a0) * k / n)) for k in range(n + 1)]


class Image:
    def __init__(self, largeur, hauteur):
        self.largeur, self.hauteur = largeur, hauteur
        self.pixels = bytearray([BLANC]) * (largeur * hauteur)

    def point(self, x, y, gris):
        if 0 <= x < self.largeur and 0 <= y < self.hauteur:
            i = y * self.largeur + x
            self.pixels[i] = min(self.pixels[i], gris)

    def ligne(self, x0, y0, x1, y1, gris, epaisseur=1):
        n = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) * 2))
        for k in range(n + 1):
            x = x0 + (x1 - x0) * k / n
            y = y0 + (y1 - y0) * k / n
            for dx in range(epaisseur):
                for dy in range(epaisseur):
                    self.point(int(round(x)) + dx - epaisseur // 2,
                               int(round(y)) + dy - epaisseur // 2, gris)

    def png(self):
        brut = b"".join(b"\x00" + bytes(self.pixels[y * self.largeur:(y + 1) * self.largeur])
                        for y in range(self.hauteur))

        def bloc(genre, donnees):
            return (struct.pack(">I", len(donnees)) + genre + donnees +
                    struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))
        return (b"\x89PNG\r\n\x1a\n" +
                bloc(b"IHDR", struct.pack(">IIBBBBB", self.largeur, self.hauteur, 8, 0, 0, 0, 0)) +
                bloc(b"IDAT", zlib.compress(brut, 9)) + bloc(b"IEND", b""))


def dessiner(contenu):
    """The PNG of a font, and the number of characters drawn."""
    largeur, hauteur, intervalle, caracteres = lire_police(contenu)
    tous = [(code, traits(ligne)) for code, ligne in caracteres]
    haut = max([hauteur] + [max(p[1] for piece in t for p in piece[1:3]) for _, t in tous if t])
    pas = max(largeur + intervalle, largeur, 1)
    echelle = (HAUTEUR_CELLULE - 2 * MARGE) / haut
    cellule_l = int(math.ceil(pas * echelle)) + 2 * MARGE
    rangs = (len(tous) + COLONNES - 1) // COLONNES
    image = Image(COLONNES * cellule_l, rangs * HAUTEUR_CELLULE)
    epaisseur = 2

    for rang, (_, pieces) in enumerate(tous):
        ox = (rang % COLONNES) * cellule_l + MARGE + (intervalle * echelle) / 2
        base = (rang // COLONNES) * HAUTEUR_CELLULE + HAUTEUR_CELLULE - MARGE

        def ecran(p):
            return ox + p[0] * echelle, base - p[1] * echelle
        # The letter's box from the header, then the base line.
        x0, y0 = ecran((0, 0))
        x1, y1 = ecran((largeur, hauteur))
        for (a, b, c, d) in ((x0, y1, x1, y1), (x0, y0, x0, y1), (x1, y0, x1, y1)):
            image.ligne(a, b, c, d, GRIS_CLAIR)
        image.ligne(x0 - MARGE / 2, y0, x1 + MARGE / 2, y0, GRIS)
        for piece in pieces:
            if piece[0] == "droit":
                chemin = [piece[1], piece[2]]
            else:
                chemin = points_arc(piece[1], piece[2], piece[3], piece[4])
            for p, q in zip(chemin, chemin[1:]):
                a, b = ecran(p)
                c, d = ecran(q)
                image.ligne(a, b, c, d, NOIR, epaisseur)
    return image.png(), len(tous)


def main(args):
    if len(args) != 2:
        sys.stderr.write("usage : dessiner_police.py POLICE.GRV IMAGE.png\n")
        return 2
    with open(args[0], "rb") as f:
        png, nombre = dessiner(f.read())
    with open(args[1], "wb") as f:
        f.write(png)
    print("%s : %d caractères dessinés" % (args[1], nombre))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
