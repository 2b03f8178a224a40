#pragma once
// The engine's ports answered for tests: a view that records what the engine shows, and a Game
// wired to it, to a manual clock and to a seeded random source.
#include <optional>
#include <string>
#include <vector>

#include "game/random.h"
#include "play/flow.h"
#include "play/manual_timers.h"
#include "tests/support/board_text.h"
#include "text/catalogue.h"

namespace quintor::test {

// The widgets a game report changes, as the recording view keeps them.
enum class Field {
    gameBtn,
    levelText,
    attackLevelLabel,
    roleText,
    patternNumberText,
    patternLevelText
};
enum class Control { nameEdit, pwEdit, modusgroup, move1group, patternBrowser };
enum class FrameColour { board, markerRed, markerBlue };
// The player's role as the window's account logic would answer it.
enum class Role { newPlayer, user, owner };

// Remembers every report of the engine, kept as the window would show it: the texts and the
// enabled states of its controls, the board's drawings, the message line. Its settings are
// what the menu would hand the game.
class RecordingView : public GameView {
  public:
    struct Frame {
        FrameColour colour;
        Cell cell;
    };

    // The message as the player reads it, from the catalogue.
    void messageShown(int style, const Message& said) override {
        messageStyle = style;
        lastMessage = said;
        message = say(said);
        messages.push_back(message);
    }
    void gameStarted() override {
        texts[static_cast<int>(Field::gameBtn)] = "stop";
        for (Control c : {Control::nameEdit, Control::pwEdit, Control::modusgroup,
                          Control::move1group, Control::patternBrowser})
            enabledState[static_cast<int>(c)] = false;
        texts[static_cast<int>(Field::patternLevelText)].clear();
        texts[static_cast<int>(Field::patternNumberText)].clear();
    }
    void menuShown(bool selfLearning) override {
        texts[static_cast<int>(Field::gameBtn)] = "start";
        enabledState[static_cast<int>(Control::modusgroup)] = true;
        enabledState[static_cast<int>(Control::nameEdit)] = selfLearning && role != Role::user;
        enabledState[static_cast<int>(Control::pwEdit)] = selfLearning;
        enabledState[static_cast<int>(Control::move1group)] = selfLearning;
        enabledState[static_cast<int>(Control::patternBrowser)] = true;
    }
    void modeSelected(bool selfLearning) override {
        if (selfLearning)
            ++roleRefreshes;
        else
            texts[static_cast<int>(Field::roleText)].clear();
    }
    void stonePlaced(Cell cell, std::uint8_t colour) override { drawn.push_back({colour, cell}); }
    void boardShown(const Board& board) override {
        ++repaints;
        for (std::uint8_t y = 0; y < boardSize; ++y)
            for (std::uint8_t x = 0; x < boardSize; ++x) drawn.push_back({board.at(x, y), {x, y}});
    }
    void markerShown(Cell cell, std::uint8_t colour) override {
        const FrameColour c = colour == cellRed ? FrameColour::markerRed : FrameColour::markerBlue;
        frames.push_back({c, cell});
        markerVisible = true;
        markerCell = cell;
        markerColour = c;
    }
    void markerHidden(Cell cell) override {
        frames.push_back({FrameColour::board, cell});
        markerVisible = false;
    }
    void boardInputChanged(bool open) override { inputOpen = open; }
    void turnShown(std::uint8_t colour) override { toMove = colour; }
    void turnCleared() override { toMove = 0; }
    void gameWon(const WinLine& line, std::uint8_t) override { winLines.push_back(line); }
    void levelShown(unsigned level) override {
        texts[static_cast<int>(Field::levelText)] = std::to_string(level);
    }
    void attackLevelShown(std::optional<unsigned> level) override {
        texts[static_cast<int>(Field::attackLevelLabel)] =
            level ? std::to_string(*level) : std::string();
    }
    void patternShown(int number, const ErrorPattern*) override { shownPatterns.push_back(number); }
    void mutationShown(const Mutation& mutation) override {
        shownPatterns.push_back(mutation.number);
    }
    void pauseShown(bool waiting) override {
        if (waiting) ++continueWaits;
        waitPending = waiting;
    }
    void closingPauseOver() override { ++closingPausesOver; }

    const std::string& text(Field f) const { return texts[static_cast<int>(f)]; }
    bool enabled(Control c) const { return enabledState[static_cast<int>(c)]; }
    // What the menu hands the game when its button is pressed.
    GameSettings settings() const {
        return GameSettings{mode == 0 ? GameMode::selfLearning : GameMode::twoPlayers,
                            firstMove == 0 ? FirstTurn::player : FirstTurn::computer,
                            role != Role::user, mutations};
    }

    int mode = 0;
    int firstMove = 0;
    bool mutations = false;
    Role role = Role::owner;

    int messageStyle = 0;
    Message lastMessage;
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
    bool markerVisible = false;
    Cell markerCell;
    FrameColour markerColour = FrameColour::board;
    bool inputOpen = false;
    std::vector<WinLine> winLines;
    std::vector<int> shownPatterns;
    int repaints = 0;
    std::uint8_t toMove = 0;
    int continueWaits = 0;
    bool waitPending = false;
    int roleRefreshes = 0;
    int closingPausesOver = 0;
};

// Adds patterns to the game's table as a test would have learned them (the table is then
// modified), and sets the table's pattern count as a load would leave it.
inline void addPatterns(Game& game, std::initializer_list<ErrorPattern> patterns) {
    KnowledgeTable table = game.knowledge();
    addPatterns(table, patterns);
    game.setKnowledgeForTest(table);
}
inline void setPatternCount(Game& game, int count) {
    KnowledgeTable table = game.knowledge();
    table.patternCount = static_cast<std::uint16_t>(count);
    const bool modified = game.modified();
    game.replaceKnowledge(table);
    game.setModified(modified);
}

// A Game wired to a recording view, a manual clock and a seeded random source.
struct Harness {
    explicit Harness(std::uint32_t seed = 1) : random(seed) {}

    // The game button with the menu's settings.
    void pressGameButton() { game.gameBtnClick(view.settings()); }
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
