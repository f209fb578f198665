#!/bin/bash
# Resizes and signals during a long operation (printing to a spooler that never reads): the
# terminal resized twice while the progress box shows, the screen is laid out anew at once
# and Escape still stops the operation; then a hang-up under the progress box writes the
# unsaved program to its rescue and the program ends.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-30}
source "$(dirname "$0")/lib.sh"

# The quelmar process of the session: the pane itself, or a child of its shell.
pid_quelmar() {
  local coquille p
  coquille=$(_e2e_tmux list-panes -t "$E2E_SESSION" -F '#{pane_pid}') || e2e_echec "list-panes"
  for p in "$coquille" $(pgrep -P "$coquille"); do
    if [ "$(readlink -f "/proc/$p/exe")" = "$(readlink -f "$QUELMAR")" ]; then
      printf '%s' "$p"
      return 0
    fi
  done
  e2e_echec "processus quelmar introuvable"
}
# The widest row of the screen.
largeur() { e2e_ecran | awk '{ if (length($0) > m) m = length($0) } END { print m }'; }

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
mkdir "$E2E_SCRATCH/bin"
cat > "$E2E_SCRATCH/bin/lp" <<FIN
#!/bin/sh
echo \$\$ > '$E2E_SCRATCH/lp.pid'
exec sleep 600
FIN
chmod 755 "$E2E_SCRATCH/bin/lp"
export PATH="$E2E_SCRATCH/bin:$PATH"
lp_fini() {
  local pid
  pid=$(cat "$E2E_SCRATCH/lp.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || true
  rm -f "$E2E_SCRATCH/lp.pid"
}
trap 'lp_fini; _e2e_nettoyer' EXIT

e2e_demarrer_fraiseuse travail_signaux "$QUELMAR" "$E2E_SCRATCH"
e2e_texte "N10 G0 X5"
e2e_attendre "N10 G0 X5"

# ---- Resized under the progress box.
e2e_touches C-p
e2e_attendre "Imprimer ce programme ?"
e2e_touches o
e2e_attendre "Arrêter (Échap)"
_e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
sleep 0.1
_e2e_tmux resize-window -t "$E2E_SESSION" -x 110 -y 32
fin=$(($(date +%s) + E2E_DELAI))
until [ "$(largeur)" -gt 100 ]; do
  [ "$(date +%s)" -lt "$fin" ] || e2e_echec "l'écran n'a pas pris la nouvelle taille"
  sleep 0.05
done
e2e_ecran | grep -qF "Arrêter (Échap)" || e2e_echec "la boîte de progression a disparu"
e2e_touches Escape
e2e_attendre_pas "Arrêter (Échap)"
lp_fini
e2e_texte " Y7"
e2e_attendre "N10 G0 X5 Y7"

# ---- A hang-up under the progress box: the changed program goes to its rescue.
e2e_touches C-p
e2e_attendre "Imprimer ce programme ?"
e2e_touches o
e2e_attendre "Arrêter (Échap)"
p=$(pid_quelmar) || exit 1
kill -HUP "$p"
e2e_attendre_fichier "$E2E_SCRATCH/QUELMAR.SAV"
[ "$(e2e_octets "$E2E_SCRATCH/QUELMAR.SAV")" = "$(printf 'N10 G0 X5 Y7' | od -An -tx1 -v)" ] \
  || e2e_echec "QUELMAR.SAV : $(od -An -c "$E2E_SCRATCH/QUELMAR.SAV")"
e2e_termine
[ "$E2E_STATUT" = 129 ] || e2e_echec "statut $E2E_STATUT"
echo "ok"
