#pragma once
// The help viewer window "quintor - help": the page title, the page number with its held-button
// repeat, the "1" button and the text area, drawn by the help viewer's logic.
#include <QDialog>
#include <QLabel>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ui/help/help_viewer.h"
#include "ui/widgets/controls.h"

class QAccessibleEvent;

namespace quintor {

// The help window's text area: a paint box that assistive technology reads as the page's lines.
class HelpPageBox : public widgets::PaintBox {
    Q_OBJECT
  public:
    using widgets::PaintBox::PaintBox;
    // Where the help window's accessibility events go; by default to the toolkit, which passes
    // them on to the desktop's accessibility bus while a client listens.
    std::function<void(QAccessibleEvent& event)> eventSink;
};

class HelpWindow : public QDialog, private help::HelpSurface {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Loads the help content that ships with the program and shows the window modally at
    // page 1; returns when it has been closed.
    void showHelp();
    // Everything showHelp does before the window is shown, for given stored lines.
    void prepareHelp(std::vector<std::string> storedLines);
    // The stored help content built into the program, one scrambled line per item.
    static std::vector<std::string> storedHelpContent();

    help::HelpViewer& viewer() { return viewer_; }

    // Handlers.
    void helpboxPaint() { viewer_.helpboxPaint(); }
    void FormKeyDown(int key);
    void FormKeyPress(int character);
    void page1btnClick() { viewer_.goToFirstPage(); }
    void pagenrdisplayMouseDown(Qt::MouseButton button);
    void pagenrdisplayMouseUp() { viewer_.pagenrdisplayMouseUp(); }
    void Timer1Timer() { viewer_.Timer1Timer(); }

    HelpPageBox* helpbox;
    widgets::StaticText* subtitle;
    QLabel* pageLabel;
    QLabel* upLabel;
    QLabel* downLabel;
    widgets::SpeedButton* page1btn;
    widgets::StaticText* pagenrdisplay;
    widgets::Timer* pageRepeatTimer;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // HelpSurface on the canvas of helpbox.
    void fillRect(int x1, int y1, int x2, int y2, help::Rgb colour) override;
    void drawLine(int x1, int y1, int x2, int y2, help::Rgb colour, int penWidth) override;
    void drawChar(int x, int y, char c, const help::HelpFont& font,
                  const help::Rgb* background) override;
    int charWidth(char c, const help::HelpFont& font) override;
    void invertBand(int x1, int y1, int x2, int y2, help::Rgb colour) override;
    void setSubtitle(std::string_view text) override;
    void setPageNumber(std::string_view text) override;
    void setRepeatTimer(bool enabled) override { pageRepeatTimer->setEnabled(enabled); }
    void pageShown() override;
    void linkChosen(int line) override;

    const QFont& helpFont(const help::HelpFont& font);

    help::HelpViewer viewer_;
    std::map<std::tuple<int, bool, bool>, QFont> fonts_;
};

}  // namespace quintor
