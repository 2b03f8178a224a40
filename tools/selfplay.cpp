/*
 * Plays whole games of the flow controller without a window: blue's cells come from a BluePlayer
 * (a built-in bot or an outside one), while the computer's moves and animations advance only when
 * runTimers fires the next manual timer. The game, the bot's choices and the computer share one
 * StreamRandom, so a seed fixes a whole run. playGame loops between asking blue for a cell and
 * firing timers until the game is over or aborted, then reads the moves, the winner and the
 * learning result into a GameLog. The knowledge table stays inside the one Game, so each game
 * starts from what earlier games learned.
 */
#include "tools/selfplay.h"

#include <stdexcept>

#include "game/line_counts.h"

namespace quintor::lab {

namespace {

// Cells where a stone of `colour` completes five, in the order of their lines.
int collectWinningCells(const Board& board, const LineTable& lines, const LineCounts& counts,
                        std::uint8_t colour, std::array<Cell, cellCount>& cells) {
    // A cell that finishes two fours would otherwise be listed twice and get double the chance in
    // the uniform draw.
    std::array<bool, cellCount> seen{};
    int count = 0;
    for (int n = 1; n <= lines.lineCount; ++n) {
        const int own = colour == cellBlue ? counts.blue(n) : counts.red(n);
        // A line with four own stones and one empty cell is won by that empty cell.
        if (own != 4 || counts.empty(n) != 1) continue;
        for (const Cell& c : lines.line(n)) {
            if (board.at(c) == cellEmpty && !seen[cellIndex(c.x, c.y)]) {
                seen[cellIndex(c.x, c.y)] = true;
                cells[count++] = c;
            }
        }
    }
    return count;
}

}  // namespace

Cell botMove(Opponent opponent, const Board& board, const LineTable& lines, RandomSource& random) {
    std::array<Cell, cellCount> cells{};
    int count = 0;
    if (opponent == Opponent::greedy) {
        // The Board keeps the counts of the lines buildLineTable builds.
        LineCounts counted;
        // Only the built table's lines match the counts the Board keeps; for any other table the
        // counts are made here.
        const bool kept = isBuiltLineTable(lines);
        if (!kept) countLines(board, lines, counted);
        const LineCounts& counts = kept ? board.lineCounts() : counted;
        count = collectWinningCells(board, lines, counts, cellBlue, cells);
        // With no five for blue, block red's.
        if (count == 0) count = collectWinningCells(board, lines, counts, cellRed, cells);
        if (count == 0) {
            // Cells on the red-free lines that hold the most blue stones.
            int best = -1;
            std::array<bool, cellCount> chosen{};
            for (int n = 1; n <= lines.lineCount; ++n) {
                const int blue = counts.blue(n);
                if (counts.red(n) > 0 || counts.empty(n) == 0 || blue < best) continue;
                if (blue > best) {
                    best = blue;
                    chosen.fill(false);
                }
                for (const Cell& c : lines.line(n))
                    if (board.at(c) == cellEmpty) chosen[cellIndex(c.x, c.y)] = true;
            }
            // Reading the marks in row order keeps the list's order independent of the order of
            // the lines.
            for (std::uint8_t y = 0; y < boardSize; ++y)
                for (std::uint8_t x = 0; x < boardSize; ++x)
                    if (chosen[cellIndex(x, y)]) cells[count++] = Cell{x, y};
        }
    }
    // The random bot always lands here, as does the greedy bot when no line qualifies: any empty
    // cell.
    if (count == 0) {
        for (std::uint8_t y = 0; y < boardSize; ++y)
            for (std::uint8_t x = 0; x < boardSize; ++x)
                if (board.at(x, y) == cellEmpty) cells[count++] = Cell{x, y};
    }
    // This draw advances the stream the computer also draws from, so it shifts the computer's
    // later choices.
    return cells[random.below(static_cast<std::uint32_t>(count))];
}

SelfPlay::SelfPlay(std::uint32_t seed, Opponent opponent, FirstMove first)
    : random_(seed),
      game_(view_, timers_, random_),
      bot_(std::make_unique<BotPlayer>(opponent)),
      blue_(*bot_),
      first_(first) {
    start();
}

SelfPlay::SelfPlay(std::uint32_t seed, BluePlayer& blue, FirstMove first)
    : random_(seed), game_(view_, timers_, random_), blue_(blue), first_(first) {
    start();
}

void SelfPlay::start() {
    game_.initialise();
    game_.scheduleEvent(GameEvent::startupOver, startupDelayMs);
    runTimers();
}

void SelfPlay::runTimers() {
    const bool fired = timers_.fireNext([this](TimerId id) {
        if (id == TimerId::animation)
            game_.Timer1Timer();
        else
            game_.Timer2Timer();
    });
    if (!fired) throw std::logic_error("self-play stalled: no timer runs and nobody is to move");
}

GameLog SelfPlay::playGame() {
    GameLog log;
    log.game = ++played_;
    // With alternate, odd games start with blue: game 1 blue, game 2 the computer.
    log.humanFirst =
        first_ == FirstMove::human || (first_ == FirstMove::alternate && played_ % 2 == 1);
    GameSettings settings;
    settings.firstMove = log.humanFirst ? FirstTurn::player : FirstTurn::computer;
    blue_.gameStarting();
    game_.gameBtnClick(settings);  // start
    while (game_.phase() != GamePhase::over) {
        if (game_.phase() == GamePhase::human && game_.boardInputOpen()) {
            try {
                const Cell cell = blue_.move(game_, random_);
                if (!game_.clickCell(cell)) throw std::logic_error("blue chose a taken cell");
            } catch (const GameAborted& e) {
                log.aborted = e.what();
                log.runOver = e.runOver;
                break;
            }
        } else {
            // Whatever is not blue's turn moves on by timers: the computer's move, animations, the
            // game's end.
            runTimers();
        }
    }
    const MoveRecord& moves = game_.moves();
    log.moves.assign(moves.entries.begin(), moves.entries.begin() + moves.moveCount);
    if (log.aborted.empty()) {
        WinLine line;
        const MoveEntry& last = moves.move(moves.moveCount);
        const std::uint8_t lastColour = last.mark == markBlue ? cellBlue : cellRed;
        // Only the last mover can have just made five; without a five the finished game is a draw
        // (0).
        log.winner = findWinLine(game_.board(), lastColour, line) ? lastColour : 0;
    }
    // What learning did: the new pattern first, then the removals.
    const LearnOutcome& learned = game_.lastLearning();
    for (int i = 0; i < learned.mutationCount; ++i) {
        const Mutation& m = learned.mutations[static_cast<std::size_t>(i)];
        if (m.kind == MutationKind::added) {
            log.added = true;
            log.addedNumber = m.number;
            log.addedWords = m.pattern;
        } else {
            log.removed.push_back(m.number);
        }
    }
    log.level = game_.knowledge().patternCount;
    game_.gameBtnClick(settings);  // back to the menu; an aborted game stops there unlearned
    return log;
}

}  // namespace quintor::lab
