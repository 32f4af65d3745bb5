#!/usr/bin/env bash
# Speed and memory of a batch conversion beside iconv: about 100 MB of Polish
# prose in Latin 2 (code page 852 bytes) converted to "Str. kodowa 852"
# (code page 1250 bytes). Usage: bench/conversion.sh [size in MB]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size_mb=${1:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEKSLAW_TESTS=OFF >/dev/null
cmake --build "$here/build" >/dev/null
bin="$here/build/tekslaw"

paragraph='Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. Źródło wiedzy
o ćmach i żółwiach leży w Łodzi, Gdańsku i Białymstoku; Śląsk, Żuławy i Mazowsze
mają swoje gwary. Wół, kłębek, niedźwiedź, źdźbło, chrząszcz brzmi w trzcinie.
'
printf '%s' "$paragraph" | iconv -f UTF-8 -t CP852 > "$work/para.txt"
para_size=$(stat -c %s "$work/para.txt")
count=$(( size_mb * 1024 * 1024 / para_size ))
: > "$work/big.txt"
# Doubling keeps the generation fast.
cp "$work/para.txt" "$work/chunk.txt"
while [ $(( $(stat -c %s "$work/chunk.txt") * 2 )) -le $(( size_mb * 1024 * 1024 )) ]; do
  cat "$work/chunk.txt" "$work/chunk.txt" > "$work/chunk2.txt"; mv "$work/chunk2.txt" "$work/chunk.txt"
done
while [ "$(stat -c %s "$work/big.txt")" -lt $(( size_mb * 1024 * 1024 )) ]; do
  cat "$work/chunk.txt" >> "$work/big.txt"
done
truncate -s $(( size_mb * 1024 * 1024 )) "$work/big.txt"
echo "source: $(stat -c %s "$work/big.txt") bytes ($count paragraphs)"

cd "$work"
export TEKSLAW_HOME="$work"
t0=$(date +%s.%N)
/usr/bin/time -f '%M' -o "$work/rss" "$bin" big.txt out.txt /K -SZ2 -SD3 -IN </dev/null 2>"$work/err"
t1=$(date +%s.%N)
iconv -f CP852 -t CP1250 big.txt > ref.txt
t2=$(date +%s.%N)

tek=$(echo "$t1 - $t0" | bc -l)
ico=$(echo "$t2 - $t1" | bc -l)
printf 'tekslaw: %.2f s, max RSS %s KiB\n' "$tek" "$(cat "$work/rss")"
printf 'iconv:   %.2f s\n' "$ico"
printf 'ratio:   %.1f x faster than iconv\n' "$(echo "$ico / $tek" | bc -l)"
if cmp -s out.txt ref.txt; then echo "output: identical to iconv"; else echo "output: DIFFERS from iconv"; exit 1; fi
