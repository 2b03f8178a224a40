#pragma once
// The engine's ports answered for tests: a view that records what the engine shows, and a Game
// wired to it, to a manual clock and to a seeded random source.
#include <string>
#include <string_view>
#include <vector>

#include "game/random.h"
#include "play/flow.h"
#include "play/manual_timers.h"

namespace quintor::test {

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
    PlayerRole playerRole() const override { return role; }
    void refreshPlayerRole() override { ++roleRefreshes; }

    const std::string& text(Field f) const { return texts[static_cast<int>(f)]; }
    bool enabled(Control c) const { return enabledState[static_cast<int>(c)]; }

    int mode = 0;
    int firstMove = 0;
    bool mutations = false;
    PlayerRole role = PlayerRole::owner;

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
        game.scheduleEvent(GameEvent::startupOver, startupDelayMs);
        advance(startupDelayMs);
    }
    void advance(std::uint64_t ms) {
        timers.advance(ms, [this](TimerId id) { fire(id); });
    }
    void fire(TimerId id) {
        if (id == TimerId::animation)
            game.Timer1Timer();
        else
            game.Timer2Timer();
    }
    // A human stone at (x, y), then the 500 ms until its event.
    void play(int x, int y, bool wait = true) {
        game.clickCell(Cell{std::uint8_t(x), std::uint8_t(y)});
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
