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
#include "tools/gomocup.h"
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

Every subcommand but brain prints one JSON object on stdout and exits 0. Bad input exits 2
with a one-line message on stderr and prints nothing on stdout.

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
           [--curve FILE.svg] [--block N]
  selfplay --games N --seed S --opponent-cmd "PROGRAM ARGS..." [--turn-ms N]
           [--random-opening K] [--verbose] [the other options above]
      Plays N games (1..1000000) of the mode "zelflerend" through the game's own engine: the
      computer is red, a bot plays blue and the computer learns from every blue win. --first
      defaults to alternate (blue begins game 1). --patterns starts from a pattern file,
      --knowledge from the patterns of a knowledge file (which must load without error),
      --save-patterns writes the final table as one, --log writes one JSON line per game,
      --curve writes the learning curve as an SVG plot: blue's wins in each block of games
      and the level after it. --block sets the games of a block (default 100) for the summary
      and the curve. When standard error is a terminal, the run shows its progress there
      (games played, level, games per second).
      The bot "random" plays a random empty cell; "greedy" completes its own five, else blocks
      red's five, else plays on the red-free lines holding the most blue stones. The same seed
      gives the same games.
      {"games":N,"blueWins":..,"redWins":..,"draws":..,"level":..,
       "blocks":[{"from":1,"to":100,"blueWins":..,"redWins":..,"draws":..},...]}
      --opponent-cmd plays blue by an outside gomoku engine instead: PROGRAM (searched on
      PATH) is started once and spoken to in the engines' text protocol on its standard input
      and output (START 9, INFO rule 0 (five or more in a row), INFO timeout_turn N (--turn-ms,
      default 1000), INFO timeout_match 0, INFO max_memory 0, ABOUT, then BEGIN, TURN x,y or
      BOARD ... DONE, RESTART between games, END at the end; x,y is column,row from 0). Before
      each move it is also told INFO quintor_random_position P, the place in the game's random
      sequence where a lab bot would draw; "quintor-lab brain" uses it, other engines ignore
      it. --random-opening K plays the engine's first K moves of every game at random (from
      the seed), so that a deterministic engine still gives varied games. --verbose passes
      the engine's MESSAGE and DEBUG lines to stderr as "engine: ...". The summary and every
      block also count "aborted" games, and "abortedGames" lists [{"game":..,"reason":..}]:
      an answer that is not a move or a cell off the board or taken aborts that game (nothing
      is learned from it). No answer within the turn time plus a margin (a quarter of it, at
      least 250 ms; START may take 5 s), or the engine leaving or crashing, ends the run: the
      games so far are summed up, logged, saved and drawn, the reason goes to stderr and the
      exit status is 1. An engine that cannot be started or refuses START 9 exits 1 with a
      message and no summary. After END the engine has 500 ms to leave before it is killed.
      Example, the computer against the lab's greedy bot as an engine, in blocks of 25:
        quintor-lab selfplay --games 300 --seed 1 --block 25 --curve curve.svg \
          --opponent-cmd "quintor-lab brain --bot greedy --seed 1"
      gives the same games as --opponent greedy with the same seed.

  brain [--bot computer|greedy|random] [--knowledge FILE.fivo] [--seed S]
      Answers the gomoku engines' text protocol on stdin and stdout as an engine, for a
      manager or another program (prints no JSON): START 9 gets OK (any other size, and
      RECTSTART, ERROR), RESTART OK, BEGIN, TURN x,y and BOARD ... DONE a move "x,y" (column,
      row from 0), TAKEBACK x,y OK, ABOUT its name, INFO is read, END ends it with exit 0,
      anything else gets UNKNOWN. "computer" (the default) plays the computer's choice, the
      pattern lookup with the patterns of --knowledge, then the basic strategy; "greedy" and
      "random" are the bots of selfplay. --seed fixes its random draws (default: the clock).
      It never writes the knowledge file: a brain is not told that it lost.
      Example: printf 'START 9\nBEGIN\nEND\n' | quintor-lab brain --seed 1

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
    MatchResult match;
    const LookupResult found = matcher.findPatternMove(*table, board, census, match);
    const std::optional<unsigned> attackLevel = matcher.attackLevel(*table);
    JsonWriter json;
    // The stored value: 0 none, 1 attack, 2 defence.
    json.beginObject().field("found", static_cast<int>(found));
    json.field("originX", match.originX).field("originY", match.originY);
    json.field("boxEndX", match.boxEndX).field("boxEndY", match.boxEndY);
    json.field("moveX", match.moveX).field("moveY", match.moveY);
    // "xlabel": the attack level as the window shows it beside the level.
    const std::string attackLevelText = attackLevel ? std::to_string(*attackLevel) : std::string();
    return json.field("xlabel", attackLevelText).endObject().str();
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
    json.endArray().key("winner");
    if (log.aborted.empty())
        json.value(log.winner);
    else
        json.null().field("aborted", log.aborted);
    json.key("added");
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
    long long blue = 0, red = 0, draws = 0, aborted = 0;
    void add(const GameLog& game) {
        const int winner = game.winner;
        if (!game.aborted.empty())
            ++aborted;
        else if (winner == 2)
            ++blue;
        else if (winner == 1)
            ++red;
        else
            ++draws;
    }
};

// The games of a self-play run: the wins in total and per block of games, the points of the
// learning curve, one log line per game when logging; the progress on a terminal. Against an
// outside engine also the aborted games, and why the run ended early when it did.
struct SelfplayRun {
    long long games = 0;
    long long blockSize = 100;
    WinCounts total;
    std::vector<WinCounts> blocks;
    std::vector<CurveBlock> curve;
    std::vector<std::pair<int, std::string>> aborted;  // game, reason
    std::string endedEarly;
};

// The summary line: the totals, the level reached and the wins of every block; against an
// outside engine the aborted games too.
std::string selfplaySummary(const SelfplayRun& run, int level, bool engine) {
    JsonWriter json;
    json.beginObject().field("games", run.games).field("blueWins", run.total.blue);
    json.field("redWins", run.total.red).field("draws", run.total.draws);
    if (engine) json.field("aborted", run.total.aborted);
    json.field("level", level).key("blocks").beginArray();
    for (std::size_t b = 0; b < run.blocks.size(); ++b) {
        const long long from = static_cast<long long>(b) * run.blockSize + 1;
        const long long to = std::min<long long>(from + run.blockSize - 1, run.games);
        const WinCounts& block = run.blocks[b];
        json.beginObject().field("from", from).field("to", to).field("blueWins", block.blue);
        json.field("redWins", block.red).field("draws", block.draws);
        if (engine) json.field("aborted", block.aborted);
        json.endObject();
    }
    json.endArray();
    if (engine) {
        json.key("abortedGames").beginArray();
        for (const auto& [game, reason] : run.aborted)
            json.beginObject().field("game", game).field("reason", reason).endObject();
        json.endArray();
    }
    return json.endObject().str();
}

SelfplayRun playGames(SelfPlay& play, long long games, long long blockSize, std::ofstream& log) {
    SelfplayRun run;
    run.blockSize = blockSize;
    Progress progress(games);
    for (long long g = 0; g < games; ++g) {
        const GameLog result = play.playGame();
        run.games = g + 1;
        if (g % blockSize == 0) run.blocks.emplace_back();
        run.total.add(result);
        run.blocks.back().add(result);
        if (!result.aborted.empty()) run.aborted.emplace_back(result.game, result.aborted);
        const bool last = g + 1 == games || result.runOver;
        if (g % blockSize == blockSize - 1 || last)
            run.curve.push_back(CurveBlock{g / blockSize * blockSize + 1, g + 1,
                                           run.blocks.back().blue, result.level});
        if (log.is_open()) writeLogLine(log, result);
        progress.played(g + 1, result.level);
        if (result.runOver) {
            run.endedEarly = "the engine cannot play on after game " + std::to_string(g + 1) +
                             ": " + result.aborted;
            break;
        }
    }
    progress.finish();
    return run;
}

Opponent opponentOption(const std::string& name, const char* option) {
    if (name == "random") return Opponent::random;
    if (name == "greedy") return Opponent::greedy;
    throw UsageError(std::string(option) + " must be random or greedy");
}

int selfplayCommand(int argc, char** argv, std::string& output) {
    Arguments args(
        argc, argv,
        {"--games", "--seed", "--opponent", "--opponent-cmd", "--turn-ms", "--random-opening",
         "--block", "--first", "--patterns", "--knowledge", "--save-patterns", "--log", "--curve"},
        {"--verbose"});
    args.expectPositional(
        0,
        "quintor-lab selfplay --games N --seed S --opponent random|greedy|--opponent-cmd CMD ...");
    const auto games = parseCount(args.required("--games"), "--games", 1, 1000000);
    const auto seed =
        static_cast<std::uint32_t>(parseCount(args.required("--seed"), "--seed", 0, UINT32_MAX));
    const std::string* opponentName = args.option("--opponent");
    const std::string* command = args.option("--opponent-cmd");
    if (!opponentName == !command) throw UsageError("give --opponent or --opponent-cmd");
    const long long block =
        args.option("--block") ? parseCount(*args.option("--block"), "--block", 1, 1000000) : 100;
    if (!command) {
        for (const char* engineOnly : {"--turn-ms", "--random-opening"})
            if (args.option(engineOnly))
                throw UsageError(std::string(engineOnly) + " needs --opponent-cmd");
        if (args.flags.count("--verbose")) throw UsageError("--verbose needs --opponent-cmd");
    }
    const FirstMove first = firstMoveOption(args);
    std::unique_ptr<EnginePlayer> engine;
    std::unique_ptr<SelfPlay> play;
    if (command) {
        EngineOptions options;
        try {
            options.command = splitCommand(*command);
        } catch (const std::runtime_error& e) {
            throw UsageError(std::string("--opponent-cmd: ") + e.what());
        }
        if (options.command.empty()) throw UsageError("--opponent-cmd is empty");
        if (const std::string* t = args.option("--turn-ms"))
            options.turnMs = static_cast<int>(parseCount(*t, "--turn-ms", 1, 3600000));
        if (const std::string* k = args.option("--random-opening"))
            options.randomOpening = static_cast<int>(parseCount(*k, "--random-opening", 0, 40));
        // The random opening moves draw from a sequence of their own, apart from the game's.
        options.seed = seed ^ 0x9e3779b9u;
        options.verbose = args.flags.count("--verbose") > 0;
        engine = std::make_unique<EnginePlayer>(std::move(options));
        play = std::make_unique<SelfPlay>(seed, *engine, first);
    } else {
        play = std::make_unique<SelfPlay>(seed, opponentOption(*opponentName, "--opponent"), first);
    }
    if (args.option("--patterns") && args.option("--knowledge"))
        throw UsageError("give --patterns or --knowledge, not both");
    auto start = std::make_unique<KnowledgeTable>();
    if (const std::string* p = args.option("--patterns")) loadPatternFile(*p, *start);
    if (const std::string* k = args.option("--knowledge")) loadKnowledgePatterns(*k, *start);
    play->game().replaceKnowledge(*start);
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
    const SelfplayRun run = playGames(*play, games, block, log);
    if (engine) engine->finish();
    if (log.is_open() && !log.flush()) throw UsageError("cannot write log file");
    if (const std::string* s = args.option("--save-patterns"))
        savePatternFile(*s, play->knowledge());
    if (curve.is_open() && !(curve << learningCurveSvg(run.curve)).flush())
        throw UsageError("cannot write curve file");
    output = selfplaySummary(run, play->knowledge().patternCount, engine != nullptr);
    if (run.endedEarly.empty()) return 0;
    // The games played so far are summed up, saved and drawn; the run still failed.
    std::cerr << "quintor-lab: " << run.endedEarly << '\n';
    return 1;
}

// Answers the engines' protocol on standard input and output until END.
int brainCommand(int argc, char** argv) {
    Arguments args(argc, argv, {"--knowledge", "--bot", "--seed"});
    args.expectPositional(0,
                          "quintor-lab brain [--knowledge FILE.fivo] "
                          "[--bot computer|greedy|random] [--seed S]");
    BrainOptions options;
    const std::string* bot = args.option("--bot");
    if (!bot || *bot == "computer")
        options.bot = BrainBot::computer;
    else if (*bot == "greedy")
        options.bot = BrainBot::greedy;
    else if (*bot == "random")
        options.bot = BrainBot::random;
    else
        throw UsageError("--bot must be computer, greedy or random");
    if (const std::string* s = args.option("--seed"))
        options.seed = static_cast<std::uint32_t>(parseCount(*s, "--seed", 0, UINT32_MAX));
    else
        options.seed =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto knowledge = std::make_unique<KnowledgeTable>();
    if (const std::string* k = args.option("--knowledge")) {
        if (options.bot != BrainBot::computer)
            throw UsageError("--knowledge is for --bot computer");
        loadKnowledgePatterns(*k, *knowledge);
    }
    options.knowledge = knowledge.get();
    return runBrain(std::cin, std::cout, options);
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
    if (!ownerNameValid(name)) throw UsageError("--name must be 1 to 10 letters and digits");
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
        int status = 0;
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
            status = selfplayCommand(argc, argv, output);
        } else if (command == "brain") {
            return brainCommand(argc, argv);
        } else if (command == "inspect") {
            output = inspectCommand(argc, argv);
        } else if (command == "hof") {
            output = hofCommand(argc, argv);
        } else if (command == "verify") {
            status = verifyCommand(argc, argv, output);
        } else if (command == "write") {
            status = writeCommand(argc, argv, output);
        } else if (command == "save") {
            status = saveCommand(argc, argv, output);
        } else {
            throw UsageError("unknown subcommand '" + command + "'; see quintor-lab --help");
        }
        std::cout << output << '\n';
        return status;
    } catch (const EngineError& e) {
        std::cerr << "quintor-lab: engine: " << e.what() << '\n';
        return 1;
    } catch (const UsageError& e) {
        std::cerr << "quintor-lab: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quintor-lab: internal error: " << e.what() << '\n';
        return 3;
    }
}
