#!/usr/bin/env bash
# Two copies of the game pressing "bewaren" at the same instant, through quintor-lab save, for
# RUNS runs (or until SECONDS have passed), each in a fresh data folder. Both copies start,
# load their patterns and then wait on their stdin; they are released together once both wait.
#
#   scripts/save_race.sh LAB RACE RUNS [SECONDS]
#
# RACE:
#   players  two new players, Anna and Bert, save together. A run fails when the hall of fame
#            does not afterwards hold both.
#   name     two new players both take the free name Anna, with different passwords. A run
#            fails when both were told "kennis opgeslagen" (status saved: two owners of one
#            file).
#   delete   the owner Carl deletes his file at level 0 while the new player Anna saves. A run
#            fails when the hall of fame does not afterwards hold Anna alone.
#   owner    the owner Carl saves from two copies, at levels 3 and 5.
#   savedelete  the owner Carl saves at level 5 in one copy and deletes at level 0 in another.
#   freed    the owner Carl deletes at level 0 while a new player saves under the name Carl.
#            These three fail when a knowledge file and the hall of fame disagree: a file of
#            level L > 0 without the entry of level L, or an entry without its file.
#   protect  the owner Carl (no password) saves at level 3 in one copy while another copy
#            protects the file with a password at level 5. A run fails when the file ends
#            without the password (the first copy replaced a file it may no longer replace).
#   protectdelete  the same with the first copy deleting at level 0: fails when the second
#            copy was told "kennis opgeslagen" (status saved) and the file is then gone or
#            unprotected.
#
# Prints {"race":"..","runs":N,"failures":K} and exits 1 when a run failed.
set -euo pipefail
lab="$(realpath "$1")"
race="$2"
runs="$3"
seconds="${4:-0}"
work="$(mktemp -d)"
trap 'exec 3>&- 4>&- 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
"$lab" selfplay --games 40 --seed 7 --opponent greedy --save-patterns p.txt >/dev/null
: >empty.txt
head -n 3 p.txt >p3.txt
head -n 5 p.txt >p5.txt
# An empty password line is refused unless asked for explicitly (copies that know the option).
empty_pw=()
help="$("$lab" --help)"
if [[ "$help" == *--empty-password* ]]; then empty_pw=(--empty-password); fi

# Both processes are blocked reading their stdin (a FIFO) once their wait channel is a pipe read.
waiting() { [[ "$(cat "/proc/$1/wchan" 2>/dev/null)" == *pipe_read* ]]; }

# race_pair PASSWORD_A PASSWORD_B -- ARGUMENTS_A -- ARGUMENTS_B: outputs in a.json and b.json.
race_pair() {
    local pwa="$1" pwb="$2"
    shift 3
    local -a a=() b=()
    while [ "$1" != "--" ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    rm -f fa fb
    mkfifo fa fb
    local -a ea=() eb=()
    [ -n "$pwa" ] || ea=("${empty_pw[@]}")
    [ -n "$pwb" ] || eb=("${empty_pw[@]}")
    "$lab" save "${a[@]}" --password-stdin "${ea[@]}" <fa >a.json &
    local pa=$!
    "$lab" save "${b[@]}" --password-stdin "${eb[@]}" <fb >b.json &
    local pb=$!
    exec 3>fa 4>fb
    local tries=0
    until waiting "$pa" && waiting "$pb"; do
        tries=$((tries + 1))
        [ "$tries" -lt 20000 ] || break
    done
    printf '%s\n' "$pwa" >&3
    printf '%s\n' "$pwb" >&4
    exec 3>&- 4>&-
    # A copy may fail (a file the other copy deleted before it was opened): the files decide.
    wait "$pa" || true
    wait "$pb" || true
}

# The knowledge files of level > 0 and the hall of fame, each as sorted "name:level" words.
file_levels() {
    local f
    for f in d/*.fivo; do
        [ -e "$f" ] || continue
        local level
        level=$("$lab" verify "$f" | grep -o '"level":[0-9]*' | grep -o '[0-9]*$')
        [ "$level" -gt 0 ] && echo "$(basename "$f" .fivo):$level"
    done | sort | tr '\n' ' '
}
hof_levels() {
    "$lab" hof d/quintor_hall_of_fame | grep -o '"name":"[^"]*","level":[0-9]*' |
        sed 's/"name":"\([^"]*\)","level":/\1:/' | sort | tr '\n' ' '
}
disagree() { [ "$(file_levels)" != "$(hof_levels)" ]; }
make_carl() {
    echo | "$lab" save --data d --name Carl --patterns p.txt --password-stdin "${empty_pw[@]}" >/dev/null
}
carl_protected() { "$lab" inspect d/Carl.fivo 2>/dev/null | grep -q '"passwordSet":true'; }

hof_names() { "$lab" hof d/quintor_hall_of_fame | grep -o '"name":"[^"]*"' | sort | tr '\n' ' '; }

start=$SECONDS
failures=0
done_runs=0
while [ "$done_runs" -lt "$runs" ]; do
    if [ "$seconds" -gt 0 ] && [ $((SECONDS - start)) -ge "$seconds" ]; then break; fi
    rm -rf d
    mkdir d
    case "$race" in
    players)
        race_pair "" "" -- --data d --name Anna --patterns p.txt -- --data d --name Bert --patterns p.txt
        [ "$(hof_names)" = '"name":"Anna" "name":"Bert" ' ] || failures=$((failures + 1))
        ;;
    name)
        race_pair "geheimA" "geheimB" -- --data d --name Anna --patterns p.txt \
            -- --data d --name Anna --patterns p.txt
        if grep -q '"status":"saved"' a.json && grep -q '"status":"saved"' b.json; then
            failures=$((failures + 1))
        fi
        ;;
    delete)
        make_carl
        race_pair "" "" -- --data d --open d/Carl.fivo --patterns empty.txt \
            -- --data d --name Anna --patterns p.txt
        [ "$(hof_names)" = '"name":"Anna" ' ] || failures=$((failures + 1))
        ;;
    owner)
        make_carl
        race_pair "" "" -- --data d --open d/Carl.fivo --patterns p3.txt \
            -- --data d --open d/Carl.fivo --patterns p5.txt
        if disagree; then failures=$((failures + 1)); fi
        ;;
    savedelete)
        make_carl
        race_pair "" "" -- --data d --open d/Carl.fivo --patterns empty.txt \
            -- --data d --open d/Carl.fivo --patterns p5.txt
        if disagree; then failures=$((failures + 1)); fi
        ;;
    freed)
        make_carl
        race_pair "" "" -- --data d --open d/Carl.fivo --patterns empty.txt \
            -- --data d --name Carl --patterns p5.txt
        if disagree; then failures=$((failures + 1)); fi
        ;;
    protect)
        make_carl
        race_pair "" "geheim" -- --data d --open d/Carl.fivo --patterns p3.txt \
            -- --data d --open d/Carl.fivo --patterns p5.txt
        if ! carl_protected; then failures=$((failures + 1)); fi
        ;;
    protectdelete)
        make_carl
        race_pair "" "geheim" -- --data d --open d/Carl.fivo --patterns empty.txt \
            -- --data d --open d/Carl.fivo --patterns p5.txt
        # The second copy may find the file gone before it opens it; then it protects nothing.
        if grep -q '"status":"saved"' b.json && ! carl_protected; then
            failures=$((failures + 1))
        fi
        ;;
    *)
        echo "unknown race $race" >&2
        exit 2
        ;;
    esac
    done_runs=$((done_runs + 1))
done
echo "{\"race\":\"$race\",\"runs\":$done_runs,\"failures\":$failures}"
[ "$failures" -eq 0 ]
