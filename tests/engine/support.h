#pragma once
// Shared fixtures of the engine tests: boards drawn as text, a view that records what the engine
// shows, and a Game driven by a manual clock.
#include <string>
#include <string_view>
#include <vector>

#include "play/flow.h"
#include "play/manual_timers.h"
#include "game/random.h"
#include "tools/parse.h"

namespace quintor::test {

// Nine rows joined by '/', row 0 first: '.' empty, 'R' red, 'B' blue.
inline Board boardFrom(std::string_view rows) {
    return lab::parseBoard(rows);
}

inline Board boardOf(std::initializer_list<Cell> red, std::initializer_list<Cell> blue) {
    Board b;
    for (Cell c : red) b.at(c) = cellRed;
    for (Cell c : blue) b.at(c) = cellBlue;
    return b;
}

// Remembers every call the engine makes on the screen.
class RecordingView : public ViewPort {
  public:
    struct Frame {
        FrameColour colour;
        Cell cell;
    };

    void showMessage(int style, std::string_view text) override {
        messageStyle = style;
        message = text;
        messages.emplace_back(text);
    }
    void setText(Field field, std::string_view text) override {
        texts[static_cast<int>(field)] = std::string(text);
    }
    void setEnabled(Control control, bool enabled) override {
        enabledState[static_cast<int>(control)] = enabled;
    }
    void invalidateBoard() override {}
    void drawCell(std::uint8_t value, Cell cell) override { drawn.push_back({value, cell}); }
    void drawCellFrame(FrameColour colour, Cell cell) override {
        frames.push_back({colour, cell});
        if (colour == FrameColour::board) {
            markerShown = false;
        } else {
            markerShown = true;
            markerCell = cell;
            markerColour = colour;
        }
    }
    void drawWinLine(const WinLine& line) override { winLines.push_back(line); }
    void setHandCursor(bool) override {}
    void showPattern(int n) override { shownPatterns.push_back(n); }
    void repaintBoardCells() override { ++repaints; }
    void showToMove(std::uint8_t colour) override { toMove = colour; }
    void clearToMove() override { toMove = 0; }
    int modeIndex() const override { return mode; }
    int firstMoveIndex() const override { return firstMove; }
    bool mutationsShown() const override { return mutations; }
    void dropFocus() override {}
    void waitForContinue() override { ++continueWaits; }
    bool continueWaitPending() const override { return waitPending; }
    void endContinueWait() override {
        waitPending = false;
        ++waitsEnded;
    }
    std::uint8_t playerRole() const override { return role; }
    void refreshPlayerRole() override { ++roleRefreshes; }

    const std::string& text(Field f) const { return texts[static_cast<int>(f)]; }
    bool enabled(Control c) const { return enabledState[static_cast<int>(c)]; }

    int mode = 0;
    int firstMove = 0;
    bool mutations = false;
    std::uint8_t role = roleOwner;

    int messageStyle = 0;
    std::string message;
    std::vector<std::string> messages;
    std::string texts[6];
    bool enabledState[5] = {};
    struct Drawn {
        std::uint8_t value;
        Cell cell;
    };
    std::vector<Drawn> drawn;
    std::vector<Frame> frames;
    bool markerShown = false;
    Cell markerCell;
    FrameColour markerColour = FrameColour::board;
    std::vector<WinLine> winLines;
    std::vector<int> shownPatterns;
    int repaints = 0;
    std::uint8_t toMove = 0;
    int continueWaits = 0;
    bool waitPending = false;
    int waitsEnded = 0;
    int roleRefreshes = 0;
};

// A Game wired to a recording view, a manual clock and a seeded random source.
struct Harness {
    explicit Harness(std::uint32_t seed = 1) : random(seed) {}

    // Start-up and the start-up event: the menu is shown.
    void toMenu() {
        game.initialise();
        game.scheduleEvent(eventStartupOver, startupDelayMs);
        advance(startupDelayMs);
    }
    void advance(std::uint64_t ms) {
        timers.advance(ms, [this](TimerId id) { fire(id); });
    }
    void fire(TimerId id) {
        if (id == TimerId::timer1)
            game.Timer1Timer();
        else
            game.Timer2Timer();
    }
    // A human stone at (x, y), then the 500 ms until its event.
    void play(int x, int y, bool wait = true) {
        game.pendingMove = PendingMove{std::uint8_t(x), std::uint8_t(y), 1};
        game.playHumanMove();
        if (wait) advance(humanStoneDelayMs);
    }
    // The computer's animation to its stone and event 2.
    void finishComputerMove() { advance(5 * animationTickMs); }

    RecordingView view;
    ManualTimers timers;
    SeededRandom random;
    Game game{view, timers, random};
};

}  // namespace quintor::test

namespace quintor::test {

// A pattern drawn as the rows of its box: '.' must be empty, 'K' the key cell (must be empty),
// 'B' a stone, 'R' red, '-' any. Cells outside the box are "any"; the counts are made here.
inline ErrorPattern makePattern(std::vector<std::string> rows, unsigned level) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    PatternHeader h;
    h.extentY = std::uint8_t(rows.size() - 1);
    h.extentX = std::uint8_t(rows[0].size() - 1);
    h.level = std::uint16_t(level);
    for (int y = 0; y < int(rows.size()); ++y) {
        for (int x = 0; x < int(rows[y].size()); ++x) {
            std::uint8_t code = codeAny;
            switch (rows[y][x]) {
                case 'K':
                    h.moveX = std::uint8_t(x);
                    h.moveY = std::uint8_t(y);
                    [[fallthrough]];
                case '.':
                    code = codeEmpty;
                    break;
                case 'B':
                    code = codeStone;
                    break;
                case 'R':
                    code = codeRed;
                    break;
                default:
                    break;
            }
            grid.at(x, y) = code;
        }
    }
    for (std::uint8_t c : grid.codes) {
        h.emptyCount += c == codeEmpty;
        h.redCount += c == codeRed;
        h.blueCount += c == codeStone;
    }
    return encodePattern(grid, h);
}

inline void addPatterns(KnowledgeTable& table, std::initializer_list<ErrorPattern> patterns) {
    for (const ErrorPattern& p : patterns) table.patterns[table.patternCount++] = p;
}

}  // namespace quintor::test
