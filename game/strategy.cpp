#include "game/strategy.h"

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
        if (b == 0) redScore = static_cast<std::uint8_t>(redScore + r);
    }
    return redScore;
}

void fillScoreTable(Board& board, const LineTable& lines, bool opening, ScoreTable& scores) {
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            ScoreEntry& e = scores.at(x, y);
            if (board.at(x, y) != cellEmpty) {
                e = ScoreEntry{0, 0};
            } else if (opening) {
                e = ScoreEntry{openingScore, 1};
            } else {
                board.at(x, y) = cellRed;
                e = ScoreEntry{evaluateLines(board, lines), 1};
                board.at(x, y) = cellEmpty;
            }
        }
    }
}

void analyseStrategy(Board& board, const LineTable& lines, std::uint8_t moveCount,
                     StrategyAnalysis& analysis) {
    fillScoreTable(board, lines, moveCount < openingMoves, analysis.scores);
    analysis.best = 0;
    for (const ScoreEntry& e : analysis.scores.entries) {
        if (e.available && e.score > analysis.best) analysis.best = e.score;
    }
    analysis.candidates.length = 0;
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

Cell chooseStrategyMove(Board& board, const LineTable& lines, std::uint8_t moveCount,
                        RandomSource& random) {
    StrategyAnalysis analysis;
    analyseStrategy(board, lines, moveCount, analysis);
    random.seedFromClock();
    return analysis.candidates.cells[random.below(analysis.candidates.length)];
}

}  // namespace quintor
