#!/usr/bin/env bash
# The layers point down only: app -> ui -> {store, play} -> learn -> game. Fails, naming the
# line, when a source file includes a header of a layer above its own or beside it, or when a
# folder's CMake library links one. Usage: scripts/check_layers.sh [source tree]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What each folder may include and link (itself included). tests/, bench/ and fuzz/ sit on top
# and may use everything; nothing here may use them.
declare -A allowed=(
  [text]="text"
  [game]="game text"
  [learn]="learn game text"
  [play]="play learn game text"
  [store]="store learn game text"
  [ui/widgets]="ui/widgets"
  [ui/help]="ui/help"
  [ui]="ui ui/widgets ui/help assets store play learn game text"
  [app]="app ui ui/widgets ui/help assets store play learn game text"
  [tools]="tools store play learn game text"
  [assets]="assets ui/help"
)
# The CMake library of each folder.
declare -A layer_of_target=(
  [quintor_text]=text [quintor_game]=game [quintor_learn]=learn [quintor_play]=play [quintor_store]=store
  [quintor_widgets]=ui/widgets [quintor_help]=ui/help [quintor_ui]=ui [quintor_assets]=assets
  [quintor_tools]=tools [quintor]=app
)

layer_of() {
  case "$1" in
    ui/widgets/*) echo ui/widgets ;;
    ui/help/*) echo ui/help ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

may_use() {  # layer, used layer
  [[ " ${allowed[$1]} " == *" $2 "* ]]
}

failures=0
fail() {
  echo "layer check: $*" >&2
  failures=$((failures + 1))
}

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    layer=$(layer_of "$file")
    [ "$layer" = "$folder" ] || continue  # ui/ lists ui/widgets/ files too; they answer to ui/widgets
    while IFS=: read -r line header; do
      used=$(layer_of "$header")
      [ -n "$used" ] || continue  # beside the file
      may_use "$layer" "$used" ||
        fail "$file:$line includes \"$header\": $layer may use only ${allowed[$layer]}"
    done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                    h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
                    print FNR ":" h }' "$file")
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \))

  cmake="$folder/CMakeLists.txt"
  [ -f "$cmake" ] || continue
  # Every target_link_libraries call, joined onto one line.
  while IFS= read -r call; do
    for word in $call; do
      word=${word//[()]/}
      [ -n "${layer_of_target[$word]:-}" ] || continue
      used=${layer_of_target[$word]}
      [ "$used" = "$folder" ] && continue
      may_use "$folder" "$used" || fail "$cmake links $word: $folder may use only ${allowed[$folder]}"
    done
  done < <(tr '\n' ' ' <"$cmake" | grep -o 'target_link_libraries([^)]*)' || true)
done

# learn/ reports to nobody: it returns outcomes. No port or widget header reaches it, not even
# one of its own layer's ports.
while IFS= read -r hit; do
  fail "${hit%%:*} includes a port or widget header: learn/ returns outcomes instead"
done < <(grep -rnE '^[ \t]*#[ \t]*include[ \t]*[<"]([^">]*/)?(ports\.h|Q[A-Za-z]+|ui/[^">]*)[">]' learn \
           2>/dev/null || true)

# The engine and the store report texts by their ids: only the windows and quintor-lab turn
# them into words, through the catalogue.
while IFS= read -r hit; do
  fail "${hit%%:*} includes the catalogue: report a TextId and let the window or the lab say it"
done < <(grep -rnE '^[ \t]*#[ \t]*include[ \t]*"text/catalogue\.h"' game learn play store \
           2>/dev/null || true)

# The flow controller owns its records: Game declares no public data member. Between "class
# Game" and its "private:", a line ending in ';' that is neither a function nor a type, alias,
# constant or friend is a data member.
if [ -f play/flow.h ]; then
  awk '/^class Game[ {]/ { inGame = 1; next }
       inGame && /^[ \t]*private:/ { exit }
       inGame && /^};/ { exit }
       inGame && /;[ \t]*(\/\/.*)?$/ && !/\(/ && !/^[ \t]*(\/\/|using|friend|static|enum|struct|class|typedef|template|public:|protected:)/ {
         print FNR ": " $0 }' play/flow.h |
    while IFS= read -r member; do
      echo "layer check: play/flow.h:$member: Game's records are private" >&2
      echo x
    done | grep -q x && fail "Game has public data members" || true
fi

# The window and the controller wait in states that events end, never in a loop of their own.
while IFS= read -r hit; do
  fail "${hit%%:*} runs a nested event loop: wait in a state that an event ends instead"
done < <(grep -rnE '\b(QEventLoop|processEvents)\b' ui play 2>/dev/null || true)

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures upward or sideways uses" >&2
  exit 1
fi
echo "layer check: every include and link points down"
