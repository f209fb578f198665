#!/bin/bash
# Start-up under tmux: the About box with its picture, the machine list of the directory,
# the main window of the machine chosen with its level-1 titles, accented typing, editor
# mode on and off, Ctrl+F4 ending without a question; then a start where no machine file is
# found anywhere (one box, status 1), and a machine of the user's own listed with its place.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

# The left column of a screen row (the catalogue's 42 columns), blanks at the end dropped.
gauche() {
  local l
  l=$(e2e_ligne "$1")
  l=${l:0:42}
  printf '%s' "${l%"${l##*[! ]}"}"
}

# The entry that a list of the catalogue column shows on a screen row (inside its frame).
entree() {
  local l
  l=$(e2e_ligne "$1")
  [ "${l:0:1}" = "│" ] && [ "${l:41:1}" = "│" ] || { printf '?%s' "${l:0:42}"; return; }
  l=${l:1:40}
  printf '%s' "${l%"${l##*[! ]}"}"
}

e2e_scratch
mkdir "$E2E_SCRATCH/machines" "$E2E_SCRATCH/vide"
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_02.DAT "$E2E_SCRATCH/machines"/

# ---- A directory with the mill and the lathe; the lathe is chosen.
e2e_demarrer demarrage "$QUELMAR" "$E2E_SCRATCH/machines"
e2e_attendre "A propos de"
for l in "  Quelmar =  " " Système de  " "programmation" " de machines " " à commande  " "  numérique  "; do
  e2e_attendre "│$l│"
done
e2e_attendre "Quelmar V1.08F"
e2e_attendre "Création de programmes ISO"
e2e_attendre "Version du 01/06/1999"
e2e_touches Enter
e2e_attendre_pas "A propos de"

e2e_attendre "Quelmar : Choix d'une Machine"
e2e_attendre "│ Fraiseuse 3 axes "
e2e_attendre "│ Tour 2 axes "
e2e_attendre "Choisir"
ecran=$(e2e_ecran)
# The files in name order: the mill first.
[ "$(grep -nF "│ Fraiseuse 3 axes " <<<"$ecran" | cut -d: -f1)" -lt \
  "$(grep -nF "│ Tour 2 axes " <<<"$ecran" | cut -d: -f1)" ] || e2e_echec "ordre des machines"
e2e_touches Down
e2e_touches Down
e2e_touches Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
e2e_attendre_pas "Choix d'une Machine"
e2e_attendre "Choix d'une fonction"
[[ "$(e2e_ligne 1)" == *"Quelmar  (Tour 2 axes)"* ]] || e2e_echec "légende de la fenêtre principale"
[ "$(gauche 3)" = "Quelmar V1.08F" ] || e2e_echec "Titre_2 : « $(gauche 3) »"
[ "$(gauche 6)" = "Choix d'une fonction" ] || e2e_echec "Titre_Liste : « $(gauche 6) »"
# The lathe's level-1 titles, in file order, in the list under the title.
rang=8
for t in "Début de programme" "Initialisation des modes" "Déplacements" "Outils" "Broche" \
         "Arrosage" "Cycles" "Commentaire" "Fin de programme"; do
  [ "$(entree $rang)" = "$t" ] || e2e_echec "titre de niveau 1 au rang $rang : « $(entree $rang) », attendu « $t »"
  rang=$((rang + 1))
done
ecran=$(e2e_ecran)
grep -qF "Fraiseuse" <<<"$ecran" && e2e_echec "la fraiseuse à l'écran"

# The program box has the focus: accented text typed is shown as typed.
e2e_texte "N10 G0 X0 (pièce à façonner)"
e2e_touches Enter
e2e_texte "(ébauche, çà et là)"
e2e_attendre "N10 G0 X0 (pièce à façonner)"
e2e_attendre "(ébauche, çà et là)"
[[ "$(e2e_ligne 2)" == *"N10 G0 X0 (pièce à façonner)"* ]] || e2e_echec "première ligne du programme"
[[ "$(e2e_ligne 3)" == *"(ébauche, çà et là)"* ]] || e2e_echec "deuxième ligne du programme"
[ "$(gauche 2)" = "" ] || e2e_echec "le programme déborde sur la colonne du catalogue"

# F5: the program box fills the window, the catalogue goes.
e2e_touches F5
e2e_attendre_ligne 2 "N10 G0 X0 (pièce à façonner)"
e2e_attendre_pas "Choix d'une fonction"
e2e_attendre_pas "Début de programme"
[[ "$(e2e_ligne 2)" == "N10 G0 X0 (pièce à façonner)"* ]] || e2e_echec "mode éditeur : le programme à gauche"
[[ "$(e2e_ligne 3)" == "(ébauche, çà et là)"* ]] || e2e_echec "mode éditeur : deuxième ligne"
# F5 again: the catalogue is back, at level 1, and the program beside it.
e2e_touches F5
e2e_attendre "│Début de programme"
e2e_attendre "Choix d'une fonction"
[ "$(gauche 6)" = "Choix d'une fonction" ] || e2e_echec "retour du mode éditeur : Titre_Liste"
[ "$(entree 8)" = "Début de programme" ] || e2e_echec "retour du mode éditeur : Liste_Fct1"
[ "$(gauche 2)" = "" ] || e2e_echec "retour du mode éditeur : le programme à gauche"
[[ "$(e2e_ligne 2)" == *"N10 G0 X0 (pièce à façonner)"* ]] || e2e_echec "retour du mode éditeur : le programme"

# Ctrl+F4 closes the main window: the program was changed, so the save-first question
# comes first; No ends the program, and nothing is written.
e2e_touches C-F4
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "fermeture par Ctrl+F4 : statut $E2E_STATUT"
[ -z "$(ls "$E2E_SCRATCH/machines" | grep -v '^QUEL_0[12].DAT$')" ] \
  || e2e_echec "fichiers écrits : $(ls "$E2E_SCRATCH/machines")"

# ---- A directory without any machine file, and none of the user's nor installed: one box
# says where they are looked for and how to add one, then the program ends with status 1.
e2e_demarrer sans_machine "$QUELMAR" "$E2E_SCRATCH/vide"
e2e_attendre "Quelmar : aucun fichier machine"
e2e_attendre "Aucun fichier machine (quel_??.dat) n'a été trouvé."
e2e_attendre "répertoire courant ($E2E_SCRATCH/vide)"
e2e_attendre "$XDG_CONFIG_HOME/quelmar/machines"
e2e_attendre "Pour en ajouter un, copiez ou écrivez un fichier QUEL_01.DAT"
ecran=$(e2e_ecran)
grep -qF "A propos de" <<<"$ecran" && e2e_echec "la boîte À propos avant le message"
e2e_touches Enter
e2e_termine
[ "$E2E_STATUT" = 1 ] || e2e_echec "sans machine : statut $E2E_STATUT"

# ---- A machine of the user's own (~/.config/quelmar/machines) is listed with its place,
# after the current directory's, whose file of the same name hides the user's.
mkdir -p "$XDG_CONFIG_HOME/quelmar/machines"
cp "$EXEMPLES"/QUEL_02.DAT "$XDG_CONFIG_HOME/quelmar/machines/QUEL_07.DAT"
cp "$EXEMPLES"/QUEL_02.DAT "$XDG_CONFIG_HOME/quelmar/machines/quel_01.dat"
e2e_demarrer a_soi "$QUELMAR" "$E2E_SCRATCH/machines"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar : Choix d'une Machine"
ecran=$(e2e_ecran)
[ "$(grep -cF "│ Tour 2 axes " <<<"$ecran")" = 2 ] || e2e_echec "la fraiseuse cachée, ou un tour de trop"
[ "$(grep -cF "│ Fraiseuse 3 axes " <<<"$ecran")" = 1 ] || e2e_echec "la fraiseuse du répertoire courant"
e2e_attendre "Lieu : répertoire courant"
e2e_touches Down Down Down
# A long place is cut from the left, its end in sight.
e2e_attendre "/config/quelmar/machines  │"
e2e_touches Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "A propos de"
e2e_touches Enter
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
echo "ok"
