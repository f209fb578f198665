#!/bin/bash
# Program files, printing and find under tmux: save a typed program as PIECE (PIECE.CN holds
# exactly the typed bytes, CR LF between blocks), open it again, print it through a fake lp,
# find a word with F3, then change it and quit: confirmation, save question, About, end.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
# The spooler: a fake lp first on PATH keeps what it is given.
mkdir "$E2E_SCRATCH/bin"
cat > "$E2E_SCRATCH/bin/lp" <<EOF
#!/bin/sh
cat > '$E2E_SCRATCH/imprime'
EOF
chmod 755 "$E2E_SCRATCH/bin/lp"
export PATH="$E2E_SCRATCH/bin:$PATH"

e2e_demarrer_fraiseuse fichiers "$QUELMAR" "$E2E_SCRATCH"

# Type a program and save it under a name without extension.
e2e_texte "N10 G0 X5"
e2e_touches Enter
e2e_texte "N20 M30 (fin é)"
e2e_attendre "N20 M30 (fin é)"
e2e_touches C-s
e2e_attendre "Enregistrer"
e2e_attendre "Nom du fichier :"
e2e_texte "piece"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre "$E2E_SCRATCH/PIECE.CN"
[ -f "$E2E_SCRATCH/PIECE.CN" ] || e2e_echec "PIECE.CN n'a pas été écrit"
printf 'N10 G0 X5\r\nN20 M30 (fin \x82)' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/PIECE.CN" \
  || e2e_echec "octets de PIECE.CN : $(od -An -c "$E2E_SCRATCH/PIECE.CN")"

# Open it again with Ctrl+O, after New has emptied the program.
e2e_touches M-f
e2e_attendre "Nouveau"
e2e_touches n
e2e_attendre_pas "N10 G0 X5"
e2e_touches C-o
e2e_attendre "Nom du fichier :"
e2e_attendre "PIECE.CN"
e2e_texte "PIECE.CN"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre "N20 M30 (fin é)"
e2e_attendre "$E2E_SCRATCH/PIECE.CN"

# Print it: the heading, an empty line, the program, a form feed; in UTF-8 for the spooler.
e2e_touches C-p
e2e_attendre "Imprimer ce programme ?"
e2e_touches o
e2e_attendre_pas "Imprimer ce programme ?"
fin=$(($(date +%s) + 10))
while [ ! -s "$E2E_SCRATCH/imprime" ] && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
printf '   %s\r\n\r\nN10 G0 X5\r\nN20 M30 (fin \xc3\xa9)\f\r\n' "$E2E_SCRATCH/PIECE.CN" > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/imprime" \
  || e2e_echec "travail d'impression : $(od -An -c "$E2E_SCRATCH/imprime")"

# Find M30 with F3 from the start: it is selected; a second search from there finds it
# again, a search for a missing word says so.
e2e_touches C-Home
e2e_touches F3
e2e_attendre "Chercher"
e2e_texte "M30"
e2e_touches M-s
e2e_attendre_pas "Suivant"
e2e_touches F3
e2e_attendre "Chercher"
e2e_texte "G99"
e2e_touches M-s
e2e_attendre "Cherche : sans concordance"
e2e_attendre "Non trouvé !"
e2e_touches Enter
e2e_attendre_pas "Non trouvé !"
# The selection is M30: typing replaces it.
e2e_texte "M02"
e2e_attendre "N20 M02 (fin é)"

# Quit: confirmation, the save question (the program changed), the save dialog, About, end.
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches o
e2e_attendre "Nom du fichier :"
e2e_texte "PIECE"
e2e_touches M-o
e2e_fin_par_apropos
printf 'N10 G0 X5\r\nN20 M02 (fin \x82)' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/PIECE.CN" \
  || e2e_echec "PIECE.CN après la sortie : $(od -An -c "$E2E_SCRATCH/PIECE.CN")"
echo "ok"
