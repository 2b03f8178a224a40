/*
 * Turns quintor-lab's command line into a subcommand name and an Arguments value, and builds every
 * help text. One static table of subcommands, each a list of entries, feeds both the help and a
 * CLI11 parser built for the one subcommand named in argv[1]. CLI11 binds options, flags and
 * positionals into a Parser's maps and vectors while letting unknown words through.
 * parseCommandLine then checks those words for unknown options and repeats itself, and copies what
 * was given into Arguments. Summaries and footers pass through withGameWords, which swaps markers
 * for the game's catalogue words.
 */
#include "tools/lab_cli.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "text/catalogue.h"
#include "tools/parse.h"

namespace quintor::lab {

namespace {

// One row of a subcommand's table. The same three texts feed the synopsis, the CLI11 help and
// isRequired, which reads the end of the description.
struct Entry {
    const char* name;         // "--games", or the positional's name
    // The synopsis prints it after a positional's or an option's name; a flag's synopsis shows
    // only its name, so a flag's empty type is never printed.
    const char* type;         // what the value is, as the help shows it; "" for a flag
    const char* description;  // one line of help
};

// One subcommand: its options, flags and positional arguments (in order) and its help.
struct Subcommand {
    const char* name;
    const char* summary;
    // Bound to CLI11 in this order and copied to Arguments in this order; words CLI11 does not
    // bind come after them.
    std::vector<Entry> positionals;
    std::vector<Entry> options;
    std::vector<Entry> flags;
    // Passed through withGameWords before CLI11 shows it, as the summary is; the entries'
    // descriptions are not, so they carry no markers.
    const char* footer;
};

// Shown above the subcommand list of the main help only.
constexpr const char* mainDescription = R"(quintor-lab - the headless face of the Quintor engine

Every subcommand but brain prints one JSON object on stdout and exits 0. Bad input exits 2
with a one-line message on stderr and prints nothing on stdout.
)";

// Appended after the synopsis lines in the main help.
constexpr const char* mainFooter =
    R"(A BOARD is 9 rows separated by '/', row 0 (the top row) first, each row 9 characters with
column A first: '.' empty, 'R' red, 'B' blue. Example of red five in row 0:
  RRRRR..../........./........./........./........./........./........./........./.........

A pattern FILE has one pattern a line: nine 32-bit words in hexadecimal ("0x" optional)
separated by spaces, word 0 first; at most 1000 lines; blank lines and lines starting with
'#' are ignored.

"quintor-lab SUBCOMMAND --help" (or "quintor-lab help SUBCOMMAND") shows a subcommand's help.)";

// Built on the first call (a function-local static) and shared by the help and the parser. The
// order here is the order of the main help's list and synopsis, and findSubcommand returns the
// first entry whose name matches.
const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> all = {
        {"winline",
         "The first five in a row of a colour on a board.",
         {{"COLOUR", "red|blue", "the colour whose five is looked for"},
          {"BOARD", "BOARD", "the board (see quintor-lab --help)"}},
         {},
         {},
         R"(Scans rows, columns, falling and rising diagonals:
{"found":true,"startX":..,"startY":..,"endX":..,"endY":..} or {"found":false}.)"},
        {"strategy",
         "The basic strategy's score table and candidates before its random draw.",
         {{"BOARD", "BOARD", "the board (see quintor-lab --help)"}},
         {{"--move-count", "N", "the moves played so far, 0..81 (required)"}},
         {},
         R"({"scores":[[9 numbers] x 9 rows, indexed [y][x]],"best":S,"candidates":[[x,y],...]}.)"},
        {"lookup",
         "The computer's pattern lookup on a board.",
         {{"BOARD", "BOARD", "the board (see quintor-lab --help)"}},
         {{"--patterns", "FILE", "the pattern file to look up (required)"}},
         {},
         R"({"found":0|1|2,"originX":..,"originY":..,"boxEndX":..,"boxEndY":..,"moveX":..,
 "moveY":..,"xlabel":"..."}  (0 none, 1 attack, 2 defence).)"},
        {"selfplay",
         "Plays games of \"{selfLearning}\": the computer learns from every blue win.",
         {},
         {{"--games", "N", "games to play, 1..1000000 (required)"},
          {"--seed", "S", "the seed of the games' random draws, 0..4294967295 (required)"},
          {"--opponent", "random|greedy", "blue is a bot of the lab"},
          {"--opponent-cmd", "\"PROGRAM ARGS...\"", "blue is an outside gomoku engine"},
          {"--turn-ms", "N", "the engine's turn time in ms (default 1000)"},
          {"--random-opening", "K", "the engine's first K moves of every game at random, 0..40"},
          {"--block", "N", "games in a block of the summary and the curve (default 100)"},
          {"--first", "human|computer|alternate", "who begins (default alternate: blue game 1)"},
          {"--patterns", "FILE", "start from a pattern file"},
          {"--knowledge", "FILE.fivo", "start from a knowledge file (must load without error)"},
          {"--save-patterns", "FILE", "write the final table as a pattern file"},
          {"--log", "FILE", "write one JSON line per game"},
          {"--curve", "FILE.svg", "write the learning curve as an SVG plot"}},
         {{"--verbose", "", "the engine's MESSAGE and DEBUG lines to stderr as \"engine: ...\""}},
         R"(Plays N games of the mode "{selfLearning}" through the game's own engine: the computer is red,
blue is a bot (--opponent) or an outside engine (--opponent-cmd), and the computer learns from
every blue win. The files of --save-patterns, --log and --curve are opened before the first
game (regular files only, never a link or a FIFO). The curve shows blue's wins in each block
of games and the level after it. When standard error is a terminal, the run shows its
progress there (games played, level, games per second).

The bot "random" plays a random empty cell; "greedy" completes its own five, else blocks red's
five, else plays on the red-free lines holding the most blue stones. The same seed gives the
same games.

{"games":N,"blueWins":..,"redWins":..,"draws":..,"level":..,
 "blocks":[{"from":1,"to":100,"blueWins":..,"redWins":..,"draws":..},...]}

--opponent-cmd plays blue by an outside gomoku engine: PROGRAM (searched on PATH) is started
once, in a process group of its own, and spoken to in the engines' text protocol on its
standard input and output (START 9, INFO rule 0 (five or more in a row), INFO timeout_turn N
(--turn-ms), INFO timeout_match 0, INFO max_memory 0, ABOUT, then BEGIN, TURN x,y or
BOARD ... DONE, RESTART between games, END at the end; x,y is column,row from 0). An engine
whose answer to ABOUT holds quintor_random_position="1" ("quintor-lab brain" does) is also
told INFO quintor_random_position P before each move, the place in the game's random sequence
where a lab bot would draw. --random-opening K plays the engine's first K moves of every game
at random (from the seed), so that a deterministic engine still gives varied games.

The summary and every block also count "aborted" games, and "abortedGames" lists
[{"game":..,"reason":..}]: an answer that is not a move or a cell off the board or taken
aborts that game (nothing is learned from it); what the engine still sends about it is
dropped before RESTART. A move gets the turn time plus a margin (a quarter of it, at least
250 ms), however many MESSAGE, DEBUG or other lines come first; START and ABOUT get 5 s. No
answer in time, or the engine leaving or crashing, ends the run: the games so far are summed
up, logged, saved and drawn, the reason goes to stderr and the exit status is 1. Ctrl+C does
the same with the exit status 130. An engine that cannot be started or refuses START 9 exits
1 with a message and no summary. After END the engine has 500 ms to leave; then its process
group is killed.

Example, the computer against the lab's greedy bot as an engine, in blocks of 25:
  quintor-lab selfplay --games 300 --seed 1 --block 25 --curve curve.svg \
    --opponent-cmd "quintor-lab brain --bot greedy --seed 1"
gives the same games as --opponent greedy with the same seed.)"},
        {"brain",
         "Answers the gomoku engines' text protocol on stdin and stdout, as an engine.",
         {},
         {{"--bot", "computer|greedy|random", "who plays (default computer)"},
          {"--knowledge", "FILE.fivo", "the computer's patterns (--bot computer only)"},
          {"--seed", "S", "fixes its random draws (default: the clock)"}},
         {},
         R"(For a manager or another program (prints no JSON): START 9 gets OK (any other size, and
RECTSTART, ERROR), RESTART OK, BEGIN, TURN x,y and BOARD ... DONE a move "x,y" (column, row
from 0), TAKEBACK x,y OK, ABOUT its name (with quintor_random_position="1": it reads INFO
quintor_random_position P), INFO is read, END ends it with exit 0, anything else gets
UNKNOWN; a line of more than 1024 characters gets ERROR. "computer" plays the computer's
choice, the pattern lookup with the patterns of --knowledge, then the basic strategy; "greedy"
and "random" are the bots of selfplay. It never writes the knowledge file: a brain is not told
that it lost.
Example: printf 'START 9\nBEGIN\nEND\n' | quintor-lab brain --seed 1)"},
        {"inspect",
         "What a knowledge file holds, damaged or not.",
         {{"FILE.fivo", "FILE.fivo", "the knowledge file"}},
         {},
         {},
         R"(Reads a knowledge file as the game loads it (never the password code); exits 0 whatever
the status:
{"status":"ok"|"read error"|"checksum error"|"format error","owner":"..",
 "passwordSet":true|false,"headerLevel":..,"date":"D-M-YYYY","records":..,
 "patterns":[[9 numbers],...]}  (date "" and no records when the header is missing).)"},
        {"verify",
         "The level the game plays with after loading a knowledge file.",
         {{"FILE.fivo", "FILE.fivo", "the knowledge file"}},
         {},
         {},
         R"({"status":..,"level":..}: 0 unless the status is ok. Exits 0 when the status is ok, 1
otherwise.)"},
        {"write",
         "Writes a knowledge file dated today from a pattern file.",
         {},
         {{"--patterns", "FILE", "the patterns (required)"},
          {"--name", "NAME", "the owner: 1 to 10 letters and digits (required)"},
          {"--out", "FILE.fivo", "the file to write (required)"}},
         {{"--password-stdin", "", "the password from the first line of stdin"},
          {"--empty-password", "", "with --password-stdin: an empty line is no password"}},
         R"(Writes through the game's own save; the hall of fame is not touched. --password-stdin
reads the password (up to 10 characters the password field accepts) from the first line of
stdin; an empty line (or none) is refused unless --empty-password is given. Without
--password-stdin the file has no password. A pattern file must be a regular file of at most
1 MiB.
{"status":"ok","level":..,"bytes":..}, or {"status":"failed"} and exit 1.)"},
        {"hof",
         "The hall of fame as the game reads it, best first.",
         {{"FILE", "FILE", "the hall of fame file"}},
         {},
         {},
         R"({"entries":[{"rank":1,"name":"..","level":..,"date":"D-M-YYYY"},...]}
A file that is missing or cannot be read says so on stderr and exits 1.)"},
        {"save",
         "The main window's part in \"{save}\", without a screen.",
         {},
         {{"--data", "DIR", "the existing data folder (required)"},
          {"--open", "FILE.fivo", "opened first, as a file named on the program's command line"},
          {"--name", "NAME", "typed into the name field"},
          {"--patterns", "FILE", "replaces the knowledge before the save"}},
         {{"--password-stdin", "", "types the first line of stdin as the password, then OK"},
          {"--empty-password", "", "with --password-stdin: an empty line is no password"}},
         R"(Plays the main window's part in a save, in the menu of "{selfLearning}", with DIR as the data
folder: opens FILE.fivo (role, name field, knowledge), types NAME into the name field (ignored
while the field is disabled, as for a user; an owner becomes a new player), types the password
and presses OK, replaces the knowledge by the patterns of FILE, then presses "{save}" and
answers OK to "{deleteKnowledge}". Refusals, the hall of fame and its lock are the game's
own. The password and pattern file are taken as by write. When FILE.fivo does not open
("{readError}", "checksum error", "format error"), nothing is saved and the exit status is 1.
{"message":"..","role":"{roleNew}"|"{roleUser}"|"{roleOwner}","level":..,"status":".."}: the message
line and the role and level after the save (or after the failed open), and what the last command
did, one English word that scripts can rely on: "saved", "savedUnranked" (the knowledge file
written, the hall of fame not), "writeFailed", "deleted", "deleteFailed",
"nameTaken", "notPermitted", "noName", "folderNotMade", "loadFailed", ...)"},
    };
    return all;
}

// The help names the game's own words ("{save}" for the button's caption): they come from the
// catalogue.
std::string withGameWords(std::string text) {
    // Each marker is replaced by the catalogue's text for its id; a brace-enclosed word not listed
    // here stays as written.
    static const std::pair<const char*, TextId> gameWords[] = {
        {"{selfLearning}", TextId::selfLearning},
        {"{save}", TextId::save},
        {"{deleteKnowledge}", TextId::deleteKnowledgeQuestion},
        {"{readError}", TextId::readError},
        {"{roleNew}", TextId::roleNewPlayer},
        {"{roleUser}", TextId::roleUser},
        {"{roleOwner}", TextId::roleOwner},
    };
    for (const auto& [marker, id] : gameWords) {
        const std::string_view name = marker;
        // Every occurrence of a marker is replaced, not only the first; each search starts again
        // where the last replacement began.
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), words(id));
    }
    return text;
}

// A linear search by exact name; nullptr when none matches. For "help NAME" that means the main
// help, and for a subcommand word it means an unknown-subcommand error.
const Subcommand* findSubcommand(const std::string& name) {
    for (const Subcommand& s : subcommands())
        if (name == s.name) return &s;
    return nullptr;
}

// An option counts as required when its description ends in "(required)", e.g. "games to play,
// 1..1000000 (required)". The mark only shapes the synopsis; the subcommands enforce what they
// need through Arguments::required.
bool isRequired(const Entry& e) {
    const std::string_view text = e.description;
    constexpr std::string_view mark = "(required)";
    return text.size() >= mark.size() && text.substr(text.size() - mark.size()) == mark;
}

// "quintor-lab NAME POSITIONALS --required V [--optional V] [--flag]"
std::string synopsis(const Subcommand& s) {
    // For strategy this gives "  quintor-lab strategy BOARD --move-count N". For write it gives "
    // quintor-lab write --patterns FILE --name NAME --out FILE.fivo [--password-stdin]
    // [--empty-password]".
    std::string line = std::string("  quintor-lab ") + s.name;
    for (const Entry& e : s.positionals) line += std::string(" ") + e.type;
    for (const Entry& e : s.options)
        line += isRequired(e) ? std::string(" ") + e.name + " " + e.type
                              : std::string(" [") + e.name + " " + e.type + "]";
    for (const Entry& e : s.flags) line += std::string(" [") + e.name + "]";
    return line;
}

// A CLI11 app used only for its help text. Each subcommand is registered by name and summary so
// CLI11 lists them, and the footer stacks every subcommand's synopsis before the notes on boards
// and pattern files. These subcommands get no options and are never parsed.
std::string mainHelp() {
    CLI::App app{mainDescription, "quintor-lab"};
    std::string footer = "Synopsis:\n";
    for (const Subcommand& s : subcommands()) {
        app.add_subcommand(s.name, withGameWords(s.summary));
        footer += synopsis(s) + "\n";
    }
    app.footer(footer + "\n" + mainFooter);
    return app.help();
}

// The subcommand's parser; the values land in `values` (an option's every value, so that a
// second one can be told), `counts` (how often each flag was given) and `positionals`.
struct Parser {
    CLI::App app;
    // One vector per option, bound with TakeAll, so a repeated option lands here twice instead of
    // overwriting the first value; parseCommandLine rejects any vector holding more than one.
    std::map<std::string, std::vector<std::string>> values;
    // Bound through add_flag, which counts each time the flag is given, so a repeated flag shows
    // as 2 or more.
    std::map<std::string, int> counts;
    // Sized to the subcommand's positionals before binding, so each element can be bound by
    // reference and the vector never grows afterwards; an element stays empty unless CLI11 fills
    // it.
    std::vector<std::string> positionals;

    // values[e.name] and counts[e.name] create their map entries here, so every option and flag of
    // the subcommand has an entry even when not given. CLI11 keeps references into them, which
    // std::map insertions leave valid.
    explicit Parser(const Subcommand& s)
        : app(withGameWords(s.summary), std::string("quintor-lab ") + s.name),
          positionals(s.positionals.size()) {
        // Unknown words are told by the lab in its own words, after the parse.
        app.allow_extras();
        for (std::size_t i = 0; i < s.positionals.size(); ++i)
            app.add_option(s.positionals[i].name, positionals[i], s.positionals[i].description)
                ->type_name(s.positionals[i].type);
        // expected(1) and allow_extra_args(false) make each option take exactly the next word.
        // "--games 5 6" leaves 6 as an extra word, and "--games" with nothing after it raises
        // ArgumentMismatch.
        for (const Entry& e : s.options)
            app.add_option(e.name, values[e.name], e.description)
                ->type_name(e.type)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                ->expected(1)
                ->allow_extra_args(false);
        for (const Entry& e : s.flags) app.add_flag(e.name, counts[e.name], e.description);
        app.footer(withGameWords(s.footer));
    }
};

}  // namespace

// Counts the bound positionals and the extra words together, since parseCommandLine appends both
// to the same list; a stray word therefore shows as a wrong count.
void Arguments::expectPositional(std::size_t n, const char* usage) const {
    if (positional.size() != n) throw UsageError(std::string("usage: ") + usage);
}

// nullptr when the option was not given; otherwise a pointer into `options`, valid as long as this
// Arguments lives.
const std::string* Arguments::option(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? nullptr : &it->second;
}

const std::string& Arguments::required(const std::string& name) const {
    const std::string* v = option(name);
    if (!v) throw UsageError("missing option " + name);
    return *v;
}

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::ostream& help) {
    // Without a subcommand word nothing is parsed; main turns this into exit 2 with the message on
    // stderr, not the help.
    if (argc < 2) throw UsageError("no subcommand; see quintor-lab --help");
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        // Only "help NAME" with a known NAME picks a subcommand's help. "--help", "-h", "help"
        // alone, or help with an unknown name all print the main help.
        const Subcommand* asked = argc > 2 && name == "help" ? findSubcommand(argv[2]) : nullptr;
        // A Parser is built here only for its help text; nothing is parsed.
        help << (asked ? Parser(*asked).app.help() : mainHelp());
        return std::nullopt;
    }
    const Subcommand* sub = findSubcommand(name);
    if (!sub) throw UsageError("unknown subcommand '" + name + "'; see quintor-lab --help");
    Parser parser(*sub);
    try {
        // The subcommand's word stands where the program's name would.
        parser.app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
        // CLI11 reports --help or -h after the subcommand through this exception. The help goes to
        // `help`, and nullopt tells main to exit 0.
        help << parser.app.help();
        return std::nullopt;
    } catch (const CLI::ArgumentMismatch& e) {
        // The one mismatch a value-taking option can have: its value is missing.
        const std::string what = e.what();
        // Keeps the text before the first colon of CLI11's message as the option's name; a message
        // with no colon is kept whole.
        throw UsageError("option " + what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        // Any other CLI11 failure becomes a usage error carrying CLI11's own text, which main
        // turns into exit 2.
        throw UsageError(e.what());
    }
    CommandLine line;
    line.subcommand = name;
    Arguments& args = line.arguments;
    // remaining() holds the words CLI11 did not bind. One that starts with '-' and is longer than
    // "-" is an unknown option, named without any "=value": "--gmaes=5" gives "unknown option
    // --gmaes". A lone "-" goes on as a positional.
    for (const std::string& extra : parser.app.remaining())
        if (extra.rfind("-", 0) == 0 && extra.size() > 1)
            throw UsageError("unknown option " + extra.substr(0, extra.find('=')));
    // An option's vector is empty when the option was not given and holds one value when given
    // once. An option missing from `options` is what Arguments::option reports as nullptr.
    for (const auto& [option, given] : parser.values) {
        if (given.size() > 1) throw UsageError("option " + option + " given twice");
        if (!given.empty()) args.options[option] = given.front();
    }
    // A count of 0 leaves the flag out of the set, so Arguments::flag is false for it.
    for (const auto& [flag, count] : parser.counts) {
        if (count > 1) throw UsageError("option " + flag + " given twice");
        if (count == 1) args.flags.insert(flag);
    }
    // Only the positionals CLI11 filled are copied, in table order. For "winline red" this gives
    // ["red"], which expectPositional(2) then rejects.
    for (std::size_t i = 0; i < sub->positionals.size(); ++i)
        if (parser.app.get_option(sub->positionals[i].name)->count() > 0)
            args.positional.push_back(parser.positionals[i]);
    // Extra plain words come after the bound positionals, so too many words fail the subcommand's
    // expectPositional count instead of being dropped.
    for (const std::string& extra : parser.app.remaining()) args.positional.push_back(extra);
    return line;
}

}  // namespace quintor::lab
