# End-to-end helpers: the built program runs in tmux at 80 x 25, keys are sent to it and
# the screen is read back. Each test has its own tmux server (socket), session and scratch
# directory, so tests run in parallel and without a controlling terminal.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_scratch                          # E2E_SCRATCH: an empty directory, removed at the end
#   cp "$EXEMPLES"/QUEL_0*.DAT "$E2E_SCRATCH"
#   e2e_demarrer essai "$QUELMAR" "$E2E_SCRATCH"
#   e2e_attendre "A propos de"
#   e2e_touches Enter
#   e2e_termine; [ "$E2E_STATUT" = 0 ]
#
# Screen coordinates are those of a captured screen: column 0 to 79, row 0 (the menu bar)
# to 24. Waits poll the screen every 20 ms; a wait that times out fails the test and
# prints the screen.

export LANG=C.UTF-8
unset LC_ALL

# What the program remembers and the user's own machine files stay in a directory of the
# script's: no run sees another's, nor the user's. A script that starts twice on purpose
# shares it between its starts.
E2E_MAISON=$(mktemp -d "${TMPDIR:-/tmp}/quelmar-e2e-maison.XXXXXX") || exit 1
export XDG_STATE_HOME=$E2E_MAISON/etat XDG_CONFIG_HOME=$E2E_MAISON/config

E2E_SOCKET=""
E2E_SESSION=""
E2E_SCRATCH=""
E2E_STATUT=""
E2E_DELAI=${E2E_DELAI:-10}   # seconds

_e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

_e2e_nettoyer() {
  if [ -n "$E2E_SOCKET" ]; then
    tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
  fi
  [ -n "${E2E_GARDER:-}" ] || rm -rf "$E2E_MAISON"
  if [ -n "$E2E_SCRATCH" ] && [ -z "${E2E_GARDER:-}" ]; then
    rm -rf "$E2E_SCRATCH"
  fi
}
trap _e2e_nettoyer EXIT

e2e_echec() {
  echo "ÉCHEC : $*" >&2
  if [ -n "$E2E_SESSION" ] && _e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "----- écran -----" >&2
    _e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2
    echo "-----------------" >&2
  fi
  exit 1
}

# A fresh scratch directory in E2E_SCRATCH.
e2e_scratch() {
  E2E_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/quelmar-e2e.XXXXXX") || e2e_echec "mktemp"
}

# e2e_demarrer NAME BINARY DIR [ARGUMENT...]: runs BINARY in DIR, in a session NAME of its
# own, with the arguments given, under TERM=$E2E_TERM (tmux-256color unless the script sets
# another). With E2E_ERREURS set, its error output goes to that file.
e2e_demarrer() {
  local nom=$1 binaire=$2 dir=$3
  shift 3
  [ -x "$binaire" ] || e2e_echec "pas d'exécutable : $binaire"
  [ -d "$dir" ] || e2e_echec "pas de répertoire : $dir"
  E2E_SOCKET="quelmar-e2e-$nom-$$"
  E2E_SESSION=$nom
  E2E_STATUT=""
  rm -f "$dir/.e2e-statut"
  local arguments=""
  [ $# -gt 0 ] && arguments=$(printf ' %q' "$@")
  [ -n "${E2E_ERREURS:-}" ] && arguments+=" 2>$(printf '%q' "$E2E_ERREURS")"
  _e2e_tmux -f /dev/null new-session -d -s "$nom" -x 80 -y 25 -c "$dir" \
    "TERM=${E2E_TERM:-tmux-256color} '$binaire'$arguments; echo \$? > '$dir/.e2e-statut'" \
    || e2e_echec "tmux n'a pas démarré"
  _e2e_tmux set-option -t "$nom" status off >/dev/null
  E2E_DIR_SESSION=$dir
}

# e2e_demarrer_fraiseuse NAME BINARY DIR: started, the About box passed and the first machine
# of the list (the bundled mill) taken, until the main window shows it.
e2e_demarrer_fraiseuse() {
  e2e_demarrer "$@"
  e2e_attendre "A propos de"
  e2e_touches Enter
  e2e_attendre "Choix d'une Machine"
  e2e_touches Enter
  e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
}

# The screen as text.
e2e_ecran() { _e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Row N of the screen (0 = the menu bar).
e2e_ligne() { e2e_ecran | sed -n "$(($1 + 1))p"; }

# e2e_attendre TEXT [SECONDS]: until TEXT (fixed string) is on the screen.
e2e_attendre() {
  local texte=$1 delai=${2:-$E2E_DELAI}
  local fin=$(($(date +%s%N) + delai * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    if e2e_ecran 2>/dev/null | grep -qF -- "$texte"; then return 0; fi
    sleep 0.02
  done
  e2e_echec "« $texte » n'est pas apparu en $delai s"
}

# e2e_attendre_ligne ROW TEXT [SECONDS]: until row ROW holds TEXT (fixed string).
e2e_attendre_ligne() {
  local rang=$1 texte=$2 delai=${3:-$E2E_DELAI}
  local fin=$(($(date +%s%N) + delai * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    if e2e_ligne "$rang" 2>/dev/null | grep -qF -- "$texte"; then return 0; fi
    sleep 0.02
  done
  e2e_echec "« $texte » n'est pas apparu au rang $rang en $delai s"
}

# e2e_attendre_pas TEXT [SECONDS]: until TEXT has left the screen.
e2e_attendre_pas() {
  local texte=$1 delai=${2:-$E2E_DELAI}
  local fin=$(($(date +%s%N) + delai * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    if ! e2e_ecran 2>/dev/null | grep -qF -- "$texte"; then return 0; fi
    sleep 0.02
  done
  e2e_echec "« $texte » est resté à l'écran $delai s"
}

# e2e_touches KEY...: tmux key names (Enter Escape Tab BTab F2 M-f C-s S-Right ...).
# After Escape comes a short pause, or the next key would read as Alt+key.
e2e_touches() {
  local t
  for t in "$@"; do
    _e2e_tmux send-keys -t "$E2E_SESSION" "$t" || e2e_echec "send-keys $t"
    if [ "$t" = Escape ]; then sleep 0.15; fi
  done
}

# e2e_texte "literal": typed as it is (UTF-8).
e2e_texte() { _e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1" || e2e_echec "send-keys -l"; }

# e2e_clic COL ROW: a left click (press and release) on that cell.
e2e_clic() {
  local x=$(($1 + 1)) y=$(($2 + 1))
  _e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e'"[<0;$x;${y}M"
  _e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e'"[<0;$x;${y}m"
}

# e2e_double_clic COL ROW
e2e_double_clic() { e2e_clic "$1" "$2"; e2e_clic "$1" "$2"; }

# Ends the program by killing its session.
e2e_fin() {
  _e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1 || true
}

# e2e_termine [SECONDS]: until the program has ended; its exit status is in E2E_STATUT.
e2e_termine() {
  local delai=${1:-$E2E_DELAI}
  local fin=$(($(date +%s%N) + delai * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    if [ -s "$E2E_DIR_SESSION/.e2e-statut" ]; then
      E2E_STATUT=$(cat "$E2E_DIR_SESSION/.e2e-statut")
      return 0
    fi
    sleep 0.02
  done
  e2e_echec "le programme ne s'est pas terminé en $delai s"
}

# e2e_octets FILE: its bytes in hexadecimal, for exact comparisons.
e2e_octets() { od -An -tx1 -v "$1"; }

# e2e_attendre_fichier FILE: until FILE exists and is no longer growing.
e2e_attendre_fichier() {
  local fin=$(($(date +%s) + E2E_DELAI)) taille=-1 t
  while [ "$(date +%s)" -lt "$fin" ]; do
    if [ -e "$1" ]; then
      t=$(stat -c %s "$1")
      [ "$t" = "$taille" ] && return 0
      taille=$t
    fi
    sleep 0.05
  done
  e2e_echec "$1 n'a pas été écrit"
}

# e2e_programme N: row N (from 0) of the main window's program box, at its designed place
# (screen columns 42 to 77), blanks at the end dropped.
e2e_programme() {
  local l
  l=$(e2e_ligne $((2 + $1)))
  l=${l:42:36}
  printf '%s' "${l%"${l##*[! ]}"}"
}

# e2e_attendre_programme ROW TEXT: until row ROW of the program box is exactly TEXT.
e2e_attendre_programme() {
  local fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    [ "$(e2e_programme "$1")" = "$2" ] && return 0
    sleep 0.02
  done
  e2e_echec "rang $1 de la zone : « $(e2e_programme "$1") », attendu « $2 »"
}

# e2e_verifier_programme TEXT...: the rows of the program box, from its first, are exactly
# the arguments, now.
e2e_verifier_programme() {
  local r=0 attendu
  for attendu in "$@"; do
    [ "$(e2e_programme $r)" = "$attendu" ] \
      || e2e_echec "programme, rang $r : « $(e2e_programme $r) », attendu « $attendu »"
    r=$((r + 1))
  done
}

# e2e_ouvrir NAME: Ctrl+O, NAME typed in the Open dialog, Alt+O, until the dialog has gone.
e2e_ouvrir() {
  e2e_touches C-o
  e2e_attendre "Nom du fichier :"
  e2e_texte "$1"
  e2e_touches M-o
  e2e_attendre_pas "Nom du fichier :"
}

# e2e_fin_par_apropos: the About box the program shows as it ends, passed with Enter; the
# program must then end with status 0.
e2e_fin_par_apropos() {
  e2e_attendre "A propos de"
  e2e_touches Enter
  e2e_termine
  [ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
}

# e2e_curseur: the terminal cursor as "VISIBLE X Y" (1 or 0, then column and row).
e2e_curseur() { _e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag} #{cursor_x} #{cursor_y}'; }

# e2e_attendre_curseur "VISIBLE X Y" [SECONDS], or "0" alone for hidden anywhere.
e2e_attendre_curseur() {
  local attendu=$1 delai=${2:-$E2E_DELAI} c
  local fin=$(($(date +%s%N) + delai * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    c=$(e2e_curseur)
    if [ "$c" = "$attendu" ] || { [ "$attendu" = 0 ] && [ "${c%% *}" = 0 ]; }; then return 0; fi
    sleep 0.02
  done
  e2e_echec "curseur « $(e2e_curseur) », attendu « $attendu »"
}

# e2e_tab_jusqua_rang ROW WHAT: Tab, twelve times at most, until the terminal cursor shows
# on screen row ROW (WHAT names that control in the failure). A key sent while a window is
# still settling may be lost, so each Tab is checked by the cursor it moves.
_e2e_au_rang() { [ "$(_e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag} #{cursor_y}')" = "1 $1" ]; }
e2e_tab_jusqua_rang() {
  local essai fin
  for essai in 1 2 3 4 5 6 7 8 9 10 11 12; do
    _e2e_au_rang "$1" && return 0
    e2e_touches Tab
    fin=$(($(date +%s%N) + 500000000))
    while [ "$(date +%s%N)" -lt "$fin" ] && ! _e2e_au_rang "$1"; do sleep 0.02; done
  done
  _e2e_au_rang "$1" || e2e_echec "le curseur n'est pas venu dans $2"
}

# e2e_attributs COL ROW: how the cell is drawn, from capture-pane -e: "fg=N bg=N" (SGR colour
# codes, empty for the terminal's default), then "bold", "dim", "ul", "rev" when set.
e2e_attributs() {
  _e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | perl -CS -e '
    my ($col, $row) = @ARGV; my %s; my $y = 0;
    sub raz { %s = (fg => "", bg => "", bold => 0, dim => 0, ul => 0, rev => 0) } raz();
    while (my $l = <STDIN>) {
      chomp $l; my $x = 0;
      while (length $l) {
        if ($l =~ s/^\e\[([0-9;:]*)m//) {
          my @p = split /;/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $c = shift @p;
            if ($c == 0) { raz() } elsif ($c == 1) { $s{bold} = 1 } elsif ($c == 2) { $s{dim} = 1 }
            elsif ($c == 4) { $s{ul} = 1 } elsif ($c == 7) { $s{rev} = 1 }
            elsif ($c == 22) { $s{bold} = $s{dim} = 0 } elsif ($c == 24) { $s{ul} = 0 } elsif ($c == 27) { $s{rev} = 0 }
            elsif ($c == 38 || $c == 48) { my $m = shift @p; my $v = $m == 5 ? "c" . shift(@p) : join(",", splice(@p, 0, 3)); $s{$c == 38 ? "fg" : "bg"} = $v }
            elsif ($c == 39) { $s{fg} = "" } elsif ($c == 49) { $s{bg} = "" }
            elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $s{fg} = $c }
            elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $s{bg} = $c }
          }
          next;
        }
        $l =~ s/^\e[^a-zA-Z]*[a-zA-Z]//;
        substr($l, 0, 1, "");
        if ($y == $row && $x == $col) {
          print "fg=$s{fg} bg=$s{bg}", (map { $s{$_} ? " $_" : "" } qw(bold dim ul rev)), "\n";
          exit 0;
        }
        $x++;
      }
      $y++;
    }' "$1" "$2"
}

# e2e_compter_cloches: from now on each bell of the session adds a line to FILE ($1).
e2e_compter_cloches() {
  : > "$1"
  _e2e_tmux set-hook -t "$E2E_SESSION" alert-bell "run-shell 'echo cloche >> \"$1\"'"
}
