#!/usr/bin/env bash
# quintor-lab and the gomoku engines' protocol: the lab's greedy bot as an engine gives the games
# of the bot played in the lab; quintor-lab brain answers the protocol; a misbehaving engine ends
# its game or the run with a clear reason and the matching exit status.
set -u
lab="$1"
engine="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The same games, move for move and lesson for lesson, whoever begins.
for run in "2026 alternate" "11 computer" "5 human"; do
  read -r seed first <<<"$run"
  "$lab" selfplay --games 60 --seed "$seed" --first "$first" --opponent greedy \
    --log "$work/bot.log" --save-patterns "$work/bot.txt" >"$work/bot.json"
  "$lab" selfplay --games 60 --seed "$seed" --first "$first" \
    --opponent-cmd "$lab brain --bot greedy --seed $seed" \
    --log "$work/brain.log" --save-patterns "$work/brain.txt" >"$work/brain.json" 2>"$work/err" ||
    fail "brain run $run: exit $?: $(cat "$work/err")"
  cmp -s "$work/bot.log" "$work/brain.log" || fail "brain run $run: the games differ"
  cmp -s "$work/bot.txt" "$work/brain.txt" || fail "brain run $run: the learned patterns differ"
  sed 's/,"aborted":0//g; s/,"abortedGames":\[\]//' "$work/brain.json" | cmp -s - "$work/bot.json" ||
    fail "brain run $run: summary $(cat "$work/brain.json")"
done

# Random opening moves reach the engine as a BOARD; the same seed gives the same games. Blocks of
# any size.
for i in 1 2; do
  "$lab" selfplay --games 60 --seed 9 --random-opening 3 --block 25 --opponent-cmd "$engine good" \
    --log "$work/open$i.log" >"$work/open$i.json" 2>"$work/err" || fail "random opening: $(cat "$work/err")"
done
cmp -s "$work/open1.log" "$work/open2.log" || fail "random opening: the same seed gave other games"
grep -q '"aborted":0,.*"from":1,"to":25,.*"from":26,"to":50,.*"from":51,"to":60,' "$work/open1.json" ||
  fail "random opening: $(cat "$work/open1.json")"

# The brain on its own: the board size, a taken cell, a whole board, ABOUT and END.
printf 'START 15\r\nSTART 9\r\nINFO rule 0\r\nABOUT\r\nTURN 4,4\r\nRESTART\r\nTURN 9,0\r\nTURN 0,0\r\nTURN 0,0\r\nBOARD\r\n0,0,2\r\n1,0,1\r\n8,8,2\r\nDONE\r\nEND\r\nABOUT\r\n' |
  "$lab" brain --bot greedy --seed 3 >"$work/brain.out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "brain: exit $rc: $(cat "$work/err")"
mapfile -t out < <(tr -d '\r' <"$work/brain.out")
[ "${#out[@]}" -eq 9 ] || fail "brain: ${#out[@]} answers: ${out[*]}"
[[ "${out[0]}" == ERROR* ]] || fail "brain: START 15 got ${out[0]}"
[ "${out[1]}" = OK ] || fail "brain: START 9 got ${out[1]}"
[[ "${out[2]}" == name=\"quintor-lab\"* ]] || fail "brain: ABOUT got ${out[2]}"
[[ "${out[3]}" =~ ^[0-8],[0-8]$ && "${out[3]}" != 4,4 ]] || fail "brain: TURN got ${out[3]}"
[ "${out[4]}" = OK ] || fail "brain: RESTART got ${out[4]}"
[[ "${out[5]}" == ERROR* ]] || fail "brain: TURN 9,0 got ${out[5]}"
[[ "${out[6]}" =~ ^[0-8],[0-8]$ ]] || fail "brain: TURN 0,0 got ${out[6]}"
[[ "${out[7]}" == ERROR* ]] || fail "brain: a second TURN 0,0 got ${out[7]}"
[[ "${out[8]}" =~ ^[0-8],[0-8]$ && ! "${out[8]}" =~ ^(0,0|1,0|8,8)$ ]] ||
  fail "brain: BOARD got ${out[8]}"

# The brain's input is bounded: a line of 300 MB without an end is read and dropped without
# being kept (its memory stays far below the line), answered with one short ERROR, and a random
# position beyond any run's is ignored instead of drawn through.
mkfifo "$work/brain.in"
"$lab" brain --bot greedy --seed 3 <"$work/brain.in" >"$work/brain.out" 2>"$work/err" &
brain=$!
exec 6>"$work/brain.in"
printf 'START 9\r\n' >&6
head -c 300000000 /dev/zero | tr '\0' x >&6
peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$brain/status")"
printf '\r\nINFO quintor_random_position 9223372036854775807\r\nBEGIN\r\nEND\r\n' >&6
exec 6>&-
timeout 20 tail --pid="$brain" -f /dev/null
kill -9 "$brain" 2>/dev/null && fail "brain: still running after END"
[ "${peak:-999999}" -lt 200000 ] || fail "brain: ${peak} kB of memory for one long line"
mapfile -t out < <(tr -d '\r' <"$work/brain.out" | cut -c1-200)
[ "${#out[@]}" -eq 3 ] && [ "${out[0]}" = OK ] && [[ "${out[2]}" =~ ^[0-8],[0-8]$ ]] &&
  [ "${out[1]}" = "ERROR the line is longer than 1024 characters" ] || fail "brain: long line: ${out[*]}"

# The computer as a brain reads its knowledge file and never writes it.
"$lab" write --patterns "$work/bot.txt" --name lab --out "$work/k.fivo" >/dev/null
before="$(sha256sum <"$work/k.fivo")"
"$lab" selfplay --games 4 --seed 1 --opponent-cmd "$lab brain --knowledge $work/k.fivo --seed 1" \
  >/dev/null 2>"$work/err" || fail "computer brain: $(cat "$work/err")"
[ "$(sha256sum <"$work/k.fivo")" = "$before" ] || fail "the brain changed its knowledge file"

# expect_engine NAME STATUS SUMMARY-PATTERN STDERR-PATTERN MODE [OPTIONS...]
expect_engine() {
  local name="$1" status="$2" summary="$3" err="$4" mode="$5"
  shift 5
  # A short turn for the engine that never answers; room for a busy machine otherwise.
  local turn=2000
  case "$mode" in
    silent | babble) turn=50 ;;
    # The set-up gets its own time whatever the turn time.
    *lateabout*) turn=20 ;;
  esac
  timeout 20 "$lab" selfplay --games 3 --seed 4 --first computer --turn-ms "$turn" \
    --opponent-cmd "$engine $mode" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: exit $rc, expected $status; $(cat "$work/err")"
  if [ -n "$summary" ]; then
    grep -Eq -- "$summary" "$work/out" || fail "$name: summary $(cat "$work/out")"
  else
    [ -s "$work/out" ] && fail "$name: stdout $(cat "$work/out")"
  fi
  if [ -n "$err" ]; then
    grep -Eq -- "$err" "$work/err" || fail "$name: stderr $(cat "$work/err")"
  else
    [ -s "$work/err" ] && fail "$name: stderr $(cat "$work/err")"
  fi
}
played='"games":3,.*"aborted":0,'
expect_engine good 0 "$played" "" good
expect_engine chatty-quiet 0 "$played" "" chatty
expect_engine chatty-verbose 0 "$played" '^engine: MESSAGE looking at the board$' chatty --verbose
expect_engine stays-after-end 0 "$played" "" stay
expect_engine garbage 0 '"games":3,.*"aborted":1,.*"reason":"the engine.s answer to TURN [0-8],[0-8] is not a move' "" garbage
expect_engine taken 0 '"aborted":1,.*"reason":"the engine played on a taken cell: [0-8],[0-8]"' "" taken
expect_engine off-board 0 '"aborted":1,.*"reason":"the engine played off the board: 9,3"' "" offboard
expect_engine silent 1 '"games":1,.*"aborted":1,.*no answer to TURN [0-8],[0-8] within 300 ms' \
  '^quintor-lab: the engine cannot play on after game 1: no answer' silent
expect_engine exits 1 '"games":1,.*exited with status 0' '^quintor-lab: the engine cannot play on' exit
expect_engine crashes 1 '"games":1,.*killed by signal 9' '^quintor-lab: the engine cannot play on' crash
expect_engine refuses 1 '' '^quintor-lab: engine: the engine refused START 9: ERROR size not supported$' refuse
# Engines as they are: ABOUT answered late after the INFO lines, unknown INFO keys rejected (only
# an engine that asks is told the random position), lines sent after an aborted game, an answer
# line of 8 MiB.
expect_engine late-about 0 "$played" "" lateabout
expect_engine stock 0 "$played" "" stock
expect_engine stray 0 '"games":3,.*"aborted":1,.*"reason":"the engine.s answer to TURN [0-8],[0-8] is not a move: .thinking hard."' "" stray
expect_engine long-line 0 '"games":3,.*"aborted":1,.*"reason":"the engine.s answer to TURN [0-8],[0-8] is not a move: .x{80}\.\.\.."' "" longline
# MESSAGE lines do not put the deadline off.
expect_engine babble 1 '"games":1,.*no answer to TURN [0-8],[0-8] within 300 ms' \
  '^quintor-lab: the engine cannot play on after game 1: no answer' babble

# The engine's process group ends with the run: a child the engine started is gone too (a
# zombie no longer runs), after END as after a crash behind a wrapper script.
expect_gone() {  # expect_gone NAME PIDFILE
  local spawned
  spawned="$(sed -n 2p "$2")"
  [ -n "$spawned" ] || fail "$1: no child started"
  case "$(ps -o stat= -p "$spawned" 2>/dev/null)" in
    '' | Z*) ;;
    *) fail "$1: the engine's child outlived the run"; kill -9 "$spawned" ;;
  esac
}
timeout 20 "$lab" selfplay --games 2 --seed 1 --opponent-cmd "$engine spawn $work/spawn.pid" >/dev/null 2>"$work/err" ||
  fail "spawn: exit $?: $(cat "$work/err")"
expect_gone spawn "$work/spawn.pid"
printf '#!/bin/sh\n"%s" spawn+crash "%s" &\nwait\n' "$engine" "$work/wrapped.pid" >"$work/wrapper.sh"
chmod +x "$work/wrapper.sh"
timeout 20 "$lab" selfplay --games 2 --seed 1 --opponent-cmd "$work/wrapper.sh" >/dev/null 2>&1
[ $? -eq 1 ] || fail "wrapper: the run did not end as an engine failure"
expect_gone wrapper "$work/wrapped.pid"

# Ctrl+C during a run against an engine: the games so far are summed up, logged, saved and
# drawn; the interrupted game counts as aborted; exit 130. (The engine sends the signal at its
# first move of game 2.)
timeout 20 "$lab" selfplay --games 50 --seed 2 --first computer --opponent-cmd "$engine interrupt" \
  --log "$work/int.log" --save-patterns "$work/int.txt" --curve "$work/int.svg" \
  >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 130 ] || fail "interrupt: exit $rc: $(cat "$work/err")"
grep -q '^{"games":2,.*"abortedGames":\[{"game":2,"reason":"interrupted"}\]}$' "$work/out" ||
  fail "interrupt: summary $(cat "$work/out")"
[ "$(cat "$work/err")" = "quintor-lab: interrupted during game 2" ] || fail "interrupt: stderr $(cat "$work/err")"
[ "$(wc -l <"$work/int.log")" -eq 2 ] && [ -e "$work/int.txt" ] && grep -q '<svg' "$work/int.svg" ||
  fail "interrupt: the log, patterns or curve were not written"
"$lab" selfplay --games 1 --seed 1 --opponent-cmd "$work/no-such-engine" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && grep -q '^quintor-lab: engine: cannot start' "$work/err" || fail "missing engine: $(cat "$work/err")"
"$lab" selfplay --games 1 --seed 1 --opponent greedy --turn-ms 5 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--turn-ms without --opponent-cmd is not a usage error"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "quintor-lab engine protocol: all checks passed"
