#!/usr/bin/env python3
"""Converts a Hershey font in the JHF format into a Quelmar stroke font (*.GRV).

    python3 convertir_hershey.py /usr/share/hershey-fonts/futural.jhf HERSHEY.GRV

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

After the 95 printable ASCII characters come, in code page 850, what a French workshop
writes beyond ASCII:
- the accented letters, each one its base letter (the i without its dot) with an accent
  drawn here, placed by the base letter's bounding box;
- the signs °, ±, × and µ, taken from the Hershey symbol sets found beside the font
  (mathlow.jhf, greek.jhf), and Ø, ø, ², ³, ½ and ¼, built here from the font's own
  glyphs.
These never change the header: a glyph that would reach below the lowest point or past
the width is scaled down to fit. The file is written in code page 850 with CR LF line
ends; converting again gives the same bytes.
"""
import os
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
    if isinstance(v, float):
        # Three decimals at most, without trailing zeros: the same text on every run.
        v = round(v, 3)
        if v == int(v):
            return str(int(v))
        return ("%.3f" % v).rstrip("0")
    return str(v)


def ligne_glyphe(car, traits, largeur, y_bas):
    """The GRV line of a glyph in JHF coordinates, centred in the font's width."""
    xs = [x for t in traits for (x, _) in t]
    decalage = (largeur - (max(xs) - min(xs))) // 2 - min(xs)
    elements = []
    for t in traits:
        chaine = "-".join(
            "X" + nombre(x + decalage) + "Y" + nombre(y_bas - y) for (x, y) in t)
        elements.append(chaine)
    return car + " " + " ".join(elements) + "#"


def convertir(glyphes, symboles=None):
    """The lines of the GRV font. symboles: the extra glyphs by character, in JHF
    coordinates, added after the printable ASCII."""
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
        sortie.append(ligne_glyphe(car, traits, largeur, y_bas))
    for car, traits in (symboles or []):
        traits = ajuster(traits, largeur, y_bas)
        sortie.append(ligne_glyphe(car, traits, largeur, y_bas))
    return sortie


# ---- The glyphs beyond ASCII

LIGNE_DE_BASE = 9   # the base line of the Roman simplex, in JHF coordinates
HAUT_CAPITALE = -12


def boite(traits):
    xs = [x for t in traits for (x, _) in t]
    ys = [y for t in traits for (_, y) in t]
    return min(xs), min(ys), max(xs), max(ys)


def deplacer(traits, dx, dy):
    return [[(x + dx, y + dy) for (x, y) in t] for t in traits]


def echelle(traits, k, x0, y0):
    """traits scaled by k about the point (x0, y0)."""
    return [[(x0 + (x - x0) * k, y0 + (y - y0) * k) for (x, y) in t] for t in traits]


def ajuster(traits, largeur, y_bas):
    """A glyph that reaches past the width or below the lowest point, scaled about its
    left end on the base line until it fits."""
    x_min, _, x_max, y_max = boite(traits)
    k = 1.0
    if x_max - x_min > largeur:
        k = min(k, largeur / (x_max - x_min))
    if y_max > y_bas:
        k = min(k, (y_bas - LIGNE_DE_BASE) / (y_max - LIGNE_DE_BASE))
    if k == 1.0:
        return traits
    return echelle(traits, k, x_min, LIGNE_DE_BASE)


def sans_point(traits):
    """The strokes of i or j without the dot: the strokes that stand wholly above
    all the others."""
    garde = []
    for t in traits:
        autres = [u for u in traits if u is not t]
        if autres and max(y for (_, y) in t) < min(y for u in autres for (_, y) in u):
            continue
        garde.append(t)
    return garde


def losange(cx, cy):
    """A dot as the font draws the dot of i: four points around (cx, cy)."""
    return [(cx, cy - 1), (cx - 1, cy), (cx, cy + 1), (cx + 1, cy), (cx, cy - 1)]


# Accents in JHF coordinates (Y downwards), relative to the point where they are placed:
# the middle of the letter, just above its top (the cedilla: its lowest point).
ACCENTS = {
    "aigu": [[(-1, 0), (2, -3)]],
    "grave": [[(1, 0), (-2, -3)]],
    "circonflexe": [[(-3, 0), (0, -3), (3, 0)]],
    "trema": [losange(-3, -1), losange(3, -1)],
    "cedille": [[(0, 0), (0, 2), (1, 2), (2, 3), (1, 4), (-1, 4)]],
}

# The accented letters, in the order of the file: (letter, base, accent).
LETTRES_ACCENTUEES = [
    ("à", "a", "grave"), ("â", "a", "circonflexe"), ("ä", "a", "trema"),
    ("ç", "c", "cedille"),
    ("é", "e", "aigu"), ("è", "e", "grave"), ("ê", "e", "circonflexe"), ("ë", "e", "trema"),
    ("î", "i", "circonflexe"), ("ï", "i", "trema"),
    ("ô", "o", "circonflexe"), ("ö", "o", "trema"),
    ("ù", "u", "grave"), ("û", "u", "circonflexe"), ("ü", "u", "trema"),
    ("ÿ", "y", "trema"),
]


def accentuer(base, accent):
    x_min, y_min, x_max, y_max = boite(base)
    cx = (x_min + x_max) // 2
    if accent == "cedille":
        # From the lowest point of the letter nearest its middle.
        bas = [p for t in base for p in t if p[1] == y_max]
        x, y = min(bas, key=lambda p: (abs(p[0] - cx), p[0]))
        return base + deplacer(ACCENTS[accent], x, y)
    # A capital keeps its accent within the font's height; a small letter has room.
    ecart = 1 if y_min <= HAUT_CAPITALE else 3
    return base + deplacer(ACCENTS[accent], cx, y_min - ecart)


def barrer(traits):
    """O or o struck through from below its bottom left to above its top right."""
    x_min, y_min, x_max, y_max = boite(traits)
    return traits + [[(x_min - 1, y_max + 1), (x_max + 1, y_min - 1)]]


def exposant(chiffre):
    """A digit at half size, its top at the top of the capitals."""
    x_min, y_min, _, _ = boite(chiffre)
    return deplacer(echelle(chiffre, 0.5, x_min, y_min), -x_min, HAUT_CAPITALE - y_min)


def fraction(haut, bas):
    """A half-size digit over a slash and another half-size digit: the one on the left
    at the top of the capitals, the other on the right on the base line."""
    numerateur = exposant(haut)
    x_min, _, _, y_max = boite(bas)
    denominateur = deplacer(echelle(bas, 0.5, x_min, y_max), 9 - x_min, LIGNE_DE_BASE - y_max)
    barre = [[(3, LIGNE_DE_BASE), (13, HAUT_CAPITALE)]]
    return numerateur + barre + denominateur


def symboles(glyphes, math_bas, grec):
    """The glyphs beyond ASCII by character, in the order of the file."""
    def g(car):
        return [t for t in glyphes[ord(car) - 32][2] if len(t) >= 2]

    sortie = []
    for car, base, accent in LETTRES_ACCENTUEES:
        traits = sans_point(g(base)) if base == "i" else g(base)
        sortie.append((car, accentuer(traits, accent)))
    for car, base, accent in LETTRES_ACCENTUEES:
        if car == "ÿ":  # code page 850 has no capital Y with diaeresis
            continue
        sortie.append((car.upper(), accentuer(g(base.upper()), accent)))
    sortie.append(("°", math_bas[ord("`") - 32][2]))
    sortie.append(("Ø", barrer(g("O"))))
    sortie.append(("ø", barrer(g("o"))))
    sortie.append(("±", math_bas[ord("!") - 32][2]))
    sortie.append(("µ", grec[ord("m") - 32][2]))
    sortie.append(("²", exposant(g("2"))))
    sortie.append(("³", exposant(g("3"))))
    sortie.append(("×", math_bas[ord("#") - 32][2]))
    sortie.append(("½", fraction(g("1"), g("2"))))
    sortie.append(("¼", fraction(g("1"), g("4"))))
    return sortie


def lire(nom):
    with open(nom, encoding="ascii") as f:
        return lire_glyphes(f.read())


def main(args):
    if len(args) != 2:
        sys.stderr.write("usage : convertir_hershey.py futural.jhf SORTIE.GRV\n"
                         "  (mathlow.jhf et greek.jhf sont lus à côté de futural.jhf)\n")
        return 2
    glyphes = lire(args[0])
    repertoire = os.path.dirname(args[0])
    extra = symboles(glyphes, lire(os.path.join(repertoire, "mathlow.jhf")),
                     lire(os.path.join(repertoire, "greek.jhf")))
    lignes = convertir(glyphes, extra)
    with open(args[1], "wb") as f:
        for ligne in lignes:
            f.write(ligne.encode("cp850") + b"\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
