#!/bin/bash
# A spooler that does not answer: lp says why on its standard error, then hangs. Printing
# gives up at the time-out with the printer message and lp's line, lp is stopped, and the
# editor takes keys again.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-30}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
mkdir "$E2E_SCRATCH/bin"
cat > "$E2E_SCRATCH/bin/lp" <<FIN
#!/bin/sh
echo \$\$ > '$E2E_SCRATCH/lp.pid'
echo "lp: la file d'attente « LASER » est bloquée" >&2
exec sleep 600
FIN
chmod 755 "$E2E_SCRATCH/bin/lp"
export PATH="$E2E_SCRATCH/bin:$PATH"

e2e_demarrer_fraiseuse impression "$QUELMAR" "$E2E_SCRATCH"
e2e_texte "N10 G0 X5"
e2e_attendre "N10 G0 X5"
e2e_touches C-p
e2e_attendre "Imprimer ce programme ?"
e2e_touches o
e2e_attendre_pas "Imprimer ce programme ?"
e2e_attendre "Problème avec l'imprimante"
e2e_attendre "lp: la file d'attente « LASER » est bloquée"
pid=$(cat "$E2E_SCRATCH/lp.pid")
! kill -0 "$pid" 2>/dev/null || e2e_echec "lp ($pid) tourne encore"
e2e_touches Enter
e2e_attendre_pas "Problème avec l'imprimante"
e2e_texte " Y7"
e2e_attendre "N10 G0 X5 Y7"
e2e_fin
