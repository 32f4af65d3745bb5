#!/usr/bin/env bash
# Batch runs of the real binary without a terminal: messages on standard
# error as one UTF-8 line each, and the exit status.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEKSLAW_HOME="$work"
printf 'Zażółć gęślą jaźń\r\n' > tekst.txt
failures=0

check() {  # name, expected status, expected stderr (exact), arguments...
  local name=$1 want_status=$2 want_err=$3
  shift 3
  "$bin" "$@" </dev/null >"$work/out" 2>"$work/err"
  local status=$?
  local err
  err=$(cat "$work/err")
  if [[ $status != "$want_status" || "$err" != "$want_err" || -s "$work/out" ]]; then
    echo "FAIL $name: status $status (want $want_status)"
    echo "  stderr: $err"
    echo "  want:   $want_err"
    [[ -s "$work/out" ]] && echo "  stdout was not empty"
    failures=$((failures + 1))
  fi
}

check "no arguments" 2 "tekslaw: tryb interaktywny wymaga terminala (standardowe wejście i wyjście nie są terminalem)"
check "plain source" 0 "" tekst.txt
check "options" 0 "Informacje: Długość pliku : 28 Zamienionych linii : 1 Zamienionych znaków : 0 Konwersja standardu na : Latin 2 Konwersja znaku końca linii : CRLF -► LF" tekst.txt out.txt /K -SZ1 -SD2 -ZK2 -IN

# A conversion of real Polish text: code page 852 bytes ("Latin 2") to 1250 ("Str. kodowa 852").
printf 'Zażółć gęślą jaźń\r\nŹDŹBŁO\r\n' | iconv -f UTF-8 -t CP852 > l2.txt
"$bin" l2.txt w1250.txt /K -SZ2 -SD3 -IN </dev/null 2>/dev/null
printf 'Zażółć gęślą jaźń\r\nŹDŹBŁO\r\n' | iconv -f UTF-8 -t CP1250 | cmp -s - w1250.txt \
  || { echo "FAIL conversion 852 -> 1250"; failures=$((failures + 1)); }
check "pointless conversion" 1 "Komunikat: Operacja nie ma sensu !" l2.txt w1250.txt /K -SZ2 -SD2 -IN
printf 'Zażółć gęślą jaźń\r\nŹDŹBŁO\r\n' | iconv -f UTF-8 -t CP1250 | cmp -s - w1250.txt \
  || { echo "FAIL a pointless conversion touched the target"; failures=$((failures + 1)); }
check "missing source" 1 "Informacja: Błąd nr : 2 Nie odnaleziono zbioru !" brak.txt /K
check "folder as source" 1 "Informacja: Błąd nr : 5 Dostęp do zbioru nie jest dozwolony !" "$work" /K
check "undefined user standard" 1 "Komunikat: Standard o podanym numerze jest niezdefiniowany !" tekst.txt -SZ13
check "empty source" 1 "Komunikat: Wybierz plik źródłowy !" "" /K
check "interactive after the process" 2 "tekslaw: tryb interaktywny (opcja PN) wymaga terminala" tekst.txt -PN
check "browsing needs a terminal" 2 "tekslaw: przeglądanie tekstu wymaga terminala" tekst.txt /Q
check "name with blanks and Polish letters" 0 "" "$(cp tekst.txt 'mój plik.txt'; echo 'mój plik.txt')" -ZK4

# Encryption: a second run with the same password gives the source back.
head -c 70000 /dev/urandom > losowe.bin
check "encrypt" 0 "" losowe.bin szyfr.bin /X "-HSTajne hasło"
check "decrypt" 0 "" szyfr.bin odszyfr.bin /x "-HSTajne hasło"
cmp -s losowe.bin odszyfr.bin || { echo "FAIL encryption round trip"; failures=$((failures + 1)); }
cmp -s losowe.bin szyfr.bin && { echo "FAIL encryption changed nothing"; failures=$((failures + 1)); }
check "no password" 1 "Komunikat: Brak hasła !" losowe.bin x.bin /X
cp losowe.bin kopia.bin
ln -s kopia.bin dowiazanie.bin
check "target is the source through a link" 1 "Komunikat: Plik docelowy jest plikiem źródłowym !" kopia.bin "$work/dowiazanie.bin" /X -HSab
cmp -s losowe.bin kopia.bin || { echo "FAIL the refused target was touched"; failures=$((failures + 1)); }
check "full disk" 1 "Informacja: Błąd nr : 101 Błąd podczas zapisywania na dysku !" losowe.bin /dev/full /X -HSab

# Piped standard input alone is enough to make it a batch run.
echo | "$bin" tekst.txt >/dev/null 2>&1 || { echo "FAIL piped stdin"; failures=$((failures + 1)); }

[[ $failures == 0 ]] && echo "e2e batch: ok"
exit $((failures > 0))
