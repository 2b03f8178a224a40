#pragma once
// The main window: board box, message line, game button, settings, pattern browser and toolbar.
// It draws what the game engine asks for and hands it the timers, clicks and keys. Its
// construction is in main_window.cpp, the ports it implements in main_window_ports.cpp, its
// handlers in main_window_handlers.cpp.
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

class MainWindow : public QWidget, public GameView, public TimerPort, public StoreView {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowStart start = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    Game& game() { return game_; }
    Store& store() { return store_; }
    // The side windows, created after this window; the debug view follows every lookup.
    void setSideWindows(HelpWindow* help, HallOfFameWindow* hallOfFame, DebugWindow* debug);
    // The side windows made when first shown, by the program entry's functions (which also see
    // to the lookups the debug view follows).
    void setSideWindows(std::function<HelpWindow*()> help,
                        std::function<HallOfFameWindow*()> hallOfFame,
                        std::function<DebugWindow*()> debug);

    // ---- The ports (main_window_ports.cpp)
    // GameView: what the game reports, mapped to the widgets.
    void messageShown(int style, std::string_view text) override;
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

    // The message line; the board's cells and the keyboard marker.
    void showMessage(int style, std::string_view text);
    void drawCell(std::uint8_t value, Cell cell);
    void drawCellFrame(const QColor& colour, Cell cell);
    void setHandCursor(bool hand);
    void repaintBoardCells();
    void dropFocus();
    // The menu's settings as a game starts with them.
    GameSettings settings() const;

    // StoreView
    void showStoreMessage(int style, std::string_view text) override { showMessage(style, text); }
    void repaintBoardAfterDialog() override { repaintBoardCells(); }
    std::string nameText() const override;
    void setNameText(std::string_view text) override;
    void setNameEnabled(bool enabled) override;
    std::string passwordText() const override;
    void setPasswordText(std::string_view text) override;
    void setRoleText(std::string_view text) override;
    void setLevelText(std::string_view text) override;

    // TimerPort: animationTimer_ and delayedEventTimer_ of the window.
    void setTimerInterval(TimerId id, unsigned milliseconds) override;
    unsigned timerInterval(TimerId id) const override;
    void setTimerEnabled(TimerId id, bool enabled) override;
    bool timerEnabled(TimerId id) const override;

    // ---- The handlers (main_window_handlers.cpp)
    // Board pixel -> cell: within 6 pixels of a grid line is on no cell.
    static CellAt cellAtPoint(int X, int Y);

    void setPlayerRole(PlayerRole role);

    // The window's handlers.
    void gameboxPaint();
    void FormPaint();
    void frameIcon(QWidget* picture, const QColor& colour);
    void OpenImageMouseMove(QWidget* picture);
    void FormMouseMove();
    void gameboxMouseMove(int X, int Y);
    void gameboxMouseDown();
    // Returns true when the key is swallowed (the focused control does not see it).
    bool FormKeyDown(int key);
    // Returns the character the focused control is to receive, 0 for none.
    int FormKeyPress(int ch);
    // Whether a command waits for the password codes being made on the worker thread: the
    // window goes on painting, but takes no input and does not close.
    bool passwordBeingEncoded() const { return static_cast<bool>(commandAwaitingCodes_); }
    // How many passwords a command had to encode on the window's thread, the codes made
    // beforehand lacking the one it needed.
    int passwordsEncodedHere() const { return passwordsEncodedHere_; }
    // The desktop's keys for the toolbar, the close button and the game button (F1 help,
    // Ctrl+O open, Ctrl+S save, Ctrl+Q close, F2 or Ctrl+N the game button); true when taken.
    bool shortcutKey(int key, Qt::KeyboardModifiers modifiers);
    void korvelClick();
    void pwBtnClick();
    void OpenImageClick();
    void saveImageClick();
    void hofimageClick();
    void HelpImageClick();
    void showDebugView();
    // The offer to save on closing; true when the window may close now. After a save it holds
    // the window open for closingPauseMs first.
    bool FormClose();

    // ---- The controls (created in main_window.cpp), named as in the layout.
    widgets::PaintBox* surface;  // the window's client area, drawn by FormPaint
    widgets::PictureButton* openIcon;
    widgets::PictureButton* saveIcon;
    widgets::PictureButton* hallOfFameIcon;
    widgets::PictureButton* helpIcon;
    widgets::PictureButton* logo;
    widgets::PaintBox* gamebox;
    QLabel* messageLine;
    widgets::SpeedButton* gameBtn;
    widgets::StaticText* roleText;
    widgets::StaticText* levelText;
    QLabel* attackLevelLabel;  // the level of the pattern the computer attacks with
    QLineEdit* nameEdit;
    widgets::SpeedButton* pwBtn;
    QLineEdit* pwEdit;
    widgets::RadioGroup* modusgroup;
    widgets::RadioGroup* move1group;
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
    widgets::PaintBox* toMoveBox;
    QLabel* toMoveLabel;
    widgets::Picture redball;
    widgets::Picture blueball;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;  // over labels and other bare parts

  private:
    // Construction, room by room in creation order.
    void createControls();
    void createToolbar();
    void createBoard();
    void createMessageLine();
    void createAccountFields();
    void createSettings();
    void createPatternBrowser();
    void createTurnIndicator();
    void nameControls();
    void FormCreate();
    void labelBall(widgets::Picture& ball, const QString& letter);
    widgets::Timer& timer(TimerId id) {
        return id == TimerId::animation ? animationTimer_ : delayedEventTimer_;
    }
    const widgets::Timer& timer(TimerId id) const {
        return id == TimerId::animation ? animationTimer_ : delayedEventTimer_;
    }
    // Typed characters the name and password fields accept; 0 for none.
    static int filterNameKey(int ch);
    static int filterPasswordKey(int ch);
    // An account event, and the browser started again when the role changed.
    void accountEvent(AccountEvent event);
    void resetBrowserOnRoleChange(PlayerRole roleBefore);
    // A key changed the text of the name field.
    void nameEditChanged();
    // Runs a store command with the password field's codes for `owners` at hand. The hash is
    // slow: unless there is nothing to encode (an empty field, no owner) the codes are made on
    // a worker thread and the command waits, input locked, until they arrive as an event.
    void runWithPasswordCodes(std::vector<std::string> owners, std::function<void()> command);
    bool passwordCodesNeeded(const std::vector<std::string>& owners) const;
    // A control's action, dropped while a command waits for its password codes: the locked
    // input holds back the mouse and the keys, this a screen reader's press as well.
    std::function<void()> unlessWaiting(std::function<void()> action);
    void awaitPasswordCodes(std::vector<std::string> owners, std::function<void()> command);
    void passwordCodesArrived(std::shared_ptr<const PasswordCodes> codes);
    // What the window does after the save on closing; true when it may close now.
    bool closesNow(CloseDecision decision);

    MainWindowStart start_;
    widgets::Timer animationTimer_{animationTickMs};
    widgets::Timer delayedEventTimer_{startupDelayMs};
    std::unique_ptr<RandomSource> random_;
    Game game_;
    PatternMatcher browserMatcher_;  // the pattern browser's own view, apart from the game's
    ToolkitDialogs toolkitDialogs_{this};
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
    // The command waiting for its password codes, the worker making them, and the codes the
    // store's commands use (none made beforehand outside a command).
    std::function<void()> commandAwaitingCodes_;
    std::thread passwordWorker_;
    std::shared_ptr<const PasswordCodes> passwordCodes_ = std::make_shared<PasswordCodes>();
    int passwordsEncodedHere_ = 0;
    QWidget* hoveredIcon_ = nullptr;
    CellAt hover_;
};

}  // namespace quintor
