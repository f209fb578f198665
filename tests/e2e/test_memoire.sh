#!/bin/bash
# What is remembered from one start to the next, in $XDG_STATE_HOME/quelmar: the machine
# chosen (chosen again in its window, Enter takes it), the editor mode, the programs opened
# (at the end of Fichier, Alt+F then 1) and the line the caret stood on; a memory file that
# is not ours is ignored, and said on the error output once the screen is given back.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_02.DAT "$EXEMPLES"/POCHE.CN "$E2E_SCRATCH"/
etat=$XDG_STATE_HOME/quelmar/etat

# ---- First start: the lathe, POCHE.CN with the caret on its 6th line, the editor mode.
e2e_demarrer premier "$QUELMAR" "$E2E_SCRATCH" POCHE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Down Down Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
e2e_attendre "L 1 C 1"
e2e_touches Down Down Down Down Down
e2e_attendre "L 6 C 1"
e2e_touches F5
e2e_attendre_pas "Choix d'une fonction"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
[ -f "$etat" ] || e2e_echec "pas de fichier d'état dans $XDG_STATE_HOME/quelmar"
grep -qxF "machine=$E2E_SCRATCH/QUEL_02.DAT" "$etat" || e2e_echec "machine retenue : $(cat "$etat")"
grep -qxF "programme=6 $E2E_SCRATCH/POCHE.CN" "$etat" || e2e_echec "programme retenu : $(cat "$etat")"
[ -z "$(ls -A "$XDG_STATE_HOME/quelmar" | grep -v '^etat$')" ] || e2e_echec "reste : $(ls -A "$XDG_STATE_HOME/quelmar")"

# ---- Second start, with no argument: the lathe stands chosen, the editor mode is on, and
# POCHE.CN opened from Fichier comes back with the caret on line 6.
e2e_demarrer second "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
e2e_attendre "L 1 C 1"
grep -qF "Choix d'une fonction" <<<"$(e2e_ecran)" && e2e_echec "le mode éditeur n'est pas repris"
e2e_touches M-f
e2e_attendre "1 $E2E_SCRATCH/POCHE.CN"
e2e_touches 1
e2e_attendre "L 6 C 1"
e2e_touches F5
e2e_attendre "Choix d'une fonction"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
grep -qxF "editeur=0" "$etat" || e2e_echec "mode éditeur retenu : $(cat "$etat")"

# ---- A memory that is not ours: ignored, said on the error output after the screen.
printf 'rien à voir\n' >"$etat"
E2E_ERREURS=$E2E_SCRATCH/erreurs e2e_demarrer_fraiseuse corrompu "$QUELMAR" "$E2E_SCRATCH"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
grep -qF "l'état retenu $etat n'est pas lisible ; il est ignoré" "$E2E_SCRATCH/erreurs" \
  || e2e_echec "sortie d'erreur : $(cat "$E2E_SCRATCH/erreurs")"
grep -qxF "machine=$E2E_SCRATCH/QUEL_01.DAT" "$etat" || e2e_echec "état réécrit : $(cat "$etat")"
echo "ok"
