#!/bin/bash
# Signals under tmux: an interrupt or a quit from outside saves the unsaved program like a
# hang-up, and the terminal gets its modes back and leaves the alternate screen before the
# line that names the emergency file, which stays on the normal screen. Stopped and
# continued, the program applies its modes again (raw input, alternate screen, mouse) and
# repaints the whole screen; Ctrl+L repaints it too after another program wrote over it.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch

# The quelmar process of the session: a child of the pane's shell, or of the wrapper it runs.
pid_quelmar() {
  local coquille p q
  coquille=$(_e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}') || e2e_echec "list-panes"
  for p in $(pgrep -P "$coquille"); do
    for q in "$p" $(pgrep -P "$p"); do
      if [ "$(readlink -f "/proc/$q/exe")" = "$(readlink -f "$QUELMAR")" ]; then
        printf '%s' "$q"
        return 0
      fi
    done
  done
  e2e_echec "processus quelmar introuvable"
}
etat() { _e2e_tmux display -p -t "$E2E_SESSION" "$1"; }
modes() { etat '#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} #{keypad_cursor_flag}'; }
# attendre_ecran FILE: until the screen, colours included, is the one kept in FILE.
attendre_ecran() {
  local fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    _e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | cmp -s - "$1" && return 0
    sleep 0.05
  done
  diff <(cat -v "$1") <(_e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | cat -v) >&2
  e2e_echec "l'écran n'a pas été redessiné"
}

# ---- INT and QUIT: the emergency file, then the terminal as it was, the line below.
for signal in INT QUIT; do
  d=$E2E_SCRATCH/$signal
  mkdir "$d"
  cp "$EXEMPLES"/QUEL_01.DAT "$d"/
  # Once the program has ended, the same terminal's settings and its status are written,
  # and the pane stays alive the time to look at it.
  printf '#!/bin/sh\n"%s"\necho $? > "%s/statut.txt"\nstty -a > "%s/stty.txt"\nsleep 30\n' \
    "$QUELMAR" "$d" "$d" > "$d/.lancer"
  chmod +x "$d/.lancer"
  e2e_demarrer_fraiseuse "signal_$signal" "$d/.lancer" "$d"
  [ "$(modes)" = "1 1 1 1" ] || e2e_echec "modes au départ : $(modes)"
  e2e_texte "N10 G0 X10 (pièce)"
  e2e_attendre "N10 G0 X10 (pièce)"
  p=$(pid_quelmar) || exit 1
  kill -"$signal" "$p"
  e2e_attendre_fichier "$d/stty.txt"
  statut=$(cat "$d/statut.txt")
  [ "$statut" = "$((128 + $(kill -l "$signal")))" ] || e2e_echec "$signal : statut $statut"
  e2e_attendre_fichier "$d/QUELMAR.SAV"
  [ "$(e2e_octets "$d/QUELMAR.SAV")" = "$(printf 'N10 G0 X10 (pi\x8Ace)' | od -An -tx1 -v)" ] \
    || e2e_echec "$signal : QUELMAR.SAV $(od -An -c "$d/QUELMAR.SAV")"
  # The normal screen, the modes off, the cursor shown, and the line readable on it.
  [ "$(modes) $(etat '#{cursor_flag}')" = "0 0 0 0 1" ] || e2e_echec "$signal : modes après : $(modes)"
  ecran=$(e2e_ecran)
  # The rescue is named in full; the line may wrap on the screen.
  _e2e_tmux capture-pane -p -J -t "$E2E_SESSION" \
    | grep -qF "Quelmar : programme non sauvegardé écrit dans $(cd "$d" && pwd -P)/QUELMAR.SAV" \
    || e2e_echec "$signal : la ligne n'est pas sur l'écran normal"
  grep -qF "Choix d'une fonction" <<<"$ecran" && e2e_echec "$signal : l'image de l'éditeur est restée"
  grep -qF "terminate" <<<"$ecran" && e2e_echec "$signal : arrêt brutal"
  grep -qw "icanon" "$d/stty.txt" && grep -qw "echo" "$d/stty.txt" \
    || e2e_echec "$signal : le terminal reste brut : $(cat "$d/stty.txt")"
  e2e_fin
done

# ---- Stopped, the terminal reset by someone else, continued.
d=$E2E_SCRATCH/cont
mkdir "$d"
cp "$EXEMPLES"/QUEL_01.DAT "$d"/
e2e_demarrer_fraiseuse signal_cont "$QUELMAR" "$d"
e2e_texte "N10 G0 X5"
e2e_attendre "N10 G0 X5"
e2e_touches Tab
e2e_attendre_curseur 0
sleep 0.3
_e2e_tmux capture-pane -p -e -t "$E2E_SESSION" > "$d/avant.txt"
tty=$(etat '#{pane_tty}')
p=$(pid_quelmar) || exit 1
kill -STOP "$p"
stty sane < "$tty"
printf '\033[?1049l\033[?1000l\033[?1002l\033[?1006l\033[?1l\033>\033[?25h\033[2J$ fg\n' > "$tty"
fin=$(($(date +%s) + E2E_DELAI))
while [ "$(modes)" != "0 0 0 0" ] && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
kill -CONT "$p"
attendre_ecran "$d/avant.txt"
[ "$(modes)" = "1 1 1 1" ] || e2e_echec "modes après SIGCONT : $(modes)"
e2e_attendre_curseur 0
stty -a < "$tty" | grep -qw -- "-icanon" || e2e_echec "entrée pas brute après SIGCONT"
# Raw again: keys act one by one, Ctrl+S among them.
e2e_touches BTab
e2e_attendre_curseur "1 51 2"
e2e_texte "Y"
e2e_attendre_ligne 2 "N10 G0 X5Y"

# ---- Ctrl+L after another program wrote over the screen.
_e2e_tmux capture-pane -p -e -t "$E2E_SESSION" > "$d/avant.txt"
printf '\033[25;1H\nMessage diffusé par root\n\n\n\033[44m\033[?25l' > "$tty"
sleep 0.3
_e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | cmp -s - "$d/avant.txt" && e2e_echec "l'écran n'a pas été abîmé"
e2e_touches C-l
attendre_ecran "$d/avant.txt"
e2e_attendre_curseur "1 52 2"
e2e_fin
echo "ok"
