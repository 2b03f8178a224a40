// quintor-lab: the headless command-line face of the engine and the store. Every subcommand
// prints one JSON object on stdout; bad input exits 2 with one line on stderr and nothing on
// stdout.
#include <unistd.h>

#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/strategy.h"
#include "game/win.h"
#include "learn/match.h"
#include "store/hall_of_fame.h"
#include "store/knowledge_file.h"
#include "store/password.h"
#include "tools/curve.h"
#include "tools/headless_view.h"
#include "tools/json.h"
#include "tools/lab_save.h"
#include "tools/parse.h"
#include "tools/selfplay.h"

using namespace quintor;
using namespace quintor::lab;

namespace {

constexpr const char* helpText = R"(quintor-lab - the headless face of the Quintor engine

Usage: quintor-lab SUBCOMMAND ARGUMENTS...

Every subcommand prints one JSON object on stdout and exits 0. Bad input exits 2 with a
one-line message on stderr and prints nothing on stdout.

A BOARD is 9 rows separated by '/', row 0 (the top row) first, each row 9 characters with
column A first: '.' empty, 'R' red, 'B' blue. Example of red five in row 0:
  RRRRR..../........./........./........./........./........./........./........./.........

A pattern FILE has one pattern a line: nine 32-bit words in hexadecimal ("0x" optional)
separated by spaces, word 0 first; at most 1000 lines; blank lines and lines starting with
'#' are ignored.

Subcommands:
  winline red|blue BOARD
      The first five in a row of that colour, scanning rows, columns, falling and rising
      diagonals: {"found":true,"startX":..,"startY":..,"endX":..,"endY":..} or {"found":false}.

  strategy BOARD --move-count N
      The basic strategy's score table and candidate list before its random draw (N 0..81):
      {"scores":[[9 numbers] x 9 rows, indexed [y][x]],"best":S,"candidates":[[x,y],...]}.

  lookup --patterns FILE BOARD
      The computer's pattern lookup on BOARD with the patterns of FILE:
      {"found":0|1|2,"originX":..,"originY":..,"boxEndX":..,"boxEndY":..,"moveX":..,
       "moveY":..,"xlabel":"..."}  (0 none, 1 attack, 2 defence).

  selfplay --games N --seed S --opponent random|greedy [--first human|computer|alternate]
           [--patterns FILE | --knowledge FILE.fivo] [--save-patterns FILE] [--log FILE]
           [--curve FILE.svg]
      Plays N games (1..1000000) of the mode "zelflerend" through the game's own engine: the
      computer is red, a bot plays blue and the computer learns from every blue win. --first
      defaults to alternate (blue begins game 1). --patterns starts from a pattern file,
      --knowledge from the patterns of a knowledge file (which must load without error),
      --save-patterns writes the final table as one, --log writes one JSON line per game,
      --curve writes the learning curve as an SVG plot: blue's wins in each block of 100
      games and the level after it. When standard error is a terminal, the run shows its
      progress there (games played, level, games per second).
      The bot "random" plays a random empty cell; "greedy" completes its own five, else blocks
      red's five, else plays on the red-free lines holding the most blue stones. The same seed
      gives the same games.
      {"games":N,"blueWins":..,"redWins":..,"draws":..,"level":..,
       "blocks":[{"from":1,"to":100,"blueWins":..,"redWins":..,"draws":..},...]}

  inspect FILE.fivo
      Reads a knowledge file as the game loads it and shows what it holds, damaged or not
      (never the password code); exits 0 whatever the status:
      {"status":"ok"|"read error"|"checksum error"|"format error","owner":"..",
       "passwordSet":true|false,"headerLevel":..,"date":"D-M-YYYY","records":..,
       "patterns":[[9 numbers],...]}  (date "" and no records when the header is missing).

  verify FILE.fivo
      {"status":..,"level":..}: the level the game plays with after loading it (0 unless
      the status is ok). Exits 0 when the status is ok, 1 otherwise.

  write --patterns FILE --name NAME --out FILE.fivo [--password-stdin [--empty-password]]
      Writes a knowledge file dated today from a pattern file, through the game's own save;
      the hall of fame is not touched. NAME: 1 to 10 letters and digits. --password-stdin
      reads the password (up to 10 characters the password field accepts) from the first
      line of stdin; an empty line (or none) is refused unless --empty-password is given.
      Without --password-stdin the file has no password. A pattern file must be a regular
      file of at most 1 MiB.
      {"status":"ok","level":..,"bytes":..}, or {"status":"failed"} and exit 1.

  hof FILE
      The hall of fame as the game reads it, best first:
      {"entries":[{"rank":1,"name":"..","level":..,"date":"D-M-YYYY"},...]}

  save --data DIR [--open FILE.fivo] [--name NAME] [--password-stdin [--empty-password]]
       [--patterns FILE]
      Plays the main window's part in a save, in the menu of "zelflerend", with the existing
      folder DIR as the data folder: opens FILE.fivo as the program opens a file named on its
      command line (role, name field, knowledge), types NAME into the name field (ignored
      while the field is disabled, as for a user; an owner becomes a new player), types the
      password from the first line of stdin and presses OK, replaces the knowledge by the
      patterns of FILE, then presses "bewaren" and answers OK to "kennis verwijderen?".
      Refusals, the hall of fame and its lock are the game's own. The password and pattern
      file are taken as by write. When FILE.fivo does not open ("leesfout", "checksum error",
      "format error"), nothing is saved and the exit status is 1.
      {"message":"..","role":"nieuw"|"gebruiker"|"eigenaar","level":..}: the message line and
      the role and level after the save (or after the failed open).

  --help
      This text.
)";

// The words after the subcommand: options with a value and plain positional arguments.
struct Arguments {
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;

    std::set<std::string> flags;  // options without a value

    Arguments(int argc, char** argv, const std::set<std::string>& allowed,
              const std::set<std::string>& allowedFlags = {}) {
        for (int i = 2; i < argc; ++i) {
            std::string word = argv[i];
            if (allowedFlags.count(word)) {
                if (!flags.insert(word).second) throw UsageError("option " + word + " given twice");
            } else if (word.rfind("--", 0) == 0) {
                if (!allowed.count(word)) throw UsageError("unknown option " + word);
                if (i + 1 >= argc) throw UsageError("option " + word + " needs a value");
                if (options.count(word)) throw UsageError("option " + word + " given twice");
                options[word] = argv[++i];
            } else {
                positional.push_back(word);
            }
        }
    }
    void expectPositional(std::size_t n, const char* usage) const {
        if (positional.size() != n) throw UsageError(std::string("usage: ") + usage);
    }
    const std::string* option(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() ? nullptr : &it->second;
    }
    const std::string& required(const std::string& name) const {
        const std::string* v = option(name);
        if (!v) throw UsageError("missing option " + name);
        return *v;
    }
};

std::string winlineCommand(int argc, char** argv) {
    Arguments args(argc, argv, {});
    args.expectPositional(2, "quintor-lab winline red|blue BOARD");
    const std::string& colourName = args.positional[0];
    if (colourName != "red" && colourName != "blue")
        throw UsageError("colour must be red or blue, not '" + colourName + "'");
    const Board board = parseBoard(args.positional[1]);
    WinLine line;
    JsonWriter json;
    json.beginObject();
    if (findWinLine(board, colourName == "red" ? cellRed : cellBlue, line)) {
        json.field("found", true).field("startX", line.startX).field("startY", line.startY);
        json.field("endX", line.endX).field("endY", line.endY);
    } else {
        json.field("found", false);
    }
    return json.endObject().str();
}

std::string strategyCommand(int argc, char** argv) {
    Arguments args(argc, argv, {"--move-count"});
    args.expectPositional(1, "quintor-lab strategy BOARD --move-count N");
    Board board = parseBoard(args.positional[0]);
    const auto moveCount = parseCount(args.required("--move-count"), "--move-count", 0, 81);
    LineTable lines;
    buildLineTable(lines);
    StrategyAnalysis analysis;
    analyseStrategy(board, lines, static_cast<std::uint8_t>(moveCount), analysis);
    JsonWriter json;
    json.beginObject().key("scores").beginArray();
    for (int y = 0; y < 9; ++y) {
        json.beginArray();
        for (int x = 0; x < 9; ++x) json.value(analysis.scores.at(x, y).score);
        json.endArray();
    }
    json.endArray().field("best", analysis.best).key("candidates").beginArray();
    for (int i = 0; i < analysis.candidates.length; ++i) {
        const Cell c = analysis.candidates.cells[i];
        json.beginArray().value(c.x).value(c.y).endArray();
    }
    return json.endArray().endObject().str();
}

std::string lookupCommand(int argc, char** argv) {
    Arguments args(argc, argv, {"--patterns"});
    args.expectPositional(1, "quintor-lab lookup --patterns FILE BOARD");
    auto table = std::make_unique<KnowledgeTable>();
    loadPatternFile(args.required("--patterns"), *table);
    const Board board = parseBoard(args.positional[0]);
    BoardCensus census;
    recountBoard(board, census);
    PatternMatcher matcher;
    HeadlessView view;
    MatchResult match;
    const LookupResult found = matcher.findPatternMove(*table, board, census, match, &view);
    JsonWriter json;
    // The stored value: 0 none, 1 attack, 2 defence.
    json.beginObject().field("found", static_cast<int>(found));
    json.field("originX", match.originX).field("originY", match.originY);
    json.field("boxEndX", match.boxEndX).field("boxEndY", match.boxEndY);
    json.field("moveX", match.moveX).field("moveY", match.moveY);
    return json.field("xlabel", view.xlabel).endObject().str();
}

std::string dateText(const CalendarDate& date) {
    return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" +
           std::to_string(date.year);
}

QString pathArgument(const std::string& path) {
    return QString::fromLocal8Bit(path);
}

void loadKnowledgePatterns(const std::string& path, KnowledgeTable& table) {
    const KnowledgeFileContents contents = readKnowledgeFile(pathArgument(path), table);
    if (contents.status != FileStatus::ok)
        throw UsageError("knowledge file " + path + ": " +
                         std::string(fileStatusText(contents.status)));
}

// A one-line progress report of a long self-play run, redrawn on standard error about four times
// a second when that is a terminal; nothing otherwise.
class Progress {
  public:
    explicit Progress(long long games)
        : games_(games), shown_(isatty(STDERR_FILENO) == 1), start_(Clock::now()), last_(start_) {}
    void played(long long done, int level) {
        if (!shown_ || (done % 64 != 0 && done != games_)) return;
        const Clock::time_point now = Clock::now();
        if (done != games_ && now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\rselfplay: %lld of %lld games, level %d, %.0f games/s ", done,
                     games_, level, seconds > 0 ? double(done) / seconds : 0.0);
        std::fflush(stderr);
        drawn_ = true;
    }
    void finish() {
        if (drawn_) std::fputc('\n', stderr);
    }

  private:
    using Clock = std::chrono::steady_clock;
    long long games_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_, last_;
};

void writeLogLine(std::ostream& out, const GameLog& log) {
    JsonWriter json;
    json.beginObject()
        .field("game", log.game)
        .field("first", log.humanFirst ? "human" : "computer");
    json.key("moves").beginArray();
    for (const MoveEntry& m : log.moves)
        json.beginArray().value(m.x).value(m.y).value(m.mark).endArray();
    json.endArray().field("winner", log.winner).key("added");
    if (log.added) {
        json.beginObject().field("number", log.addedNumber).key("words").beginArray();
        for (std::uint32_t w : log.addedWords) json.value(std::int64_t{w});
        json.endArray().endObject();
    } else {
        json.null();
    }
    json.key("removed").beginArray();
    for (int n : log.removed) json.value(n);
    json.endArray().field("level", log.level).endObject();
    out << json.str() << '\n';
}

FirstMove firstMoveOption(const Arguments& args) {
    const std::string* f = args.option("--first");
    if (!f || *f == "alternate") return FirstMove::alternate;
    if (*f == "human") return FirstMove::human;
    if (*f == "computer") return FirstMove::computer;
    throw UsageError("--first must be human, computer or alternate");
}

struct WinCounts {
    long long blue = 0, red = 0, draws = 0;
    void add(int winner) {
        if (winner == 2)
            ++blue;
        else if (winner == 1)
            ++red;
        else
            ++draws;
    }
};

// The summary line: the totals, the level reached and the wins of every block of 100 games.
std::string selfplaySummary(long long games, const WinCounts& total,
                            const std::vector<WinCounts>& blocks, int level) {
    JsonWriter json;
    json.beginObject().field("games", games).field("blueWins", total.blue);
    json.field("redWins", total.red).field("draws", total.draws);
    json.field("level", level).key("blocks").beginArray();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const long long from = static_cast<long long>(b) * 100 + 1;
        const long long to = std::min<long long>(from + 99, games);
        json.beginObject().field("from", from).field("to", to).field("blueWins", blocks[b].blue);
        json.field("redWins", blocks[b].red).field("draws", blocks[b].draws).endObject();
    }
    return json.endArray().endObject().str();
}

// The games of a self-play run: the wins in total and per block of 100 games, the points of the
// learning curve, one log line per game when logging; the progress on a terminal.
struct SelfplayRun {
    WinCounts total;
    std::vector<WinCounts> blocks;
    std::vector<CurveBlock> curve;
};

SelfplayRun playGames(SelfPlay& play, long long games, std::ofstream& log) {
    SelfplayRun run;
    Progress progress(games);
    for (long long g = 0; g < games; ++g) {
        const GameLog result = play.playGame();
        if (g % 100 == 0) run.blocks.emplace_back();
        run.total.add(result.winner);
        run.blocks.back().add(result.winner);
        if (g % 100 == 99 || g + 1 == games)
            run.curve.push_back(
                CurveBlock{g / 100 * 100 + 1, g + 1, run.blocks.back().blue, result.level});
        if (log.is_open()) writeLogLine(log, result);
        progress.played(g + 1, result.level);
    }
    progress.finish();
    return run;
}

std::string selfplayCommand(int argc, char** argv) {
    Arguments args(argc, argv,
                   {"--games", "--seed", "--opponent", "--first", "--patterns", "--knowledge",
                    "--save-patterns", "--log", "--curve"});
    args.expectPositional(0,
                          "quintor-lab selfplay --games N --seed S --opponent random|greedy ...");
    const auto games = parseCount(args.required("--games"), "--games", 1, 1000000);
    const auto seed = parseCount(args.required("--seed"), "--seed", 0, UINT32_MAX);
    const std::string& opponentName = args.required("--opponent");
    if (opponentName != "random" && opponentName != "greedy")
        throw UsageError("--opponent must be random or greedy");
    const FirstMove first = firstMoveOption(args);
    auto play = std::make_unique<SelfPlay>(
        static_cast<std::uint32_t>(seed),
        opponentName == "random" ? Opponent::random : Opponent::greedy, first);
    if (args.option("--patterns") && args.option("--knowledge"))
        throw UsageError("give --patterns or --knowledge, not both");
    if (const std::string* p = args.option("--patterns")) loadPatternFile(*p, play->knowledge());
    if (const std::string* k = args.option("--knowledge"))
        loadKnowledgePatterns(*k, play->knowledge());
    std::ofstream log;
    if (const std::string* l = args.option("--log")) {
        log.open(*l, std::ios::trunc);
        if (!log) throw UsageError("cannot write log file " + *l);
    }
    std::ofstream curve;
    if (const std::string* c = args.option("--curve")) {
        curve.open(*c, std::ios::trunc);
        if (!curve) throw UsageError("cannot write curve file " + *c);
    }
    const SelfplayRun run = playGames(*play, games, log);
    if (log.is_open() && !log.flush()) throw UsageError("cannot write log file");
    if (const std::string* s = args.option("--save-patterns"))
        savePatternFile(*s, play->knowledge());
    if (curve.is_open() && !(curve << learningCurveSvg(run.curve)).flush())
        throw UsageError("cannot write curve file");
    return selfplaySummary(games, run.total, run.blocks, play->knowledge().patternCount);
}

std::string inspectCommand(int argc, char** argv) {
    Arguments args(argc, argv, {});
    args.expectPositional(1, "quintor-lab inspect FILE.fivo");
    auto table = std::make_unique<KnowledgeTable>();
    const KnowledgeFileContents c = readKnowledgeFile(pathArgument(args.positional[0]), *table);
    JsonWriter json;
    json.beginObject().field("status", fileStatusText(c.status)).field("owner", c.ownerName);
    json.field("passwordSet", !c.passwordCode.empty()).field("headerLevel", c.headerLevel);
    json.field("date", c.headerRead ? dateText(dateOf(c.levelDate)) : std::string());
    json.field("records", c.records).key("patterns").beginArray();
    for (int n = 1; n <= c.records; ++n) {
        json.beginArray();
        for (std::uint32_t w : table->pattern(n)) json.value(std::int64_t{w});
        json.endArray();
    }
    return json.endArray().endObject().str();
}

int verifyCommand(int argc, char** argv, std::string& output) {
    Arguments args(argc, argv, {});
    args.expectPositional(1, "quintor-lab verify FILE.fivo");
    auto table = std::make_unique<KnowledgeTable>();
    const KnowledgeFileContents c = readKnowledgeFile(pathArgument(args.positional[0]), *table);
    const bool ok = c.status == FileStatus::ok;
    JsonWriter json;
    json.beginObject().field("status", fileStatusText(c.status));
    output = json.field("level", ok ? c.records : 0).endObject().str();
    return ok ? 0 : 1;
}

// The password of --password-stdin into `password`; an empty one only with --empty-password.
void readPasswordOption(const Arguments& args, std::string& password) {
    if (args.flags.count("--password-stdin"))
        readPasswordLine(STDIN_FILENO, args.flags.count("--empty-password") > 0, password);
}

void checkName(const std::string& name) {
    if (name.empty() || name.size() > 10 || !nameCharactersValid(name))
        throw UsageError("--name must be 1 to 10 letters and digits");
}

int writeCommand(int argc, char** argv, std::string& output) {
    Arguments args(argc, argv, {"--patterns", "--name", "--out"},
                   {"--password-stdin", "--empty-password"});
    args.expectPositional(0,
                          "quintor-lab write --patterns FILE --name NAME --out FILE.fivo "
                          "[--password-stdin [--empty-password]]");
    const std::string& name = args.required("--name");
    checkName(name);
    auto table = std::make_unique<KnowledgeTable>();
    loadPatternFile(args.required("--patterns"), *table);
    const std::string& out = args.required("--out");
    std::string password;
    readPasswordOption(args, password);
    const bool written =
        writeKnowledgeFile(pathArgument(out), name, password, *table, localToday());
    wipePassword(password);
    JsonWriter json;
    json.beginObject();
    if (!written) {
        output = json.field("status", "failed").endObject().str();
        return 1;
    }
    json.field("status", "ok").field("level", table->patternCount);
    json.field("bytes", headerBytes + recordBytes * table->patternCount);
    output = json.endObject().str();
    return 0;
}

std::string hofCommand(int argc, char** argv) {
    Arguments args(argc, argv, {});
    args.expectPositional(1, "quintor-lab hof FILE");
    auto list = std::make_unique<HallOfFame>();
    loadHallOfFame(pathArgument(args.positional[0]), *list);
    JsonWriter json;
    json.beginObject().key("entries").beginArray();
    for (int i = 0; i < list->hallOfFameCount; ++i) {
        const HallOfFameEntry& e = list->entries[i];
        json.beginObject().field("rank", i + 1).field("name", e.nameText());
        json.field("level", e.level()).field("date", dateText(e.date())).endObject();
    }
    return json.endArray().endObject().str();
}

int saveCommand(int argc, char** argv, std::string& output) {
    Arguments args(argc, argv, {"--data", "--open", "--name", "--patterns"},
                   {"--password-stdin", "--empty-password"});
    args.expectPositional(0,
                          "quintor-lab save --data DIR [--open FILE.fivo] [--name NAME] "
                          "[--password-stdin [--empty-password]] [--patterns FILE]");
    SaveRequest request;
    const std::string& data = args.required("--data");
    request.dataFolder = pathArgument(data);
    if (!QFileInfo(request.dataFolder).isDir()) throw UsageError("no folder " + data);
    if (const std::string* open = args.option("--open")) request.openFile = pathArgument(*open);
    if (const std::string* name = args.option("--name")) {
        checkName(*name);
        request.name = *name;
    }
    auto patterns = std::make_unique<KnowledgeTable>();
    if (const std::string* p = args.option("--patterns")) {
        loadPatternFile(*p, *patterns);
        request.patterns = patterns.get();
    }
    if (args.flags.count("--password-stdin")) readPasswordOption(args, request.password.emplace());
    const SaveOutcome outcome = runSave(request);  // wipes the request's password
    JsonWriter json;
    json.beginObject().field("message", outcome.message).field("role", outcome.role);
    output = json.field("level", outcome.level).endObject().str();
    return outcome.openFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    disableCoreDumps();  // a password read from stdin never ends up in a core file
    try {
        if (argc < 2) throw UsageError("no subcommand; see quintor-lab --help");
        const std::string command = argv[1];
        std::string output;
        if (command == "--help" || command == "help" || command == "-h") {
            std::cout << helpText;
            return 0;
        } else if (command == "winline") {
            output = winlineCommand(argc, argv);
        } else if (command == "strategy") {
            output = strategyCommand(argc, argv);
        } else if (command == "lookup") {
            output = lookupCommand(argc, argv);
        } else if (command == "selfplay") {
            output = selfplayCommand(argc, argv);
        } else if (command == "inspect") {
            output = inspectCommand(argc, argv);
        } else if (command == "hof") {
            output = hofCommand(argc, argv);
        } else if (command == "verify" || command == "write" || command == "save") {
            const int status = command == "verify"  ? verifyCommand(argc, argv, output)
                               : command == "write" ? writeCommand(argc, argv, output)
                                                    : saveCommand(argc, argv, output);
            std::cout << output << '\n';
            return status;
        } else {
            throw UsageError("unknown subcommand '" + command + "'; see quintor-lab --help");
        }
        std::cout << output << '\n';
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "quintor-lab: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quintor-lab: internal error: " << e.what() << '\n';
        return 3;
    }
}
