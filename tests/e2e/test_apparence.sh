#!/bin/bash
# What the screen shows of the windows and boxes: disabled menu items look disabled (dark
# grey with 16 colours, dim with 8, bold on the console) and their access key does nothing;
# boxes and standard dialogs are centred, on a 120 x 40 terminal and again after a resize,
# while LesMachines keeps its size, in the middle; an input box grows to fit a long prompt, wrapped at
# blanks, its buttons framed and whole; the standard dialogs' buttons are framed; a long
# Titre_3 is shortened from the left, and Save still writes the whole name.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/

# ---- Disabled items of Fichier with an empty program: Sauvegarder (row 4) and Sauvegarder
# sous (row 5), against Ouvrir (row 3).
for terminal in tmux-256color xterm linux; do
  E2E_TERM=$terminal e2e_demarrer_fraiseuse "inactifs_${terminal%%-*}" "$QUELMAR" "$E2E_SCRATCH"
  e2e_touches M-f
  e2e_attendre "Sauvegarder sous"
  sleep 0.2
  actif=$(e2e_attributs 3 3)
  case $terminal in
    tmux-256color) marque="fg=90" ;;
    xterm) marque=" dim" ;;
    linux) marque=" bold" ;;
  esac
  for rang in 4 5; do
    a=$(e2e_attributs 3 $rang)
    [[ "$a" == *"$marque"* ]] || e2e_echec "$terminal : élément inactif du rang $rang « $a »"
  done
  [[ "$actif" != *"$marque"* ]] || e2e_echec "$terminal : Ouvrir est marqué inactif « $actif »"
  # The access key of the disabled Sauvegarder does nothing: no save dialog.
  e2e_touches s
  sleep 0.4
  e2e_ecran | grep -qF "Nom du fichier" && e2e_echec "$terminal : S a agi sur Sauvegarder inactif"
  e2e_fin
done

# cadre MARK: "TOP BOTTOM LEFT RIGHT" (0-based rows and columns) of the box or window whose
# frame corners are followed by the shadow, the only such frame on the screen.
cadre() {
  e2e_ecran | perl -CS -Mutf8 -ne '
    if (/┌─+┐█/) { $h = $. - 1; $g = $-[0]; $d = $+[0] - 2 }
    if (/└─+┘█/) { $b = $. - 1 }
    END { print "$h $b $g $d\n" }'
}
# centre COLUMNS ROWS: the framed box is in the middle of the desktop (the rows below the menu
# bar), within a cell; its title bar stands on the row above its frame.
centre() {
  local l=$1 h=$2 haut bas gauche droite
  read -r haut bas gauche droite <<<"$(cadre)"
  [ -n "$droite" ] || e2e_echec "pas de boîte encadrée"
  local m_g=$gauche m_d=$((l - 1 - droite - 1)) m_h=$((haut - 2)) m_b=$((h - 1 - bas - 1))
  [ $((m_g - m_d)) -le 1 ] && [ $((m_d - m_g)) -le 1 ] || e2e_echec "pas centrée en largeur : $m_g / $m_d"
  [ $((m_h - m_b)) -le 1 ] && [ $((m_b - m_h)) -le 1 ] || e2e_echec "pas centrée en hauteur : $m_h / $m_b"
}

# ---- 120 x 40: the quit box and the open dialog centred, again after a resize; LesMachines
# of its size, its 80 x 25 place in the middle of the screen.
e2e_demarrer centre "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
machines=$(cadre)
_e2e_tmux resize-window -t "$E2E_SESSION" -x 120 -y 40
sleep 0.5
e2e_attendre "Choix d'une Machine"
# Its size kept, the place it had at 80 x 25 moved by half the extra columns and rows.
read -r h b g d <<<"$machines"
attendu="$((h + 7)) $((b + 7)) $((g + 20)) $((d + 20))"
[ "$(cadre)" = "$attendu" ] || e2e_echec "LesMachines pas au milieu : $machines -> $(cadre), attendu $attendu"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
centre 120 40
_e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
sleep 0.5
centre 100 30
e2e_touches n
e2e_attendre_pas "Etes-vous sûr"
e2e_touches C-o
e2e_attendre "Nom du fichier :"
centre 100 30
# Its buttons are framed like the program's: the row above the captions holds their tops.
rang=$(e2e_ecran | grep -n "│    OK    │" | cut -d: -f1)
[ -n "$rang" ] || e2e_echec "le bouton OK du dialogue n'est pas encadré"
e2e_ligne $((rang - 2)) | grep -qF "┌──────────┐   ┌────────────┐" || e2e_echec "cadres des boutons OK et Annuler"
e2e_touches Escape
e2e_attendre_pas "Nom du fichier :"
e2e_fin

# ---- A long prompt of three lines, the first longer than the screen.
cat > "$E2E_SCRATCH/machine.txt" <<'EOF'
' Fraiseuse d'essai
Temporisation
||||N G4 P#Temporisation en secondes avant la reprise de l'usinage, le temps que la broche atteigne sa vitesse§Valeur lue par la commande au dixième[0,99]#
EOF
d=$E2E_SCRATCH/invite
mkdir "$d"
iconv -f UTF-8 -t CP850 "$E2E_SCRATCH/machine.txt" | sed 's/$/\r/' > "$d/QUEL_05.DAT"
e2e_demarrer invite "$QUELMAR" "$d"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse d'essai)"
_e2e_tmux send-keys -t "$E2E_SESSION" Tab Enter
e2e_attendre "Entrez une valeur pour Quelmar"
e2e_attendre "( 0 <= valeur <= 99 )"
ecran=$(e2e_ecran)
# Cut at a blank, every word kept; the second line and the bounds on their own rows.
grep -qF "Temporisation en secondes avant la reprise de l'usinage, le temps que la" <<<"$ecran" \
  || e2e_echec "première ligne de l'invite"
grep -qE "│  broche atteigne sa vitesse +│" <<<"$ecran" || e2e_echec "la suite de l'invite, coupée à un blanc"
grep -qE "│  Valeur lue par la commande au dixième +│" <<<"$ecran" || e2e_echec "deuxième ligne de l'invite"
grep -qF "│   OK    │   │ Annuler │" <<<"$ecran" || e2e_echec "les boutons de la boîte"
grep -qF "└─────────┘   └─────────┘" <<<"$ecran" || e2e_echec "le bas des cadres des boutons"
centre 80 25
# The box fits the screen again after a resize: wider, the first line on one row; back to
# 80 x 25, cut as before, the field keeping what was typed.
e2e_texte "12"
_e2e_tmux resize-window -t "$E2E_SESSION" -x 120 -y 40
e2e_attendre "Temporisation en secondes avant la reprise de l'usinage, le temps que la broche atteigne sa vitesse"
centre 120 40
_e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_attendre "│  broche atteigne sa vitesse"
ecran=$(e2e_ecran)
grep -qE "│  broche atteigne sa vitesse +│" <<<"$ecran" || e2e_echec "l'invite n'est pas recoupée à 80 colonnes"
grep -qE "│  12 +│" <<<"$ecran" || e2e_echec "le champ a perdu sa saisie"
centre 80 25
e2e_touches Escape
e2e_attendre_pas "Entrez une valeur"
e2e_fin

# ---- Titre_3: a long full name shortened from the left; Save writes the whole name.
d=$E2E_SCRATCH/un/repertoire/assez/profond/pour/atelier
mkdir -p "$d"
printf 'N10 G0 X0\r\n' > "$d/PIECE.CN"
e2e_demarrer_fraiseuse titre "$QUELMAR" "$E2E_SCRATCH"
e2e_ouvrir "$d/PIECE.CN"
e2e_attendre "N10 G0 X0"
titre=$(e2e_ligne 4)
titre=${titre:0:42}
[ "${#d}" -gt 42 ] || e2e_echec "le nom du test est trop court"
[[ "$titre" == ...* ]] || e2e_echec "Titre_3 « $titre »"
[[ "$titre" == *"atelier/PIECE.CN" ]] || e2e_echec "Titre_3 « $titre »"
[ "$titre" = "...${d: -$((42 - 3 - 9))}/PIECE.CN" ] || e2e_echec "Titre_3 « $titre »"
e2e_touches C-End
e2e_texte "N20 M30"
e2e_attendre "N20 M30"
e2e_touches C-s
fin=$(($(date +%s) + E2E_DELAI))
while ! grep -q "N20 M30" "$d/PIECE.CN" && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
grep -q "N20 M30" "$d/PIECE.CN" || e2e_echec "Ctrl+S n'a pas écrit $d/PIECE.CN"
e2e_fin
echo "ok"
