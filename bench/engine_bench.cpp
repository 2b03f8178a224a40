// Benchmarks of the engine's hot paths, each for the reference engine (the straightforward
// loops kept in tests/reference) and for the fast one in the same run: the pattern lookup before
// a computer move, pruning after a lost game, the basic strategy, and self-play as a whole. Ends
// with a table of the two side by side. Run through bench/run.sh (Release build); not a test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine_cases.h"
#include "game/strategy.h"
#include "learn/learning.h"
#include "learn/match.h"
#include "reference_engine.h"
#include "tools/headless_view.h"
#include "tools/selfplay.h"

namespace quintor {
namespace {

// 1000 synthesised patterns sorted by level: mostly level 1 and 2, some up to 5.
std::unique_ptr<KnowledgeTable> synthesisedTable(int count) {
    auto table = std::make_unique<KnowledgeTable>();
    reference::CaseGenerator cases(4242);
    std::vector<ErrorPattern> patterns;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t r = cases.below(100);
        const unsigned level = r < 35 ? 1 : r < 70 ? 2 : r < 88 ? 3 : r < 96 ? 4 : 5;
        patterns.push_back(cases.learnedShaped(level));
    }
    std::stable_sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) {
        return patternLevel(a) < patternLevel(b);
    });
    for (const ErrorPattern& p : patterns) table->patterns[table->patternCount++] = p;
    return table;
}

// A middle-game position (a dozen stones each, no four) on which no pattern of the table fits,
// so the lookup scans the whole table: the worst case before a computer move.
Board unmatchedBoard(const KnowledgeTable& table) {
    SeededRandom random(99);
    PatternMatcher matcher;
    for (;;) {
        Board board;
        for (int stones = 0; stones < 24;) {
            const std::uint32_t i = random.below(cellCount);
            if (board.cells()[i] != cellEmpty) continue;
            board.setIndex(int(i), std::uint8_t(1 + stones % 2));
            ++stones;
        }
        BoardCensus census;
        recountBoard(board, census);
        MatchResult match;
        if (matcher.findPatternMove(table, board, census, match) == LookupResult::none)
            return board;
    }
}

// The engine under measurement: the reference or the fast one.
enum class Engine { reference, fast };

template <class Matcher, class Table>
void runLookups(benchmark::State& state, const Table& table, int patterns,
                const std::vector<Board>& positions) {
    std::vector<BoardCensus> censuses(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) recountBoard(positions[i], censuses[i]);
    Matcher matcher;
    MatchResult match;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.findPatternMove(table, positions[i], censuses[i], match));
        i = (i + 1) % positions.size();
    }
    state.counters["patterns"] = patterns;
    state.counters["positions"] = double(positions.size());
}

void lookups(benchmark::State& state, Engine engine, const KnowledgeTable& table,
             const std::vector<Board>& positions) {
    if (engine == Engine::reference) {
        runLookups<reference::Matcher>(state, table, table.patternCount, positions);
    } else {
        // As the game looks up: the table's owner counts its changes.
        auto knowledge = std::make_unique<Knowledge>();
        knowledge->change() = table;
        runLookups<PatternMatcher>(state, *knowledge, table.patternCount, positions);
    }
}

// Positions before every red move of games that the computer plays with the table.
std::vector<Board> positionsOfGames(const KnowledgeTable& table, int games) {
    auto play =
        std::make_unique<lab::SelfPlay>(77, lab::Opponent::greedy, lab::FirstMove::alternate);
    play->game().replaceKnowledge(table);
    std::vector<Board> positions;
    for (int g = 0; g < games; ++g) {
        for (const Board& b : reference::positionsBeforeRedMoves(play->playGame().moves))
            positions.push_back(b);
    }
    return positions;
}

// A table learned by self-play against the greedy bot, taken when it first holds `count`
// patterns. One run reaches a hundred; a thousand come from runs with many seeds, each run's
// patterns added in order and the whole sorted by level as learning keeps it.
std::unique_ptr<KnowledgeTable> learnedTable(int count) {
    auto table = std::make_unique<KnowledgeTable>();
    if (count <= 200) {
        auto play =
            std::make_unique<lab::SelfPlay>(2026, lab::Opponent::greedy, lab::FirstMove::alternate);
        while (play->knowledge().patternCount < count) play->playGame();
        *table = play->knowledge();
        return table;
    }
    std::vector<ErrorPattern> patterns;
    for (std::uint32_t seed = 1; int(patterns.size()) < count; ++seed) {
        auto play =
            std::make_unique<lab::SelfPlay>(seed, lab::Opponent::greedy, lab::FirstMove::alternate);
        for (int g = 0; g < 1000; ++g) play->playGame();
        const KnowledgeTable& learned = play->knowledge();
        for (int n = 1; n <= learned.patternCount && int(patterns.size()) < count; ++n)
            patterns.push_back(learned.pattern(n));
    }
    std::stable_sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) {
        return patternLevel(a) < patternLevel(b);
    });
    for (const ErrorPattern& p : patterns) table->patterns[table->patternCount++] = p;
    return table;
}

// A table and the positions it is looked up on, made when a benchmark first needs them.
struct LookupCase {
    std::unique_ptr<KnowledgeTable> table;
    std::vector<Board> positions;
};

// Nothing fits, so the lookup scans the whole table: the worst case before a computer move.
void lookupNothingFits(benchmark::State& state, Engine engine) {
    static const LookupCase c = [] {
        auto table = synthesisedTable(knowledgeCapacity);
        std::vector<Board> positions{unmatchedBoard(*table)};
        return LookupCase{std::move(table), std::move(positions)};
    }();
    lookups(state, engine, *c.table, c.positions);
}

void lookupLearned100(benchmark::State& state, Engine engine) {
    static const LookupCase c = [] {
        auto table = learnedTable(100);
        std::vector<Board> positions = positionsOfGames(*table, 20);
        return LookupCase{std::move(table), std::move(positions)};
    }();
    lookups(state, engine, *c.table, c.positions);
}

void lookupLearned1000(benchmark::State& state, Engine engine) {
    static const LookupCase c = [] {
        auto table = learnedTable(knowledgeCapacity);
        std::vector<Board> positions = positionsOfGames(*table, 20);
        return LookupCase{std::move(table), std::move(positions)};
    }();
    lookups(state, engine, *c.table, c.positions);
}

// Pruning after the 1000th pattern was learned: every older pattern of level 2 or more with
// enough cells is laid out on the board and searched for the new one in eight symmetries.
void prune1000(benchmark::State& state, Engine engine) {
    auto table = synthesisedTable(knowledgeCapacity - 1);
    const ErrorPattern added = reference::CaseGenerator(7).learnedShaped(2);
    const int n = findInsertPosition(*table, 2);
    insertPatternSlot(*table, n);
    table->pattern(n) = added;
    const auto original = std::make_unique<KnowledgeTable>(*table);
    PatternMatcher matcher;
    LossRecord loss;
    Board board;
    BoardCensus census;
    clearBoard(board, census);
    MoveRecord moves;
    LearnContext ctx{*table, matcher, loss, board, census, moves};
    LearnOutcome outcome;
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *table = *original;
        state.ResumeTiming();
        if (engine == Engine::reference)
            reference::prunePatterns(ctx, n, outcome);
        else
            prunePatterns(ctx, n, outcome);
        outcome.mutationCount = 0;
        removed = knowledgeCapacity - table->patternCount;
    }
    state.counters["removed"] = removed;
}

// Twenty stones placed at random, red and blue in turn.
Board middleGame(SeededRandom& random) {
    Board board;
    for (int stones = 0; stones < 20;) {
        const std::uint32_t i = random.below(cellCount);
        if (board.cells()[i] != cellEmpty) continue;
        board.setIndex(int(i), std::uint8_t(1 + stones % 2));
        ++stones;
    }
    return board;
}

// One strategy move in the middle game: every empty cell rated over the lines of five.
void strategyMove(benchmark::State& state, Engine engine) {
    LineTable lines;
    buildLineTable(lines);
    SeededRandom random(5);
    Board board = middleGame(random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine == Engine::reference
                                     ? reference::chooseStrategyMove(board, lines, 20, random)
                                     : chooseStrategyMove(board, lines, 20, random));
    }
}

// The same with the Board's upkeep of its planes and line counts counted in: before each move a
// blue stone goes on the next of the position's empty cells, and after it the stone is taken
// back.
void strategyMoveAfterStone(benchmark::State& state, Engine engine) {
    LineTable lines;
    buildLineTable(lines);
    SeededRandom random(5);
    Board board = middleGame(random);
    std::vector<int> empty;
    for (int i = 0; i < cellCount; ++i)
        if (board.cells()[i] == cellEmpty) empty.push_back(i);
    std::size_t k = 0;
    for (auto _ : state) {
        const int i = empty[k];
        k = (k + 1) % empty.size();
        board.setIndex(i, cellBlue);
        benchmark::DoNotOptimize(engine == Engine::reference
                                     ? reference::chooseStrategyMove(board, lines, 21, random)
                                     : chooseStrategyMove(board, lines, 21, random));
        board.setIndex(i, cellEmpty);
    }
}

// 1000 games of self-play against the greedy bot from an empty table, learning as it goes.
constexpr int selfPlayGames = 1000;

void selfPlay1000(benchmark::State& state) {
    int level = 0;
    for (auto _ : state) {
        auto play =
            std::make_unique<lab::SelfPlay>(2026, lab::Opponent::greedy, lab::FirstMove::alternate);
        for (int g = 0; g < selfPlayGames; ++g) play->playGame();
        level = play->knowledge().patternCount;
    }
    state.counters["level"] = level;
}

// Prints every run as usual, and at the end one line per figure: the reference and the fast
// engine's CPU time per operation (the median when repeated) and their ratio.
class SideBySide : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;
            const std::size_t slash = name.rfind('/');
            const std::string figure = name.substr(0, slash);
            const std::string engine = slash == std::string::npos ? "fast" : name.substr(slash + 1);
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // An aggregate comes after the repetitions and replaces their figures.
            if (run.run_type == Run::RT_Aggregate || !medians_[figure].count(engine))
                times_[figure][engine] = seconds;
            if (run.run_type == Run::RT_Aggregate) medians_[figure].insert({engine, true});
            if (std::find(order_.begin(), order_.end(), figure) == order_.end())
                order_.push_back(figure);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %14s %14s %9s\n", "figure (CPU time per operation)", "reference",
                    "fast", "ratio");
        for (const std::string& figure : order_) {
            const auto& t = times_[figure];
            auto cell = [&](const char* engine) {
                auto it = t.find(engine);
                return it == t.end() ? std::string("-") : duration(it->second);
            };
            std::string ratio = "-";
            if (t.count("reference") && t.count("fast") && t.at("fast") > 0) {
                char text[32];
                std::snprintf(text, sizeof text, "%.0fx", t.at("reference") / t.at("fast"));
                ratio = text;
            }
            std::printf("%-34s %14s %14s %9s\n", figure.c_str(), cell("reference").c_str(),
                        cell("fast").c_str(), ratio.c_str());
            if (figure.rfind("selfplay", 0) == 0 && t.count("fast")) {
                std::printf("%-34s %14s %14.0f\n", "  = games per second", "",
                            selfPlayGames / t.at("fast"));
            }
        }
    }

  private:
    static std::string duration(double seconds) {
        char text[32];
        if (seconds >= 1e-3)
            std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
        else
            std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
        return text;
    }
    std::vector<std::string> order_;
    std::map<std::string, std::map<std::string, double>> times_;
    std::map<std::string, std::map<std::string, bool>> medians_;
};

void registerPair(const std::string& figure, void (*run)(benchmark::State&, Engine)) {
    for (Engine engine : {Engine::reference, Engine::fast}) {
        const std::string name = figure + (engine == Engine::reference ? "/reference" : "/fast");
        benchmark::RegisterBenchmark(name.c_str(), [run, engine](benchmark::State& state) {
            run(state, engine);
        })->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace
}  // namespace quintor

int main(int argc, char** argv) {
    using namespace quintor;
    registerPair("lookup_1000_nothing_fits", lookupNothingFits);
    registerPair("lookup_learned_100", lookupLearned100);
    registerPair("lookup_learned_1000", lookupLearned1000);
    registerPair("prune_1000", prune1000);
    registerPair("strategy_move", strategyMove);
    registerPair("strategy_move_after_stone", strategyMoveAfterStone);
    benchmark::RegisterBenchmark("selfplay_greedy_1000_games/fast", selfPlay1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
