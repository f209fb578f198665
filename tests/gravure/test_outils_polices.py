#!/usr/bin/env python3
"""The font tools: the Hershey converter and the script that draws a font to a PNG.

    python3 tests/engraving/test_outils_polices.py RACINE_DU_DEPOT

The Hershey data comes from Debian's hershey-fonts-data package.
"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

RACINE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
EXEMPLES = os.path.join(RACINE, "exemples")
CONVERTISSEUR = os.path.join(RACINE, "outils", "hershey", "convertir_hershey.py")
DESSIN = os.path.join(RACINE, "outils", "dessiner_police.py")
FUTURAL = "/usr/share/hershey-fonts/futural.jhf"

# The bytes the fonts began with (the header and the characters they had then): the lines
# added since come after them, and these never change.
DEBUTS = {
    "HERSHEY.GRV": (7331, "77fd1b8b18dcb008f0975143211e5fb21554c5e0447462b6ca3ec722ce460650"),
    "BATON.GRV": (1744, "1d7d397b306de5dc2ca8e8a24d009705a772e06f91acf0dadb72c32f0a98b530"),
}


def lancer(*args):
    return subprocess.run([sys.executable] + list(args), capture_output=True, text=True,
                          check=True)


def lire(chemin):
    with open(chemin, "rb") as f:
        return f.read()


def png(donnees):
    """(width, height, grey pixels by row) of an 8-bit grey PNG."""
    assert donnees[:8] == b"\x89PNG\r\n\x1a\n", "pas un PNG"
    i, largeur, hauteur, idat = 8, 0, 0, b""
    while i < len(donnees):
        (n,) = struct.unpack(">I", donnees[i:i + 4])
        genre, bloc = donnees[i + 4:i + 8], donnees[i + 8:i + 8 + n]
        (crc,) = struct.unpack(">I", donnees[i + 8 + n:i + 12 + n])
        assert zlib.crc32(genre + bloc) & 0xFFFFFFFF == crc, "CRC faux"
        if genre == b"IHDR":
            largeur, hauteur, profondeur, couleur = struct.unpack(">IIBB", bloc[:10])
            assert (profondeur, couleur) == (8, 0), "niveaux de gris sur 8 bits attendus"
        elif genre == b"IDAT":
            idat += bloc
        i += 12 + n
    brut = zlib.decompress(idat)
    assert len(brut) == hauteur * (largeur + 1)
    rangs = []
    for y in range(hauteur):
        ligne = brut[y * (largeur + 1):(y + 1) * (largeur + 1)]
        assert ligne[0] == 0, "filtre inattendu"
        rangs.append(ligne[1:])
    return largeur, hauteur, rangs


class Convertisseur(unittest.TestCase):
    def test_deux_conversions_donnent_le_fichier_fourni(self):
        self.assertTrue(os.path.exists(FUTURAL), "paquet hershey-fonts-data absent")
        with tempfile.TemporaryDirectory() as d:
            a, b = os.path.join(d, "A.GRV"), os.path.join(d, "B.GRV")
            lancer(CONVERTISSEUR, FUTURAL, a)
            lancer(CONVERTISSEUR, FUTURAL, b)
            self.assertEqual(lire(a), lire(b))
            self.assertEqual(lire(a), lire(os.path.join(EXEMPLES, "HERSHEY.GRV")))

    def test_un_glyphe_trop_grand_est_reduit(self):
        sys.path.insert(0, os.path.dirname(CONVERTISSEUR))
        import convertir_hershey as c
        largeur, y_bas = 22, 16
        cas = [
            ([[(0, 9), (44, -12)]], 0.5),            # twice the width
            ([[(-3, 9), (5, -12), (5, 23)]], 0.5),  # 14 below the base line, 7 allowed
            ([[(0, 9), (10, -12)]], 1.0),            # fits: untouched
        ]
        for traits, k in cas:
            with self.subTest(traits):
                r = c.ajuster(traits, largeur, y_bas)
                x0, _, x1, y1 = c.boite(r)
                self.assertLessEqual(x1 - x0, largeur)
                self.assertLessEqual(y1, y_bas)
                # Scaled about its left end on the base line, by k.
                gauche = traits[0][0][0]
                for (x, y), (xr, yr) in zip(traits[0], r[0]):
                    self.assertAlmostEqual(xr, gauche + (x - gauche) * k)
                    self.assertAlmostEqual(yr, c.LIGNE_DE_BASE + (y - c.LIGNE_DE_BASE) * k)

    def test_mauvais_usage(self):
        r = subprocess.run([sys.executable, CONVERTISSEUR], capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("usage", r.stderr)


class Polices(unittest.TestCase):
    def test_les_lignes_d_origine_ne_bougent_pas(self):
        for nom, (longueur, empreinte) in DEBUTS.items():
            with self.subTest(nom):
                contenu = lire(os.path.join(EXEMPLES, nom))
                self.assertEqual(hashlib.sha256(contenu[:longueur]).hexdigest(), empreinte)
                self.assertGreater(len(contenu), longueur)
                self.assertEqual(contenu[longueur - 2:longueur], b"\r\n")


class Dessin(unittest.TestCase):
    def test_chaque_police_dessinee_comme_l_image_fournie(self):
        for nom in ("BATON", "HERSHEY"):
            with self.subTest(nom), tempfile.TemporaryDirectory() as d:
                sortie = os.path.join(d, nom + ".png")
                r = lancer(DESSIN, os.path.join(EXEMPLES, nom + ".GRV"), sortie)
                self.assertIn("136 caractères dessinés", r.stdout)
                largeur, hauteur, rangs = png(lire(sortie))
                # 16 cells to a row, 9 rows for 136 characters: each cell holds black strokes.
                self.assertEqual(largeur % 16, 0)
                self.assertEqual(hauteur % 9, 0)
                cl, ch = largeur // 16, hauteur // 9
                for rang in range(136):
                    x0, y0 = (rang % 16) * cl, (rang // 16) * ch
                    noirs = sum(1 for y in range(y0, y0 + ch) for x in range(x0, x0 + cl)
                                if rangs[y][x] == 0)
                    # The blank alone draws nothing.
                    blanc = (nom == "BATON" and rang == 46) or (nom == "HERSHEY" and rang == 0)
                    if blanc:
                        self.assertEqual(noirs, 0, "cellule %d" % rang)
                    else:
                        self.assertGreater(noirs, 20, "cellule %d" % rang)
                # The picture kept beside the font is the font as it stands.
                self.assertEqual(png(lire(os.path.join(EXEMPLES, nom + ".png"))),
                                 (largeur, hauteur, rangs))


if __name__ == "__main__":
    unittest.main()
