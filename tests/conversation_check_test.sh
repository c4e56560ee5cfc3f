#!/usr/bin/env bash
# scripts/conversation-check on a fixture: a base of two keys and phrase sets
# of two topics and a dialogue. The report counts the replies from a key by
# topic and lists the misses (memory, a repeat, a line the program refuses);
# the sample is the same for the same seed.
# Usage: conversation_check_test.sh SCRIPTS FIXTURE   (SOBESEDNIK_TERM set)
set -euo pipefail
scripts=$1
fixture=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

report=$("$scripts/conversation-check" --sets "$fixture" --base "$fixture/Base")
expected=$(cat <<'END'
тема	фраз	ключ	доля
greet	2	1	50.0 %
pets	3	1	33.3 %
диалог one	4	2	50.0 %
всего	9	4	44.4 %

промахи (ответ не из ключа): 5
[greet] как дела → Понятно.
[pets] кот😀 → (не набрать)
[pets] который час → Понятно.
[диалог one] мой кот → Ты повторяешься.
[диалог one] пока → Понятно.
END
)
[[ $report == "$expected" ]] || fail "the report:
$report"

sample=$("$scripts/conversation-check" --sets "$fixture" --base "$fixture/Base" --sample 4 --sample-seed 7)
[[ $(wc -l <<<"$sample") == 4 ]] || fail "the sample has not 4 lines: $sample"
again=$("$scripts/conversation-check" --sets "$fixture" --base "$fixture/Base" --sample 4 --sample-seed 7)
[[ $sample == "$again" ]] || fail "the same seed gave another sample"
pairs=$'привет\tПривет!\nкак дела\tПонятно.\nу меня кот\tМяу!\nкоторый час\tПонятно.\nкот😀\t(не набрать)\nмой кот\tМяу!\nмой кот\tТы повторяешься.\nпока\tПонятно.'
while IFS= read -r pair; do
  grep -qxF -- "$pair" <<<"$pairs" || fail "the sample holds a pair of no set: $pair"
done <<<"$sample"
echo ok
