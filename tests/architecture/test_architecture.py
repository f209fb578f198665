#!/usr/bin/env python3
"""Every #include "..." of src/ against the table of rooms of doc/architecture.md.

A room may include its own headers and those of the rooms it reaches through the arrows
of its row; only ui/terminal includes the toolkit. Fails on any other include, naming the
file and the line, and on a circle in the table or between the rooms' includes.

    python3 tests/architecture/test_architecture.py RACINE_DU_DEPOT
"""
import pathlib
import re
import sys

LIGNE = re.compile(r"^\| `([a-z_]+)` \| `([^`]+)` \|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def lire_table(racine):
    pieces = {}
    for ligne in (racine / "doc/architecture.md").read_text(encoding="utf-8").splitlines():
        m = LIGNE.match(ligne)
        if m:
            pieces[m.group(1)] = (m.group(2), re.findall(r"`([a-z_]+)`", m.group(3)))
    return pieces


def circuit(graphe):
    """A circle of the graph as a list of its nodes, or None."""
    etat = {}
    pile = []

    def visiter(n):
        etat[n] = 1
        pile.append(n)
        for m in sorted(graphe.get(n, ())):
            if etat.get(m) == 1:
                return pile[pile.index(m):] + [m]
            if m not in etat:
                c = visiter(m)
                if c:
                    return c
        pile.pop()
        etat[n] = 2
        return None

    for n in sorted(graphe):
        if n not in etat:
            c = visiter(n)
            if c:
                return c
    return None


def verifier(racine):
    pieces = lire_table(racine)
    fautes = []
    inconnues = {u for _, (_, us) in pieces.items() for u in us if u not in pieces}
    for u in sorted(inconnues):
        fautes.append(f"doc/architecture.md: la bibliothèque {u} n'a pas de ligne")
    fleches = {n: set(us) & set(pieces) for n, (_, us) in pieces.items()}
    c = circuit(fleches)
    if c:
        fautes.append("doc/architecture.md: circuit " + " -> ".join(c))

    def atteint(n):
        vus, a_voir = set(), [n]
        while a_voir:
            x = a_voir.pop()
            for y in fleches.get(x, ()):
                if y not in vus:
                    vus.add(y)
                    a_voir.append(y)
        return vus

    # The room of a file: the table row whose folder holds it directly (or is the file).
    par_dossier = {d: n for n, (d, _) in pieces.items()}

    def piece_de(chemin):
        rel = chemin.relative_to(racine).as_posix()
        if rel in par_dossier:
            return par_dossier[rel]
        return par_dossier.get(str(pathlib.PurePosixPath(rel).parent))

    src = racine / "src"
    inclusions = {}
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".h", ".cpp"):
            continue
        rel = f.relative_to(racine).as_posix()
        n = piece_de(f)
        if n is None:
            fautes.append(f"{rel}: dans aucun dossier de la table des pièces")
            continue
        permises = atteint(n) | {n}
        for no, ligne in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(ligne)
            if not m:
                continue
            genre, cible = m.groups()
            if genre == "<":
                if cible.startswith("final/") and n != "ui_terminal":
                    fautes.append(f"{rel}:{no}: #include <{cible}> : seul ui/terminal utilise FINAL CUT")
                continue
            visee = src / cible
            if not visee.exists():
                fautes.append(f"{rel}:{no}: #include \"{cible}\" : pas de tel fichier dans src/")
                continue
            m_piece = piece_de(visee)
            if m_piece is None:
                continue  # reported as a file of no room
            if m_piece != n:
                inclusions.setdefault(n, set()).add(m_piece)
            if m_piece not in permises:
                fautes.append(f"{rel}:{no}: #include \"{cible}\" : {n} n'utilise pas {m_piece} "
                              f"(doc/architecture.md)")
    c = circuit(inclusions)
    if c:
        fautes.append("circuit entre les inclusions des pièces : " + " -> ".join(c))
    return fautes


def main():
    racine = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    fautes = verifier(racine)
    for f in fautes:
        print(f, file=sys.stderr)
    if fautes:
        print(f"{len(fautes)} inclusion(s) hors de la table des pièces", file=sys.stderr)
        return 1
    print("architecture : chaque inclusion de src/ suit la table des pièces")
    return 0


if __name__ == "__main__":
    sys.exit(main())
