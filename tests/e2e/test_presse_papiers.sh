#!/bin/bash
# Copy and Cut hand the text to the terminal's clipboard too (OSC 52): under tmux with
# set-clipboard on, Ctrl+C in the program box fills tmux's buffer, accents intact; Ctrl+V
# still pastes the program's own clipboard; quelmar.conf can turn it off; nothing is sent
# under TERM=linux; a copy past the limit stays inside, which the row under the program says.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/

# tmux's buffer, "" when it has none.
tampon() { _e2e_tmux show-buffer 2>/dev/null || true; }

e2e_demarrer_fraiseuse osc52 "$QUELMAR" "$E2E_SCRATCH"
_e2e_tmux set-option -g set-clipboard on >/dev/null
e2e_texte "N10 (pièce à façonner, ÉTÉ ±0,5 µm)"
e2e_attendre "N10 (pièce à façonner"
e2e_touches S-Home C-c
fin=$(($(date +%s) + E2E_DELAI))
while [ "$(tampon)" != "N10 (pièce à façonner, ÉTÉ ±0,5 µm)" ] && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
[ "$(tampon)" = "N10 (pièce à façonner, ÉTÉ ±0,5 µm)" ] || e2e_echec "tampon de tmux : « $(tampon) »"
# Cut on a second line, and Ctrl+V pastes it back from the program's own clipboard.
e2e_touches End Enter
e2e_texte "(côté)"
e2e_touches S-Home C-x
fin=$(($(date +%s) + E2E_DELAI))
while [ "$(tampon)" != "(côté)" ] && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
[ "$(tampon)" = "(côté)" ] || e2e_echec "tampon après Couper : « $(tampon) »"
_e2e_tmux set-buffer "autre chose"
e2e_touches C-v
e2e_attendre_programme 1 "(côté)"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_fin_par_apropos

# ---- Turned off in quelmar.conf: tmux's buffer stays as it was.
mkdir -p "$XDG_CONFIG_HOME/quelmar"
printf '# le presse-papiers du système\npresse_papiers_terminal = non\n' >"$XDG_CONFIG_HOME/quelmar/quelmar.conf"
e2e_demarrer_fraiseuse osc52_non "$QUELMAR" "$E2E_SCRATCH"
_e2e_tmux set-option -g set-clipboard on >/dev/null
_e2e_tmux set-buffer "avant"
e2e_texte "N20 (à garder)"
e2e_attendre "N20 (à garder)"
e2e_touches S-Home C-c
sleep 0.5
[ "$(tampon)" = "avant" ] || e2e_echec "tampon avec presse_papiers_terminal = non : « $(tampon) »"
e2e_touches End C-v
e2e_attendre "N20 (à garder)N20 (à garder)"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_fin_par_apropos
rm "$XDG_CONFIG_HOME/quelmar/quelmar.conf"

# ---- On the Linux console (TERM=linux) nothing is sent: it would draw the sequence.
E2E_TERM=linux e2e_demarrer_fraiseuse osc52_linux "$QUELMAR" "$E2E_SCRATCH"
_e2e_tmux set-option -g set-clipboard on >/dev/null
_e2e_tmux set-buffer "avant"
e2e_texte "N30"
e2e_attendre "N30"
e2e_touches S-Home C-c
sleep 0.5
[ "$(tampon)" = "avant" ] || e2e_echec "tampon sous TERM=linux : « $(tampon) »"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_fin_par_apropos

# ---- Past the limit: the copy stays inside, and the row under the program says so.
awk 'BEGIN { for (i = 1; i <= 9000; i++) printf "N%d G1 X%d Y5 F200\r\n", i * 10, i }' >"$E2E_SCRATCH/GROS.CN"
e2e_demarrer gros "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT GROS.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "N10 G1 X1 Y5 F200"
_e2e_tmux set-option -g set-clipboard on >/dev/null
_e2e_tmux set-buffer "avant"
e2e_touches C-S-End C-c
e2e_attendre "Copie trop grande : gardée dans Quelmar"
sleep 0.3
[ "$(tampon)" = "avant" ] || e2e_echec "un gros texte est parti au terminal"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
echo "ok"
