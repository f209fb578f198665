#!/usr/bin/env python3
"""Latency of Quelmar beside nano, in the same run, as a user sees it: through a tmux
control-mode client that time-stamps every screen update (%output) of the pane.

A key is sent, and its time is that of the %output after which the screen shows what the
key must give (the screen is read back by capture-pane through the same client, so no
process is forked per poll). Measured: start-up to the first frame, typing at the end of a
1 kB and of a 16 MiB program with 5, 15, 100 and 700 ms between keys, PgDn and Ctrl+End on
the 16 MiB program. Prints the medians, the 99th percentiles and the ratios to nano.

  python3 outils/latence.py [--quelmar build/quelmar] [--nano nano] [--essais N]
                            [--touches N] [--seulement demarrage,frappe,pgdn,fin]

A program that ends or never draws its first screen fails the run (status 1) with the
screen it left; a wrong argument gives status 2. Python's standard library and tmux only.
"""
import argparse
import collections
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LARGEUR, HAUTEUR = 200, 60
CALME = 0.04  # s without output: the screen has settled
DELAI = float(os.environ.get("QUELMAR_LATENCE_DELAI", "10"))  # s for one screen


class Echec(Exception):
    pass


class Client:
    """A tmux server of its own and one control-mode client on it."""

    def __init__(self, dossier):
        self.socket = "latence-%d" % os.getpid()
        conf = os.path.join(dossier, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g remain-on-exit on\nset -g status off\nset -g default-size %dx%d\n" % (LARGEUR, HAUTEUR))
        self.base = ["tmux", "-L", self.socket, "-f", conf]
        subprocess.run(self.base + ["new-session", "-d", "-s", "l", "-x", str(LARGEUR), "-y", str(HAUTEUR),
                                    "-c", dossier, "sleep 100000"], check=True)
        self.p = subprocess.Popen(self.base + ["-C", "attach", "-t", "l"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        self.cond = threading.Condition()
        self.sorties = collections.defaultdict(list)  # pane -> times of its %output
        self.reponses = collections.deque()
        self.bloc = None
        threading.Thread(target=self._lire, daemon=True).start()
        # The attach's own answer comes first.
        with self.cond:
            if not self.cond.wait_for(lambda: self.reponses, DELAI):
                raise Echec("tmux ne répond pas en mode contrôle")
            self.reponses.popleft()
        self.commande("refresh-client -C %dx%d" % (LARGEUR, HAUTEUR))

    def _lire(self):
        # Buffered: a pipe's read returns what is there, and a line is seen as soon as whole
        # (read byte by byte, a full screen's %output would take milliseconds).
        for ligne in self.p.stdout:
            t = time.monotonic()
            with self.cond:
                if ligne.startswith(b"%output "):
                    self.sorties[ligne.split(b" ", 2)[1].decode()].append(t)
                elif ligne.startswith(b"%begin"):
                    self.bloc = []
                elif ligne.startswith((b"%end", b"%error")) and self.bloc is not None:
                    self.reponses.append(self.bloc)
                    self.bloc = None
                elif self.bloc is not None:
                    self.bloc.append(ligne.rstrip(b"\n").decode("utf-8", "replace"))
                else:
                    continue
                self.cond.notify_all()

    def commande(self, texte):
        with self.cond:
            self.p.stdin.write(texte.encode() + b"\n")
            self.p.stdin.flush()
            while not self.reponses:
                if not self.cond.wait(DELAI):
                    raise Echec("tmux ne répond pas à : " + texte)
            return self.reponses.popleft()

    def fin(self):
        subprocess.run(self.base + ["kill-server"], stderr=subprocess.DEVNULL)

    def nombre(self, pane):
        with self.cond:
            return len(self.sorties[pane])

    def derniere(self, pane):
        with self.cond:
            s = self.sorties[pane]
            return s[-1] if s else None

    def attendre_sortie(self, pane, n, jusqua):
        """Waits for more than n %output of the pane, or the time."""
        with self.cond:
            while len(self.sorties[pane]) <= n:
                reste = jusqua - time.monotonic()
                if reste <= 0 or not self.cond.wait(reste):
                    return False
            return True

    def ecran(self, pane):
        return "\n".join(self.commande("capture-pane -p -t " + pane))

    def mort(self, pane):
        # tmux may mark the pane dead a moment before it has the status: ask again, a while.
        fin = time.monotonic() + 1
        while True:
            r = self.commande("display-message -p -t %s '#{pane_dead} #{pane_dead_status}'" % pane)
            mort = bool(r) and r[0].startswith("1")
            statut = r[0].split(" ")[1] if r and " " in r[0] else ""
            if not mort or statut or time.monotonic() >= fin:
                return mort, statut
            time.sleep(0.02)


def lancer(c, dossier, argv):
    """A window running argv in the directory; its pane and the time the command left."""
    cmd = "env TERM=tmux-256color " + " ".join(shlex.quote(a) for a in argv) + " 2>" + \
        shlex.quote(os.path.join(dossier, "erreurs"))
    t0 = time.monotonic()
    r = c.commande("new-window -d -P -F '#{pane_id}' -c %s %s" % (shlex.quote(dossier), shlex.quote(cmd)))
    return r[0].strip(), t0


def fermer(c, pane):
    c.commande("kill-pane -t " + pane)


def echec_ecran(c, dossier, pane, raison):
    texte = "\n".join(l for l in c.ecran(pane).splitlines() if l.strip())
    try:
        with open(os.path.join(dossier, "erreurs"), errors="replace") as f:
            texte += "\n" + f.read().strip()
    except OSError:
        pass
    raise Echec(raison + ("\n" + texte if texte.strip() else ""))


def attendre(c, dossier, pane, nom, predicat, decrit):
    """Time of the %output after which the screen satisfies predicat."""
    jusqua = time.monotonic() + DELAI
    n = -1
    while True:
        vu = c.nombre(pane)
        marque = c.derniere(pane)
        if vu != n:
            n = vu
            if marque is not None and predicat(c.ecran(pane)):
                return marque
        if not c.attendre_sortie(pane, vu, min(jusqua, time.monotonic() + 0.05)):
            mort, statut = c.mort(pane)
            if mort:
                echec_ecran(c, dossier, pane, "%s s'est terminé (statut %s) sans afficher « %s »" % (nom, statut, decrit))
            if time.monotonic() >= jusqua:
                echec_ecran(c, dossier, pane, "%s n'a pas affiché « %s » en %g s" % (nom, decrit, DELAI))


def contient(texte):
    return lambda e: texte in e


def calme(c, pane, n, attente=DELAI):
    """The time of the last %output of the burst after the n-th, None if none came."""
    if not c.attendre_sortie(pane, n, time.monotonic() + attente):
        return None
    while True:
        n = c.nombre(pane)
        if not c.attendre_sortie(pane, n, time.monotonic() + CALME):
            return c.derniere(pane)


def touche_calme(c, pane, k):
    """A key, and the time to the end of the drawing it caused (None: nothing drawn)."""
    n = c.nombre(pane)
    t0 = touche(c, pane, k)
    t = calme(c, pane, n)
    return t - t0 if t else None


def touche(c, pane, k, litteral=False):
    t = time.monotonic()
    c.commande("send-keys -t %s %s%s" % (pane, "-l " if litteral else "", shlex.quote(k)))
    return t


# ---- the programs


def ecrire_programme(nom, taille):
    """An ISO program of about taille bytes, without a line end after its last line "(FIN)"."""
    lignes, n, x = ["%", "O1234 (ESSAI DE LATENCE)"], 0, 0.0
    total = 0
    while total < taille:
        n += 10
        x += 0.125
        l = "N%d G01 X%.3f Y%.3f F800." % (n, x % 97, (x * 7) % 53)
        lignes.append(l)
        total += len(l) + 2
    lignes.append("(FIN)")
    with open(nom, "w", newline="") as f:
        f.write("\r\n".join(lignes))


class Editeur:
    def __init__(self, nom, argv_fichier, premier, ouvert):
        self.nom = nom
        self.argv_fichier = argv_fichier  # file -> argv
        self.premier = premier            # text of the first frame
        self.ouvert = ouvert              # screens once the file is shown


def ouvrir(c, dossier, ed, fichier):
    pane, t0 = lancer(c, dossier, ed.argv_fichier(fichier))
    attendre(c, dossier, pane, ed.nom, contient(ed.premier), ed.premier)
    ed.ouvert(c, dossier, pane)
    return pane


def fin_du_texte(c, dossier, ed, pane):
    touche(c, pane, "C-End")
    attendre(c, dossier, pane, ed.nom, lambda e: LIGNE_FIN.search(e) is not None, "(FIN)")
    calme(c, pane, c.nombre(pane), CALME)


# nano goes to the empty line after the last one; Quelmar to the end of "(FIN)".
LIGNE_FIN = re.compile(r"\(FIN\)\n?([A-Z]*)")


def frappe(c, pane, ecart, n):
    """Keys every ecart seconds at the end of the text: letters, then as many Backspaces."""
    mot = "QWERTZUIOPASDFGH"[: max(1, n // 2)]
    cles, attendus = [], []
    for i, l in enumerate(mot):
        cles.append((l, True))
        attendus.append(mot[: i + 1])
    for i in range(len(mot) - 1, -1, -1):
        cles.append(("BSpace", False))
        attendus.append(mot[:i])
    temps = [None] * len(cles)
    envoi = [None] * len(cles)
    debut = time.monotonic() + 0.05
    prochain, attente = 0, collections.deque()
    vu = c.nombre(pane)
    limite = debut + len(cles) * ecart + DELAI
    while prochain < len(cles) or attente:
        if time.monotonic() > limite:
            raise Echec("frappe : l'écran n'a pas suivi (attendu « %s »)" % attendus[attente[0]])
        if prochain < len(cles) and time.monotonic() >= debut + prochain * ecart:
            envoi[prochain] = touche(c, pane, *cles[prochain])
            attente.append(prochain)
            prochain += 1
            continue
        n = c.nombre(pane)
        if n != vu:
            vu = n
            marque = c.derniere(pane)
            m = LIGNE_FIN.search(c.ecran(pane))
            montre = m.group(1) if m else None
            for j in list(attente):
                if attendus[j] == montre:
                    while attente and attente[0] <= j:
                        k = attente.popleft()
                        temps[k] = marque - envoi[k]
                    break
            continue
        jusqua = debut + prochain * ecart if prochain < len(cles) else limite
        c.attendre_sortie(pane, n, min(jusqua, time.monotonic() + 0.05))
    return temps


# ---- figures


def p99(v):
    v = sorted(v)
    return v[min(len(v) - 1, int(len(v) * 0.99))]


def ms(s):
    return "%.2f" % (s * 1000)


def principal():
    a = argparse.ArgumentParser(description="Latence de Quelmar à côté de nano, sous tmux.")
    a.add_argument("--quelmar", default=os.path.join(RACINE, "build", "quelmar"))
    a.add_argument("--nano", default="nano")
    a.add_argument("--essais", type=int, default=10, help="démarrages, PgDn/10, Ctrl+Fin")
    a.add_argument("--touches", type=int, default=32, help="touches par écart")
    a.add_argument("--seulement", default="demarrage,frappe,pgdn,fin")
    o = a.parse_args()
    if o.essais < 1 or o.touches < 2:
        a.error("--essais et --touches doivent être positifs")
    quelmar = os.path.realpath(o.quelmar)
    if not (os.path.isfile(quelmar) and os.access(quelmar, os.X_OK)):
        print("latence.py : %s n'est pas un exécutable" % o.quelmar, file=sys.stderr)
        return 2
    nano = shutil.which(o.nano)
    if not nano:
        print("latence.py : nano est nécessaire (apt-get install nano)", file=sys.stderr)
        return 2
    if not shutil.which("tmux"):
        print("latence.py : tmux est nécessaire (apt-get install tmux)", file=sys.stderr)
        return 2
    parties = set(o.seulement.split(","))
    os.environ["LANG"] = "C.UTF-8"
    os.environ.pop("LC_ALL", None)
    dossier = tempfile.mkdtemp(prefix="latence-")
    for f in os.listdir(os.path.join(RACINE, "exemples")):
        if re.fullmatch(r"QUEL_0.\.DAT", f):
            shutil.copy(os.path.join(RACINE, "exemples", f), dossier)
    open(os.path.join(dossier, "vide.txt"), "w").close()

    def quelmar_ouvert(c, d, pane):
        touche(c, pane, "Enter")
        attendre(c, d, pane, "quelmar", lambda e: re.search(r"L 1 C 1 ", e) is not None, "L 1 C 1")
        calme(c, pane, c.nombre(pane), CALME)

    def nano_ouvert(c, d, pane):
        calme(c, pane, c.nombre(pane), CALME)

    editeurs = [
        Editeur("quelmar", lambda f: [quelmar, "-m", "QUEL_01.DAT", f], "A propos de", quelmar_ouvert),
        Editeur("nano", lambda f: [nano, "-I", f], "GNU nano", nano_ouvert),
    ]
    resultats = collections.OrderedDict()

    def noter(mesure, nom, v):
        resultats.setdefault(mesure, {})[nom] = [x for x in v if x is not None]

    c = Client(dossier)
    try:
        if "demarrage" in parties:
            demarrages = {"quelmar": [], "nano": []}
            for _ in range(o.essais):
                for ed, argv in ((editeurs[0], [quelmar]), (editeurs[1], [nano, "-I", "vide.txt"])):
                    pane, t0 = lancer(c, dossier, argv)
                    t = attendre(c, dossier, pane, ed.nom, contient(ed.premier), ed.premier)
                    demarrages[ed.nom].append(t - t0)
                    fermer(c, pane)
            for nom, v in demarrages.items():
                noter("démarrage (premier écran)", nom, v)
        tailles = [("1 kio", 1000), ("16 Mio", 16 << 20)]
        if parties & {"frappe", "pgdn", "fin"}:
            for libelle, taille in tailles:
                ecrire_programme(os.path.join(dossier, "P%d.CN" % taille), taille)
        if "frappe" in parties:
            for libelle, taille in tailles:
                for ed in editeurs:
                    pane = ouvrir(c, dossier, ed, "P%d.CN" % taille)
                    fin_du_texte(c, dossier, ed, pane)
                    for ecart in (5, 15, 100, 700):
                        n = o.touches if ecart < 700 else max(2, o.touches // 2)
                        noter("frappe %s, %d ms" % (libelle, ecart), ed.nom, frappe(c, pane, ecart / 1000, n))
                    fermer(c, pane)
        if parties & {"pgdn", "fin"}:
            for ed in editeurs:
                pane = ouvrir(c, dossier, ed, "P%d.CN" % (16 << 20))
                if "pgdn" in parties:
                    v = []
                    for _ in range(o.essais * 3):
                        v.append(touche_calme(c, pane, "PageDown"))
                    noter("PgDn, 16 Mio", ed.nom, v)
                if "fin" in parties:
                    v = []
                    for _ in range(o.essais):
                        touche_calme(c, pane, "C-Home")
                        v.append(touche_calme(c, pane, "C-End"))
                    noter("Ctrl+Fin, 16 Mio", ed.nom, v)
                fermer(c, pane)
    except Echec as e:
        print("latence.py : %s" % e, file=sys.stderr)
        return 1
    finally:
        c.fin()
        shutil.rmtree(dossier, ignore_errors=True)

    print("%-28s %10s %10s %10s %10s %8s" % ("mesure (ms)", "quelmar", "p99", "nano", "p99", "rapport"))
    for mesure, r in resultats.items():
        q, n = r.get("quelmar", []), r.get("nano", [])
        if not q or not n:
            print("%-28s %s" % (mesure, "sans mesure"))
            continue
        mq, mn = statistics.median(q), statistics.median(n)
        print("%-28s %10s %10s %10s %10s %8.2f" % (mesure, ms(mq), ms(p99(q)), ms(mn), ms(p99(n)),
                                                   mq / mn if mn > 0 else float("nan")))
    return 0


if __name__ == "__main__":
    sys.exit(principal())
