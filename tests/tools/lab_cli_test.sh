#!/usr/bin/env bash
# quintor-lab's command line: each subcommand prints one JSON object; bad input exits 2 with one
# line on stderr and nothing on stdout; self-play is deterministic for a seed.
set -u
lab="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_json NAME EXPECTED ARGS...
expect_json() {
  local name="$1" expected="$2"
  shift 2
  local out rc
  out="$("$lab" "$@" 2>"$work/err")"
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit $rc"
  [ -s "$work/err" ] && fail "$name: stderr: $(cat "$work/err")"
  [ "$out" = "$expected" ] || fail "$name: got $out"
}

# expect_usage NAME ARGS...: exit 2, one line on stderr, empty stdout.
expect_usage() {
  local name="$1"
  shift
  "$lab" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, expected 2"
  [ -s "$work/out" ] && fail "$name: stdout not empty: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$work/err")"
  grep -q '^quintor-lab: ' "$work/err" || fail "$name: stderr: $(cat "$work/err")"
}

empty="........./........./........./........./........./........./........./........./........."
redRow0="RRRRR..../........./........./........./........./........./........./........./........."
rising="........./........./........./........./........R/.......R./......R../.....R.../....R...."

expect_json winline-red '{"found":true,"startX":0,"startY":0,"endX":4,"endY":0}' winline red "$redRow0"
expect_json winline-blue '{"found":false}' winline blue "$redRow0"
expect_json winline-rising '{"found":true,"startX":8,"startY":4,"endX":4,"endY":8}' winline red "$rising"

expect_json strategy-centre-pair \
  '{"scores":[[0,38,39,40,42,41,40,39,38],[38,40,42,44,46,44,42,41,39],[39,42,44,47,49,47,45,42,40],[40,44,47,49,52,50,47,44,41],[42,46,49,52,0,52,49,46,42],[41,44,47,50,0,49,47,44,40],[40,42,45,47,49,47,44,42,39],[39,41,42,44,46,44,42,40,38],[38,39,40,41,42,40,39,38,0]],"best":52,"candidates":[[4,3],[3,4],[5,4]]}' \
  strategy "B......../........./........./........./....R..../....R..../........./........./........B" --move-count 4
out="$("$lab" strategy "RB......./........./........./........./........./........./........./........./R.......B" --move-count 4)"
case "$out" in
  *'"best":24,"candidates":[[4,4]]}') ;;
  *) fail "strategy-centre: $out" ;;
esac
out="$("$lab" strategy "$empty" --move-count 3)"
case "$out" in
  *'"best":100,'*) ;;
  *) fail "strategy-opening: $out" ;;
esac

# The horizontal five: four stones and the key cell at the right end, level 1.
printf '# the horizontal five\n\n0x0403FCAA 0x0003FFFF 0x0403FFFF 0x0003FFFF 0x0013FFFF 0x0103FFFF 0x0003FFFF 0x0403FFFF 3FFFF\n' >"$work/five.txt"
row3() { echo "........./........./........./$1/........./........./........./........./........."; }
expect_json lookup-defence '{"found":2,"originX":2,"originY":3,"boxEndX":6,"boxEndY":3,"moveX":6,"moveY":3,"xlabel":""}' \
  lookup --patterns "$work/five.txt" "$(row3 ..BBBB...)"
expect_json lookup-attack '{"found":1,"originX":2,"originY":3,"boxEndX":6,"boxEndY":3,"moveX":6,"moveY":3,"xlabel":"1"}' \
  lookup --patterns "$work/five.txt" "$(row3 ..RRRR...)"
expect_json lookup-half-turn '{"found":2,"originX":1,"originY":3,"boxEndX":5,"boxEndY":3,"moveX":1,"moveY":3,"xlabel":""}' \
  lookup --patterns "$work/five.txt" "$(row3 ..BBBBR..)"
# With nothing found the cells carry no meaning.
out="$("$lab" lookup --patterns "$work/five.txt" "$(row3 ..BRBB...)")"
case "$out" in
  '{"found":0,'*'"xlabel":""}') ;;
  *) fail "lookup-none: $out" ;;
esac

expect_usage board-short winline red "RRRR"
expect_usage board-long-row winline red "RRRRR.....${redRow0:9}"
expect_usage board-ten-rows winline red "$redRow0/........."
expect_usage board-character winline red "RRRRX${redRow0:5}"
expect_usage colour winline green "$redRow0"
printf '1 2 3 4 5 6 7 8\n' >"$work/eight.txt"
expect_usage pattern-eight-words lookup --patterns "$work/eight.txt" "$empty"
printf '1 2 3 4 5 6 7 8 1FFFFFFFF\n' >"$work/wide.txt"
expect_usage pattern-33-bits lookup --patterns "$work/wide.txt" "$empty"
printf '1 2 3 4 5 6 7 8 zz\n' >"$work/hex.txt"
expect_usage pattern-not-hex lookup --patterns "$work/hex.txt" "$empty"
expect_usage pattern-missing lookup --patterns "$work/none.txt" "$empty"
expect_usage move-count-high strategy "$empty" --move-count 82
expect_usage move-count-negative strategy "$empty" --move-count -1
expect_usage games-zero selfplay --games 0 --seed 1 --opponent greedy
expect_usage seed-too-big selfplay --games 1 --seed 4294967296 --opponent greedy
expect_usage unknown-option selfplay --gmaes 5 --seed 1 --opponent greedy
expect_usage unknown-opponent selfplay --games 1 --seed 1 --opponent clever
expect_usage unknown-subcommand perft
expect_usage no-subcommand

# Self-play: the same seed gives the same games, and a fixed seed its known summary.
args=(selfplay --games 200 --seed 2026 --opponent greedy)
first="$("$lab" "${args[@]}" --log "$work/log1" --save-patterns "$work/p1")"
second="$("$lab" "${args[@]}" --log "$work/log2" --save-patterns "$work/p2")"
[ "$first" = "$second" ] || fail "selfplay summary differs between two runs"
cmp -s "$work/log1" "$work/log2" || fail "selfplay log differs between two runs"
cmp -s "$work/p1" "$work/p2" || fail "selfplay patterns differ between two runs"
[ "$(wc -l <"$work/log1")" -eq 200 ] || fail "selfplay log has not one line a game"
golden='{"games":200,"blueWins":13,"redWins":187,"draws":0,"level":13,"blocks":[{"from":1,"to":100,"blueWins":11,"redWins":89,"draws":0},{"from":101,"to":200,"blueWins":2,"redWins":98,"draws":0}]}'
[ "$first" = "$golden" ] || fail "selfplay signature changed: $first"
sum="$(sha256sum <"$work/p1" | cut -d' ' -f1)"
[ "$sum" = "5b1b06f3ac43db2883975342b969e2dcef2e93525953f0938c7762da4b50e8b6" ] ||
  fail "selfplay learned patterns changed: $sum"
# The saved table loads back and carries its level into the next run.
out="$("$lab" selfplay --games 1 --seed 5 --opponent random --first computer --patterns "$work/p1")"
case "$out" in
  *'"level":1'[3-4]*) ;;
  *) fail "selfplay from saved patterns: $out" ;;
esac

# The learning curve: one point per block of 100 games for the blue wins and for the level; the
# summary stays the same. Progress goes to standard error only when that is a terminal.
out="$("$lab" selfplay --games 250 --seed 2026 --opponent greedy --curve "$work/curve.svg" 2>"$work/err")"
[ -s "$work/err" ] && fail "selfplay wrote progress to a file: $(cat "$work/err")"
case "$out" in
  '{"games":250,"blueWins":'*) ;;
  *) fail "selfplay with --curve: $out" ;;
esac
head -c 4 "$work/curve.svg" | grep -q '<svg' || fail "curve is not an SVG"
for series in blue-wins level; do
  points="$(grep -o "class=\"$series\"[^>]*points=\"[^\"]*\"" "$work/curve.svg" | sed 's/.*points="//; s/"$//')"
  [ "$(wc -w <<<"$points")" -eq 3 ] || fail "curve $series has not three points: $points"
done
# Help: the subcommands, and each subcommand's own help with its options, however it is asked.
"$lab" --help >"$work/help" 2>&1 || fail "--help: exit $?"
for sub in winline strategy lookup selfplay brain inspect verify write hof save; do
  grep -q "^  $sub " "$work/help" || fail "--help does not list $sub"
  for ask in "$sub --help" "$sub -h" "help $sub" "$sub --games 5 --help"; do
    # shellcheck disable=SC2086
    "$lab" $ask >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 0 ] && [ ! -s "$work/err" ] || fail "$ask: exit $rc, $(cat "$work/err")"
    grep -q "^Usage: quintor-lab $sub " "$work/out" || fail "$ask: not the help of $sub: $(head -3 "$work/out")"
  done
done
"$lab" selfplay --help | grep -q -- '--curve FILE.svg' || fail "selfplay --help does not name --curve"
"$lab" write --help | grep -q -- '--password-stdin' || fail "write --help does not name --password-stdin"
# Options take their value after a blank or an '='; each is given once.
expect_json winline-equals '{"found":false}' winline blue "$redRow0"
out="$("$lab" strategy --move-count=3 "$empty")" && [[ "$out" == *'"best":100,'* ]] || fail "--move-count=3: $out"
expect_usage option-twice strategy "$empty" --move-count 3 --move-count 4
expect_usage flag-twice write --patterns x --name a --out y --password-stdin --password-stdin
expect_usage value-missing strategy "$empty" --move-count
expect_usage too-many-words winline red "$redRow0" extra
"$lab" strategy "$empty" --move-count 3 --colour red >/dev/null 2>"$work/err"
[ "$(cat "$work/err")" = "quintor-lab: unknown option --colour" ] || fail "unknown option: $(cat "$work/err")"
expect_usage curve-unwritable selfplay --games 1 --seed 1 --opponent greedy --curve "$work/no/such/dir/c.svg"
# The result files are opened before the first game: a path that cannot be written, a FIFO or a
# link fails at once (a million games would take minutes), and nothing is written through a link.
mkfifo "$work/fifo"
echo kept >"$work/target"
ln -s "$work/target" "$work/link"
for option in --log --curve --save-patterns; do
  for bad in "$work/no/such/dir/f" "$work/fifo" "$work/link"; do
    timeout 20 "$lab" selfplay --games 1000000 --seed 1 --opponent greedy "$option" "$bad" \
      >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] ||
      fail "$option $bad: exit $rc, $(cat "$work/out" "$work/err")"
  done
done
[ "$(cat "$work/target")" = kept ] || fail "a result was written through a link"
# Ctrl+C ends a run after the game being played (sent once the first game is logged): the games
# so far are summed up, logged, saved and drawn, and the exit status is 130.
# (timeout passes the signal on; it ends a run that does not stop.)
timeout 60 "$lab" selfplay --games 1000000 --seed 1 --opponent greedy --log "$work/int.log" \
  --save-patterns "$work/int.txt" --curve "$work/int.svg" >"$work/int.json" 2>"$work/int.err" &
run=$!
tries=0
until [ -s "$work/int.log" ] || [ "$tries" -ge 1000000 ]; do tries=$((tries + 1)); done
kill -INT "$run"
wait "$run"
rc=$?
played="$(wc -l <"$work/int.log")"
[ "$rc" -eq 130 ] || fail "interrupted run: exit $rc"
grep -q "^{\"games\":$played,\"blueWins\":" "$work/int.json" || fail "interrupted run: $(cat "$work/int.json"), $played logged"
[ "$(cat "$work/int.err")" = "quintor-lab: interrupted after game $played" ] || fail "interrupted run: $(cat "$work/int.err")"
level="$(grep -o '"level":[0-9]*' "$work/int.json" | cut -d: -f2)"
[ "$(grep -c . "$work/int.txt")" = "$level" ] && grep -q '<svg' "$work/int.svg" ||
  fail "interrupted run: the patterns or the curve were not written"

if command -v script >/dev/null; then
  script -qec "$lab selfplay --games 300 --seed 1 --opponent greedy >/dev/null" /dev/null >"$work/tty"
  grep -q 'selfplay: 300 of 300 games, level' "$work/tty" || fail "no progress on a terminal: $(cat "$work/tty")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "quintor-lab command line: all checks passed"
