#!/usr/bin/env python3
"""The preview's figures against LinuxCNC's interpreter.

rs274 (Debian's linuxcnc-uspace) reads each program headless and prints the canonical
machine calls; their moves give the extents, the feed and rapid lengths and the feed time,
which must agree with the preview's within 0.1 % (or 0.01 mm, 0.0001 min).

    test_linuxcnc.py CHIFFRES_APERCU PROGRAMMES_DU_TEST [EXEMPLES]

Programs: those of the test's folder, the examples shipped with LinuxCNC (its ncfiles
folder, found beside rs274), except those left out below with the reason, and the mill
examples of EXEMPLES (*.CN) that rs274 accepts. Lathe programs (those of the folder
PROGRAMMES_DU_TEST_tour, and LinuxCNC's lathe examples named below) are read by the preview
with a lathe's settings in LinuxCNC's codes (type = tour, codes_g = iso, avance = minute, X
as a radius until G7). A feed move per revolution (G95, or synchronised with the spindle:
G33, G76) takes its length over the feed and the rotation, under G96 the rotation at each
point. Without rs274 the test says so on one line and is skipped (exit 77).
"""
import glob
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

SAUTE = 77
POUCE = 25.4

# LinuxCNC's examples the comparison leaves out: what rs274 refuses without an ini file, what
# it does not print, and what this preview does not read yet.
LAISSES = {
    # rs274 refuses them without an ini file.
    "cone.ngc": "rs274 : Bad character 'w' used (axe W)",
    "increment.ngc": "rs274 : File ended with no percent sign or program end",
    "nestedcall.ngc": "rs274 : Unexpected character after O-word",
    "probe-hole.ngc": "rs274 : File ended with no percent sign or program end",
    "tool-length-probe.ngc": "rs274 : Start point too close to probe point",
    "x-trim.ngc": "rs274 : EOF seeking o-word o<touchoff> (sous-programme d'un autre fichier)",
    # Probing: the path depends on where the probe touches.
    "gridprobe.ngc": "palpage G38.2 dans des boucles O-word",
    "smartprobe.ngc": "palpage G38.2 et ses variables #5061…",
    # Moves in machine coordinates, which the preview does not know.
    "skeleton.ngc": "G53 G0 Z0 (coordonnées machine)",
    "mmount.ngc": "G00 G53 Z0 (coordonnées machine) ; le reste en accord, rapides 81 mm de moins",
    # rs274 prints a spline as NURBS_FEED(n, ...), without its points.
    "systems.ngc": "G5.1 : rs274 n'imprime pas les points des splines (NURBS_FEED(4, ...))",
    # Lathes.
    "lathe_g70_71_demo.ngc": "tour : G71.1 (sans poches), G71.2 (les poches seules), G70 sous G42.1 et l'arrondi A0.2 du profil",
}

# LinuxCNC's lathe examples, read with the lathe's settings.
TOURS = {"lathe_pawn.ngc", "lathecomp.ngc", "g76.ngc", "lathe-g76.ngc", "threading.ngc", "lathe_g7x_face_boring.ngc",
         "lathe_g7x_quadrants.ngc"}
REGLAGES_TOUR = "[machine]\ntype = tour\ncodes_g = iso\navance = minute\n"


def nombres(appel):
    debut, fin = appel.index("(") + 1, appel.rindex(")")
    return [float(v) for v in appel[debut:fin].split(",") if v.strip()]


class Machine:
    """The moves of rs274's canonical calls, in mm and in the program's coordinates."""

    def __init__(self):
        self.echelle = 1.0
        self.g5x = [0.0, 0.0, 0.0]
        self.g92 = [0.0, 0.0, 0.0]
        self.pos = [0.0, 0.0, 0.0]  # machine, in mm
        self.plan = "XY"
        self.avance = 0.0
        self.mode = 0  # 0 units a minute, 1 inverse time, 2 per revolution
        self.mini = [0.0, 0.0, 0.0]
        self.maxi = [0.0, 0.0, 0.0]
        self.travail = self.rapide = self.minutes = 0.0
        self.par_tour = False
        self.vitesse = 0.0     # S: rpm, or the cutting speed under G96
        self.maxi_css = 0.0    # G96 D: its rpm limit; 0 out of G96
        self.synchro = 0.0     # the lead of a move synchronised with the spindle, mm
        self.pouces = False

    def programme(self, p):
        return [p[k] - self.g5x[k] - self.g92[k] for k in range(3)]

    def etendre(self, p):
        q = self.programme(p)
        for k in range(3):
            self.mini[k] = min(self.mini[k], q[k])
            self.maxi[k] = max(self.maxi[k], q[k])

    def tours(self, x):
        """The rotation a minute at X (program coordinates, mm)."""
        if self.maxi_css <= 0:
            return self.vitesse
        d = 2 * abs(x)
        n = (12 * self.vitesse * POUCE if self.pouces else 1000 * self.vitesse) / (math.pi * d) if d > 0 else 0
        return self.maxi_css if n == 0 or n > self.maxi_css else n

    def feed_time(self, longueur, point=None):
        par_tour = self.synchro if self.synchro > 0 else (self.avance if self.mode == 1 else 0)
        if par_tour > 0:
            # Per revolution: along the move, the rotation where the tool is.
            n = 64 if self.maxi_css > 0 and point is not None else 1
            for i in range(n):
                x = point((i + 0.5) / n)[0] - self.g5x[0] - self.g92[0] if n > 1 else 0
                t = self.tours(x) if n > 1 else self.vitesse
                if t <= 0:
                    self.par_tour = True
                    return
                self.minutes += longueur / n / (par_tour * t)
        elif self.mode == 1:
            self.par_tour = True
        elif self.avance > 0:
            self.minutes += longueur / self.avance

    def droit(self, v, rapide):
        fin = [x * self.echelle for x in v[:3]]
        longueur = math.dist(self.pos, fin)
        if rapide:
            self.rapide += longueur
        else:
            self.travail += longueur
            debut = self.pos
            self.feed_time(longueur, lambda t: [debut[k] + t * (fin[k] - debut[k]) for k in range(3)])
        self.pos = fin
        self.etendre(fin)

    def arc(self, v):
        e = self.echelle
        a, b, n = {"XY": (0, 1, 2), "XZ": (2, 0, 1), "YZ": (1, 2, 0)}[self.plan]
        fin = [0.0, 0.0, 0.0]
        fin[a], fin[b], fin[n] = v[0] * e, v[1] * e, v[5] * e
        ca, cb, rotation = v[2] * e, v[3] * e, int(v[4])
        r0 = math.hypot(self.pos[a] - ca, self.pos[b] - cb)
        r1 = math.hypot(fin[a] - ca, fin[b] - cb)
        t0 = math.atan2(self.pos[b] - cb, self.pos[a] - ca)
        t1 = math.atan2(fin[b] - cb, fin[a] - ca)
        if rotation > 0:
            s = (t1 - t0) % (2 * math.pi)
        else:
            s = (t0 - t1) % (2 * math.pi)
        if s < 1e-9:
            s = 2 * math.pi
        s += 2 * math.pi * (abs(rotation) - 1)
        sens = 1 if rotation > 0 else -1
        r = (r0 + r1) / 2
        longueur = math.hypot(s * r, fin[n] - self.pos[n])
        # Every point where it crosses a half-axis of its plane, then the end.
        for k in range(4):
            theta = k * math.pi / 2
            ecart = ((theta - t0) if sens > 0 else (t0 - theta)) % (2 * math.pi)
            if ecart <= s:
                q = list(self.pos)
                q[a] = ca + r * math.cos(theta)
                q[b] = cb + r * math.sin(theta)
                self.etendre(q)
        self.travail += longueur
        debut = list(self.pos)

        def point(t):
            q = [debut[k] + t * (fin[k] - debut[k]) for k in range(3)]
            theta = t0 + sens * s * t
            q[a], q[b] = ca + r * math.cos(theta), cb + r * math.sin(theta)
            return q
        self.feed_time(longueur, point)
        self.pos = fin
        self.etendre(fin)

    def appel(self, ligne):
        mots = ligne.split(None, 2)
        if len(mots) < 3:
            return
        appel = mots[2].strip()
        nom = appel.split("(")[0]
        if nom == "USE_LENGTH_UNITS":
            self.echelle = POUCE if "INCHES" in appel else (10.0 if "CM" in appel else 1.0)
            self.pouces = "INCHES" in appel
        elif nom == "SET_SPINDLE_SPEED":
            self.vitesse = nombres(appel)[-1]
        elif nom == "SET_SPINDLE_MODE":
            self.maxi_css = float(appel[appel.index("(") + 1:appel.rindex(")")].split()[-1])
        elif nom == "START_SPEED_FEED_SYNC":
            self.synchro = nombres(appel)[0] * self.echelle
        elif nom == "STOP_SPEED_FEED_SYNCH":
            self.synchro = 0.0
        elif nom == "SET_G5X_OFFSET":
            self.g5x = [x * self.echelle for x in nombres(appel)[1:4]]
        elif nom == "SET_G92_OFFSET":
            self.g92 = [x * self.echelle for x in nombres(appel)[0:3]]
        elif nom == "SELECT_PLANE":
            self.plan = appel.split("CANON_PLANE_")[1].rstrip(")")[:2]
        elif nom == "SET_FEED_RATE":
            self.avance = nombres(appel)[0] * self.echelle
        elif nom == "SET_FEED_MODE":
            self.mode = int(nombres(appel)[-1])
        elif nom == "STRAIGHT_TRAVERSE":
            self.droit(nombres(appel), True)
        elif nom in ("STRAIGHT_FEED", "STRAIGHT_PROBE"):
            self.droit(nombres(appel), False)
        elif nom == "ARC_FEED":
            self.arc(nombres(appel))
        elif nom == "RIGID_TAP":
            # To the end and back, the feed tied to the spindle.
            depart = [x / self.echelle for x in self.pos]
            self.droit(nombres(appel), False)
            self.droit(depart, False)
            if self.synchro <= 0:
                self.par_tour = True


def rs274(programme, dossier):
    """The figures of rs274, or (None, its error)."""
    outils = os.path.join(dossier, "outils.tbl")
    with open(outils, "w") as f:
        for t in range(1, 100):
            f.write(f"T{t} P{t} Z0 D0\n")
    variables = os.path.join(dossier, "vide.var")
    open(variables, "w").close()  # rs274 rewrites it: a fresh one for each run
    sortie = os.path.join(dossier, "sortie.txt")
    r = subprocess.run(["rs274", "-g", "-t", outils, "-v", variables, programme, sortie],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace", timeout=120)
    texte = open(sortie, errors="replace").read() if os.path.exists(sortie) else ""
    erreur = [l for l in (r.stdout + r.stderr).splitlines() if l.strip() and "executing" not in l]
    if r.returncode != 0 or any(l.startswith(("Error", "error")) or "rror" in l for l in erreur):
        return None, (erreur[0] if erreur else f"état {r.returncode}")
    m = Machine()
    for ligne in texte.splitlines():
        m.appel(ligne)
    return m, ""


def proche(a, b, tolerance):
    return abs(a - b) <= max(tolerance, 1e-3 * abs(b))


# Our examples are written as a Fanuc mill reads them; the copy rs274 reads says what such a
# control supplies by itself: G80 cancels the cycle only, so a "G43 H1 Z50" after it moves in
# rapid (LinuxCNC's G80 cancels the motion too and refuses the axis word); a cycle returns to
# its starting level (G98) unless told otherwise (LinuxCNC without an ini file: to R). The
# returns home (G28), to a point the program does not know, are left out, as the preview
# leaves them.
G43_SANS_MOUVEMENT = re.compile(r"^((?:N\d+ )?)(G43 [^\r\n]*[XYZ][-+.\d])", re.M)
RETOUR_ORIGINE = re.compile(r"^(?:N\d+ )?(?:G91 )?G28\b[^\r\n]*\r?\n", re.M)
PREMIER_BLOC = re.compile(r"^N\d+ ", re.M)


# Our examples whose reading differs from LinuxCNC's on purpose.
NOS_LAISSES = {
    "PERCAGE.CN": "G84 : LinuxCNC remonte en avance jusqu'au plan de départ (G98), une commande "
                  "Fanuc jusqu'au plan R puis en rapide ; l'aperçu lit la Fanuc",
    "ARBRE.CN": "tour Fanuc (codes_g = tour_a), que LinuxCNC lit autrement : chiffres vérifiés à la main",
}


def pour_linuxcnc(programme, dossier):
    with open(programme, encoding="latin-1", newline="") as f:
        texte = f.read()
    copie_texte = RETOUR_ORIGINE.sub("", G43_SANS_MOUVEMENT.sub(r"\1G0 \2", texte))
    premier = PREMIER_BLOC.search(copie_texte)
    if premier:
        copie_texte = copie_texte[:premier.start()] + "G98\r\n" + copie_texte[premier.start():]
    if copie_texte == texte:
        return programme
    copie = os.path.join(dossier, "linuxcnc_" + os.path.basename(programme))
    with open(copie, "w", encoding="latin-1", newline="") as f:
        f.write(copie_texte)
    return copie


def comparer(chiffres_apercu, programme, dossier, tour=False, lu_par_rs274=None):
    m, erreur = rs274(lu_par_rs274 or programme, dossier)
    if m is None:
        return None, erreur
    commande = [chiffres_apercu, programme]
    if tour:
        reglages = os.path.join(dossier, "tour.cfg")
        with open(reglages, "w") as f:
            f.write(REGLAGES_TOUR)
        commande.append(reglages)
    r = subprocess.run(commande, capture_output=True, text=True, check=True)
    a = json.loads(r.stdout)
    ecarts = []
    for k, axe in enumerate("XYZ"):
        if not proche(a["min"][k], m.mini[k], 0.01):
            ecarts.append(f"{axe} min {a['min'][k]:.4f} / {m.mini[k]:.4f}")
        if not proche(a["max"][k], m.maxi[k], 0.01):
            ecarts.append(f"{axe} max {a['max'][k]:.4f} / {m.maxi[k]:.4f}")
    if not proche(a["travail"], m.travail, 0.01):
        ecarts.append(f"travail {a['travail']:.4f} / {m.travail:.4f}")
    if not proche(a["rapide"], m.rapide, 0.01):
        ecarts.append(f"rapide {a['rapide']:.4f} / {m.rapide:.4f}")
    if m.par_tour:
        if a["temps"] != "par_tour":
            ecarts.append("temps : avance par tour attendue")
    elif not proche(a["minutes"], m.minutes, 1e-4):
        ecarts.append(f"minutes {a['minutes']:.5f} / {m.minutes:.5f}")
    ligne = (f"{os.path.basename(programme)}: X {m.mini[0]:.3f}..{m.maxi[0]:.3f} Y {m.mini[1]:.3f}..{m.maxi[1]:.3f} "
             f"Z {m.mini[2]:.3f}..{m.maxi[2]:.3f} travail {m.travail:.3f} rapide {m.rapide:.3f} "
             f"minutes {m.minutes:.4f}")
    return ecarts, ligne


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    chiffres_apercu, propres = sys.argv[1], sys.argv[2]
    nos_exemples = sorted(glob.glob(os.path.join(sys.argv[3], "*.CN"))) if len(sys.argv) == 4 else []
    rs = shutil.which("rs274")
    if rs is None:
        print("rs274 absent (paquet linuxcnc-uspace) : comparaison avec LinuxCNC sautée")
        return SAUTE
    exemples = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(rs))), "share", "linuxcnc", "ncfiles")
    programmes = sorted(glob.glob(os.path.join(propres, "*.ngc")))
    tours = sorted(glob.glob(os.path.join(propres.rstrip("/") + "_tour", "*.ngc")))
    programmes += tours
    laisses = []
    for p in sorted(glob.glob(os.path.join(exemples, "*.ngc"))):
        nom = os.path.basename(p)
        if nom in LAISSES:
            laisses.append(f"  {nom}: {LAISSES[nom]}")
        else:
            programmes.append(p)
    echecs = 0
    with tempfile.TemporaryDirectory() as dossier:
        adaptes = {}
        for p in nos_exemples:
            if os.path.basename(p) in NOS_LAISSES:
                laisses.append(f"  {os.path.basename(p)}: {NOS_LAISSES[os.path.basename(p)]}")
                continue
            copie = pour_linuxcnc(p, dossier)
            refus = rs274(copie, dossier)[1]
            if refus:
                laisses.append(f"  {os.path.basename(p)}: rs274 : {refus}")
            else:
                programmes.append(p)
                adaptes[p] = copie
        for p in programmes:
            tour = p in tours or os.path.basename(p) in TOURS
            ecarts, detail = comparer(chiffres_apercu, p, dossier, tour, adaptes.get(p))
            detail = ("(tour) " if tour else "") + detail
            if ecarts is None:
                print(f"ÉCHEC {os.path.basename(p)} : rs274 le refuse : {detail}")
                echecs += 1
            elif ecarts:
                print(f"ÉCHEC {detail}\n    " + "; ".join(ecarts))
                echecs += 1
            else:
                print(f"accord {detail}")
    print(f"{len(programmes) - echecs} programmes sur {len(programmes)} en accord ; laissés de côté :")
    print("\n".join(laisses))
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
