#pragma once
// The main window: board box, message line, game button, settings, pattern browser and toolbar.
// It draws what the game engine asks for and hands it the timers, clicks and keys. Its code is
// split by what it shows: the window, its message line and game button in main_window.cpp, the
// toolbar and the desktop keys in main_window_toolbar.cpp, the board with its mouse and keys in
// main_window_board.cpp, the settings in main_window_settings.cpp, the pattern browser in
// main_window_patterns.cpp, the turn indicator in main_window_turn.cpp, the account fields and
// the store's commands in main_window_account.cpp, the game's messages in main_window_ports.cpp.
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/random.h"
#include "learn/match.h"
#include "play/flow.h"
#include "store/store.h"
#include "ui/board_grid.h"
#include "ui/dialogs.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/controls.h"

namespace quintor {

class HelpWindow;
class HallOfFameWindow;
class DebugWindow;

// What the main window starts from. Every field may stay empty: the window then takes the
// executable's folder, no command-line file, the user's application data location, the
// toolkit's dialogs, the engine's clock-seeded random source and the real two-second pause.
struct MainWindowStart {
    QString programFolder;
    QStringList arguments;  // the command line after the program's name
    QString appDataFolder;  // where a read-only install keeps its data folder
    DialogPort* dialogs = nullptr;
    // The source of the computer's free choices (the program entry's, or a seeded one in tests).
    std::unique_ptr<RandomSource> random;
    // Told of the pause after the knowledge was saved on closing, instead of pausing: the
    // window then closes at once.
    std::function<void(unsigned milliseconds)> closingPause;
};

// Colours of the board and the window.
inline const QColor boardColour{255, 255, 240};
inline const QColor gridColour = boardGridColour;
inline const QColor markerRed{255, 0, 0};
inline const QColor markerBlue{0, 0, 255};
inline const QColor iconGrey{128, 128, 128};
inline const QColor windowColour{240, 240, 240};
inline const QColor patternGrey{208, 208, 208};

inline constexpr int formWidth = 719;  // the client area
inline constexpr int formHeight = 652;
inline constexpr int cellPitch = boardCellPitch;
inline constexpr int boardLeft = 25;
inline constexpr int boardTop = 72;
inline constexpr int boardPixels = 496;

// The window's font: Arial at a character height of `height` pixels.
inline widgets::Font arial(int height, QColor color = Qt::black, bool bold = false) {
    widgets::Font f;
    f.height = height;
    f.color = color;
    f.bold = bold;
    return f;
}

struct CellAt {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t valid = 0;
    friend bool operator==(const CellAt&, const CellAt&) = default;
};

// Board pixel -> cell: within 6 pixels of a grid line is on no cell.
CellAt cellAtPoint(int X, int Y);

class MainWindow : public QWidget, public GameView, public TimerPort {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowStart start = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    Game& game() { return game_; }
    const Store& store() const { return store_; }
    // The side windows, created after this window; the debug view follows every lookup.
    void setSideWindows(HelpWindow* help, HallOfFameWindow* hallOfFame, DebugWindow* debug);
    // The side windows made when first shown, by the program entry's functions (which also see
    // to the lookups the debug view follows).
    void setSideWindows(std::function<HelpWindow*()> help,
                        std::function<HallOfFameWindow*()> hallOfFame,
                        std::function<DebugWindow*()> debug);

    // The ball picture a stone of `colour` (red, or blue) is drawn with.
    const widgets::Picture& ball(std::uint8_t colour) const {
        return colour == cellRed ? redball_ : blueball_;
    }
    // Sets the role outside a command and shows it.
    void setPlayerRole(PlayerRole role);
    // The message line.
    void showMessage(int style, std::string_view text);
    // A cell of the board drawn with its stone, or empty.
    void drawCell(std::uint8_t value, Cell cell);
    // The menu's settings as a game starts with them.
    GameSettings settings() const;

    // Whether a store command is under way on the worker thread: the window goes on painting,
    // but takes no input and does not close until its outcome is applied.
    bool accountCommandRunning() const { return static_cast<bool>(afterCommand_); }

    // ---- The ports
    // GameView: what the game reports, mapped to the widgets of the part that shows it.
    void messageShown(int style, const Message& message) override;
    void gameStarted() override;
    void menuShown(bool selfLearning) override;
    void modeSelected(bool selfLearning) override;
    void stonePlaced(Cell cell, std::uint8_t colour) override;
    void boardShown(const Board& board) override;
    void markerShown(Cell cell, std::uint8_t colour) override;
    void markerHidden(Cell cell) override;
    void boardInputChanged(bool open) override;
    void turnShown(std::uint8_t colour) override;
    void turnCleared() override;
    void gameWon(const WinLine& line, std::uint8_t winner) override;
    void levelShown(unsigned level) override;
    void attackLevelShown(std::optional<unsigned> level) override;
    void patternShown(int number, const ErrorPattern* pattern) override;
    void mutationShown(const Mutation& mutation) override;
    void pauseShown(bool waiting) override;
    void closingPauseOver() override;

    // TimerPort: animationTimer_ and delayedEventTimer_ of the window.
    void setTimerInterval(TimerId id, unsigned milliseconds) override;
    unsigned timerInterval(TimerId id) const override;
    void setTimerEnabled(TimerId id, bool enabled) override;
    bool timerEnabled(TimerId id) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;  // over labels and other bare parts

  private:
    // The account fields and the file commands (main_window_account.cpp): the role text and
    // the name field's state for `role`, the fields' texts, the icons' and OK's handlers.
    void showRole(PlayerRole role);
    std::string nameText() const;
    void setNameText(std::string_view text);
    void setNameEnabled(bool enabled);
    std::string passwordText() const;
    void setPasswordText(std::string_view text);
    void setLevelText(std::string_view text);
    // The level shown, told to a screen reader when it changes.
    void showLevel(unsigned level);
    void pwBtnClick();
    void OpenImageClick();
    void saveImageClick();
    // ---- Construction (main_window.cpp), room by room in creation order; each part's
    // controls get their texts, hints and accessible names where they are built.
    void createControls();
    void createToolbar();         // main_window_toolbar.cpp
    void createDesktopKeys();     // main_window_toolbar.cpp
    void createBoard();           // main_window_board.cpp
    void createMessageLine();     // main_window.cpp
    void createAccountFields();   // main_window.cpp
    void createSettings();        // main_window_settings.cpp
    void createPatternBrowser();  // main_window_patterns.cpp
    void createTurnIndicator();   // main_window_turn.cpp
    void nameControls();
    void watchInput();
    void FormCreate();
    widgets::Timer& timer(TimerId id) {
        return id == TimerId::animation ? animationTimer_ : delayedEventTimer_;
    }
    const widgets::Timer& timer(TimerId id) const {
        return id == TimerId::animation ? animationTimer_ : delayedEventTimer_;
    }

    // ---- The toolbar and the window's surface (main_window_toolbar.cpp)
    void FormPaint();
    void frameIcon(QWidget* picture, const QColor& colour);
    void OpenImageMouseMove(QWidget* picture);
    void FormMouseMove();
    void korvelClick();
    void hofimageClick();
    void HelpImageClick();
    void showDebugView();

    // ---- The board: painting, the mouse and the keys (main_window_board.cpp)
    void gameboxPaint();
    void drawCellFrame(const QColor& colour, Cell cell);
    void setHandCursor(bool hand);
    void repaintBoardCells();
    void dropFocus();
    void gameboxMouseMove(int X, int Y);
    void gameboxMouseDown();
    // A key as the window sees it before the focused control: returns true when the key is
    // swallowed (the focused control does not see it).
    bool FormKeyDown(int qtKey);
    // Returns the character the focused control is to receive, 0 for none.
    int FormKeyPress(int ch);
    bool previewKey(QKeyEvent* key);
    // Whether a button (a picture, a speed button, the check box, a radio item) has the focus.
    bool buttonFocused() const;
    // Home, End, the side arrows (with Shift to select, with Ctrl by word), Backspace and
    // Ctrl+A in a text field.
    static bool editingKey(const QKeyEvent* key);
    // The board's reading keys and a typed cell name (main_window_board.cpp).
    bool readingKey(int qtKey);
    // Told to a screen reader with the window's next notice; nothing on screen.
    void tell(const QString& text);

    // ---- The turn indicator (main_window_turn.cpp)
    void labelBall(widgets::Picture& ball, const QString& letter);

    // ---- The account fields and the store's commands (main_window_account.cpp)
    // Typed characters the name and password fields accept; 0 for none (main_window_board.cpp).
    static int filterNameKey(int ch);
    static int filterPasswordKey(int ch);
    // An account event, and the browser started again when the role changed.
    void accountEvent(AccountEvent event);
    void resetBrowserOnRoleChange(PlayerRole roleBefore);
    // A key changed the text of the name field.
    void nameEditChanged();
    // What the player typed into the account fields, for a command.
    std::shared_ptr<const Typed> typed() const;
    // Runs a store command on the worker thread (the lock wait and the password hash are
    // slow); the input is locked until its outcome arrives as an event, is applied and handed
    // to `then` on this thread. One at a time: a second one is dropped.
    void runAccountCommand(std::function<AccountOutcome()> command,
                           std::function<void(const AccountOutcome&)> then = {});
    void accountCommandFinished();
    // Installs an outcome: the account state, the fields, the message, the knowledge.
    void applyAccountOutcome(const AccountOutcome& outcome);
    // A control's action, dropped while a store command runs: the locked input holds back the
    // mouse and the keys, this a screen reader's press as well.
    std::function<void()> unlessWaiting(std::function<void()> action);
    // The delete of "bewaren" with no knowledge, once its checks passed.
    void deleteAsked();
    // The offer to save on closing; true when the window may close now. After a save it holds
    // the window open for closingPauseMs first.
    bool FormClose();
    // The save offered on closing, accepted.
    void saveOnClose();
    // What the window does after the save on closing; true when it may close now.
    bool closesNow(CloseDecision decision);

    // ---- The controls, each named (objectName) as its member here.
    // The toolbar and the window's surface, drawn by FormPaint.
    widgets::PaintBox* surface;
    widgets::PictureButton* openIcon;
    widgets::PictureButton* saveIcon;
    widgets::PictureButton* hallOfFameIcon;
    widgets::PictureButton* helpIcon;
    widgets::PictureButton* logo;
    // The board, the message line and the game button.
    widgets::PaintBox* gamebox;
    QLabel* messageLine;
    widgets::SpeedButton* gameBtn;
    // The account fields.
    widgets::StaticText* roleText;
    widgets::StaticText* levelText;
    QLabel* attackLevelLabel;  // the level of the pattern the computer attacks with
    QLineEdit* nameEdit;
    widgets::SpeedButton* pwBtn;
    QLineEdit* pwEdit;
    // The settings.
    widgets::RadioGroup* modusgroup;
    widgets::RadioGroup* move1group;
    // The pattern browser.
    QGroupBox* patternBrowser;
    widgets::StaticText* patternNumberText;
    widgets::StaticText* patternLevelText;
    widgets::SpeedButton* firstPatternButton;
    widgets::SpeedButton* previousPatternButton;
    widgets::SpeedButton* nextPatternButton;
    widgets::SpeedButton* lastPatternButton;
    QCheckBox* mutationCheckBox;
    widgets::SpeedButton* deleteAllButton;
    widgets::SpeedButton* deleteOneButton;
    // The turn indicator.
    widgets::PaintBox* toMoveBox;
    QLabel* toMoveLabel;
    widgets::Picture redball_;
    widgets::Picture blueball_;

  private:
    MainWindowStart start_;
    widgets::Timer animationTimer_{animationTickMs};
    widgets::Timer delayedEventTimer_{startupDelayMs};
    std::unique_ptr<RandomSource> random_;
    Game game_;
    PatternMatcher browserMatcher_;  // the pattern browser's own view, apart from the game's
    ToolkitDialogs toolkitDialogs_{this};
    DialogPort& dialogs_;  // the file chooser and the questions around the store's commands
    Store store_;
    // A side window, or the function that makes it the first time it is used.
    template <class W>
    class SideWindow {
      public:
        SideWindow& operator=(W* window) {
            window_ = window;
            make_ = nullptr;
            return *this;
        }
        SideWindow& operator=(std::function<W*()> make) {
            window_ = nullptr;
            make_ = std::move(make);
            return *this;
        }
        explicit operator bool() const { return window_ || make_; }
        W* operator->() {
            if (!window_ && make_) window_ = make_();
            return window_;
        }

      private:
        W* window_ = nullptr;
        std::function<W*()> make_;
    };
    SideWindow<HelpWindow> helpform_;
    SideWindow<HallOfFameWindow> hofform_;
    SideWindow<DebugWindow> debugform_;
    bool closeConfirmed_ = false;  // the pause after saving on close is over: close for good
    QString captionBeforePause_;   // the game button's caption before a learning pause
    QString nameBeforeEdit_;       // the name field's text before the key being handled
    // The store command under way on the worker, and what is done with its outcome.
    QFutureWatcher<AccountOutcome> commandWatcher_;
    std::function<void(const AccountOutcome&)> afterCommand_;
    QWidget* hoveredIcon_ = nullptr;
    CellAt hover_;
    int typedColumn_ = -1;  // a column letter typed on the board, waiting for its row digit
    std::optional<PlayerRole> roleShown_;  // the role a screen reader was last told
    bool passwordRefused_ = false;         // an opened file refused the password typed
};

}  // namespace quintor
