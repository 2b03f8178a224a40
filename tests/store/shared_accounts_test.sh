#!/usr/bin/env bash
# Two accounts (two real user ids of one group, without passwd entries) saving into one data
# folder through quintor-lab save, as each of them.
#
#   tests/store/shared_accounts_test.sh LAB
#
# A folder set up as the README says (the group's, mode 2775, no sticky bit): under the usual
# umask 022 every member saves, the lock file is readable and writable for everyone whatever
# the umask, and the hall of fame holds both. A folder with the sticky bit, where one account
# cannot replace the other's hall of fame: the second account's save changes neither its
# knowledge file nor the hall of fame, and says "schrijffout" (status writeFailed).
#
# Needs root (to run as other users) and setpriv; skips (exit 77) without them.
set -euo pipefail
lab="$(realpath "$1")"
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "SKIP: running as two user ids needs root and setpriv"
    exit 77
fi
group=47110
anna=47111
bert=47112
if ! setpriv --reuid="$anna" --regid="$group" --groups="$group" test -x "$lab"; then
    echo "SKIP: another user id cannot run $lab (a folder on the way is closed to others)"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
"$lab" selfplay --games 40 --seed 7 --opponent greedy --save-patterns p.txt >/dev/null
head -n 3 p.txt >p3.txt
chmod 644 p.txt p3.txt
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# as UID UMASK ARGS...: quintor-lab save as that account, with an empty password; prints the
# save's status.
as() {
    local uid="$1" mask="$2"
    shift 2
    echo | setpriv --reuid="$uid" --regid="$group" --groups="$group" --inh-caps=-all \
        env HOME="$work" bash -c 'umask "$0"; exec "$@"' "$mask" \
        "$lab" save "$@" --password-stdin --empty-password |
        sed -n 's/.*"status":"\([^"]*\)".*/\1/p'
}
ranked() { "$lab" hof "$1/quintor_hall_of_fame" | grep -o '"name":"[^"]*"' | sort | tr '\n' ' '; }
group_folder() {
    mkdir "$1"
    chgrp "$group" "$1"
    chmod "$2" "$1"
}

# The group's folder, no sticky bit.
for mask in 022 077; do
    d="group$mask"
    group_folder "$d" 2775
    [ "$(as $anna $mask --data "$d" --name Anna --patterns p.txt)" = saved ] ||
        fail "umask $mask: Anna's first save"
    [ "$(stat -c %a "$d/quintor_hall_of_fame.lock")" = 666 ] ||
        fail "umask $mask: lock file $(stat -c %a "$d/quintor_hall_of_fame.lock"), not 666"
    [ "$(as $bert $mask --data "$d" --name Bert --patterns p3.txt)" = saved ] ||
        fail "umask $mask: Bert's save after Anna's"
    [ "$(as $anna $mask --data "$d" --open "$d/Anna.fivo" --patterns p3.txt)" = saved ] ||
        fail "umask $mask: Anna's save after Bert's"
    [ "$(ranked "$d")" = '"name":"Anna" "name":"Bert" ' ] || fail "umask $mask: ranking $(ranked "$d")"
done

# A folder with the sticky bit: Anna's hall of fame is not Bert's to replace. Under umask 000
# the lock file lets Bert in whatever the version.
d=sticky
group_folder "$d" 3777
[ "$(as $anna 000 --data "$d" --name Anna --patterns p.txt)" = saved ] ||
    fail "sticky: Anna's first save"
ranking="$(sha256sum <"$d/quintor_hall_of_fame")"
status="$(as $bert 000 --data "$d" --name Bert --patterns p3.txt)"
[ "$status" = writeFailed ] || fail "sticky: Bert's save ended '$status'"
[ ! -e "$d/Bert.fivo" ] || fail "sticky: Bert's knowledge file written without the ranking"
[ "$(sha256sum <"$d/quintor_hall_of_fame")" = "$ranking" ] || fail "sticky: ranking changed"
left="$(find "$d" -name '.*' -type f | wc -l)"
[ "$left" -eq 0 ] || fail "sticky: $left temporaries left"
[ "$(as $anna 000 --data "$d" --open "$d/Anna.fivo" --patterns p3.txt)" = saved ] ||
    fail "sticky: Anna's own save"

[ "$failures" -eq 0 ] && echo "two accounts: all cases passed"
[ "$failures" -eq 0 ]
