#!/usr/bin/env bash
# sobesednik-base-tool and scripts/build-starter-base on fixture sources:
# the base built and compared, a changed line named, a hidden key named with
# both places, false hits read from forms on the standard input and, through
# scripts/false-hits, from aspell's Russian dictionary.
# Usage: base_tool_check.sh TOOL SCRIPTS
set -euo pipefail
tool=$1
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/src/files"
printf '@tier 2\n КОТ^Кот!;Мяу.;Котик.;\n@tier 1\nПРИВЕТ^Привет!;Здравствуй!;Салют!;\n' >"$work/src/01-a.txt"
printf '@tier 2\n КОТ УМЕР^Жаль.;Грустно.;Мне жаль.;\nКОТОВ^Коты!;Мяу!;Ого!;\n' >"$work/src/02-b.txt"
for f in W1 W2 Povtor X Pause; do echo "Строка $f." >"$work/src/files/$f.txt"; done

export SOBESEDNIK_BASE_TOOL=$tool
"$scripts/build-starter-base" "$work/src" "$work/Base" 2>/dev/null || fail "build"
[[ $(head -c 3 "$work/Base/Words.Dat" | od -An -tx1 | tr -d " ") == d1ebee ]] || fail "Words.Dat is not Windows-1251"
[[ $(sed -n 2p "$work/Base/Words.Dat" | iconv -f cp1251 -t utf-8) == $'ПРИВЕТ^Привет!;Здравствуй!;Салют!;\r' ]] ||
  fail "tier 1 first"
"$scripts/build-starter-base" --check "$work/src" "$work/Base" >/dev/null 2>&1 || fail "compare of the same"

printf 'Другая строка.\r\n' | iconv -f UTF-8 -t CP1251 >"$work/Base/W2.Dat"
if out=$("$scripts/build-starter-base" --check "$work/src" "$work/Base" 2>/dev/null); then fail "a change not seen"; fi
[[ $out == "W2.Dat line 1: committed «Другая строка.», the sources give «Строка W2.»" ]] || fail "compare said: $out"

if out=$("$tool" order "$work/src" 2>/dev/null); then fail "a hidden key not seen"; fi
[[ $out == "02-b.txt:2: key « КОТ УМЕР» never answers: « КОТ» (01-a.txt:2) comes first and is found wherever it is" ]] ||
  fail "order said: $out"
if out=$("$tool" order "$work/Base/Words.Dat" 2>/dev/null); then fail "a hidden key not seen in Words.Dat"; fi
[[ $out == "Words.Dat:4: key « КОТ УМЕР» never answers: « КОТ» (Words.Dat:3) comes first and is found wherever it is" ]] ||
  fail "order of Words.Dat said: $out"

printf ' КОТ^котлета\n' >"$work/src/allowed-hits.txt"
if out=$(printf 'кот коты\nкотлета котлеты\nкоторый которые\nскотовод\n' | "$tool" false-hits "$work/src" 2>/dev/null); then
  fail "false hits not seen"
fi
[[ $out == "01-a.txt:2: key « КОТ» hits «который», a form of «который»
02-b.txt:3: key «КОТОВ» hits «скотовод», a form of «скотовод»" ]] || fail "false-hits said: $out"
# The same through scripts/false-hits, on the dictionary's forms, when aspell-ru is there.
if command -v aspell >/dev/null && aspell dicts | grep -qx ru; then
  if out=$("$scripts/false-hits" "$work/src" 2>/dev/null); then fail "no false hit in the dictionary"; fi
  grep -qx "01-a.txt:2: key « КОТ» hits «который», a form of «который»" <<<"$out" ||
    fail "false-hits on the dictionary said: $out"
  grep -q "a form of «котлета»" <<<"$out" && fail "an allowed hit was listed: $out"
fi
echo ok
