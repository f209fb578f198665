#!/bin/bash
# Files others touch. A device or a pipe given as the program (or as the machine) is
# refused at once, never waited for, never replaced. The terminal's focus coming back
# (ESC [I, as tmux sends it with focus-events on) has a program changed elsewhere offered
# for reloading, with no stray characters typed. A program killed by TERM then KILL at
# random moments of a large rescue never leaves a cut .SAV under its final name.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/

# ---- 1. A pipe as the program: its message at once; Ctrl+S then asks for a name.
mkfifo "$E2E_SCRATCH/TUBE.CN"
e2e_demarrer tube "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT TUBE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "TUBE.CN n'est pas un fichier"
e2e_touches Enter
e2e_attendre "Choix d'une fonction"
[ -p "$E2E_SCRATCH/TUBE.CN" ] || e2e_echec "le tube a été remplacé"
e2e_touches C-F4
e2e_termine
e2e_fin

# ---- 2. A character device, where it can be made: refused the same way.
if mknod "$E2E_SCRATCH/null" c 1 3 2>/dev/null; then
  e2e_demarrer peripherique "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT null
  e2e_attendre "A propos de"
  e2e_touches Enter
  e2e_attendre "null n'est pas un fichier"
  e2e_touches Enter
  e2e_attendre "Choix d'une fonction"
  [ -c "$E2E_SCRATCH/null" ] || e2e_echec "le périphérique a été remplacé"
  e2e_touches C-F4
  e2e_termine
  e2e_fin
fi

# ---- 3. A pipe as the machine file: no hang, the load error.
e2e_demarrer tube_machine "$QUELMAR" "$E2E_SCRATCH" -m TUBE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "ERREUR sur fichier"
e2e_touches Enter
e2e_termine
e2e_fin

# ---- 4. The focus back, the program changed by another program meanwhile.
printf 'N10 G0 X0\r\nN20 M30\r\n' > "$E2E_SCRATCH/PIECE.CN"
e2e_demarrer focus "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT PIECE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "N20 M30"
[ -f "$E2E_SCRATCH/.PIECE.CN.qlk" ] || e2e_echec "pas de verrou à côté du programme"
# Losing and getting back the focus, nothing changed: nothing shown, nothing typed.
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[O\e[I' || e2e_echec "send-keys"
printf 'N10 G0 X0\r\nN15 G1 X5 (AUTRE)\r\nN20 M30\r\n' > "$E2E_SCRATCH/PIECE.CN"
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[O\e[I' || e2e_echec "send-keys"
e2e_attendre "Le recharger ?"
e2e_touches o
e2e_attendre "N15 G1 X5 (AUTRE)"
e2e_attendre_pas "Le recharger ?"
e2e_ecran | grep -qF '[I' && e2e_echec "la séquence du focus a été tapée"
e2e_ecran | grep -qF '[O' && e2e_echec "la séquence du focus a été tapée"
e2e_touches C-F4
e2e_termine
e2e_fin
[ -e "$E2E_SCRATCH/.PIECE.CN.qlk" ] && e2e_echec "le verrou est resté après la fin"

# ---- 5. TERM, then KILL a moment later, during the rescue of a large program.
python3 - "$E2E_SCRATCH/GRAND.CN" <<'PYTHON'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("".join("N%d G1 X%.3f Y%.3f F800\r\n" % (10 * i, i * 0.013, i * 0.007) for i in range(1, 400000)))
PYTHON
taille=$(($(stat -c %s "$E2E_SCRATCH/GRAND.CN") + 1))
essais=${E2E_ESSAIS:-24}
entiers=0
for i in $(seq 1 "$essais"); do
  rm -f "$E2E_SCRATCH"/GRAND.CN.SAV* "$E2E_SCRATCH"/.GRAND.CN.SAV.* "$E2E_SCRATCH"/.GRAND.CN.qlk
  e2e_demarrer "tue$i" "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT GRAND.CN
  e2e_attendre "A propos de"
  e2e_touches Enter
  e2e_attendre "N10 G1 X0.013"
  e2e_texte "X"
  e2e_attendre "XN10 G1"
  coquille=$(_e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}')
  p=$(pgrep -P "$coquille" | head -n 1)
  [ -n "$p" ] || e2e_echec "processus introuvable"
  kill -TERM "$p"
  sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL "$p" 2>/dev/null
  e2e_termine
  e2e_fin
  for f in "$E2E_SCRATCH"/GRAND.CN.SAV*; do
    [ -e "$f" ] || continue
    [ "$(stat -c %s "$f")" = "$taille" ] || e2e_echec "essai $i : $f coupé ($(stat -c %s "$f") octets sur $taille)"
    { printf 'X'; cat "$E2E_SCRATCH/GRAND.CN"; } | cmp -s - "$f" || e2e_echec "essai $i : $f n'est pas le texte"
    entiers=$((entiers + 1))
  done
done

# ---- 6. Out of memory (58 MiB of address space) while opening a program of 63 MB: the
# message, and the program goes on. Address space limits mean nothing under the
# sanitizers, which reserve terabytes.
if ldd "$QUELMAR" 2>/dev/null | grep -qE 'lib[at]san'; then
  echo "ok ($entiers secours entiers sur $essais essais, aucun coupé ; mémoire non essayée sous les sanitizers)"
  exit 0
fi
python3 - "$E2E_SCRATCH/GROS.CN" <<'PYTHON'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("".join("N%d G1 X%.3f Y%.3f Z-1.250 F800 (PASSE DE FINITION)\r\n" % (10 * i, i * 0.013, i * 0.007)
                    for i in range(1, 1000000)))
PYTHON
printf '#!/bin/bash\nulimit -v 60000\nexec "%s" -m QUEL_01.DAT GROS.CN\n' "$QUELMAR" > "$E2E_SCRATCH/.limite"
chmod +x "$E2E_SCRATCH/.limite"
e2e_demarrer memoire "$E2E_SCRATCH/.limite" "$E2E_SCRATCH"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Mémoire insuffisante pour « Ouverture du programme »"
e2e_touches Enter
e2e_attendre "Choix d'une fonction"
e2e_texte "N10 G0 X0"
e2e_attendre "N10 G0 X0"
e2e_touches C-F4
e2e_attendre "Désirez-vous sauvegarder"
e2e_touches n
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut après le manque de mémoire : $E2E_STATUT"
e2e_fin
echo "ok ($entiers secours entiers sur $essais essais, aucun coupé)"
