#!/bin/bash
# The emergency file is always a new file: a link planted under its name (PIECE.CN.SAV ->
# ../autre/victime.txt) is left alone, the victim untouched, and the program goes to the
# next free name, PIECE.CN.SAV1, with the program's own permissions (0600 here).
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch
d=$E2E_SCRATCH/atelier
mkdir "$d" "$E2E_SCRATCH/autre"
cp "$EXEMPLES"/QUEL_01.DAT "$d"/
printf 'a garder\n' > "$E2E_SCRATCH/autre/victime.txt"
printf 'N10 G0 X0\r\n' > "$d/PIECE.CN"
chmod 0600 "$d/PIECE.CN"
ln -s ../autre/victime.txt "$d/PIECE.CN.SAV"
printf '#!/bin/sh\nexec "%s" 2>"%s/erreur.txt"\n' "$QUELMAR" "$E2E_SCRATCH" > "$E2E_SCRATCH/lancer"
chmod +x "$E2E_SCRATCH/lancer"

e2e_demarrer_fraiseuse urgence_lien "$E2E_SCRATCH/lancer" "$d"
e2e_ouvrir "PIECE.CN"
e2e_attendre "N10 G0 X0"
e2e_touches C-End
e2e_texte "N20 M30"
e2e_attendre "N20 M30"

coquille=$(_e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}') || e2e_echec "list-panes"
p=$(pgrep -P "$coquille" | head -n 1)
[ -n "$p" ] && [ "$(readlink -f "/proc/$p/exe")" = "$(readlink -f "$QUELMAR")" ] || e2e_echec "processus introuvable"
kill -HUP "$p"
fin=$(($(date +%s) + E2E_DELAI))
while kill -0 "$p" 2>/dev/null; do
  [ "$(date +%s)" -lt "$fin" ] || e2e_echec "le programme ne s'est pas terminé après SIGHUP"
  sleep 0.05
done

[ "$(cat "$E2E_SCRATCH/autre/victime.txt")" = "a garder" ] || e2e_echec "victime.txt écrasée"
[ -L "$d/PIECE.CN.SAV" ] || e2e_echec "le lien a été remplacé"
e2e_attendre_fichier "$d/PIECE.CN.SAV1"
printf 'N10 G0 X0\r\nN20 M30' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$d/PIECE.CN.SAV1" || e2e_echec "PIECE.CN.SAV1 : $(od -An -c "$d/PIECE.CN.SAV1")"
[ "$(stat -c %a "$d/PIECE.CN.SAV1")" = 600 ] || e2e_echec "droits de PIECE.CN.SAV1 : $(stat -c %a "$d/PIECE.CN.SAV1")"
printf 'N10 G0 X0\r\n' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$d/PIECE.CN" || e2e_echec "PIECE.CN touché"
grep -qF "$d/PIECE.CN.SAV1" "$E2E_SCRATCH/erreur.txt" || e2e_echec "erreur standard : « $(cat "$E2E_SCRATCH/erreur.txt") »"
echo "ok"
