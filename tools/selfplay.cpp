#include "tools/selfplay.h"

#include <stdexcept>

namespace quintor::lab {

namespace {

// Cells where a stone of `colour` completes five.
int collectWinningCells(const Board& board, const LineTable& lines, std::uint8_t colour,
                        std::array<Cell, cellCount>& cells) {
    std::array<bool, cellCount> seen{};
    int count = 0;
    for (int n = 1; n <= lines.lineCount; ++n) {
        int own = 0;
        const Cell* gap = nullptr;
        int gaps = 0;
        for (const Cell& c : lines.line(n)) {
            if (board.at(c) == colour)
                ++own;
            else if (board.at(c) == cellEmpty) {
                gap = &c;
                ++gaps;
            }
        }
        if (own == 4 && gaps == 1 && !seen[cellIndex(gap->x, gap->y)]) {
            seen[cellIndex(gap->x, gap->y)] = true;
            cells[count++] = *gap;
        }
    }
    return count;
}

}  // namespace

Cell botMove(Opponent opponent, const Board& board, const LineTable& lines, RandomSource& random) {
    std::array<Cell, cellCount> cells{};
    int count = 0;
    if (opponent == Opponent::greedy) {
        count = collectWinningCells(board, lines, cellBlue, cells);
        if (count == 0) count = collectWinningCells(board, lines, cellRed, cells);
        if (count == 0) {
            // Cells on the red-free lines that hold the most blue stones.
            int best = -1;
            std::array<bool, cellCount> chosen{};
            for (int n = 1; n <= lines.lineCount; ++n) {
                int blue = 0, red = 0, empty = 0;
                for (const Cell& c : lines.line(n)) {
                    const std::uint8_t v = board.at(c);
                    blue += v == cellBlue;
                    red += v == cellRed;
                    empty += v == cellEmpty;
                }
                if (red > 0 || empty == 0 || blue < best) continue;
                if (blue > best) {
                    best = blue;
                    chosen.fill(false);
                }
                for (const Cell& c : lines.line(n))
                    if (board.at(c) == cellEmpty) chosen[cellIndex(c.x, c.y)] = true;
            }
            for (std::uint8_t y = 0; y < boardSize; ++y)
                for (std::uint8_t x = 0; x < boardSize; ++x)
                    if (chosen[cellIndex(x, y)]) cells[count++] = Cell{x, y};
        }
    }
    if (count == 0) {
        for (std::uint8_t y = 0; y < boardSize; ++y)
            for (std::uint8_t x = 0; x < boardSize; ++x)
                if (board.at(x, y) == cellEmpty) cells[count++] = Cell{x, y};
    }
    return cells[random.below(static_cast<std::uint32_t>(count))];
}

SelfPlay::SelfPlay(std::uint32_t seed, Opponent opponent, FirstMove first)
    : random_(seed), game_(view_, timers_, random_), opponent_(opponent), first_(first) {
    game_.setLearnObserver(this);
    game_.initialise();
    game_.scheduleEvent(GameEvent::startupOver, startupDelayMs);
    runTimers();
}

void SelfPlay::runTimers() {
    const bool fired = timers_.fireNext([this](TimerId id) {
        if (id == TimerId::timer1)
            game_.Timer1Timer();
        else
            game_.Timer2Timer();
    });
    if (!fired) throw std::logic_error("self-play stalled: no timer runs and nobody is to move");
}

GameLog SelfPlay::playGame() {
    GameLog log;
    log.game = ++played_;
    log.humanFirst =
        first_ == FirstMove::human || (first_ == FirstMove::alternate && played_ % 2 == 1);
    view_.firstMove = log.humanFirst ? 0 : 1;
    current_ = &log;
    game_.gameBtnClick();  // start
    while (game_.phase() != GamePhase::over) {
        if (game_.phase() == GamePhase::human && game_.boardInputOpen()) {
            game_.clickCell(botMove(opponent_, game_.board, game_.lines, random_));
        } else {
            runTimers();
        }
    }
    const MoveRecord& moves = game_.moves;
    log.moves.assign(moves.entries.begin(), moves.entries.begin() + moves.moveCount);
    WinLine line;
    const MoveEntry& last = moves.move(moves.moveCount);
    const std::uint8_t lastColour = last.mark == markBlue ? cellBlue : cellRed;
    log.winner = findWinLine(game_.board, lastColour, line) ? lastColour : 0;
    log.level = game_.knowledge.patternCount;
    current_ = nullptr;
    game_.gameBtnClick();  // back to the menu
    return log;
}

void SelfPlay::patternAdded(int n, const ErrorPattern& pattern) {
    if (!current_) return;
    current_->added = true;
    current_->addedNumber = n;
    current_->addedWords = pattern;
}

void SelfPlay::patternRemoved(int n) {
    if (current_) current_->removed.push_back(n);
}

}  // namespace quintor::lab
