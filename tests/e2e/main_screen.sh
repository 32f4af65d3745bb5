#!/usr/bin/env bash
# Starts the real program in an 80 x 25 tmux pane, reads the main screen,
# leaves with Alt+X and checks that the shell got its terminal back.
set -euo pipefail
bin=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
sock="tekslaw-e2e-$$"
session=main
work=$(mktemp -d)
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- screen ---"; cat "$work/screen" 2>/dev/null || true; exit 1; }

capture() { tmux -L "$sock" capture-pane -p -t "$session" > "$work/screen"; }
wait_for() {  # text, tries
  for _ in $(seq 1 "${2:-50}"); do
    capture
    grep -qF -- "$1" "$work/screen" && return 0
    sleep 0.1
  done
  return 1
}

tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env -u TMUX TERM=xterm-256color LANG=C.UTF-8 TEKSLAW_HOME=$work bash --norc --noprofile"
tmux -L "$sock" set-option -t "$session" status off >/dev/null
tmux -L "$sock" send-keys -t "$session" "PS1='READY\$ '; stty -a | grep -o 'icanon' > $work/stty.before" Enter
wait_for 'READY$' || fail "shell did not start"
tmux -L "$sock" send-keys -t "$session" "clear; $bin; echo EXIT=\$?; stty -a | grep -o 'icanon' > $work/stty.after" Enter

wait_for "Wybór opcji" || fail "main screen not shown"
capture
line() { sed -n "${1}p" "$work/screen"; }
[[ "$(line 2)" == *"Plik  Proces  Słownik  Standard  Linia  Dodatki  Opcje  Informacje  Wyjscie"* ]] \
  || fail "menu bar"
[[ "$(line 4)" == *"Źródłowy ...       <Z>"* ]] || fail "Plik drop-down"
[[ "$(line 19)" == *"Plik źródłowy      :"* ]] || fail "status panel"
[[ "$(line 21)" == *"Standard źródłowy. : Mazovia"* ]] || fail "source standard"
[[ "$(line 24)" == *"Status:  Wybór opcji"* ]] || fail "bottom bar"

# A standard by its shortcut: the menu reopens on the Standard list with the
# check mark moved; Esc closes the list and the status panel shows the change.
tmux -L "$sock" send-keys -t "$session" "2"
wait_for "√ Latin 2           <2>" || fail "shortcut 2"
tmux -L "$sock" send-keys -t "$session" Escape
wait_for "Standard źródłowy. : Latin 2" || fail "status after shortcut 2"

# The mouse: press on "Linia", drag to "CR -► LF", release.
tmux -L "$sock" send-keys -t "$session" -l $'\e[<0;37;2M\e[<32;40;6M\e[<32;40;11M\e[<0;40;11m'
wait_for "Znak końca linii   : CR -► LF" 20 || {
  tmux -L "$sock" send-keys -t "$session" Escape
  wait_for "Znak końca linii   : CR -► LF" || fail "mouse choice"
}

# Alt+X leaves; the shell prompt comes back with the terminal restored.
tmux -L "$sock" send-keys -t "$session" M-x
wait_for "EXIT=0" || fail "program did not exit"
wait_for 'READY$' || fail "no prompt after exit"
capture
grep -q "Wybór opcji" "$work/screen" && fail "the program's screen stayed after exit"
cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes not restored"
cursor=$(tmux -L "$sock" display -p -t "$session" '#{cursor_flag}')
[[ "$cursor" == 1 ]] || fail "cursor hidden after exit"
mouse=$(tmux -L "$sock" display -p -t "$session" '#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}')
[[ "$mouse" == 000 ]] || fail "mouse reporting left on ($mouse)"
alt=$(tmux -L "$sock" display -p -t "$session" '#{alternate_on}')
[[ "$alt" == 0 ]] || fail "alternate screen not left"

# SIGTERM and SIGHUP also give the terminal back.
for sig in TERM HUP; do
  tmux -L "$sock" send-keys -t "$session" "clear; $bin & echo \$! > $work/pid; fg >/dev/null; stty -a | grep -o 'icanon' > $work/stty.after" Enter
  wait_for "Wybór opcji" || fail "main screen not shown before SIG$sig"
  kill -"$sig" "$(cat "$work/pid")"
  wait_for 'READY$' || fail "no prompt after SIG$sig"
  sleep 0.3
  capture
  grep -q "Wybór opcji" "$work/screen" && fail "the program's screen stayed after SIG$sig"
  cmp -s "$work/stty.before" "$work/stty.after" || fail "terminal modes not restored after SIG$sig"
  mouse=$(tmux -L "$sock" display -p -t "$session" '#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{alternate_on}#{cursor_flag}')
  [[ "$mouse" == 00001 ]] || fail "terminal state after SIG$sig ($mouse)"
done
echo "e2e main screen: ok"
