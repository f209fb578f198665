#!/bin/bash
# Nothing lost when the terminal dies: the unsaved program goes, byte for byte, to
# QUELMAR.SAV (no file yet) or to its file's name + ".SAV", on SIGHUP (the tmux server
# killed, so the terminal closes) or SIGTERM, with one line naming it on standard error;
# the original file is never touched, and an unchanged program writes nothing.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

# attendre_fin_processus PID: until the process has gone.
attendre_fin_processus() {
  local fin=$(($(date +%s) + E2E_DELAI))
  while kill -0 "$1" 2>/dev/null; do
    [ "$(date +%s)" -lt "$fin" ] || e2e_echec "le processus $1 ne s'est pas terminé"
    sleep 0.05
  done
}

# The quelmar process of the session: the child of the pane's shell (the wrapper execs it).
pid_quelmar() {
  local coquille p
  coquille=$(_e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}') || e2e_echec "list-panes"
  p=$(pgrep -P "$coquille" | head -n 1)
  [ -n "$p" ] || e2e_echec "processus introuvable"
  [ "$(readlink -f "/proc/$p/exe")" = "$(readlink -f "$QUELMAR")" ] || e2e_echec "le processus $p n'est pas quelmar"
  printf '%s' "$p"
}

# demarrer NAME DIR [PREFIX]: the program in DIR (run through PREFIX, a command such as
# setsid), its standard error kept in DIR/erreur.txt, up to the main window.
demarrer() {
  local dir=$2 prefixe=${3:-}
  cp "$EXEMPLES"/QUEL_01.DAT "$dir"/
  printf '#!/bin/sh\nexec %s "%s" 2>"%s/erreur.txt"\n' "$prefixe" "$QUELMAR" "$dir" > "$dir/.lancer"
  chmod +x "$dir/.lancer"
  e2e_demarrer_fraiseuse "$1" "$dir/.lancer" "$dir"
  e2e_attendre "Choix d'une fonction"
}

# ouvrir NAME: Ctrl+O, the name typed in the open dialog.
ouvrir() {
  e2e_touches C-o
  e2e_attendre "Nom du fichier :"
  e2e_texte "$1"
  e2e_attendre "$1"
  e2e_touches M-o
  e2e_attendre_pas "Nom du fichier :"
}

# The files of DIR other than those the test put there.
nouveaux() { ls -A "$1" | grep -vxE 'QUEL_01\.DAT|\.lancer|\.e2e-statut|erreur\.txt|PIECE\.CN' || true; }

e2e_scratch

# ---- 1. A typed program, no file: the tmux server dies, the program gets SIGHUP.
d=$E2E_SCRATCH/hup
mkdir "$d"
demarrer urgence_hup "$d"
e2e_texte "N10 G0 X10 (pièce)"
e2e_touches Enter
e2e_texte "N20 M30"
e2e_attendre "N20 M30"
p=$(pid_quelmar)
_e2e_tmux kill-server
attendre_fin_processus "$p"
e2e_attendre_fichier "$d/QUELMAR.SAV"
printf 'N10 G0 X10 (pi\x8Ace)\r\nN20 M30' > "$d/attendu"
[ "$(e2e_octets "$d/QUELMAR.SAV")" = "$(e2e_octets "$d/attendu")" ] \
  || e2e_echec "QUELMAR.SAV : $(od -An -c "$d/QUELMAR.SAV")"
rm "$d/attendu"
[ "$(nouveaux "$d")" = "QUELMAR.SAV" ] || e2e_echec "fichiers écrits : $(nouveaux "$d")"
grep -qF "QUELMAR.SAV" "$d/erreur.txt" || e2e_echec "erreur standard : « $(cat "$d/erreur.txt") »"
[ "$(grep -c . "$d/erreur.txt")" = 1 ] || e2e_echec "erreur standard : « $(cat "$d/erreur.txt") »"

# ---- 2. An opened file, changed, then SIGTERM: NAME.CN.SAV holds the new text, NAME.CN
# stays as it was, the status tells the signal.
d=$E2E_SCRATCH/term
mkdir "$d"
printf 'N10 G0 X0\r\nN20 M30\r\n' > "$d/PIECE.CN"
cp "$d/PIECE.CN" "$E2E_SCRATCH/piece.orig"
demarrer urgence_term "$d"
ouvrir PIECE.CN
e2e_attendre_ligne 3 "N20 M30"
e2e_touches C-End
e2e_texte "N30 M5 (arrêt)"
e2e_attendre "N30 M5 (arrêt)"
kill -TERM "$(pid_quelmar)"
e2e_termine
[ "$E2E_STATUT" = 143 ] || e2e_echec "statut après SIGTERM : $E2E_STATUT"
e2e_attendre_fichier "$d/PIECE.CN.SAV"
printf 'N10 G0 X0\r\nN20 M30\r\nN30 M5 (arr\x88t)' > "$E2E_SCRATCH/attendu"
[ "$(e2e_octets "$d/PIECE.CN.SAV")" = "$(e2e_octets "$E2E_SCRATCH/attendu")" ] \
  || e2e_echec "PIECE.CN.SAV : $(od -An -c "$d/PIECE.CN.SAV")"
[ "$(e2e_octets "$d/PIECE.CN")" = "$(e2e_octets "$E2E_SCRATCH/piece.orig")" ] || e2e_echec "PIECE.CN modifié"
[ "$(nouveaux "$d")" = "PIECE.CN.SAV" ] || e2e_echec "fichiers écrits : $(nouveaux "$d")"
grep -qF "$d/PIECE.CN.SAV" "$d/erreur.txt" || e2e_echec "erreur standard : « $(cat "$d/erreur.txt") »"
[ "$(grep -c . "$d/erreur.txt")" = 1 ] || e2e_echec "erreur standard : « $(cat "$d/erreur.txt") »"

# ---- 3. An opened file left unchanged: SIGTERM writes nothing.
d=$E2E_SCRATCH/inchange
mkdir "$d"
cp "$E2E_SCRATCH/piece.orig" "$d/PIECE.CN"
demarrer urgence_inchange "$d"
ouvrir PIECE.CN
e2e_attendre_ligne 3 "N20 M30"
kill -TERM "$(pid_quelmar)"
e2e_termine
[ "$E2E_STATUT" = 143 ] || e2e_echec "statut après SIGTERM : $E2E_STATUT"
[ -z "$(nouveaux "$d")" ] || e2e_echec "fichiers écrits sans changement : $(nouveaux "$d")"
[ "$(e2e_octets "$d/PIECE.CN")" = "$(e2e_octets "$E2E_SCRATCH/piece.orig")" ] || e2e_echec "PIECE.CN modifié"
grep -qF ".SAV" "$d/erreur.txt" && e2e_echec "erreur standard : « $(cat "$d/erreur.txt") »"

# ---- 4. A typed program saved with Ctrl+S under a new name, then the hang-up: nothing
# more is written.
d=$E2E_SCRATCH/sauve
mkdir "$d"
demarrer urgence_sauve "$d"
e2e_texte "N10 G0 X0"
e2e_attendre "N10 G0 X0"
e2e_touches C-s
e2e_attendre "Enregistrer"
e2e_attendre "Nom du fichier :"
e2e_texte "essai"
e2e_attendre "essai"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre_fichier "$d/ESSAI.CN"
p=$(pid_quelmar)
_e2e_tmux kill-server
attendre_fin_processus "$p"
[ "$(nouveaux "$d")" = "ESSAI.CN" ] || e2e_echec "fichiers écrits après la sauvegarde : $(nouveaux "$d")"
[ "$(e2e_octets "$d/ESSAI.CN")" = "$(printf 'N10 G0 X0' | od -An -tx1 -v)" ] || e2e_echec "ESSAI.CN : $(od -An -c "$d/ESSAI.CN")"

# ---- 5. The hang-up while a box is open over the changed program (the renumbering
# question): the program is saved all the same.
d=$E2E_SCRATCH/boite
mkdir "$d"
demarrer urgence_boite "$d"
e2e_texte "N5 G1 X1"
e2e_attendre "N5 G1 X1"
e2e_touches F4
e2e_attendre "Renumérotation des blocs"
p=$(pid_quelmar)
_e2e_tmux kill-server
attendre_fin_processus "$p"
e2e_attendre_fichier "$d/QUELMAR.SAV"
[ "$(e2e_octets "$d/QUELMAR.SAV")" = "$(printf 'N5 G1 X1' | od -An -tx1 -v)" ] \
  || e2e_echec "QUELMAR.SAV sous la boîte : $(od -An -c "$d/QUELMAR.SAV")"
grep -qF "QUELMAR.SAV" "$d/erreur.txt" || e2e_echec "erreur standard : « $(cat "$d/erreur.txt") »"

# ---- 6. The terminal closes while the program is in a session of its own, so the hang-up
# signal goes elsewhere: the end of the terminal is seen all the same and the program saved.
d=$E2E_SCRATCH/sans_signal
mkdir "$d"
demarrer urgence_sans_signal "$d" setsid
e2e_texte "N7 G0 Z5"
e2e_attendre "N7 G0 Z5"
p=$(pid_quelmar)
_e2e_tmux kill-server
attendre_fin_processus "$p"
e2e_attendre_fichier "$d/QUELMAR.SAV"
[ "$(e2e_octets "$d/QUELMAR.SAV")" = "$(printf 'N7 G0 Z5' | od -An -tx1 -v)" ] \
  || e2e_echec "QUELMAR.SAV sans signal : $(od -An -c "$d/QUELMAR.SAV")"

echo "ok"
