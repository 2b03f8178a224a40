#!/usr/bin/env bash
# Two accounts (user ids of one group, no passwd entries needed) taking turns at "bewaren" in one
# data folder through quintor-lab save, ROUNDS times each, in a group folder (mode 2775) under
# umask 022 and in a folder with the sticky bit (mode 3777) under umask 000. Needs root.
#
#   scripts/two_accounts.sh LAB [ROUNDS]
#
# Prints one JSON line per folder: the saves each account was told were done, those that said
# "schrijffout" (status writeFailed or savedUnranked), those that said so although that
# account's knowledge file was written, and whether the hall of fame ends with both players.
set -euo pipefail
lab="$(realpath "$1")"
rounds="${2:-10}"
group=47120
uids=(47121 47122)
names=(Anna Bert)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
"$lab" selfplay --games 40 --seed 7 --opponent greedy --save-patterns p.txt >/dev/null
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do head -n "$n" p.txt >"p$n.txt"; done
chmod 644 p*.txt

as() {
    local uid="$1" mask="$2"
    shift 2
    echo | setpriv --reuid="$uid" --regid="$group" --groups="$group" --inh-caps=-all \
        env HOME="$work" bash -c 'umask "$0"; exec "$@"' "$mask" \
        "$lab" save "$@" --password-stdin --empty-password |
        sed -n 's/.*"status":"\([^"]*\)".*/\1/p'
}
level() { "$lab" verify "$1" 2>/dev/null | grep -o '"level":[0-9]*' | grep -o '[0-9]*$' || echo 0; }

run() {
    local label="$1" mode="$2" mask="$3" d="$work/$1"
    mkdir "$d"
    chgrp "$group" "$d"
    chmod "$mode" "$d"
    local -a done=(0 0) failed=(0 0) written=(0 0)
    for ((r = 1; r <= rounds; r++)); do
        for i in 0 1; do
            local f="$d/${names[$i]}.fivo" before after status
            local -a who=(--name "${names[$i]}")
            [ -e "$f" ] && who=(--open "$f")
            before=$(level "$f")
            status="$(as "${uids[$i]}" "$mask" --data "$d" "${who[@]}" --patterns "p$(((r - 1) % 12 + 1)).txt")"
            after=$(level "$f")
            case "$status" in
            saved) done[i]=$((done[i] + 1)) ;;
            writeFailed | savedUnranked)
                failed[i]=$((failed[i] + 1))
                [ "$after" != "$before" ] && written[i]=$((written[i] + 1))
                ;;
            esac
        done
    done
    local ranked
    ranked=$("$lab" hof "$d/quintor_hall_of_fame" | grep -o '"name":"[^"]*"' | wc -l)
    echo "{\"folder\":\"$label\",\"saves\":$rounds,\"done\":[${done[0]},${done[1]}],\"schrijffout\":[${failed[0]},${failed[1]}],\"schrijffoutAlthoughWritten\":[${written[0]},${written[1]}],\"ranked\":$ranked}"
}

run group2775-umask022 2775 022
run sticky3777-umask000 3777 000
