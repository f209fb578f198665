#!/bin/bash
# The command line. In a pipe: --help and --version print and end with 0, a wrong option
# ends with 2 and the usage on the error output, and no terminal keeps its message. Under
# tmux: a program named on the line (in another case) shown after the machine choice, -m
# taking the lathe without the machine window (F6 then finds its rules), F4 rewriting the
# G77 calls of a bundled program, a new name saved to a new file, a directory named as the
# program giving Open's message over the main window; then an installed copy,
# started where no machine file is, naming its examples on the error output.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch

# ---- Without a terminal.
sortie=$("$QUELMAR" --help </dev/null 2>"$E2E_SCRATCH/err" | cat; echo "statut=${PIPESTATUS[0]}")
[[ "$sortie" == *"Usage : quelmar [-m FICHIER_MACHINE] [+LIGNE[,COLONNE]] [PROGRAMME[:LIGNE]]"* ]] || e2e_echec "--help : $sortie"
[[ "$sortie" == *"-m, --machine=FICHIER"* ]] || e2e_echec "--help sans -m : $sortie"
[[ "$sortie" == *"statut=0" ]] || e2e_echec "--help : $sortie"
[ -s "$E2E_SCRATCH/err" ] && e2e_echec "--help écrit sur la sortie d'erreur : $(cat "$E2E_SCRATCH/err")"
for option in --version -V; do
  sortie=$("$QUELMAR" $option </dev/null | cat; echo "statut=${PIPESTATUS[0]}")
  [[ "$sortie" == "Quelmar V1.08F"$'\n'*"statut=0" ]] || e2e_echec "$option : $sortie"
done
for ligne in "-x" "--machine" "A.CN B.CN" "-" "+x A.CN"; do
  # shellcheck disable=SC2086
  sortie=$("$QUELMAR" $ligne </dev/null 2>"$E2E_SCRATCH/err"; echo "statut=$?")
  [ "$sortie" = "statut=2" ] || e2e_echec "« $ligne » : $sortie"
  grep -q "^quelmar : " "$E2E_SCRATCH/err" || e2e_echec "« $ligne » sans message : $(cat "$E2E_SCRATCH/err")"
  grep -qF "Usage : quelmar" "$E2E_SCRATCH/err" || e2e_echec "« $ligne » sans l'usage"
done
for ligne in "" "-m QUEL_01.DAT POCHE.CN"; do
  # shellcheck disable=SC2086
  sortie=$("$QUELMAR" $ligne </dev/null 2>"$E2E_SCRATCH/err" | cat; echo "statut=${PIPESTATUS[0]}")
  [ "$sortie" = "statut=2" ] || e2e_echec "sans terminal « $ligne » : $sortie"
  grep -qF "Quelmar doit être lancé dans un terminal" "$E2E_SCRATCH/err" || e2e_echec "sans terminal : $(cat "$E2E_SCRATCH/err")"
done

mkdir "$E2E_SCRATCH/atelier"
atelier=$E2E_SCRATCH/atelier
cp "$EXEMPLES"/QUEL_0?.DAT "$EXEMPLES"/QUEL_0?.VER "$EXEMPLES"/*.CN "$atelier"/

# ---- A program named in lower case, after the machine window.
e2e_demarrer programme "$QUELMAR" "$atelier" poche.cn
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_attendre_ligne 2 "%"
[ "$(e2e_programme 1)" = "O0100 (POCHE RECTANGULAIRE 60 X 40 P" ] || e2e_echec "programme : « $(e2e_programme 1) »"
e2e_attendre "N50 M03 S3200"
e2e_attendre "(ÉBAUCHE - PREMIÈRE PASSE)"
nom=$atelier/POCHE.CN
e2e_attendre_ligne 4 "${nom:0:42}"
e2e_touches C-F4
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"

# ---- -m: the lathe without the machine window; its rules verify its program.
e2e_demarrer machine "$QUELMAR" "$atelier" -m quel_02.dat ARBRE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
grep -qF "Choix d'une Machine" <<<"$(e2e_ecran)" && e2e_echec "fenêtre des machines montrée"
e2e_attendre "N40 G96 S200 M3"
e2e_attendre "│Début de programme"
e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Enter
e2e_attendre "Fichier de vérification :  QUEL_02.VER"
e2e_touches Enter
e2e_attendre "Vérification terminée : pas d'erreur détectée."
e2e_attendre "Nombre de règles :  7"
e2e_touches Escape
e2e_attendre_pas "Vérification du programme"
e2e_touches C-F4
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"

# ---- -m with a path holding a blank: the rules beside it, their name shown from the left
# (a one-row label is cut, never wrapped at the blank, which would show only "Dossier").
mkdir -p "$atelier/Dossier été"
cp "$EXEMPLES"/QUEL_01.DAT "$atelier/Dossier été/machine_é.dat"
cp "$EXEMPLES"/QUEL_01.VER "$atelier/Dossier été/machine_é.VER"
e2e_demarrer chemin "$QUELMAR" "$atelier" -m "Dossier été/machine_é.dat" POCHE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Enter
e2e_attendre "Fichier de vérification :  ...té/machine_é.VER"
e2e_touches Enter
e2e_attendre "Nombre de règles :  7"
e2e_touches Escape
e2e_attendre_pas "Vérification du programme"
e2e_fin

# ---- F4 on the program that calls its own blocks: the G77 references follow.
e2e_demarrer renumerotation "$QUELMAR" "$atelier" --machine=QUEL_01.DAT REPETE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "N150 G77 N80 N140 (DEUXIÈME PASSE)"
e2e_touches F5
e2e_attendre_pas "Choix d'une fonction"
e2e_touches F4
e2e_attendre "Souhaitez-vous continuer ?"
e2e_touches Enter
e2e_attendre "N170 G77 N90 N160 (DEUXIÈME PASSE)"
e2e_attendre "N90 G91 G01 Z-5 F150"
e2e_touches C-End
e2e_attendre "N180 G77 N90 N160 (TROISIÈME PASSE)"
e2e_attendre "N240 M30"
# The editor mode left: the next start would take it up again.
e2e_touches F5
e2e_attendre "Choix d'une fonction"
# Closing the changed program asks first; Non ends without saving.
e2e_touches C-F4
e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
e2e_touches n
e2e_termine
cmp -s "$atelier/REPETE.CN" "$EXEMPLES/REPETE.CN" || e2e_echec "REPETE.CN modifié sans sauvegarde"

# ---- A name that does not exist: an empty program under that name, which Ctrl+S creates.
e2e_demarrer nouveau "$QUELMAR" "$atelier" -m QUEL_01.DAT nouveau.cn
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
nom=$atelier/nouveau.cn
e2e_attendre_ligne 4 "${nom:0:42}"
[ -e "$atelier/nouveau.cn" ] && e2e_echec "fichier créé avant la sauvegarde"
e2e_texte "N10 G0 X0"
e2e_touches Enter
e2e_attendre "N10 G0 X0"
e2e_touches C-s
e2e_attendre_fichier "$atelier/nouveau.cn"
[ "$(e2e_octets "$atelier/nouveau.cn")" = "$(printf 'N10 G0 X0\r\n' | od -An -tx1 -v)" ] \
  || e2e_echec "nouveau.cn : $(e2e_octets "$atelier/nouveau.cn")"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos

# ---- A program that cannot be read: Open's own message, over the main window.
mkdir "$atelier/REP.CN"
e2e_demarrer illisible "$QUELMAR" "$atelier" -m QUEL_01.DAT REP.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "n'a pas pu être lu :"
e2e_attendre "c'est un répertoire."
e2e_attendre "Erreur sur Quelmar"
grep -qF "Choix d'une fonction" <<<"$(e2e_ecran)" || e2e_echec "message sans la fenêtre principale"
e2e_touches Enter
e2e_attendre_pas "Erreur sur Quelmar"
[ "$(e2e_ligne 4 | tr -d ' ')" = "" ] || e2e_echec "Titre_3 après l'échec : « $(e2e_ligne 4) »"
e2e_touches C-F4
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"

# ---- An installed copy started in an empty directory: the machine window lists the
# installed machines, each with its place.
build=$(dirname "$QUELMAR")
cmake --install "$build" --prefix "$E2E_SCRATCH/usr" >/dev/null || e2e_echec "cmake --install"
installe=$E2E_SCRATCH/usr/share/quelmar
for f in QUEL_01.DAT QUEL_01.VER QUEL_02.DAT QUEL_02.VER POCHE.CN HERSHEY.GRV HERSHEY-LISEZMOI.txt BATON-LISEZMOI.txt HERSHEY.png; do
  [ -f "$installe/$f" ] || e2e_echec "$f n'est pas installé"
done
[ -f "$E2E_SCRATCH/usr/share/man/man1/quelmar.1.gz" ] && [ -f "$E2E_SCRATCH/usr/share/man/fr/man1/quelmar.1.gz" ] \
  || e2e_echec "pages de manuel pas installées"
"$E2E_SCRATCH/usr/bin/quelmar" --help | grep -qF "Exemples (machines, règles, polices, programmes) : $installe" \
  || e2e_echec "--help ne nomme pas les exemples installés"
mkdir "$E2E_SCRATCH/vide"
E2E_ERREURS=$E2E_SCRATCH/erreurs e2e_demarrer installe "$E2E_SCRATCH/usr/bin/quelmar" "$E2E_SCRATCH/vide"
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar : Choix d'une Machine"
e2e_attendre "│ Fraiseuse 3 axes "
e2e_attendre "│ Tour 2 axes "
e2e_attendre "/usr/share/quelmar  │"
e2e_touches Down Down Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
# Its rules are those beside it.
e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Enter
e2e_attendre "...lmar/QUEL_02.VER  Nombre de règles"
e2e_touches Escape
e2e_attendre_pas "QUEL_02.VER"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "A propos de"
e2e_touches Enter
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
[ ! -s "$E2E_SCRATCH/erreurs" ] || e2e_echec "sortie d'erreur : $(cat "$E2E_SCRATCH/erreurs")"
[ -z "$(ls -A "$E2E_SCRATCH/vide" | grep -v '^.e2e-statut$')" ] || e2e_echec "fichiers écrits : $(ls -A "$E2E_SCRATCH/vide")"

# ---- -m with a bare name, from the empty directory: found among the installed machines.
e2e_demarrer installe_m "$E2E_SCRATCH/usr/bin/quelmar" "$E2E_SCRATCH/vide" -m quel_01.dat
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "A propos de"
e2e_touches Enter
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "-m quel_01.dat : statut $E2E_STATUT"
echo "ok"
