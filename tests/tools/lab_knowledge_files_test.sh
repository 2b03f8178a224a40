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
# A hall of fame that is missing or cannot be read says so and exits 1 (the game shows an empty
# list then).
expect_hof_failure() {  # expect_hof_failure FILE STDERR
    local status=0
    timeout 20 "$lab" hof "$1" >hof.out 2>hof.err || status=$?
    [ "$status" -eq 1 ] || fail "hof $1: exit $status"
    [ -s hof.out ] && fail "hof $1: stdout $(cat hof.out)"
    [ "$(cat hof.err)" = "$2" ] || fail "hof $1: stderr $(cat hof.err)"
    return 0
}
expect_hof_failure missing 'quintor-lab: hall of fame missing: no such file'

# Names from damaged or foreign files hold any bytes: the output is valid JSON all the same, each
# byte escaped as its Latin-1 character. A knowledge file whose owner field holds such bytes (its
# checksum is wrong, its owner still shown), and a hall of fame with one valid entry of such a
# name (its check value computed here).
python3 - <<'PY'
import struct
owner = b"\xe9t\x01\x7f\xff\"\\x"
open("foreign.fivo", "wb").write(b"\0" * 4 + owner.ljust(12, b"\0") + b"\0" * 20)
CONSTANT, START = 0x9E3779B1, 0x5A17C0DE
def mix(acc, value, bits):
    for i in range(bits):
        if (value >> i) & 1:
            acc ^= CONSTANT
        acc = ((acc << 1) | (acc >> 31)) & 0xFFFFFFFF
    return acc
name = b"\x80\x1f\xe9n\x7f\x00\x9f"
rank = (5 << 22) | (2026 << 10) | (12 << 5) | 14
acc = START
for b in name:
    acc = mix(acc, b, 8)
acc = mix(acc, rank, 32)
entry = bytes([len(name)]) + name.ljust(10, b"\0") + b"\0" + struct.pack("<II", rank, acc)
open("hof", "wb").write(entry)
PY
check_json() {  # check_json OUTPUT PYTHON-EXPRESSION-ON-d
    python3 -c 'import json, sys; d = json.loads(sys.argv[1]); sys.exit(0 if eval(sys.argv[2]) else 1)' \
        "$1" "$2" || fail "not the expected JSON: $1"
    LC_ALL=C grep -q '[^ -~]' <<<"$1" && fail "bytes outside ASCII in the output: $1"
    return 0
}
check_json "$("$lab" inspect foreign.fivo)" 'd["owner"] == "\u00e9t\u0001\u007f\u00ff\"\\x"'
check_json "$("$lab" hof hof)" \
    'd["entries"][0]["name"] == "\u0080\u001f\u00e9n\u007f\u0000\u009f" and d["entries"][0]["level"] == 5'

# save: the main window's "bewaren", headless.
mkdir d
: >empty.txt
out=$(echo 'geheim' | "$lab" save --data d --name Anna --password-stdin --patterns p.txt)
[ "$out" = "{\"message\":\"kennis opgeslagen\",\"role\":\"eigenaar\",\"level\":$level,\"status\":\"saved\"}" ] ||
    fail "first save: $out"
expect "$("$lab" save --data d --name Anna --patterns p.txt)" \
    "{\"message\":\"file bestaat al, kies andere naam\",\"role\":\"nieuw\",\"level\":$level,\"status\":\"nameTaken\"}"
expect "$("$lab" save --data d --open d/Anna.fivo)" \
    "{\"message\":\"geen toestemming\",\"role\":\"gebruiker\",\"level\":$level,\"status\":\"notPermitted\"}"
expect "$(echo 'geheim' | "$lab" save --data d --open d/Anna.fivo --password-stdin --patterns empty.txt)" \
    '{"message":"kennisfile verwijderd","role":"nieuw","level":0,"status":"deleted"}'
expect "$("$lab" hof d/quintor_hall_of_fame)" '{"entries":[]}'
for bad in "--name Anna" "--data d --name a-b" "--data nowhere" "--data d extra"; do
    # shellcheck disable=SC2086
    if "$lab" save $bad >/dev/null 2>&1; then fail "save accepted: $bad"; fi
    set +e; "$lab" save $bad >/dev/null 2>&1; [ $? -eq 2 ] || fail "exit status for: $bad"; set -e
done

# save takes only input it can read: a pattern file that is a folder, FIFO, device or larger
# than 1 MiB, or an empty password line without --empty-password, is refused (exit 2) before
# anything is saved; a file to open that does not load says why and exits 1.
"$lab" save --data d --name Olga --patterns p.txt >/dev/null
olga="$(cksum <d/Olga.fivo)"
mkdir folder.txt
mkfifo fifo.txt
truncate -s 300M big.txt
for bad in folder.txt fifo.txt /dev/zero big.txt; do
    set +e
    timeout 20 "$lab" save --data d --open d/Olga.fivo --patterns "$bad" >/dev/null 2>&1
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "--patterns $bad: exit $status"
done
[ "$(cksum <d/Olga.fivo)" = "$olga" ] || fail "a refused pattern file changed the owner's file"
rm -rf folder.txt fifo.txt big.txt
set +e
echo | "$lab" save --data d --name Pia --password-stdin --patterns p.txt >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "empty password line: exit $status"
[ ! -e d/Pia.fivo ] || fail "an empty password line saved a file"
expect "$(echo | "$lab" save --data d --name Pia --password-stdin --empty-password --patterns p.txt)" \
    "{\"message\":\"kennis opgeslagen\",\"role\":\"eigenaar\",\"level\":$level,\"status\":\"saved\"}"
expect "$("$lab" inspect d/Pia.fivo)" '"passwordSet":false'
set +e
out=$("$lab" save --data d --open d/nothing.fivo --name Rob --patterns p.txt)
status=$?
set -e
expect "$out" '{"message":"leesfout","role":"nieuw","level":0,"status":"loadFailed"}'
[ "$status" -eq 1 ] || fail "--open of a missing file: exit $status"
[ ! -e d/Rob.fivo ] || fail "a failed open went on to save"

# No core file can hold a password read from stdin: the core size limit is 0 from the start.
mkfifo pw
exec 5<>pw
"$lab" save --data d --name Quin --password-stdin --patterns p.txt <pw >/dev/null &
quin=$!
tries=0
until [[ "$(cat "/proc/$quin/wchan" 2>/dev/null)" == *pipe_read* ]]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100000 ] || break
done
grep -q '^Max core file size *0 *0 ' "/proc/$quin/limits" || fail "core files are not disabled"
echo 'q1' >&5
exec 5>&-
wait "$quin"
rm pw

# A FIFO in place of a file is a read error at once, never a wait for a writer.
rm d/quintor_hall_of_fame
mkfifo d/quintor_hall_of_fame fifo.fivo
expect_hof_failure d/quintor_hall_of_fame 'quintor-lab: hall of fame d/quintor_hall_of_fame: read error'
expect "$(timeout 20 "$lab" verify fifo.fivo || true)" '"status":"read error"'
expect "$(timeout 20 "$lab" save --data d --name Bert --patterns p.txt)" \
    "{\"message\":\"schrijffout\",\"role\":\"nieuw\",\"level\":$level,\"status\":\"writeFailed\"}"

# Two copies saving at the same instant, a few runs of each race.
expect "$("$races" "$lab" players 4 10)" '"failures":0}'
expect "$("$races" "$lab" name 2 10)" '"failures":0}'
expect "$("$races" "$lab" owner 2 10)" '"failures":0}'
expect "$("$races" "$lab" protect 2 10)" '"failures":0}'
echo "lab knowledge file subcommands ok"
