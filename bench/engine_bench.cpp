// Benchmarks of the engine's hot paths: the pattern lookup before a computer move, pruning after
// a lost game, and the basic strategy. Run through bench/run.sh (Release build); not a test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/strategy.h"
#include "learn/learning.h"
#include "learn/match.h"
#include "tools/headless_view.h"
#include "tools/selfplay.h"

namespace quintor {
namespace {

constexpr int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// A pattern shaped like a learned one: a five (four stones and the key cell) and, per level
// above 1, a defended four near it with the empty cells of the walk-back.
ErrorPattern synthesisePattern(SeededRandom& random, unsigned level) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    auto inside = [](int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; };
    int dir = int(random.below(4));
    int dx = directions[dir][0], dy = directions[dir][1];
    int x0 = int(random.below(dx ? 5 : 9)), y0 = dy > 0   ? int(random.below(5))
                                                 : dy < 0 ? 4 + int(random.below(5))
                                                          : int(random.below(9));
    const int keyAt = int(random.below(5));
    Cell key{};
    for (int k = 0; k < 5; ++k) {
        const int x = x0 + k * dx, y = y0 + k * dy;
        grid.at(x, y) = k == keyAt ? codeEmpty : codeStone;
        if (k == keyAt) key = Cell{std::uint8_t(x), std::uint8_t(y)};
    }
    for (unsigned extra = 1; extra < level; ++extra) {
        dir = int(random.below(4));
        dx = directions[dir][0];
        dy = directions[dir][1];
        const int sx = x0 + int(random.below(5)) - 2, sy = y0 + int(random.below(5)) - 2;
        const int gap = int(random.below(4));
        for (int k = 0; k < 4; ++k) {
            const int x = sx + k * dx, y = sy + k * dy;
            if (inside(x, y) && grid.at(x, y) == codeAny)
                grid.at(x, y) = k == gap ? codeEmpty : codeStone;
        }
        const int ex = int(random.below(9)), ey = int(random.below(9));
        if (std::abs(ex - x0) <= 3 && std::abs(ey - y0) <= 3 && grid.at(ex, ey) == codeAny)
            grid.at(ex, ey) = codeEmpty;
    }
    BoxHeader h{1, 8, 8, 0, 0, key.x, key.y, std::uint16_t(level), 0, 0, 0};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t c = grid.at(x, y);
            if (c == codeAny) continue;
            h.minX = std::min<std::uint8_t>(h.minX, x), h.maxX = std::max<std::uint8_t>(h.maxX, x);
            h.minY = std::min<std::uint8_t>(h.minY, y), h.maxY = std::max<std::uint8_t>(h.maxY, y);
            h.emptyCount += c == codeEmpty;
            h.blueCount += c == codeStone;
        }
    }
    normaliseBox(grid, h);
    return encodePattern(grid, PatternHeader{h.maxX, h.maxY, h.moveX, h.moveY, h.level,
                                             h.emptyCount, 0, h.blueCount, 0});
}

// 1000 synthesised patterns sorted by level: mostly level 1 and 2, some up to 5.
std::unique_ptr<KnowledgeTable> synthesisedTable(int count) {
    auto table = std::make_unique<KnowledgeTable>();
    SeededRandom random(4242);
    std::vector<ErrorPattern> patterns;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t r = random.below(100);
        const unsigned level = r < 35 ? 1 : r < 70 ? 2 : r < 88 ? 3 : r < 96 ? 4 : 5;
        patterns.push_back(synthesisePattern(random, level));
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
            if (board.cells[i] != cellEmpty) continue;
            board.cells[i] = std::uint8_t(1 + stones % 2);
            ++stones;
        }
        BoardCensus census;
        recountBoard(board, census);
        MatchResult match;
        if (matcher.findPatternMove(table, board, census, match, nullptr) == LookupResult::none)
            return board;
    }
}

void BM_findPatternMove_synthesised1000(benchmark::State& state) {
    const auto table = synthesisedTable(knowledgeCapacity);
    const Board board = unmatchedBoard(*table);
    BoardCensus census;
    recountBoard(board, census);
    PatternMatcher matcher;
    MatchResult match;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.findPatternMove(*table, board, census, match, nullptr));
    }
    state.counters["patterns"] = table->patternCount;
}
BENCHMARK(BM_findPatternMove_synthesised1000)->Unit(benchmark::kMicrosecond);

// The table self-play learns against the greedy bot, looked up on every red move of a game
// played against it: real patterns on real positions.
void BM_findPatternMove_learned(benchmark::State& state) {
    auto play =
        std::make_unique<lab::SelfPlay>(2026, lab::Opponent::greedy, lab::FirstMove::alternate);
    for (int g = 0; g < int(state.range(0)); ++g) play->playGame();
    const KnowledgeTable& table = play->knowledge();
    // Positions before each red move of one more game.
    const lab::GameLog log = play->playGame();
    std::vector<Board> positions;
    Board board;
    for (const MoveEntry& m : log.moves) {
        if (m.mark != markBlue) positions.push_back(board);
        board.at(m.x, m.y) = m.mark == markBlue ? cellBlue : cellRed;
    }
    std::vector<BoardCensus> censuses(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) recountBoard(positions[i], censuses[i]);
    PatternMatcher matcher;
    MatchResult match;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            matcher.findPatternMove(table, positions[i], censuses[i], match, nullptr));
        i = (i + 1) % positions.size();
    }
    state.counters["patterns"] = table.patternCount;
    state.counters["positions"] = double(positions.size());
}
BENCHMARK(BM_findPatternMove_learned)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Pruning after the 1000th pattern was learned: every older pattern of level 2 or more with
// enough cells is laid out on the board and searched for the new one in eight symmetries.
void BM_prunePatterns1000(benchmark::State& state) {
    auto table = synthesisedTable(knowledgeCapacity - 1);
    SeededRandom random(7);
    const ErrorPattern added = synthesisePattern(random, 2);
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
    lab::HeadlessView view;
    LearnContext ctx{*table, matcher, loss, board, census, moves, view, nullptr};
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *table = *original;
        state.ResumeTiming();
        prunePatterns(ctx, n);
        removed = knowledgeCapacity - table->patternCount;
    }
    state.counters["removed"] = removed;
}
BENCHMARK(BM_prunePatterns1000)->Unit(benchmark::kMicrosecond);

// One strategy move in the middle game: 81 trial stones over 140 lines each.
void BM_chooseStrategyMove(benchmark::State& state) {
    LineTable lines;
    buildLineTable(lines);
    SeededRandom random(5);
    Board board;
    for (int stones = 0; stones < 20;) {
        const std::uint32_t i = random.below(cellCount);
        if (board.cells[i] != cellEmpty) continue;
        board.cells[i] = std::uint8_t(1 + stones % 2);
        ++stones;
    }
    for (auto _ : state) benchmark::DoNotOptimize(chooseStrategyMove(board, lines, 20, random));
}
BENCHMARK(BM_chooseStrategyMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quintor

BENCHMARK_MAIN();
