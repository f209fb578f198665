#!/bin/bash
# A machine file of 512 MB beside the others: listed at once from its first line; chosen,
# it is refused with a message that names it, and another machine can be taken.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
printf "' G\x82ante\r\nBroche\r\n" > "$E2E_SCRATCH/quel_09.dat"
truncate -s 512M "$E2E_SCRATCH/quel_09.dat"   # sparse: nothing of it takes room

e2e_demarrer geante "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_attendre "Géante"
e2e_attendre "Fraiseuse 3 axes"
e2e_touches End Enter
e2e_attendre "Le fichier machine quel_09.dat est trop grand (512 Mo)"
e2e_touches Enter
e2e_attendre_pas "est trop grand"
e2e_attendre "Choix d'une Machine"
e2e_touches Home Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
echo "ok"
