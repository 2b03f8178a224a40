#!/usr/bin/env bash
# quintor-lab's knowledge file subcommands on a written file and on damaged copies of it, and
# its save subcommand, alone and two copies at once.
set -euo pipefail
lab="$1"
races="$(cd "$(dirname "$0")/../../scripts" && pwd)/save_race.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect() {  # expect OUTPUT SUBSTRING
    [[ "$1" == *"$2"* ]] || fail "expected '$2' in: $1"
}

"$lab" selfplay --games 100 --seed 7 --opponent greedy --save-patterns p.txt >/dev/null
level=$(grep -c . p.txt)
[ "$level" -gt 0 ] || fail "selfplay learned nothing"

out=$(echo 'Pw!10/abcd' | "$lab" write --patterns p.txt --name Anna --out Anna.fivo --password-stdin)
expect "$out" "\"status\":\"ok\",\"level\":$level"
[ "$(stat -c %s Anna.fivo)" -eq $((36 + 36 * level)) ] || fail "file size"
expect "$("$lab" verify Anna.fivo)" "{\"status\":\"ok\",\"level\":$level}"
out=$("$lab" inspect Anna.fivo)
expect "$out" '"owner":"Anna","passwordSet":true'
[[ "$out" != *'Pw!10'* ]] || fail "inspect shows the password"
grep -q 'Pw!10' Anna.fivo && fail "the file holds the password"

# One flipped bit in the last byte: checksum error, and exit 1 from verify.
cp Anna.fivo flipped.fivo
last=$(( $(stat -c %s flipped.fivo) - 1 ))
byte=$(od -An -tu1 -j "$last" -N1 flipped.fivo | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 4)))" | dd of=flipped.fivo bs=1 seek="$last" conv=notrunc 2>/dev/null
expect "$("$lab" inspect flipped.fivo)" '"status":"checksum error"'
if "$lab" verify flipped.fivo >/dev/null; then fail "verify accepted a damaged file"; fi

head -c 50 Anna.fivo > cut.fivo
expect "$("$lab" inspect cut.fivo)" '"status":"read error","owner":"Anna"'
head -c 20 Anna.fivo > short.fivo
expect "$("$lab" inspect short.fivo)" '"status":"read error","owner":"","passwordSet":false'
{ cat Anna.fivo; head -c 36 /dev/zero; } > zeros.fivo
expect "$("$lab" verify zeros.fivo || true)" '"status":"format error","level":0'

# selfplay continues from the knowledge file, and refuses a damaged one.
expect "$("$lab" selfplay --games 1 --seed 1 --opponent random --knowledge Anna.fivo)" '"games":1'
if "$lab" selfplay --games 1 --seed 1 --opponent random --knowledge cut.fivo 2>/dev/null; then
    fail "selfplay took a damaged file"
fi
if "$lab" write --patterns p.txt --name 'a/b' --out x.fivo 2>/dev/null; then fail "bad name"; fi
expect "$("$lab" hof missing)" '{"entries":[]}'

# save: the main window's "bewaren", headless.
mkdir d
: >empty.txt
out=$(echo 'geheim' | "$lab" save --data d --name Anna --password-stdin --patterns p.txt)
[ "$out" = "{\"message\":\"kennis opgeslagen\",\"role\":\"eigenaar\",\"level\":$level}" ] ||
    fail "first save: $out"
expect "$("$lab" save --data d --name Anna --patterns p.txt)" \
    '{"message":"file bestaat al, kies andere naam","role":"nieuw"'
expect "$("$lab" save --data d --open d/Anna.fivo)" '{"message":"geen toestemming","role":"gebruiker"'
expect "$(echo 'geheim' | "$lab" save --data d --open d/Anna.fivo --password-stdin --patterns empty.txt)" \
    '{"message":"kennisfile verwijderd","role":"nieuw","level":0}'
expect "$("$lab" hof d/quintor_hall_of_fame)" '{"entries":[]}'
for bad in "--name Anna" "--data d --name a-b" "--data nowhere" "--data d extra"; do
    # shellcheck disable=SC2086
    if "$lab" save $bad >/dev/null 2>&1; then fail "save accepted: $bad"; fi
    set +e; "$lab" save $bad >/dev/null 2>&1; [ $? -eq 2 ] || fail "exit status for: $bad"; set -e
done

# A FIFO in place of a file is a read error at once, never a wait for a writer.
rm d/quintor_hall_of_fame
mkfifo d/quintor_hall_of_fame fifo.fivo
expect "$(timeout 20 "$lab" hof d/quintor_hall_of_fame)" '{"entries":[]}'
expect "$(timeout 20 "$lab" verify fifo.fivo || true)" '"status":"read error"'
expect "$(timeout 20 "$lab" save --data d --name Bert --patterns p.txt)" '{"message":"schrijffout"'

# Two copies saving at the same instant, a few runs of each race.
expect "$("$races" "$lab" players 4 10)" '"failures":0}'
expect "$("$races" "$lab" name 2 10)" '"failures":0}'
echo "lab knowledge file subcommands ok"
