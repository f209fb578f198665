#!/usr/bin/python3
"""A fake NC control on the far end of a socat pty pair, or listening on 127.0.0.1.

It receives a program and checks its bytes against a golden file, sending XOFF at a high
watermark and XON once its buffer has drained at the line's speed, and fails if more than
16 bytes arrive after an XOFF; it punches programs; it stays silent. Every wait is bounded
by --duree-max. Exit 0 when all held, 1 when a check failed, 3 on a time-out.

Golden and punch files are escaped text: \\r \\n \\xHH \\\\, lines starting with # are
comments, the file's own line breaks are no bytes.
"""
import argparse
import os
import random
import select
import socket
import sys
import time

import serial

XON = b"\x11"
XOFF = b"\x13"
APRES_XOFF_MAX = 16


def decoder(chemin):
    octets = bytearray()
    with open(chemin, "rb") as f:
        for ligne in f.read().split(b"\n"):
            if ligne.startswith(b"#"):
                continue
            i = 0
            while i < len(ligne):
                c = ligne[i:i + 1]
                if c != b"\\":
                    octets += c
                    i += 1
                    continue
                e = ligne[i + 1:i + 2]
                if e == b"r":
                    octets += b"\r"
                    i += 2
                elif e == b"n":
                    octets += b"\n"
                    i += 2
                elif e == b"\\":
                    octets += b"\\"
                    i += 2
                elif e == b"x":
                    octets.append(int(ligne[i + 2:i + 4], 16))
                    i += 4
                else:
                    raise ValueError("échappement inconnu dans %s" % chemin)
    return bytes(octets)


class Ligne:
    """The control's end of the line: a pty through pyserial, or one TCP connection."""

    def __init__(self, args):
        self.limite = time.monotonic() + args.duree_max
        if args.pty:
            self.serie = serial.Serial(args.pty, baudrate=args.vitesse, timeout=0, xonxoff=False, rtscts=False)
            self.sock = None
        else:
            ecoute = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            ecoute.bind(("127.0.0.1", 0))
            ecoute.listen(1)
            with open(args.tcp_ecoute + ".tmp", "w") as f:
                f.write(str(ecoute.getsockname()[1]))
            os.rename(args.tcp_ecoute + ".tmp", args.tcp_ecoute)
            ecoute.settimeout(max(0.1, self.limite - time.monotonic()))
            try:
                self.sock, _ = ecoute.accept()
            except socket.timeout:
                sortir(3, "personne ne s'est connecté")
            ecoute.close()
            self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.serie = None

    def verifier_temps(self):
        if time.monotonic() > self.limite:
            sortir(3, "durée dépassée")

    def lire(self, attente):
        """Bytes that came within attente seconds (b"" when none; None when the other end left)."""
        self.verifier_temps()
        if self.serie:
            # What is there at once, or the first bytes within attente: as a control's UART.
            fd = self.serie.fileno()
            pret, _, _ = select.select([fd], [], [], max(0.0, attente))
            if not pret:
                return b""
            try:
                d = os.read(fd, 65536)
            except OSError:
                return None  # the other end has closed
            return d if d else None
        self.sock.settimeout(attente if attente > 0 else 0.0001)
        try:
            d = self.sock.recv(65536)
        except (socket.timeout, BlockingIOError):
            return b""
        except ConnectionError:
            return None
        return d if d else None

    def ecrire(self, octets):
        if self.serie:
            self.serie.write(octets)
            self.serie.flush()
        else:
            self.sock.sendall(octets)


def sortir(code, message):
    print("fausse_commande : " + message, file=sys.stderr)
    sys.exit(code)


def temps_octets(args, n):
    return n * args.bits_par_caractere / args.vitesse


def recevoir(args, ligne):
    attendu = decoder(args.attendu) if args.attendu else open(args.attendu_brut, "rb").read()
    if args.xon_initial is not None:
        time.sleep(args.xon_initial)
        ligne.ecrire(XON)
    recu = bytearray()
    xoffs = 0
    pire = 0
    prochain = args.xoff_tous if args.xoff_tous else None
    dernier = time.monotonic()
    while len(recu) < len(attendu):
        d = ligne.lire(0.05)
        if d is None:
            break
        if d:
            recu += d
            dernier = time.monotonic()
        elif time.monotonic() - dernier > args.silence:
            break
        if args.xoff_apres is not None and len(recu) >= args.xoff_apres:
            # XOFF and never an XON: the sender must stop within 16 bytes and give up.
            ligne.ecrire(XOFF)
            avant = len(recu)
            fin = time.monotonic() + args.silence
            while time.monotonic() < fin:
                d = ligne.lire(0.05)
                if d is None:
                    break
                recu += d
            apres = len(recu) - avant
            print("fausse_commande : XOFF après %d octets, %d arrivés ensuite" % (avant, apres), file=sys.stderr)
            if apres > APRES_XOFF_MAX:
                sortir(1, "%d octets après XOFF (au plus %d)" % (apres, APRES_XOFF_MAX))
            if recu != attendu[:len(recu)]:
                sortir(1, "les octets reçus ne sont pas ceux attendus")
            sortir(0, "arrêté par XOFF comme il faut")
        if prochain is not None and len(recu) >= prochain and len(recu) < len(attendu):
            ligne.ecrire(XOFF)
            xoffs += 1
            avant = len(recu)
            # The buffer drains at the line's speed; what comes meanwhile is counted.
            fin = time.monotonic() + temps_octets(args, args.vidange)
            while time.monotonic() < fin:
                d = ligne.lire(max(0.0, fin - time.monotonic()))
                if d is None:
                    break
                recu += d
            pire = max(pire, len(recu) - avant)
            if len(recu) - avant > APRES_XOFF_MAX:
                sortir(1, "XOFF n° %d : %d octets arrivés après lui (au plus %d)" % (xoffs, len(recu) - avant,
                                                                                  APRES_XOFF_MAX))
            ligne.ecrire(XON)
            prochain += args.xoff_tous
    # Anything more than expected would be a byte sent twice.
    fin = time.monotonic() + 0.3
    while time.monotonic() < fin:
        d = ligne.lire(0.05)
        if not d:
            break
        recu += d
    print("fausse_commande : %d octets reçus, %d XOFF, au plus %d octets après un XOFF" % (len(recu), xoffs, pire),
          file=sys.stderr)
    if bytes(recu) != attendu:
        n = next((i for i in range(min(len(recu), len(attendu))) if recu[i] != attendu[i]), min(len(recu), len(attendu)))
        sortir(1, "octets différents à la position %d sur %d reçus, %d attendus : reçu %r, attendu %r" %
               (n, len(recu), len(attendu), bytes(recu[n:n + 20]), attendu[n:n + 20]))
    if args.xoff_tous and xoffs < args.xoff_min:
        sortir(1, "%d XOFF seulement" % xoffs)
    sortir(0, "octets conformes")


def perforer(args, ligne):
    octets = decoder(args.fichier)
    if args.coupe_apres is not None:
        octets = octets[:args.coupe_apres]
    time.sleep(args.attente_debut)
    tranche = 16
    for i in range(0, len(octets), tranche):
        morceau = octets[i:i + tranche]
        ligne.ecrire(morceau)
        ligne.lire(0)  # what the PC says is read and dropped
        time.sleep(temps_octets(args, len(morceau)))
    # Then silent, the line kept open, until the other end leaves or the time runs out.
    fin = time.monotonic() + args.puis_silence
    while time.monotonic() < fin:
        if ligne.lire(0.05) is None:
            break
    sortir(0, "%d octets perforés" % len(octets))


def muet(args, ligne):
    fin = time.monotonic() + args.puis_silence
    recu = 0
    while time.monotonic() < fin:
        d = ligne.lire(0.05)
        if d is None:
            break
        recu += len(d)
    if recu:
        sortir(1, "%d octets reçus d'un émetteur qui devait attendre" % recu)
    sortir(0, "rien reçu")


def generer(args):
    """A long program in mixed line ends and the bytes the sender must make of it, by this
    control's own encoder: a % line, each line then fin_de_bloc, a % line."""
    fins = {"CRLF": b"\r\n", "LF": b"\n", "CR": b"\r", "LFCRCR": b"\n\r\r", "CRCRLF": b"\r\r\n"}
    fb = fins[args.fin_de_bloc]
    hasard = random.Random(27)
    lignes = [b"O7000 (ESSAI LONG)"]
    taille = 0
    n = 10
    while taille < args.taille:
        mots = [b"N%d" % n, b"G1", b"X%.3f" % hasard.uniform(-500, 500), b"Y%.3f" % hasard.uniform(-500, 500)]
        if n % 7 == 0:
            mots.append(b"(PASSE %d)" % (n // 7))
        if n % 11 == 0:
            mots.append(b"F%d" % hasard.randint(100, 3000))
        lignes.append(b" ".join(mots))
        taille += len(lignes[-1]) + len(fb)
        n += 10
    lignes.append(b"M30")
    programme = bytearray()
    for k, l in enumerate(lignes):
        programme += l + [b"\r\n", b"\n", b"\r"][k % 3]
    with open(args.programme, "wb") as f:
        f.write(programme)
    with open(args.attendu_brut, "wb") as f:
        f.write(b"%" + fb + b"".join(l + fb for l in lignes) + b"%" + fb)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--pty")
    p.add_argument("--tcp-ecoute", help="listen on 127.0.0.1 and write the port number to this file")
    p.add_argument("--vitesse", type=int, default=9600)
    p.add_argument("--bits-par-caractere", type=int, default=11)
    p.add_argument("--duree-max", type=float, default=60)
    sous = p.add_subparsers(dest="mode", required=True)
    r = sous.add_parser("recevoir")
    r.add_argument("--attendu")
    r.add_argument("--attendu-brut")
    r.add_argument("--xoff-tous", type=int, default=0, help="XOFF each time so many more bytes have come")
    r.add_argument("--xoff-min", type=int, default=0)
    r.add_argument("--vidange", type=int, default=128, help="bytes drained at the line's speed before XON")
    r.add_argument("--xoff-apres", type=int)
    r.add_argument("--xon-initial", type=float)
    r.add_argument("--silence", type=float, default=3)
    f = sous.add_parser("perforer")
    f.add_argument("--fichier", required=True)
    f.add_argument("--coupe-apres", type=int)
    f.add_argument("--attente-debut", type=float, default=0.2)
    f.add_argument("--puis-silence", type=float, default=5)
    m = sous.add_parser("muet")
    m.add_argument("--puis-silence", type=float, default=5)
    g = sous.add_parser("generer")
    g.add_argument("--programme", required=True)
    g.add_argument("--attendu-brut", required=True)
    g.add_argument("--taille", type=int, default=200000)
    g.add_argument("--fin-de-bloc", default="CRLF")
    args = p.parse_args()
    if args.mode == "generer":
        generer(args)
        return
    if not args.pty and not args.tcp_ecoute:
        p.error("--pty or --tcp-ecoute")
    ligne = Ligne(args)
    {"recevoir": recevoir, "perforer": perforer, "muet": muet}[args.mode](args, ligne)


if __name__ == "__main__":
    main()
