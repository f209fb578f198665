#!/bin/bash
# A locale that is not UTF-8. With no locale at all (plain ASCII), the texts and frames show
# through C.UTF-8. Under a real single-byte locale (Latin-9, made here with localedef when the
# system has its sources) the screen is written in that codeset and a typed byte is read as
# its character. A codeset that lacks the texts' letters (KOI8-R) says so on standard error,
# at start and at exit.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/

# lancer NAME ENV...: the program under env -i and the given variables, its standard error
# in erreur.txt, what it writes to the terminal in brut.txt.
lancer() {
  local nom=$1
  shift
  printf '#!/bin/sh\nexec env -i PATH="%s" TERM=tmux-256color %s "%s" 2>"%s/erreur.txt"\n' \
    "$PATH" "$*" "$QUELMAR" "$E2E_SCRATCH" > "$E2E_SCRATCH/.lancer"
  chmod +x "$E2E_SCRATCH/.lancer"
  rm -f "$E2E_SCRATCH/brut.txt"
  e2e_demarrer "$nom" "$E2E_SCRATCH/.lancer" "$E2E_SCRATCH"
  _e2e_tmux pipe-pane -t "$E2E_SESSION" -o "cat > '$E2E_SCRATCH/brut.txt'"
}
# brut_contient BYTES: the bytes written to the terminal hold BYTES (printf format).
brut_contient() { grep -qaF "$(printf "$1")" "$E2E_SCRATCH/brut.txt"; }

# ---- No locale: UTF-8 all the same, nothing said.
lancer sans_locale
e2e_attendre "Création de programmes ISO"
e2e_attendre "┌─────────────┐"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Enter
e2e_attendre "Déplacements"
e2e_touches C-q
e2e_attendre "Etes-vous sûr"
e2e_touches o
e2e_fin_par_apropos
[ ! -s "$E2E_SCRATCH/erreur.txt" ] || e2e_echec "sans locale : « $(cat "$E2E_SCRATCH/erreur.txt") »"

if ! command -v localedef >/dev/null || [ ! -e /usr/share/i18n/locales/fr_FR ] || [ ! -e /usr/share/i18n/locales/ru_RU ]; then
  echo "ok (sans les sources des locales : Latin-9 et KOI8-R non essayés)"
  exit 0
fi
loc=$E2E_SCRATCH/locales
mkdir "$loc"
localedef -i fr_FR -f ISO-8859-15 "$loc/fr_FR.ISO-8859-15" 2>/dev/null
localedef -i ru_RU -f KOI8-R "$loc/ru_RU.KOI8-R" 2>/dev/null
[ -e "$loc/fr_FR.ISO-8859-15" ] && [ -e "$loc/ru_RU.KOI8-R" ] || e2e_echec "localedef"

# ---- Latin-9: é is byte E9 on the terminal, the frames ASCII; the typed byte E8 is è.
lancer latin9 LOCPATH="$loc" LANG=fr_FR.ISO-8859-15
fin=$(($(date +%s) + E2E_DELAI))
until brut_contient 'Cr\351ation de programmes ISO' || [ "$(date +%s)" -ge "$fin" ]; do sleep 0.05; done
brut_contient 'Cr\351ation de programmes ISO' || e2e_echec "Latin-9 : « Création » n'a pas été écrit en Latin-9"
brut_contient 'Cr\303\251ation' && e2e_echec "Latin-9 : de l'UTF-8 a été écrit"
brut_contient '+-------------+' || e2e_echec "Latin-9 : les cadres ne sont pas en ASCII"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Enter
sleep 0.5
e2e_texte "(pi"
_e2e_tmux send-keys -t "$E2E_SESSION" -H e8
e2e_texte "ce)"
e2e_attendre "ce)"
e2e_touches C-s
e2e_attendre "Nom du fichier"
e2e_texte "latin"
e2e_touches Enter
e2e_attendre_fichier "$E2E_SCRATCH/LATIN.CN"
[ "$(e2e_octets "$E2E_SCRATCH/LATIN.CN")" = "$(printf '(pi\x8Ace)' | od -An -tx1 -v)" ] \
  || e2e_echec "Latin-9 : LATIN.CN $(od -An -tx1 "$E2E_SCRATCH/LATIN.CN")"
[ ! -s "$E2E_SCRATCH/erreur.txt" ] || e2e_echec "Latin-9 : « $(cat "$E2E_SCRATCH/erreur.txt") »"
e2e_fin

# ---- KOI8-R: the warning at start and again at exit, in KOI8-R (no accent is written).
lancer koi8 LOCPATH="$loc" LANG=ru_RU.KOI8-R
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Escape
e2e_attendre "ERREUR sur fichier Quel_xx.DAT"
e2e_touches Enter
e2e_termine
[ "$(grep -c "KOI8-R" "$E2E_SCRATCH/erreur.txt")" = 2 ] || e2e_echec "KOI8-R : « $(cat "$E2E_SCRATCH/erreur.txt") »"
grep -q "n'a pas toutes les lettres" "$E2E_SCRATCH/erreur.txt" || e2e_echec "KOI8-R : « $(cat "$E2E_SCRATCH/erreur.txt") »"
echo "ok"
