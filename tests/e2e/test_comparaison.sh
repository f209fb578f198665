#!/bin/bash
# The comparison under tmux: a program opened and changed in the box, F9 and the file it was
# made from; the window shows both side by side with the changed words coloured, F8 and
# Shift+F8 go from one difference to the next, Enter closes it with the caret on that line.
# Last, quelmar --comparer without a terminal, and its exit codes.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
export XDG_STATE_HOME="$E2E_SCRATCH/etat"
printf '%s\r\n' "%" "O0300 (FLASQUE)" "N10 G90 G17 G0 X0 Y0 Z5" "N20 M03 S2500" "N30 G1 Z-2 F200" \
  "N40 X50 F500" "N50 Y50" "N60 X0" "N70 Y0" "N80 G0 Z5" "N90 M30" > "$E2E_SCRATCH/FLASQUE.CN"
# The version at the machine: one feed changed, the spindle line gone.
printf '%s\r\n' "%" "O0300 (FLASQUE)" "N10 G90 G17 G0 X0 Y0 Z5" "N30 G1 Z-2 F200" \
  "N40 X50 F450" "N50 Y50" "N60 X0" "N70 Y0" "N80 G0 Z5" "N90 M30" > "$E2E_SCRATCH/MACHINE.CN"

e2e_demarrer comparaison "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT FLASQUE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "N10 G90 G17"
# A change not saved: Y50 becomes Y55 on line 7.
for i in 1 2 3 4 5 6; do e2e_touches Down; done
e2e_touches End BSpace
e2e_texte "5"
e2e_attendre "N50 Y55"

e2e_touches F9
e2e_attendre "Nom du fichier :"
e2e_texte MACHINE.CN
e2e_touches M-o
e2e_attendre "Mode : mots"
e2e_attendre "3 différences : 2 modifiées, 0 ajoutée, 1 retirée ; différence 1 sur 3"
# Left from column 0, right from column 40, on the same rows.
ligne_n40=$(e2e_ecran | grep -n "N40 X50 F500" | cut -d: -f1)
[ -n "$ligne_n40" ] || e2e_echec "N40 n'est pas à l'écran"
rang=$((ligne_n40 - 1))
l=$(e2e_ligne "$rang")
[[ "${l:40:20}" == "  5 N40 X50 F450"* ]] || e2e_echec "rangée de N40 : « $l »"
# F500 on the left in red, F450 on the right in green, X50 as it is.
[[ "$(e2e_attributs 15 "$rang")" == *"bg=41"* ]] || e2e_echec "F500 : $(e2e_attributs 15 "$rang")"
[[ "$(e2e_attributs 55 "$rang")" == *"bg=42"* ]] || e2e_echec "F450 : $(e2e_attributs 55 "$rang")"
[[ "$(e2e_attributs 11 "$rang")" == *"bg=44"* ]] || e2e_echec "X50 : $(e2e_attributs 11 "$rang")"

e2e_touches F8
e2e_attendre "différence 2 sur 3"
e2e_touches F8
e2e_attendre "différence 3 sur 3"
e2e_touches S-F8
e2e_attendre "différence 2 sur 3"
e2e_touches F8
e2e_attendre "différence 3 sur 3"
# The third is Y55 against Y50, line 7: Enter goes there.
e2e_touches Enter
e2e_attendre_pas "Mode : mots"
e2e_attendre "L 7 C 1"
e2e_attendre "N50 Y55"

# The choice of mode is remembered.
e2e_touches F9
e2e_attendre "Nom du fichier :"
e2e_texte MACHINE.CN
e2e_touches M-o
e2e_attendre "Mode : mots"
e2e_touches Tab
e2e_touches Enter
e2e_attendre "Mode : tolérance"
e2e_touches Escape
e2e_attendre_pas "Mode : tolérance"
grep -qx "mode = tolerance" "$E2E_SCRATCH/etat/quelmar/comparaison.conf" || e2e_echec "mode non retenu"
e2e_fin

# Without a terminal: 1 when they differ, 0 when equal, 2 on trouble.
cd "$E2E_SCRATCH"
sortie=$("$QUELMAR" --comparer FLASQUE.CN MACHINE.CN </dev/null 2>&1); statut=$?
[ "$statut" = 1 ] || e2e_echec "--comparer : statut $statut"
[ "$sortie" = "$(printf '%s\n' "ligne 4 / après ligne 3 : - N20 M03 S2500" "ligne 6 / ligne 5 : F500 -> F450")" ] \
  || e2e_echec "--comparer : « $sortie »"
"$QUELMAR" --comparer FLASQUE.CN FLASQUE.CN </dev/null >/dev/null 2>&1; statut=$?
[ "$statut" = 0 ] || e2e_echec "--comparer égaux : statut $statut"
"$QUELMAR" --comparer FLASQUE.CN ABSENT.CN </dev/null >/dev/null 2>"$E2E_SCRATCH/err"; statut=$?
[ "$statut" = 2 ] || e2e_echec "--comparer absent : statut $statut"
grep -qF "ABSENT.CN" "$E2E_SCRATCH/err" || e2e_echec "--comparer absent : $(cat "$E2E_SCRATCH/err")"
exit 0
