#!/bin/bash
# The window Transmission under tmux against a socat pty pair: F11, the link in one line,
# the preview's bytes, Envoyer at 300 bauds with its progress (bytes, blocks, line, time
# left), the fake control checking each byte; then a control that sends XOFF and no XON:
# the wait shown, Escape, and the message of the alarm to come. Last, the log.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"
ici=$(cd "$(dirname "$0")/../transmission" && pwd)
PY=/usr/bin/python3
if ! command -v socat >/dev/null 2>&1 || ! "$PY" -c 'import serial' 2>/dev/null; then
  echo "socat and python3-serial are needed" >&2
  exit 1
fi

e2e_scratch
d=$E2E_SCRATCH
cp "$EXEMPLES"/QUEL_01.DAT "$d"/
cp "$ici"/donnees/bride_lf.cn "$d"/BRIDE.CN
export XDG_STATE_HOME="$d/etat" XDG_CONFIG_HOME="$d/config"
printf '[transmission]\r\nport = %s\r\nvitesse = 300\r\nattente_xon = 30\r\n' "$d/pc" > "$d/QUEL_01.CFG"

socat -d -d pty,raw,echo=0,link="$d/commande" pty,raw,echo=0,link="$d/pc" 2>"$d/socat.log" &
socat_pid=$!
trap 'kill $socat_pid $commande_pid 2>/dev/null; _e2e_nettoyer' EXIT
commande_pid=
for _ in $(seq 50); do [ -e "$d/pc" ] && break; sleep 0.1; done
[ -e "$d/pc" ] || e2e_echec "socat n'a pas fait sa paire"
timeout 60 "$PY" "$ici/fausse_commande.py" --pty "$d/commande" --vitesse 300 --duree-max 50 \
  recevoir --attendu "$ici/donnees/envoi_crlf.attendu" >"$d/commande.log" 2>&1 &
commande_pid=$!

e2e_demarrer transmission "$QUELMAR" "$d" -m QUEL_01.DAT BRIDE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "N10 G90 G54"
e2e_touches F11
e2e_attendre "/pc : 300 bauds, 8N2, XON/XOFF, fin de bloc CRLF"
e2e_attendre "À envoyer : BRIDE.CN, 5 lignes"
e2e_attendre "Envoyer puis vérifier"

# The preview: the bytes as they go, and their count and time; no port opened.
e2e_touches M-a
e2e_attendre "O1000 (BRIDE)<CR><LF>"
e2e_attendre "Aperçu de l'envoi : 84 octets, 4 s à 300 bauds"
rang=$(e2e_ecran | grep -n "O1000 (BRIDE)<CR><LF>" | head -1 | cut -d: -f1)
rang=$((rang - 1))
# <CR> in the disabled colour (grey), the program's text not.
[[ "$(e2e_attributs 14 "$rang")" == *"fg=90"* ]] || e2e_echec "<CR> : $(e2e_attributs 14 "$rang")"
[[ "$(e2e_attributs 2 "$rang")" != *"fg=90"* ]] || e2e_echec "O1000 : $(e2e_attributs 2 "$rang")"

# Envoyer: at 300 bauds the progress box stays long enough to be read.
e2e_touches M-e
e2e_attendre "Envoi vers la commande"
e2e_attendre ", ligne 3, reste"
e2e_ecran | grep -qE "[0-9]+ / 84 octets, bloc [0-9] / 5, ligne 3, reste [0-9]+ s" || e2e_echec "l'avancement"
e2e_attendre "Envoi terminé : 84 octets" 
wait "$commande_pid"
rc=$?
[ "$rc" = 0 ] || { cat "$d/commande.log" >&2; e2e_echec "la fausse commande a trouvé $rc"; }
e2e_touches Enter
e2e_attendre_pas "Envoi terminé"

# A control that stops the line and never lets it go again.
timeout 60 "$PY" "$ici/fausse_commande.py" --pty "$d/commande" --vitesse 300 --duree-max 50 \
  recevoir --attendu "$ici/donnees/envoi_crlf.attendu" --xoff-apres 40 --silence 20 >"$d/commande2.log" 2>&1 &
commande_pid=$!
sleep 0.3
e2e_touches M-e
e2e_attendre "en attente (XOFF)"
e2e_touches Escape
e2e_attendre "la commande va signaler une alarme"
e2e_touches Enter
e2e_attendre_pas "signaler une alarme"
kill "$commande_pid" 2>/dev/null
e2e_touches M-f
e2e_attendre_pas "Liaison :"
e2e_attendre "N10 G90 G54"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter"
e2e_touches Enter
e2e_fin_par_apropos

journal=$d/etat/quelmar/transmission.log
[ "$(grep -c $'\tQUEL_01.DAT\tenvoi\t' "$journal")" = 2 ] || e2e_echec "journal : $(cat "$journal")"
grep -q "Envoi terminé : 84 octets" "$journal" || e2e_echec "journal : $(cat "$journal")"
grep -q "Envoi arrêté après" "$journal" || e2e_echec "journal : $(cat "$journal")"
