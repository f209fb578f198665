#!/bin/bash
# File names under tmux: names on disk are UTF-8. pièce.CN is listed and opened as it is
# named; "dérivé" typed in the save dialog gives DÉRIVÉ.CN, valid UTF-8 on disk; a name code
# page 850 cannot show (日本.CN) is listed with ■ and still opens and saves under its real
# name; piece.cn saved as "piece.cn" is found whatever the case, after the question.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
printf 'N10 G0 X5 (pi\x8Ace)\r\n' > "$E2E_SCRATCH/pièce.CN"
printf 'N10 M3\r\n' > "$E2E_SCRATCH/日本.CN"
printf 'ANCIEN\r\n' > "$E2E_SCRATCH/piece.cn"

e2e_demarrer_fraiseuse noms "$QUELMAR" "$E2E_SCRATCH"

# The Open dialog lists the UTF-8 names as they are, the other with ■.
e2e_touches C-o
e2e_attendre "Nom du fichier :"
e2e_attendre "pièce.CN"
e2e_attendre "■■.CN"
e2e_ecran | grep -q "pi.ce\.CN" || e2e_echec "pièce.CN absent de la liste"
e2e_ecran | grep -qF "PI?CE" && e2e_echec "nom illisible dans la liste"
e2e_texte "pièce.CN"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre "N10 G0 X5 (pièce)"
e2e_attendre "$E2E_SCRATCH/pièce.CN"

# New, a program typed, then saved as "dérivé": DÉRIVÉ.CN, in UTF-8.
e2e_touches M-f
e2e_attendre "Nouveau"
e2e_touches n
e2e_attendre_pas "N10 G0 X5 (pièce)"
e2e_texte "N10 G1 X1 (dérivé)"
e2e_attendre "N10 G1 X1 (dérivé)"
e2e_touches C-s
e2e_attendre "Nom du fichier :"
e2e_texte "dérivé"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre "$E2E_SCRATCH/DÉRIVÉ.CN"
[ -f "$E2E_SCRATCH/DÉRIVÉ.CN" ] || e2e_echec "DÉRIVÉ.CN absent : $(ls "$E2E_SCRATCH" | od -c | head)"
nom=$(cd "$E2E_SCRATCH" && ls -d D*.CN)
[ "$nom" = "DÉRIVÉ.CN" ] || e2e_echec "nom sur le disque : $(printf '%s' "$nom" | od -An -tx1)"
printf '%s' "$nom" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || e2e_echec "nom qui n'est pas de l'UTF-8"
printf 'N10 G1 X1 (d\x82riv\x82)' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/DÉRIVÉ.CN" || e2e_echec "octets de DÉRIVÉ.CN"

# 日本.CN, the last of the list, chosen there: opened, changed and saved under its real name.
e2e_touches C-o
e2e_attendre "Nom du fichier :"
e2e_touches Tab End Enter
e2e_attendre "■■.CN"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre "N10 M3"
e2e_attendre "$E2E_SCRATCH/■■.CN"
e2e_touches C-End
e2e_texte "N20 M5"
e2e_attendre "N20 M5"
e2e_touches C-s
printf 'N10 M3\r\nN20 M5' > "$E2E_SCRATCH/attendu"
fin=$(($(date +%s) + E2E_DELAI))
until cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/日本.CN"; do
  [ "$(date +%s)" -lt "$fin" ] || e2e_echec "日本.CN : $(od -An -c "$E2E_SCRATCH/日本.CN")"
  sleep 0.05
done
[ -z "$(cd "$E2E_SCRATCH" && ls | grep -F '■')" ] || e2e_echec "un fichier nommé ■ a été créé"

# Saved as "piece.cn" while piece.cn exists: the question, then that very file replaced.
e2e_touches M-f
e2e_attendre "Nouveau"
e2e_touches n
e2e_attendre_pas "N20 M5"
e2e_texte "N99"
e2e_attendre "N99"
e2e_touches C-s
e2e_attendre "Nom du fichier :"
e2e_texte "piece.cn"
e2e_touches M-o
e2e_attendre "existe déjà"
e2e_touches o
e2e_attendre_pas "existe déjà"
e2e_attendre "$E2E_SCRATCH/piece.cn"
[ "$(cat "$E2E_SCRATCH/piece.cn")" = "N99" ] || e2e_echec "piece.cn : $(cat "$E2E_SCRATCH/piece.cn")"
[ -e "$E2E_SCRATCH/PIECE.CN" ] && e2e_echec "PIECE.CN créé à côté de piece.cn"

e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
echo "ok"
