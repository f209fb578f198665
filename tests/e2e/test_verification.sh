#!/bin/bash
# Verification under tmux, on the bundled mill and its rules: a program that changes tool
# before calling one and cuts before starting the spindle; F6 shows the warning, Lancer
# gives the report and the count, Montrer les règles lists the rule file, Sortir goes back
# to the main window, and the next F6 shows the kept report without the warning.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

# Screen rows FROM to TO, columns 0 to 76 (the report box less its scroll bar), joined by
# blanks with runs of blanks squeezed: the words the box shows, whatever the wrapping.
mots() {
  local r l texte=""
  for ((r = $1; r <= $2; r++)); do
    l=$(e2e_ligne $r)
    texte+=" ${l:0:77}"
  done
  tr -s ' ' <<<"$texte" | sed 's/^ //; s/ $//'
}

# A click in the middle of the first place where TEXT stands on the screen.
cliquer_sur() {
  local r=0 l avant
  while IFS= read -r l; do
    if [[ "$l" == *"$1"* ]]; then
      avant=${l%%"$1"*}
      e2e_clic $((${#avant} + ${#1} / 2)) $r
      return
    fi
    r=$((r + 1))
  done <<<"$(e2e_ecran)"
  e2e_echec "« $1 » introuvable à l'écran"
}

avertissement() {
  e2e_attendre "Avertissement !"
  e2e_attendre "Attention, cette fonction de vérification du programme ISO est en"
  e2e_attendre "le directeur de commande numérique."
  e2e_touches Enter
  e2e_attendre_pas "Avertissement !"
  e2e_attendre "Vérification du programme"
  e2e_attendre "Fichier de vérification :  QUEL_01.VER"
}

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_01.VER "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse verification "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "Choix d'une fonction"

for l in "N10 G0 X0 Y0" "N20 M06" "N30 T1 M06" "N40 G1 X10 F200" "N50 M30"; do
  e2e_texte "$l"
  e2e_touches Enter
done
e2e_attendre "N50 M30"

e2e_touches F6
avertissement
# The report box is empty at opening, the count not yet known.
[ -z "$(mots 7 24)" ] || e2e_echec "fenêtre pas vide à l'ouverture : $(mots 7 24)"
[[ "$(e2e_ligne 3)" == *"Nombre de règles :" ]] || e2e_echec "Nombre_regles pas vide à l'ouverture"

# Lancer la vérification has the focus first: Enter presses it.
e2e_touches Enter
e2e_attendre "Vérification terminée : 2 erreurs détectées."
e2e_attendre "Nombre de règles :  7"
attendu="Erreur trouvée dans le programme ISO : \
Il doit y avoir avant la fonction M06 (changement d'outil) située au bloc N20 (ligne 2) \
une fonction T (appel du numéro d'outil) \
Erreur trouvée dans le programme ISO : \
Il doit y avoir avant la fonction G1 (usinage) située au bloc N40 (ligne 4) \
une fonction M3,M4,M03,M04 (mise en rotation de la broche) placée après l'une des fonctions M5,M05 qui précède le G1."
[ "$(mots 8 24)" = "$attendu" ] || e2e_echec "compte rendu : « $(mots 8 24) »"
[[ "$(e2e_ligne 8)" == " Erreur trouvée dans le programme ISO :"* ]] || e2e_echec "première ligne du compte rendu"
[ -z "$(mots 9 9)" ] || e2e_echec "ligne vide après le titre de l'erreur"

# Montrer les règles, three tabs further (Lancer, Sortir, the report, Montrer les règles):
# the rule file.
e2e_touches Tab
e2e_touches Tab
e2e_touches Tab
e2e_touches Enter
e2e_attendre "Affichage des règles contenues dans le fichier QUEL_01.VER"
e2e_attendre_pas "Erreur trouvée"
e2e_attendre "SI M6,M06 (changement d'outil)"
regles=$(iconv -f CP850 -t UTF-8 "$E2E_SCRATCH/QUEL_01.VER" | tr -d '\r' | head -n 17 | tr '\n' ' ')
regles=$(tr -s ' ' <<<"$regles" | sed 's/ $//')
[ "$(mots 8 24)" = "$regles" ] || e2e_echec "règles montrées : « $(mots 8 24) », attendu « $regles »"
[[ "$(e2e_ligne 8)" == "SI M6,M06 (changement d'outil)"* ]] || e2e_echec "première règle"
[[ "$(e2e_ligne 11)" == "-"* ]] || e2e_echec "fin de la première règle"
# The box is a tab stop: Shift+Tab goes back to it, and the page keys scroll it.
e2e_touches BTab
e2e_touches PPage
e2e_touches NPage
sleep 0.3
[[ "$(e2e_ligne 8)" == "SI M6,M06 (changement d'outil)"* ]] && e2e_echec "Page suivante n'a pas fait défiler les règles"
e2e_touches C-Home
e2e_attendre_ligne 8 "SI M6,M06 (changement d'outil)"

# Sortir, by the mouse: back to the main window, which takes the keys again.
cliquer_sur "Sortir"
e2e_attendre_pas "Vérification du programme"
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_attendre "Choix d'une fonction"
e2e_texte "N60"
e2e_attendre_ligne 7 "N60"

# The report is kept: the next opening shows it again, without the warning.
e2e_touches F6
e2e_attendre "Vérification terminée : 2 erreurs détectées."
e2e_attendre "Fichier de vérification :  QUEL_01.VER"
[ "$(mots 8 24)" = "$attendu" ] || e2e_echec "compte rendu gardé : « $(mots 8 24) »"
e2e_ecran | grep -q "Avertissement" && e2e_echec "avertissement à la réouverture"
e2e_touches Escape
e2e_attendre_pas "Vérification du programme"
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"

e2e_fin
echo "ok"
