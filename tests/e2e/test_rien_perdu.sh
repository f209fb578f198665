#!/bin/bash
# Nothing lost under tmux: a write-protected file (0444) is not replaced by Ctrl+S; Escape
# at a save-first question (Ctrl+F4, New) keeps the program; a save cut short is told at
# Open; a rule file gone after the verification window opened is named; Ctrl+F4 with
# unsaved work asks first, and No ends the program.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_01.VER "$E2E_SCRATCH"/
printf 'N10 G0 X0\r\n' > "$E2E_SCRATCH/RO.CN"
chmod 0444 "$E2E_SCRATCH/RO.CN"
printf 'N10 G0 X1\r\n' > "$E2E_SCRATCH/PIECE.CN"
printf 'N10 G0 X1\r\nN20 G1 X2\r\n' > "$E2E_SCRATCH/.PIECE.CN.Ab12Cd"
touch -d '2020-01-01 00:00' "$E2E_SCRATCH/PIECE.CN"

e2e_demarrer_fraiseuse rien_perdu "$QUELMAR" "$E2E_SCRATCH"

# The protected file: opened, changed, Ctrl+S refused, the file as it was.
e2e_ouvrir "RO.CN"
e2e_attendre "N10 G0 X0"
e2e_touches C-End
e2e_texte "N20 M30"
e2e_attendre "N20 M30"
e2e_touches C-s
e2e_attendre "Sauvegarde Impossible!"
e2e_attendre "est protégé en écriture."
e2e_touches Enter
e2e_attendre_pas "Sauvegarde Impossible!"
printf 'N10 G0 X0\r\n' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/RO.CN" || e2e_echec "RO.CN remplacé : $(od -An -c "$E2E_SCRATCH/RO.CN")"
[ "$(stat -c %a "$E2E_SCRATCH/RO.CN")" = 444 ] || e2e_echec "droits de RO.CN : $(stat -c %a "$E2E_SCRATCH/RO.CN")"

# Escape at the save-first question of Ctrl+F4, of the window menu's close, then of New:
# the program stays.
e2e_touches C-F4
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches Escape
e2e_attendre_pas "Désirez-vous sauvegarder"
e2e_attendre "N20 M30"
# The same through the window menu's Fermer (its last item).
e2e_clic 1 1
e2e_attendre "Fermer"
e2e_touches Up Enter
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches Escape
e2e_attendre_pas "Désirez-vous sauvegarder"
e2e_attendre "N20 M30"
e2e_touches M-f
e2e_attendre "Nouveau"
e2e_touches n
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches Escape
e2e_attendre_pas "Désirez-vous sauvegarder"
e2e_attendre "N20 M30"
e2e_attendre "$E2E_SCRATCH/RO.CN"

# Open PIECE.CN (the changed program let go): its temporary file, newer, is named.
e2e_touches C-o
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_attendre "Nom du fichier :"
e2e_texte "PIECE.CN"
e2e_touches M-o
e2e_attendre "Une sauvegarde interrompue a laissé le fichier"
e2e_attendre ".PIECE.CN.Ab12Cd"
e2e_touches Enter
e2e_attendre_pas "Une sauvegarde interrompue"
e2e_attendre "N10 G0 X1"

# The rule file removed once the verification window is open: Lancer names it.
e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Enter
e2e_attendre_pas "Avertissement !"
rm "$E2E_SCRATCH/QUEL_01.VER"
e2e_touches Enter
e2e_attendre "QUEL_01.VER n'a pas pu être lu"
e2e_attendre "introuvable"
e2e_ecran | grep -qF "Accès disque impossible!" && e2e_echec "message de canal pour un fichier disparu"
e2e_touches Enter
e2e_attendre_pas "n'a pas pu être lu"
e2e_touches Escape
e2e_attendre_pas "Lancer la vérification"

# Ctrl+F4 with a changed program: the question, No, the end; nothing written.
e2e_touches C-End
e2e_texte "N30 M30"
e2e_attendre "N30 M30"
e2e_touches C-F4
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
printf 'N10 G0 X1\r\n' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/PIECE.CN" || e2e_echec "PIECE.CN écrit"
echo "ok"
