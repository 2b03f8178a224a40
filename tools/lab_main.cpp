// quintor-lab: the headless command-line face of the engine and the store. Every subcommand
// prints one JSON object on stdout; bad input exits 2 with one line on stderr and nothing on
// stdout.
#include <signal.h>
#include <unistd.h>

#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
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
#include "tools/lab_cli.h"
#include "tools/lab_save.h"
#include "tools/output_file.h"
#include "tools/parse.h"
#include "tools/selfplay.h"

using namespace quintor;
using namespace quintor::lab;

namespace {

// The colour is checked before the board is parsed, so a bad colour is reported even when the
// board is also wrong.
std::string winlineCommand(const Arguments& args) {
    args.expectPositional(2, "quintor-lab winline red|blue BOARD");
    const std::string& colourName = args.positional[0];
    if (colourName != "red" && colourName != "blue")
        throw UsageError("colour must be red or blue, not '" + colourName + "'");
    const Board board = parseBoard(args.positional[1]);
    WinLine line;
    JsonWriter json;
    json.beginObject();
    // The ends of the five are read from `line` only when findWinLine reports one; otherwise the
    // object holds found:false alone.
    if (findWinLine(board, colourName == "red" ? cellRed : cellBlue, line)) {
        json.field("found", true).field("startX", line.startX).field("startY", line.startY);
        json.field("endX", line.endX).field("endY", line.endY);
    } else {
        json.field("found", false);
    }
    return json.endObject().str();
}

std::string strategyCommand(const Arguments& args) {
    args.expectPositional(1, "quintor-lab strategy BOARD --move-count N");
    Board board = parseBoard(args.positional[0]);
    // 0..81, up to the number of cells of the 9 x 9 board; every value in that range fits the
    // uint8_t that analyseStrategy takes.
    const auto moveCount = parseCount(args.required("--move-count"), "--move-count", 0, 81);
    LineTable lines;
    buildLineTable(lines);
    StrategyAnalysis analysis;
    analyseStrategy(board, lines, static_cast<std::uint8_t>(moveCount), analysis);
    JsonWriter json;
    json.beginObject().key("scores").beginArray();
    // Rows are the outer loop and columns the inner, so the JSON is indexed scores[y][x] while
    // scores.at takes x first.
    for (int y = 0; y < 9; ++y) {
        json.beginArray();
        for (int x = 0; x < 9; ++x) json.value(analysis.scores.at(x, y).score);
        json.endArray();
    }
    json.endArray().field("best", analysis.best).key("candidates").beginArray();
    // Only the first `length` cells of the candidate list are written.
    for (int i = 0; i < analysis.candidates.length; ++i) {
        const Cell c = analysis.candidates.cells[i];
        json.beginArray().value(c.x).value(c.y).endArray();
    }
    return json.endArray().endObject().str();
}

std::string lookupCommand(const Arguments& args) {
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

// Day, month and year joined by '-' with no zero padding, matching the help's D-M-YYYY.
std::string dateText(const CalendarDate& date) {
    return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" +
           std::to_string(date.year);
}

// The command-line bytes are decoded in the local 8-bit encoding, as the system passed them to
// main, so Qt opens the file the shell named.
QString pathArgument(const std::string& path) {
    return QString::fromLocal8Bit(path);
}

// A knowledge file given as a starting point must load with status ok; any other status is a usage
// error (exit 2) that names the status. inspect and verify instead report whatever status they
// read.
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
        // Only every 64th game and the last one go on to read the clock. With 1000 games, games
        // 64, 128, … 960 and 1000 are the candidates.
        if (!shown_ || (done % 64 != 0 && done != games_)) return;
        const Clock::time_point now = Clock::now();
        // A candidate within 250 ms of the last drawing is skipped, except the last game, which is
        // always drawn so the final line shows the full count.
        if (done != games_ && now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        // The leading \r moves back to the start of the line, so each report overwrites the
        // previous one on the terminal.
        std::fprintf(stderr, "\rselfplay: %lld of %lld games, level %d, %.0f games/s ", done,
                     games_, level, seconds > 0 ? double(done) / seconds : 0.0);
        std::fflush(stderr);
        drawn_ = true;
    }
    void finish() {
        // Ends the progress line only when something was drawn, so later messages on stderr start
        // on a fresh line.
        if (drawn_) std::fputc('\n', stderr);
    }

  private:
    using Clock = std::chrono::steady_clock;
    long long games_;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_, last_;
};

// One newline-terminated JSON object per game for the --log file. An aborted game gets
// "winner":null followed by its "aborted" reason; otherwise the winner is written and no "aborted"
// key appears.
std::string logLine(const GameLog& log) {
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
        // Each 32-bit pattern word is written as a non-negative decimal number.
        for (std::uint32_t w : log.addedWords) json.value(std::int64_t{w});
        json.endArray().endObject();
    } else {
        json.null();
    }
    json.key("removed").beginArray();
    for (int n : log.removed) json.value(n);
    json.endArray().field("level", log.level).endObject();
    return json.str() + '\n';
}

FirstMove firstMoveOption(const Arguments& args) {
    const std::string* f = args.option("--first");
    // No --first means alternate, as the help states.
    if (!f || *f == "alternate") return FirstMove::alternate;
    if (*f == "human") return FirstMove::human;
    if (*f == "computer") return FirstMove::computer;
    throw UsageError("--first must be human, computer or alternate");
}

struct WinCounts {
    long long blue = 0, red = 0, draws = 0, aborted = 0;
    // An aborted game counts only as aborted, whatever its winner field holds. Otherwise winner 2
    // counts for blue, 1 for red, and any other value as a draw.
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
    // The games actually played, fewer than asked when the run ended early.
    long long games = 0;
    long long blockSize = 100;
    WinCounts total;
    // One per block begun; the last may be partial when the games do not fill it.
    std::vector<WinCounts> blocks;
    std::vector<CurveBlock> curve;
    std::vector<std::pair<int, std::string>> aborted;  // game, reason
    // Empty when every game was played; otherwise the line written to stderr, and the run's exit
    // status is then non-zero.
    std::string endedEarly;
    bool interrupted = false;  // by Ctrl+C
};

// The summary line: the totals, the level reached and the wins of every block; against an
// outside engine the aborted games too.
std::string selfplaySummary(const SelfplayRun& run, int level, bool engine) {
    JsonWriter json;
    json.beginObject().field("games", run.games).field("blueWins", run.total.blue);
    json.field("redWins", run.total.red).field("draws", run.total.draws);
    // The aborted counts and list are written only against an engine, so a run against a bot keeps
    // the shorter summary.
    if (engine) json.field("aborted", run.total.aborted);
    json.field("level", level).key("blocks").beginArray();
    for (std::size_t b = 0; b < run.blocks.size(); ++b) {
        // Block b covers games b*blockSize+1 up to blockSize games later, clipped to the games
        // played. 250 games in blocks of 100 give 1-100, 101-200 and 201-250.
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

// Set by Ctrl+C (SIGINT) or SIGTERM during a self-play run; the run then ends after the game
// being played, or at once against an engine, and sums up what was played.
std::atomic<bool> interruptRequested{false};
// The handler only stores into this flag, and a lock-free atomic is one a signal handler may
// touch.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// C linkage for the handler installed through sigaction; it does nothing but set the flag.
extern "C" void requestInterrupt(int) {
    interruptRequested.store(true);
}

// Ctrl+C asks the run to end (soon: after the game being played, or within a fraction of a
// second against an engine); so does a second one, which may come from a wrapper passing the
// first on.
void catchInterrupts() {
    // Value-initialised, so sa_flags is zero. With no SA_RESETHAND the handler stays installed, so
    // a second Ctrl+C only sets the flag again and does not kill the process.
    struct sigaction action {};
    action.sa_handler = requestInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// Plays up to `games` games and stops early on an interrupt or when a game reports runOver. The
// totals, the blocks, the curve and the log all include the game that ended the run.
SelfplayRun playGames(SelfPlay& play, long long games, long long blockSize, OutputFile* log) {
    SelfplayRun run;
    run.blockSize = blockSize;
    Progress progress(games);
    for (long long g = 0; g < games; ++g) {
        const GameLog result = play.playGame();
        run.games = g + 1;
        // A block opens at 0-based games 0, blockSize, 2*blockSize and so on; with blocks of 100,
        // the 101st game opens the second one.
        if (g % blockSize == 0) run.blocks.emplace_back();
        run.total.add(result);
        run.blocks.back().add(result);
        if (!result.aborted.empty()) run.aborted.emplace_back(result.game, result.aborted);
        // Read once per game, after it ends; against a bot a Ctrl+C during a game lets that game
        // finish first.
        const bool interrupted = interruptRequested.load();
        const bool last = g + 1 == games || result.runOver || interrupted;
        // A curve point closes each full block and also the last game played. 250 games in blocks
        // of 100 give points 1-100, 101-200 and 201-250, each with its block's blue wins and the
        // level after its last game.
        if (g % blockSize == blockSize - 1 || last)
            run.curve.push_back(CurveBlock{g / blockSize * blockSize + 1, g + 1,
                                           run.blocks.back().blue, result.level});
        if (log) log->write(logLine(result));
        progress.played(g + 1, result.level);
        if (interrupted) {
            run.interrupted = true;
            // The interrupt is checked before runOver, so its text wins. With both set, the game
            // was ended by the interrupt and is reported as during rather than after.
            run.endedEarly = std::string(result.runOver ? "interrupted during game "
                                                        : "interrupted after game ") +
                             std::to_string(g + 1);
            break;
        }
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

int selfplayCommand(const Arguments& args, std::string& output) {
    args.expectPositional(
        0,
        "quintor-lab selfplay --games N --seed S --opponent random|greedy|--opponent-cmd CMD ...");
    const auto games = parseCount(args.required("--games"), "--games", 1, 1000000);
    const auto seed =
        static_cast<std::uint32_t>(parseCount(args.required("--seed"), "--seed", 0, UINT32_MAX));
    const std::string* opponentName = args.option("--opponent");
    const std::string* command = args.option("--opponent-cmd");
    // Exactly one of the two must be given: the negations are equal when both are given or neither
    // is.
    if (!opponentName == !command) throw UsageError("give --opponent or --opponent-cmd");
    const long long block =
        args.option("--block") ? parseCount(*args.option("--block"), "--block", 1, 1000000) : 100;
    if (!command) {
        // These options only shape an engine, so with a bot opponent they are refused rather than
        // ignored.
        for (const char* engineOnly : {"--turn-ms", "--random-opening"})
            if (args.option(engineOnly))
                throw UsageError(std::string(engineOnly) + " needs --opponent-cmd");
        if (args.flags.count("--verbose")) throw UsageError("--verbose needs --opponent-cmd");
    }
    const FirstMove first = firstMoveOption(args);
    if (args.option("--patterns") && args.option("--knowledge"))
        throw UsageError("give --patterns or --knowledge, not both");
    auto start = std::make_unique<KnowledgeTable>();
    if (const std::string* p = args.option("--patterns")) loadPatternFile(*p, *start);
    if (const std::string* k = args.option("--knowledge")) loadKnowledgePatterns(*k, *start);
    // Every file of the results is opened before the first game, so that a bad path fails now
    // and not after the run.
    std::unique_ptr<OutputFile> log, curve, saved;
    if (const std::string* l = args.option("--log"))
        log = std::make_unique<OutputFile>(*l, "log file");
    if (const std::string* c = args.option("--curve"))
        curve = std::make_unique<OutputFile>(*c, "curve file");
    if (const std::string* s = args.option("--save-patterns"))
        saved = std::make_unique<OutputFile>(*s, "pattern file");
    // Installed only after the arguments are checked and the files opened, so a Ctrl+C before this
    // point still ends the process at once.
    catchInterrupts();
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
        // 1..3600000 ms; without --turn-ms the engine keeps the default of EngineOptions.
        if (const std::string* t = args.option("--turn-ms"))
            options.turnMs = static_cast<int>(parseCount(*t, "--turn-ms", 1, 3600000));
        if (const std::string* k = args.option("--random-opening"))
            options.randomOpening = static_cast<int>(parseCount(*k, "--random-opening", 0, 40));
        // The random opening moves draw from a sequence of their own, apart from the game's.
        options.seed = seed ^ 0x9e3779b9u;
        options.verbose = args.flags.count("--verbose") > 0;
        options.interrupted = &interruptRequested;
        // Starts the engine and gives it the board; an EngineError from here reaches main, which
        // exits 1 with no summary.
        engine = std::make_unique<EnginePlayer>(std::move(options));
        play = std::make_unique<SelfPlay>(seed, *engine, first);
    } else {
        play = std::make_unique<SelfPlay>(seed, opponentOption(*opponentName, "--opponent"), first);
    }
    // The starting patterns go into the game before the first game; with neither --patterns nor
    // --knowledge given, the table is a default-constructed one.
    play->game().replaceKnowledge(*start);
    const SelfplayRun run = playGames(*play, games, block, log.get());
    // The engine is ended after the games and before the files are written, even when the run
    // ended early.
    if (engine) engine->finish();
    if (saved) saved->write(formatPatterns(play->knowledge()));
    if (curve) curve->write(learningCurveSvg(run.curve));
    // The summary's level is the pattern count of the final table.
    output = selfplaySummary(run, play->knowledge().patternCount, engine != nullptr);
    if (run.endedEarly.empty()) return 0;
    // The games played so far are summed up, saved and drawn; the run still failed.
    std::cerr << "quintor-lab: " << run.endedEarly << '\n';
    // 130 (128 + SIGINT) after Ctrl+C, as a shell reports a process ended by it; SIGTERM sets the
    // same flag and gives the same status.
    return run.interrupted ? 128 + SIGINT : 1;
}

// Answers the engines' protocol on standard input and output until END.
int brainCommand(const Arguments& args) {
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
    // Without --seed, the steady clock's count is cut to 32 bits, so two brains started at
    // different moments draw differently.
    if (const std::string* s = args.option("--seed"))
        options.seed = static_cast<std::uint32_t>(parseCount(*s, "--seed", 0, UINT32_MAX));
    else
        options.seed =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto knowledge = std::make_unique<KnowledgeTable>();
    if (const std::string* k = args.option("--knowledge")) {
        // Patterns only mean something to the computer bot; giving them to the greedy or random
        // bot is a usage error.
        if (options.bot != BrainBot::computer)
            throw UsageError("--knowledge is for --bot computer");
        loadKnowledgePatterns(*k, *knowledge);
    }
    options.knowledge = knowledge.get();
    // The protocol is read a character at a time; the C stdio buffers are not needed for it.
    std::ios::sync_with_stdio(false);
    // The brain's exit status is returned directly, and main prints nothing after it, because the
    // brain writes the protocol on stdout itself.
    return runBrain(std::cin, std::cout, options);
}

std::string inspectCommand(const Arguments& args) {
    args.expectPositional(1, "quintor-lab inspect FILE.fivo");
    auto table = std::make_unique<KnowledgeTable>();
    const KnowledgeFileContents c = readKnowledgeFile(pathArgument(args.positional[0]), *table);
    JsonWriter json;
    json.beginObject().field("status", fileStatusText(c.status)).field("owner", c.ownerName);
    // Only whether a password code is stored is written, never the code itself.
    json.field("passwordSet", !c.passwordCode.empty()).field("headerLevel", c.headerLevel);
    // An empty date when the header was not read, as the help states.
    json.field("date", c.headerRead ? dateText(dateOf(c.levelDate)) : std::string());
    json.field("records", c.records).key("patterns").beginArray();
    // Patterns are numbered from 1 up to `records`, one array of nine words each.
    for (int n = 1; n <= c.records; ++n) {
        json.beginArray();
        for (std::uint32_t w : table->pattern(n)) json.value(std::int64_t{w});
        json.endArray();
    }
    return json.endArray().endObject().str();
}

// The level is the record count when the status is ok and 0 otherwise; any status but ok exits 1.
int verifyCommand(const Arguments& args, std::string& output) {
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
    // Without --password-stdin, stdin is not read and the password stays empty, which means no
    // password.
    if (args.flags.count("--password-stdin"))
        readPasswordLine(STDIN_FILENO, args.flags.count("--empty-password") > 0, password);
}

void checkName(const std::string& name) {
    if (!ownerNameValid(name)) throw UsageError("--name must be 1 to 10 letters and digits");
}

int writeCommand(const Arguments& args, std::string& output) {
    args.expectPositional(0,
                          "quintor-lab write --patterns FILE --name NAME --out FILE.fivo "
                          "[--password-stdin [--empty-password]]");
    const std::string& name = args.required("--name");
    // The name is checked before the patterns are loaded or stdin is read, so a bad name fails
    // without consuming the password line.
    checkName(name);
    auto table = std::make_unique<KnowledgeTable>();
    loadPatternFile(args.required("--patterns"), *table);
    const std::string& out = args.required("--out");
    std::string password;
    readPasswordOption(args, password);
    const bool written =
        writeKnowledgeFile(pathArgument(out), name, password, *table, localToday());
    // Wiped right after the write, whether or not it succeeded.
    wipePassword(password);
    JsonWriter json;
    json.beginObject();
    // A failed write prints {"status":"failed"} and exits 1.
    if (!written) {
        output = json.field("status", "failed").endObject().str();
        return 1;
    }
    json.field("status", "ok").field("level", table->patternCount);
    // Computed from the header and record sizes, not measured on disk; 10 patterns give
    // headerBytes + 10 * recordBytes.
    json.field("bytes", headerBytes + recordBytes * table->patternCount);
    output = json.endObject().str();
    return 0;
}

int hofCommand(const Arguments& args, std::string& output) {
    args.expectPositional(1, "quintor-lab hof FILE");
    const std::string& path = args.positional[0];
    auto list = std::make_unique<HallOfFame>();
    if (loadHallOfFame(pathArgument(path), *list) != HallOfFameResult::ok) {
        // As the game, which shows an empty list then; but the lab says what failed.
        std::cerr << "quintor-lab: hall of fame " << path << ": "
                  << (QFileInfo::exists(pathArgument(path)) ? "read error" : "no such file")
                  << '\n';
        return 1;
    }
    JsonWriter json;
    json.beginObject().key("entries").beginArray();
    // Ranks are 1-based in the list's own order, so the first entry is rank 1.
    for (int i = 0; i < list->hallOfFameCount; ++i) {
        const HallOfFameEntry& e = list->entries[i];
        json.beginObject().field("rank", i + 1).field("name", e.nameText());
        json.field("level", e.level()).field("date", dateText(e.date())).endObject();
    }
    output = json.endArray().endObject().str();
    return 0;
}

int saveCommand(const Arguments& args, std::string& output) {
    args.expectPositional(0,
                          "quintor-lab save --data DIR [--open FILE.fivo] [--name NAME] "
                          "[--password-stdin [--empty-password]] [--patterns FILE]");
    SaveRequest request;
    const std::string& data = args.required("--data");
    request.dataFolder = pathArgument(data);
    // The data folder must already exist; a missing one is a usage error (exit 2) before anything
    // else is done.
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
    // emplace() engages the optional before the line is read, so runSave sees that a password was
    // given even when --empty-password lets it be empty.
    if (args.flags.count("--password-stdin")) readPasswordOption(args, request.password.emplace());
    const SaveOutcome outcome = runSave(request);  // wipes the request's password
    JsonWriter json;
    json.beginObject().field("message", outcome.message).field("role", outcome.role);
    json.field("level", outcome.level).field("status", statusWord(outcome.status));
    output = json.endObject().str();
    // Exit 1 only when the open failed; other refusals are reported in "status" with exit 0.
    return outcome.openFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    disableCoreDumps();  // a password read from stdin never ends up in a core file
    try {
        // Any help asked for goes to stdout, followed by exit 0.
        const std::optional<CommandLine> line = parseCommandLine(argc, argv, std::cout);
        if (!line) return 0;  // the help was asked for
        const std::string& command = line->subcommand;
        const Arguments& args = line->arguments;
        std::string output;
        int status = 0;
        if (command == "winline") {
            output = winlineCommand(args);
        } else if (command == "strategy") {
            output = strategyCommand(args);
        } else if (command == "lookup") {
            output = lookupCommand(args);
        } else if (command == "selfplay") {
            status = selfplayCommand(args, output);
        } else if (command == "brain") {
            // brain returns at once: it has already written its protocol to stdout, so no JSON
            // follows.
            return brainCommand(args);
        } else if (command == "inspect") {
            output = inspectCommand(args);
        } else if (command == "hof") {
            status = hofCommand(args, output);
        } else if (command == "verify") {
            status = verifyCommand(args, output);
        } else if (command == "write") {
            status = writeCommand(args, output);
        } else if (command == "save") {
            status = saveCommand(args, output);
        }
        // Nothing is printed when `output` stays empty, as when hof fails to read its file.
        if (!output.empty()) std::cout << output << '\n';
        return status;
    } catch (const EngineError& e) {
        // An engine that cannot be started or refuses the board: exit 1 with a message and no
        // summary.
        std::cerr << "quintor-lab: engine: " << e.what() << '\n';
        return 1;
    } catch (const UsageError& e) {
        // Bad input: exit 2 with one line on stderr and nothing on stdout.
        std::cerr << "quintor-lab: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        // EngineError is caught above, though it derives from std::exception through
        // runtime_error. Anything left here exits 3, keeping 2 for bad input.
        std::cerr << "quintor-lab: internal error: " << e.what() << '\n';
        return 3;
    }
}
