#!/usr/bin/env bash
# The transmission through real ports without a machine: socat pty pairs and TCP on
# 127.0.0.1, the fake control of fausse_commande.py at the far end.
#   bash tests/transmission/test_socat.sh QUELMAR
# QUELMAR (the built program) sends and receives with --envoyer and --recevoir, each
# transfer with a machine of its own whose [transmission] section holds the keys of the
# case. Every step is bounded in time.
set -u

ici=$(cd "$(dirname "$0")" && pwd)
racine=$(cd "$ici/../.." && pwd)
donnees=$ici/donnees
fc=$ici/fausse_commande.py
PY=/usr/bin/python3

manque() { ! command -v socat >/dev/null 2>&1 || ! "$PY" -c 'import serial' 2>/dev/null; }
if manque && [ "$(id -u)" = 0 ]; then
  # apt may be busy in the background: wait for its lock, a while at most.
  for _ in $(seq 60); do
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q socat python3-serial >/dev/null 2>&1 && break
    sleep 5
  done
fi
if manque; then
  echo "socat and python3-serial are needed: apt-get install -y socat python3-serial" >&2
  exit 1
fi

tmp=$(mktemp -d)
socat_pid=
fond=()
nettoyer() {
  for p in "${fond[@]}" $socat_pid; do kill "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap nettoyer EXIT

quelmar=${1:-$racine/build/quelmar}
[ -x "$quelmar" ] || { echo "quelmar is not built: $quelmar" >&2; exit 1; }
export XDG_STATE_HOME=$tmp/etat XDG_CONFIG_HOME=$tmp/config

# pilote envoyer|recevoir|apercu CIBLE [--attente S] [cle=valeur...]: quelmar --envoyer,
# --recevoir or --apercu-envoi, with a machine made for it whose settings hold the keys.
pilote() {
  local commande=$1 cible=$2 options=() cles=() m c
  shift 2
  while [ $# -gt 0 ]; do
    case $1 in
      --attente) options+=(--attente "$2"); shift 2 ;;
      *=*) cles+=("$1"); shift ;;
      *) echo "argument inattendu : $1" >&2; return 2 ;;
    esac
  done
  m=$(mktemp -d "$tmp/machine.XXXXXX")
  printf 'Machine du banc\r\n' >"$m/QUEL_01.DAT"
  {
    printf '[transmission]\r\n'
    for c in "${cles[@]}"; do printf '%s = %s\r\n' "${c%%=*}" "${c#*=}"; done
  } >"$m/QUEL_01.CFG"
  case $commande in
    apercu) commande=apercu-envoi ;;
  esac
  exec_quelmar "--$commande" "$cible" -m "$m/QUEL_01.DAT" "${options[@]}"
}
exec_quelmar() { exec "$quelmar" "$@"; }
# timeout runs a program, not a function: the function in a shell of its own.
export -f pilote exec_quelmar
export quelmar tmp
par_quelmar=(bash -c 'pilote "$@"' pilote)

reussis=0
echoues=0
ok() { reussis=$((reussis + 1)); echo "ok      $1"; }
ko() {
  echoues=$((echoues + 1))
  echo "ÉCHEC   $1"
  for f in "$tmp/$2".*; do [ -s "$f" ] && sed "s|^|        ${f##*.}: |" "$f" | tail -n 8; done
}

# Words of a text, split at blanks but never taken as patterns (leaders such as \NUL*10).
mots() {
  local -n sortie=$1
  set -f
  # shellcheck disable=SC2206
  sortie=($2)
  set +f
}

demarrer_socat() {
  rm -f "$tmp/commande" "$tmp/pc"
  socat -d -d pty,raw,echo=0,link="$tmp/commande" pty,raw,echo=0,link="$tmp/pc" 2>"$tmp/socat.log" &
  socat_pid=$!
  for _ in $(seq 50); do
    [ -e "$tmp/commande" ] && [ -e "$tmp/pc" ] && return 0
    sleep 0.1
  done
  return 1
}
arreter_socat() {
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null
  wait "$socat_pid" 2>/dev/null
  socat_pid=
}

# The fake control's end: "pty" (a socat pair) or "tcp" (it listens on 127.0.0.1). Sets
# port_pc, the port the driver is to use.
ouvrir_commande() {
  local lien=$1 nom=$2
  shift 2
  if [ "$lien" = pty ]; then
    demarrer_socat || return 1
    timeout 200 "$PY" "$fc" --pty "$tmp/commande" "$@" >"$tmp/$nom.commande" 2>&1 &
    commande_pid=$!
    port_pc=$tmp/pc
    sleep 0.3
  else
    rm -f "$tmp/port_tcp"
    timeout 200 "$PY" "$fc" --tcp-ecoute "$tmp/port_tcp" "$@" >"$tmp/$nom.commande" 2>&1 &
    commande_pid=$!
    for _ in $(seq 50); do [ -s "$tmp/port_tcp" ] && break; sleep 0.1; done
    port_pc=tcp:127.0.0.1:$(cat "$tmp/port_tcp" 2>/dev/null)
  fi
  fond+=("$commande_pid")
}

# envoi LIEN NOM CODE "FAKE CONTROL ARGS" "DRIVER ARGS": the control listens, the driver sends.
envoi() {
  local lien=$1 nom=$2 code=$3 c a
  mots c "$4"
  mots a "$5"
  ouvrir_commande "$lien" "$nom" "${c[@]}" || { ko "$nom (socat)" "$nom"; return 1; }
  timeout 200 "${par_quelmar[@]}" envoyer "${a[@]}" port="$port_pc" >"$tmp/$nom.pilote" 2>&1
  local rc=$?
  wait "$commande_pid"
  local rc_commande=$?
  arreter_socat
  if [ "$rc" = "$code" ] && [ "$rc_commande" = 0 ]; then ok "$nom"; return 0; fi
  echo "        pilote $rc (attendu $code), commande $rc_commande" >"$tmp/$nom.codes"
  ko "$nom" "$nom"
  return 1
}

# reception LIEN NOM CODE "FAKE CONTROL ARGS" "DRIVER ARGS": the driver listens first.
reception() {
  local lien=$1 nom=$2 code=$3 c a pilote_pid
  mots c "$4"
  mots a "$5"
  if [ "$lien" = pty ]; then
    demarrer_socat || { ko "$nom (socat)" "$nom"; return 1; }
    timeout 200 "${par_quelmar[@]}" recevoir "${a[@]}" port="$tmp/pc" >"$tmp/$nom.pilote" 2>&1 &
    pilote_pid=$!
    sleep 0.3
    timeout 200 "$PY" "$fc" --pty "$tmp/commande" "${c[@]}" >"$tmp/$nom.commande" 2>&1 &
    commande_pid=$!
  else
    rm -f "$tmp/port_tcp"
    timeout 200 "$PY" "$fc" --tcp-ecoute "$tmp/port_tcp" "${c[@]}" >"$tmp/$nom.commande" 2>&1 &
    commande_pid=$!
    for _ in $(seq 50); do [ -s "$tmp/port_tcp" ] && break; sleep 0.1; done
    timeout 200 "${par_quelmar[@]}" recevoir "${a[@]}" port="tcp:127.0.0.1:$(cat "$tmp/port_tcp")" >"$tmp/$nom.pilote" 2>&1 &
    pilote_pid=$!
  fi
  fond+=("$pilote_pid" "$commande_pid")
  if [ -n "${interrompre_apres:-}" ]; then
    sleep "$interrompre_apres"
    kill -INT "$pilote_pid"
  fi
  wait "$pilote_pid"
  local rc=$?
  wait "$commande_pid"
  local rc_commande=$?
  arreter_socat
  if [ "$rc" = "$code" ] && [ "$rc_commande" = 0 ]; then return 0; fi
  echo "        pilote $rc (attendu $code), commande $rc_commande" >"$tmp/$nom.codes"
  return 1
}

# The bytes of an escaped file, by the fake control's own decoder.
decoder() { "$PY" -c 'import sys; sys.path.insert(0, sys.argv[1]); import fausse_commande as f; sys.stdout.buffer.write(f.decoder(sys.argv[2]))' "$ici" "$1"; }
meme_octets() { cmp -s <(decoder "$1") "$2"; }

# ---- sending: the golden files, over pty (each program's line ends in turn) and TCP ----
variantes=(lf cr crlf mixte)
k=0
for attendu in "$donnees"/envoi_*.attendu; do
  nom=$(basename "$attendu" .attendu)
  programme=$(sed -n 's/^# programme: //p' "$attendu")
  reglages=$(sed -n 's/^# reglages: //p' "$attendu")
  variante=${variantes[$((k % 4))]}
  [ -e "$donnees/${programme}_$variante.cn" ] || variante=lf
  k=$((k + 1))
  envoi pty "pty_$nom" 0 "--vitesse 115200 recevoir --attendu $attendu" \
    "$donnees/${programme}_$variante.cn vitesse=115200 $reglages"
done
for nom in envoi_nul_dc2_dc4 envoi_lfcrcr envoi_pourcent_crlf; do
  attendu=$donnees/$nom.attendu
  programme=$(sed -n 's/^# programme: //p' "$attendu")
  reglages=$(sed -n 's/^# reglages: //p' "$attendu")
  envoi tcp "tcp_$nom" 0 "--vitesse 115200 recevoir --attendu $attendu" \
    "$donnees/${programme}_crlf.cn vitesse=115200 $reglages"
done

# ---- 200 kB, 200 XOFF/XON pairs: nothing lost or doubled, at most 16 bytes after each XOFF
# (38400 bauds: a piece of 16 bytes takes 4.6 ms, above what socat's relay adds on a busy
# machine, where a piece still in socat's hands when the XOFF was sent counts as after it.
# A control that gives up sends no XON: attente_xon=5 ends the send soon after.)
"$PY" "$fc" generer --programme "$tmp/long.cn" --attendu-brut "$tmp/long.attendu" --taille 200000
for lien in pty tcp; do
  envoi "$lien" "${lien}_200k_xoff" 0 \
    "--vitesse 38400 --duree-max 240 recevoir --attendu-brut $tmp/long.attendu --xoff-tous 1000 --xoff-min 200 --vidange 128" \
    "$tmp/long.cn vitesse=38400 attente_xon=5" && grep "octets reçus" "$tmp/${lien}_200k_xoff.commande" | sed 's/^/        /'
done

# ---- XOFF and never XON; XON awaited before the first byte; a control that never sends it
attendu=$donnees/envoi_crlf.attendu
for lien in pty tcp; do
  envoi "$lien" "${lien}_xoff_sans_xon" 1 "--vitesse 9600 recevoir --attendu $attendu --xoff-apres 40 --silence 3" \
    "$donnees/bride_lf.cn attente_xon=1" &&
    { grep -q "Pas de XON de la commande en 1 s" "$tmp/${lien}_xoff_sans_xon.pilote" ||
      ko "${lien}_xoff_sans_xon: message" "${lien}_xoff_sans_xon"; }
done
envoi pty pty_attendre_xon 0 "--vitesse 115200 recevoir --attendu $attendu --xon-initial 1" \
  "$donnees/bride_cr.cn vitesse=115200 attendre_xon=oui"
envoi pty pty_xon_jamais 1 "muet --puis-silence 2.5" "$donnees/bride_cr.cn attendre_xon=oui attente_xon=1" &&
  { grep -q "La commande n'a pas envoyé de XON en 1 s : rien n'a été envoyé." "$tmp/pty_xon_jamais.pilote" ||
    ko "pty_xon_jamais: message" pty_xon_jamais; }

# ---- receiving: two programs in one punch, then the same again twice (.BAK) -------------
verifier_deux() {
  local d=$1
  meme_octets "$donnees/recu_O0001.attendu" "$d/O0001.CN" && meme_octets "$donnees/recu_O0002.attendu" "$d/O0002.CN"
}
for lien in pty tcp; do
  nom=${lien}_reception_deux
  d=$tmp/$nom
  mkdir -p "$d"
  if reception "$lien" "$nom" 0 "--vitesse 19200 perforer --fichier $donnees/perforation_deux.recu" \
    "$d --attente 20 vitesse=19200" && verifier_deux "$d" "$nom" && [ "$(ls "$d")" = "$(printf 'O0001.CN\nO0002.CN')" ]; then
    ok "$nom"
  else
    ko "$nom" "$nom"
  fi
done
d=$tmp/tcp_reception_deux
for fois in 2 3; do
  reception tcp "tcp_reception_$fois" 0 "--vitesse 115200 perforer --fichier $donnees/perforation_deux.recu" \
    "$d --attente 20 vitesse=115200" || ko "tcp_reception_$fois" "tcp_reception_$fois"
done
if verifier_deux "$d" && [ "$(ls "$d")" = "$(printf 'O0001.CN\nO0001.CN.BAK\nO0002.CN\nO0002.CN.BAK')" ] &&
  meme_octets "$donnees/recu_O0001.attendu" "$d/O0001.CN.BAK"; then
  ok "tcp_reception_bak"
else
  ls "$d" >"$tmp/tcp_reception_bak.ls"
  ko "tcp_reception_bak" tcp_reception_bak
fi

# A punch without %, ended by its silence.
nom=pty_reception_silence
d=$tmp/$nom
mkdir -p "$d"
if reception pty "$nom" 0 "--vitesse 38400 perforer --fichier $donnees/perforation_sinumerik.recu --puis-silence 3" \
  "$d --attente 20 vitesse=38400 reception_fin=silence reception_silence=1" &&
  meme_octets "$donnees/recu_BRIDE_MPF.attendu" "$d/BRIDE_MPF.CN" &&
  meme_octets "$donnees/recu_AXE_SPF.attendu" "$d/AXE_SPF.CN"; then
  ok "$nom"
else
  ls "$d" >"$tmp/$nom.ls"
  ko "$nom" "$nom"
fi

# Cut short, then silent: kept whole as RECU_echec_...
for lien in pty tcp; do
  nom=${lien}_reception_coupee
  d=$tmp/$nom
  mkdir -p "$d"
  if reception "$lien" "$nom" 1 "--vitesse 19200 perforer --fichier $donnees/perforation_deux.recu --coupe-apres 70 --puis-silence 3" \
    "$d --attente 20 vitesse=19200 reception_silence=1" &&
    [ "$(ls "$d" | grep -c '^RECU_echec_[0-9]\{8\}_[0-9]\{6\}\.CN$')" = 1 ] && [ "$(ls "$d" | wc -l)" = 1 ] &&
    cmp -s <(decoder "$donnees/perforation_deux.recu" | head -c 70) "$d"/RECU_echec_*.CN &&
    grep -q "Réception incomplète : 1 s de silence avant le second %" "$tmp/$nom.pilote"; then
    ok "$nom"
  else
    ls "$d" >"$tmp/$nom.ls"
    ko "$nom" "$nom"
  fi
done

# Stopped by the user (SIGINT, as Escape) in the middle: kept too.
nom=pty_reception_interrompue
d=$tmp/$nom
mkdir -p "$d"
if interrompre_apres=2 reception pty "$nom" 1 "--vitesse 600 perforer --fichier $donnees/perforation_deux.recu" \
  "$d --attente 20 vitesse=600" &&
  [ "$(ls "$d" | grep -c '^RECU_echec_.*\.CN$')" = 1 ] && [ -s "$d"/RECU_echec_*.CN ] &&
  cmp -s "$d"/RECU_echec_*.CN <(decoder "$donnees/perforation_deux.recu" | head -c "$(stat -c %s "$d"/RECU_echec_*.CN)") &&
  grep -q "Réception arrêtée après" "$tmp/$nom.pilote"; then
  ok "$nom"
else
  ls "$d" >"$tmp/$nom.ls"
  ko "$nom" "$nom"
fi

# Nothing comes: a failure, and no file.
nom=pty_reception_rien
d=$tmp/$nom
mkdir -p "$d"
if reception pty "$nom" 1 "muet --puis-silence 2" "$d --attente 1" && [ -z "$(ls "$d")" ] &&
  grep -q "Rien n'a été reçu en 1 s." "$tmp/$nom.pilote"; then
  ok "$nom"
else
  ko "$nom" "$nom"
fi

# ---- ports that cannot be had -----------------------------------------------------------
refus() {
  local nom=$1 code=$2 message=$3
  shift 3
  timeout 20 "${par_quelmar[@]}" "$@" >"$tmp/$nom.pilote" 2>&1
  local rc=$?
  if [ "$rc" = "$code" ] && grep -qF "$message" "$tmp/$nom.pilote"; then ok "$nom"; else
    echo "        pilote $rc (attendu $code)" >"$tmp/$nom.codes"
    ko "$nom" "$nom"
  fi
}
libre=$("$PY" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
refus tcp_refusee 1 "La connexion à 127.0.0.1:$libre a été refusée" envoyer "$donnees/bride_lf.cn" port="tcp:127.0.0.1:$libre"
refus port_absent 1 "Le port /dev/ttyQUELMAR_ABSENT n'existe pas." envoyer "$donnees/bride_lf.cn" port=/dev/ttyQUELMAR_ABSENT
refus reglage_faux 2 "parite : « even » n'est pas une valeur possible" envoyer "$donnees/bride_lf.cn" parite=even
if demarrer_socat; then
  timeout 20 "${par_quelmar[@]}" recevoir "$tmp" --attente 3 port="$tmp/pc" >/dev/null 2>&1 &
  occupant=$!
  fond+=("$occupant")
  sleep 0.5
  refus port_occupe 1 "Le port $tmp/pc est occupé par un autre programme." envoyer "$donnees/bride_lf.cn" port="$tmp/pc"
  wait "$occupant"
  arreter_socat
fi

# ---- the log: one line per transfer -----------------------------------------------------
journal=$XDG_STATE_HOME/quelmar/transmission.log
if [ "$(grep -c $'\tQUEL_01.DAT\tenvoi\t' "$journal")" -ge 15 ] && [ "$(grep -c $'\tQUEL_01.DAT\tréception\t' "$journal")" -ge 8 ] &&
  grep -q $'\tréception\t.*O0001.CN .*O0002.CN\t' "$journal"; then
  ok journal
else
  cp "$journal" "$tmp/journal.log" 2>/dev/null
  ko journal journal
fi

echo "$reussis passed, $echoues failed"
[ "$echoues" = 0 ]
