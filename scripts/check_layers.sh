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

# Records are private: the flow controller (Game) and the main window (MainWindow)
# declare no public data member. Within the class's own braces, in a public section, a
# declaration ending in ';' whose name part (before '=' or '{', template arguments left out) has
# no '(' is a data member; types, aliases, constants, friends and statics are not.
public_data_members() {  # file class
  awk -v cls="$2" '
    !inClass && ($0 ~ "^(class|struct) " cls "[ :{]" || $0 ~ "^(class|struct) " cls "$") {
      inClass = 1; depth = 0; parens = 0; pub = ($1 == "struct")
    }
    inClass {
      line = $0; sub(/\/\/.*/, "", line)
      if (depth == 1 && parens == 0) {
        if (line ~ /^[ \t]*public:/) pub = 1
        else if (line ~ /^[ \t]*(private|protected):/) pub = 0
        else if (pub && line ~ /;[ \t]*$/ &&
                 line !~ /^[ \t]*(using|friend|static|enum|struct|class|typedef|template|Q_[A-Z_]+)[ \t(]/) {
          name = line
          while (name ~ /<[^<>]*>/) gsub(/<[^<>]*>/, "", name)
          sub(/[={].*/, "", name)
          if (name !~ /\(/ && name !~ /operator/) print FNR ": " $0
        }
      }
      opened = gsub(/\{/, "{", line); closed = gsub(/\}/, "}", line)
      depth += opened - closed
      parens += gsub(/\(/, "(", line) - gsub(/\)/, ")", line)
      if (opened > 0) seen = 1
      if (seen && depth <= 0) exit
    }' "$1"
}
for record in play/flow.h:Game store/store.h:Store ui/main_window.h:MainWindow; do
  file=${record%%:*} class=${record##*:}
  [ -f "$file" ] || continue
  while IFS= read -r member; do
    fail "$file:$member: $class's data members are private"
  done < <(public_data_members "$file" "$class")
done

# The window and the controller wait in states that events end. The only nested event loops are
# those of the modal windows the game has: the message box and the open-file dialog
# (ToolkitDialogs), the help window and the hall of fame, each shown from its one function. A
# modal exec() anywhere else in ui/ or play/, a static dialog function (which runs one too), or
# a loop of their own (QEventLoop, processEvents) is refused.
allowed_loops=" ui/dialogs.cpp:ToolkitDialogs::chooseKnowledgeFile ui/dialogs.cpp:ToolkitDialogs::askOkCancel
  ui/help_window.cpp:HelpWindow::showHelp ui/hall_of_fame_window.cpp:HallOfFameWindow::showHallOfFame "
while IFS= read -r hit; do
  fail "${hit%%:*} runs a nested event loop: wait in a state that an event ends instead"
done < <(grep -rnE '\b(QEventLoop|processEvents|sendPostedEvents)\b|\b(QMessageBox::(question|information|warning|critical|about)|Q(File|Input|Color|Font)Dialog::get[A-Za-z]*)\b' \
           ui play 2>/dev/null || true)
while IFS= read -r hit; do
  where=${hit%% *}
  [[ " $(echo $allowed_loops) " == *" ${where} "* ]] ||
    fail "${hit#* } runs a modal loop (exec) in ${where##*:}: only the game's modal windows may"
done < <(find ui play -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort | while IFS= read -r file; do
           awk -v file="$file" '
             /^[A-Za-z].*[A-Za-z_0-9]+::~?[A-Za-z_0-9]+\(/ {
               fn = $0; sub(/\(.*/, "", fn); n = split(fn, w, /[ \t*&]+/); fn = w[n]
             }
             { code = $0; sub(/\/\/.*/, "", code) }
             code ~ /(^|[^A-Za-z_0-9])exec[ \t]*\(/ { print file ":" fn " " file ":" FNR }' "$file"
         done)

# The texts the program shows are defined once, in the catalogue (text/catalogue.cpp): no
# string outside it holds a word of its Dutch texts.
python3 scripts/check_texts.py . || fail "texts outside the catalogue"

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures upward or sideways uses" >&2
  exit 1
fi
echo "layer check: every include and link points down"
