#!/usr/bin/env bash
# The text processes in a real terminal: a conversion chosen with its
# shortcut and the target dialog, and an encryption with the password typed
# into the hidden field.
set -euo pipefail
bin=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
base="tekslaw-e2e-proc-$$"
sock="$base-1"
work=$(mktemp -d)
cleanup() {
  for s in "$base-1" "$base-2"; do tmux -L "$s" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen ---"; cat "$work/screen" 2>/dev/null || true; exit 1; }
capture() { tmux -L "$sock" capture-pane -p -t s > "$work/screen"; }
wait_for() {
  for _ in $(seq 1 50); do
    capture
    grep -qF -- "$1" "$work/screen" && return 0
    sleep 0.1
  done
  return 1
}
keys() { tmux -L "$sock" send-keys -t s "$@"; }

printf 'Zażółć gęślą jaźń\r\nŹDŹBŁO\r\n' | iconv -f UTF-8 -t CP852 > "$work/tekst.txt"
start() {
  tmux -L "$sock" -f /dev/null new-session -d -s s -x 80 -y 25 \
    "cd $work; env TERM=xterm-256color LANG=C.UTF-8 TEKSLAW_HOME=$work $bin $*; echo EXIT=\$?; sleep 60"
  tmux -L "$sock" set-option -t s status off >/dev/null
}

# Conversion: Latin 2 given on the command line, then interactive (-PN).
start tekst.txt -SZ2 -PN
wait_for "Wybór opcji" || fail "main screen"
keys k
wait_for "Standard docelowy" || fail "target dialog"
keys 8
wait_for "Zamienionych znaków : 12" || fail "conversion statistics"
grep -qF "Konwersja standardu na : Str. kodowa 852" "$work/screen" || fail "target standard in the statistics"
keys Enter
wait_for "Wybór opcji" || fail "back to the menu"
keys M-x
wait_for "EXIT=0" || fail "exit after the conversion"
printf 'Zażółć gęślą jaźń\r\nŹDŹBŁO\r\n' | iconv -f UTF-8 -t CP1250 | cmp -s - "$work/tekst.tx1" \
  || fail "converted file differs"
tmux -L "$sock" kill-server
sock="$base-2"  # a new server: the old one may still be going away

# Encryption from the Proces menu: Right, Up to "Szyfrow.", Enter, the password, Enter.
start tekst.txt -PN
wait_for "Wybór opcji" || fail "main screen (encryption)"
keys Right
wait_for "Szyfrow. / Deszyfrow." || fail "Proces menu"
keys Down Down Down Down Down Down Enter
wait_for "Wprowadź hasło" || fail "password dialog"
keys -l "tajne"
wait_for "*****" || fail "hidden field"
grep -q "tajne" "$work/screen" && fail "password shown in the clear"
keys Enter Enter
wait_for "Wybór opcji" || fail "back to the menu after encryption"
keys M-x
wait_for "EXIT=0" || fail "exit after the encryption"
[[ -s "$work/tekst.tx2" ]] || fail "no enciphered file (the conversion took .tx1)"
cmp -s "$work/tekst.txt" "$work/tekst.tx2" && fail "the enciphered file equals the source"
[[ $(stat -c %s "$work/tekst.txt") == $(stat -c %s "$work/tekst.tx2") ]] || fail "lengths differ"
# The password typed in the dialog deciphers from the command line too.
(cd "$work" && TEKSLAW_HOME=$work "$bin" tekst.tx2 back.txt /X -HStajne </dev/null 2>/dev/null) \
  || fail "batch decipher"
cmp -s "$work/tekst.txt" "$work/back.txt" || fail "deciphered file differs from the source"
echo "e2e processes: ok"
