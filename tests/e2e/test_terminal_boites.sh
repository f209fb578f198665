#!/bin/bash
# The terminal view's keys under tmux: Escape in boxes and windows, Ctrl+F4 and the
# title-bar menu, the tab order of a window, the shortcuts kept from the main window while
# a modal window is up, the input box's Annuler, and a terminal below 80 x 25.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_01.VER "$E2E_SCRATCH"/

# ---- Escape closes the machine window without a choice: the load error (Escape = OK), end.
e2e_demarrer boites_echap "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "A propos de"
e2e_touches Escape
e2e_attendre "Choix d'une Machine"
e2e_touches Escape
e2e_attendre "ERREUR sur fichier Quel_xx.DAT"
e2e_touches Escape
e2e_termine
[ "$E2E_STATUT" = 1 ] || e2e_echec "sans machine : statut $E2E_STATUT"

# ---- The main window.
e2e_demarrer_fraiseuse boites "$QUELMAR" "$E2E_SCRATCH"

# Escape in the main window does nothing; in the quit question it abandons the Quit.
e2e_touches Escape
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches Escape
e2e_attendre_pas "Etes-vous sûr"
e2e_attendre "Choix d'une fonction"

# A box over a modal window stays in front: a click on the window below neither raises it
# nor gives it the keys.
e2e_touches C-o
e2e_attendre "Nom du fichier :"
e2e_texte "zzz.cn"
e2e_touches Enter
e2e_attendre "Fichier introuvable"
e2e_clic 44 3
e2e_texte "abc"
sleep 0.3
e2e_attendre "Fichier introuvable"
e2e_ecran | grep -qF "zzz.cnabc" && e2e_echec "les touches sont allées à la fenêtre sous la boîte"
e2e_touches Enter
e2e_attendre_pas "Fichier introuvable"
# In the empty list of files, a letter presses no button and Enter chooses nothing: the
# dialog and the name typed stay.
e2e_touches Tab
e2e_texte "a"
e2e_touches Enter
sleep 0.3
e2e_attendre "Nom du fichier :"
e2e_attendre "zzz.cn"
e2e_touches Escape
e2e_attendre_pas "Nom du fichier :"

# Verif1: its warning box, Escape = OK; Tab goes Lancer, Sortir, the report, Montrer les règles.
e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Escape
e2e_attendre "Lancer la vérification"
e2e_touches Tab Tab Tab Enter
e2e_attendre "Affichage des règles contenues dans le fichier QUEL_01.VER"
e2e_attendre "SI M6,M06"
# Under a modal window the main window's shortcuts do nothing.
e2e_touches F2 C-q
sleep 0.3
ecran=$(e2e_ecran)
grep -qF "Burinex" <<<"$ecran" && e2e_echec "F2 a ouvert Burinex sous Verif1"
grep -qF "Etes-vous sûr" <<<"$ecran" && e2e_echec "Ctrl+Q a agi sous Verif1"
# Ctrl+F4 closes the window.
e2e_touches C-F4
e2e_attendre_pas "Vérification du programme"
e2e_attendre "Choix d'une fonction"

# Burinex: the input box's Escape is Annuler, which keeps the scale (none yet); a size
# typed with a comma is read with its decimals.
e2e_touches F2
e2e_attendre "Burinex : Gravure en commande numérique"
e2e_touches Tab Enter
e2e_attendre "Modifier la taille de la police"
e2e_texte "2,5"
e2e_touches Escape
e2e_attendre_pas "Modifier la taille de la police"
e2e_attendre "Echelle : 1 unité =      mm."
e2e_touches Enter
e2e_attendre "Modifier la taille de la police"
e2e_texte "2,5"
e2e_touches Enter
e2e_attendre "Echelle : 1 unité = 2.5  mm."
# Its title-bar menu closes it without a question (the toolkit's close).
e2e_clic 1 1
e2e_attendre "Fermer"
e2e_touches f
e2e_attendre_pas "Burinex : Gravure"
e2e_attendre "Choix d'une fonction"

# A terminal below 80 x 25: a message instead of the windows, the keys ignored; back to
# 80 x 25, the window as it was.
_e2e_tmux resize-window -t "$E2E_SESSION" -x 70 -y 20
e2e_attendre "caractères (il a"
# Each size stays on one row (no-break spaces).
e2e_ecran | grep -q "au moins 80.x.25 " || e2e_echec "80 x 25 coupé"
e2e_ecran | grep -q "70.x.20)" || e2e_echec "70 x 20 coupé"
e2e_texte "perdu"
_e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_attendre "Choix d'une fonction"
e2e_attendre_pas "caractères (il a"
e2e_texte "N10"
e2e_attendre_ligne 2 "N10"
grep -qF "perdu" <<<"$(e2e_ecran)" && e2e_echec "des touches tapées sous le message ont été prises"

# Choisir with no machine selected: the box comes over the machine window, which stays in
# front of the main window (whose caption changes meanwhile) and keeps the keys after it.
# The machine taken at start is renamed, so that the window finds no last choice to select.
mv "$E2E_SCRATCH/QUEL_01.DAT" "$E2E_SCRATCH/QUEL_03.DAT"
e2e_touches F12
e2e_attendre "Choix d'une Machine"
e2e_touches Tab Enter
e2e_attendre "Il faut choisir !"
e2e_attendre "Quelmar : Choix d'une Machine"
e2e_touches Enter
e2e_attendre_pas "Il faut choisir !"
e2e_attendre "Quelmar : Choix d'une Machine"
# Again, and the keys typed with the one that closes the box go on in the machine window:
# back to the list, the first machine, chosen.
e2e_touches Enter
e2e_attendre "Il faut choisir !"
_e2e_tmux send-keys -t "$E2E_SESSION" Enter BTab Down Enter
e2e_attendre_pas "Choix d'une Machine"
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"

# An Escape read with the key that opens a window closes it all the same.
_e2e_tmux send-keys -t "$E2E_SESSION" F3 q Escape
sleep 0.5
e2e_attendre_pas "Rechercher"

# Typed ahead in one write: the keys after the one that closes a window go to the window
# below (the machine chosen, then "xy" in the program).
e2e_touches BSpace BSpace BSpace
_e2e_tmux send-keys -t "$E2E_SESSION" F12 Down Enter x y
e2e_attendre_ligne 2 "xy"
# And through a chain of boxes: the quit question (Oui), the save question (Non), the
# farewell box (Enter), each key to the box that the one before opened.
_e2e_tmux send-keys -t "$E2E_SESSION" C-q o n Enter
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
echo "ok"
