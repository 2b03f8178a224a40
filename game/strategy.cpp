/*
 * Rates moves for the basic strategy by scoring each empty cell as the total of red stones over
 * blue-free lines would stand with a red stone there, then drawing one of the top scores at
 * random. chooseStrategyMove runs analyseStrategy, which fills the table through fillScoreTable
 * and gathers the best cells.
 */
#include "game/strategy.h"

#include "game/line_counts.h"

namespace quintor {

std::uint8_t evaluateLines(const Board& board, const LineTable& lines) {
    std::uint8_t redScore = 0;
    for (int n = 1; n <= lines.lineCount; ++n) {
        std::uint8_t r = 0;
        std::uint8_t b = 0;
        for (Cell c : lines.line(n)) {
            const std::uint8_t v = board.at(c);
            if (v == cellRed)
                ++r;
            else if (v == cellBlue)
                ++b;
        }
        // A line holding any blue stone adds nothing; the sum wraps at 8 bits, so 200 + 60 gives
        // 4.
        if (b == 0) redScore = static_cast<std::uint8_t>(redScore + r);
    }
    return redScore;
}

void fillScoreTable(const Board& board, const LineTable& lines, bool opening, ScoreTable& scores) {
    // A trial red stone on an empty cell scores the position's redScore plus one for every
    // blue-free line through the cell (8-bit wrapping). The Board keeps both for the lines
    // buildLineTable builds; any other table is counted here.
    std::uint8_t redScore = board.redScore();
    const std::array<std::uint8_t, cellCount>* through = &board.openLinesThrough();
    // Declared outside the if because `through` may point into it for the whole loop below.
    OpenLines open;
    // In the opening every empty cell scores openingScore, so no counts are needed.
    if (!opening && !isBuiltLineTable(lines)) {
        LineCounts counts;
        countLines(board, lines, counts);
        countOpenLines(lines, counts, open);
        redScore = open.redScore;
        through = &open.through;
    }
    for (int i = 0; i < cellCount; ++i) {
        ScoreEntry& e = scores.entries[i];
        // Occupied cells keep available at 0, so they never become candidates.
        if (board.cells()[i] != cellEmpty) {
            e = ScoreEntry{0, 0};
        } else if (opening) {
            e = ScoreEntry{openingScore, 1};
        } else {
            e = ScoreEntry{static_cast<std::uint8_t>(redScore + (*through)[i]), 1};
        }
    }
}

void analyseStrategy(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                     StrategyAnalysis& analysis) {
    fillScoreTable(board, lines, moveCount < openingMoves, analysis.scores);
    // An available cell scoring 0, for example after wrapping, still matches a best of 0 and is a
    // candidate.
    analysis.best = 0;
    for (const ScoreEntry& e : analysis.scores.entries) {
        if (e.available && e.score > analysis.best) analysis.best = e.score;
    }
    analysis.candidates.length = 0;
    // Scanned row by row (y outer), unlike the x * 9 + y storage; the draw indexes this order, so
    // a fixed seed repeats the same cell.
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            const ScoreEntry& e = analysis.scores.at(x, y);
            if (e.available && e.score == analysis.best) {
                analysis.candidates.cells[analysis.candidates.length++] =
                    Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
            }
        }
    }
}

Cell chooseStrategyMove(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                        RandomSource& random) {
    StrategyAnalysis analysis;
    analyseStrategy(board, lines, moveCount, analysis);
    // A clock source reseeds here before the draw; a fixed-seed source keeps its sequence.
    random.seedFromClock();
    return analysis.candidates.cells[random.below(analysis.candidates.length)];
}

}  // namespace quintor
