#pragma once
// The main window: board box, message line, game button, settings, pattern browser and toolbar.
// It draws what the game engine asks for and hands it the timers, clicks and keys.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <chrono>

#include "game/flow.h"
#include "game/ports.h"
#include "game/random.h"
#include "learn/match.h"
#include "ui/vcl/canvas.h"
#include "ui/vcl/controls.h"

namespace quintor {

// The game's random source, seeded from the clock before each free choice.
class ClockRandom : public SeededRandom {
  public:
    ClockRandom() : SeededRandom(0) { seedFromClock(); }
    void seedFromClock() override {
        reseed(static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    }
};

// Colours of the board and the window.
inline const QColor boardColour{255, 255, 240};
inline const QColor gridColour{128, 128, 255};
inline const QColor markerRed{255, 0, 0};
inline const QColor markerBlue{0, 0, 255};
inline const QColor iconGrey{128, 128, 128};
inline const QColor windowColour{240, 240, 240};
inline const QColor patternGrey{208, 208, 208};

inline constexpr int cellPitch = 55;
inline constexpr int boardLeft = 25;
inline constexpr int boardTop = 72;
inline constexpr int boardPixels = 496;

struct CellAt {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t valid = 0;
    friend bool operator==(const CellAt&, const CellAt&) = default;
};

class TForm1 : public QWidget, public ViewPort, public TimerPort {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Game& game() { return game_; }

    // ViewPort
    using QWidget::setEnabled;
    void showMessage(int style, std::string_view text) override;
    void setText(Field field, std::string_view text) override;
    void setEnabled(Control control, bool enabled) override;
    void invalidateBoard() override;
    void drawCell(std::uint8_t value, Cell cell) override;
    void drawCellFrame(FrameColour colour, Cell cell) override;
    void drawWinLine(const WinLine& line) override;
    void setHandCursor(bool hand) override;
    void showPattern(int n) override;
    void repaintBoardCells() override;
    void showToMove(std::uint8_t colour) override;
    void clearToMove() override;
    int modeIndex() const override;
    int firstMoveIndex() const override;
    bool mutationsShown() const override;
    void dropFocus() override;
    void waitForContinue() override;
    bool continueWaitPending() const override { return waitFlag_; }
    void endContinueWait() override;
    std::uint8_t playerRole() const override { return playerRole_; }
    void refreshPlayerRole() override { setPlayerRole(playerRole_); }

    // TimerPort: Timer1 and Timer2 of the window.
    void setTimerInterval(TimerId id, unsigned milliseconds) override;
    unsigned timerInterval(TimerId id) const override;
    void setTimerEnabled(TimerId id, bool enabled) override;
    bool timerEnabled(TimerId id) const override;

    // Board pixel -> cell: within 6 pixels of a grid line is on no cell.
    static CellAt cellAtPoint(int X, int Y);

    void setPlayerRole(std::uint8_t role);
    void waitMilliseconds(unsigned milliseconds);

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
    void korvelClick();

    // Controls, named as in the layout.
    vcl::PaintBox* surface;  // the window's client area, drawn by FormPaint
    vcl::PictureButton* OpenImage;
    vcl::PictureButton* saveImage;
    vcl::PictureButton* hofimage;
    vcl::PictureButton* HelpImage;
    vcl::PictureButton* korvel;
    vcl::PaintBox* gamebox;
    QLabel* msglabel;
    vcl::SpeedButton* gameBtn;
    vcl::StaticText* KNtext;
    vcl::StaticText* leveltext;
    QLabel* xlabel;
    QLineEdit* nameEdit;
    vcl::SpeedButton* pwBtn;
    QLineEdit* pwEdit;
    vcl::RadioGroup* modusgroup;
    vcl::RadioGroup* move1group;
    QGroupBox* EPgroupBox;
    vcl::StaticText* EPNrText;
    vcl::StaticText* EPlevelText;
    vcl::SpeedButton* EP1Btn;
    vcl::SpeedButton* EPprevBtn;
    vcl::SpeedButton* EPnextBtn;
    vcl::SpeedButton* EPlastBtn;
    QCheckBox* mutationCheckBox;
    vcl::SpeedButton* KNdeleteBtn;
    vcl::SpeedButton* KNdelete1Btn;
    vcl::PaintBox* movecolorbox;
    QLabel* Label3;
    vcl::Picture redball;
    vcl::Picture blueball;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;  // over labels and other bare parts

  private:
    void createControls();
    void FormCreate();
    void labelBall(vcl::Picture& ball, const QString& letter);
    vcl::Timer& timer(TimerId id) { return id == TimerId::timer1 ? Timer1 : Timer2; }
    const vcl::Timer& timer(TimerId id) const { return id == TimerId::timer1 ? Timer1 : Timer2; }
    // Until the account logic lands these keep every character and ignore the events.
    int filterNameKey(int ch) { return ch; }
    int filterPasswordKey(int ch) { return ch; }
    void accountEvent(int) {}
    void pwBtnClick() { accountEvent(1); }

    vcl::Timer Timer1{200};
    vcl::Timer Timer2{2000};
    ClockRandom random_;
    Game game_;
    PatternMatcher browserMatcher_;  // the pattern browser's own view, apart from the game's
    std::uint8_t playerRole_ = roleNew;
    bool waitFlag_ = false;
    QWidget* hoveredIcon_ = nullptr;
    CellAt hover_;
};

}  // namespace quintor
