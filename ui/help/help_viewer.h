#pragma once
// The help viewer's logic: pages of 25 lines (a title and 24 body lines), turning pages, and
// drawing a body line character by character under its inline style codes. The window draws
// through HelpSurface, so the logic runs and is tested without a screen.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintor::help {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The font of the following characters: Arial at a cell height (internal leading included).
struct HelpFont {
    int cellHeight = 20;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const HelpFont&, const HelpFont&) = default;
};

class HelpSurface {
  public:
    virtual ~HelpSurface() = default;
    // Fills x1..x2-1, y1..y2-1.
    virtual void fillRect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    // A line from (x1, y1) up to, not including, (x2, y2).
    virtual void drawLine(int x1, int y1, int x2, int y2, Rgb colour, int penWidth) = 0;
    // One character (Latin-1) with its top-left corner at (x, y); `background` is null for a
    // transparent background.
    virtual void drawChar(int x, int y, char c, const HelpFont& font, const Rgb* background) = 0;
    virtual int charWidth(char c, const HelpFont& font) = 0;
    // Combines the band with the screen so that doing it twice restores the screen.
    virtual void invertBand(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    virtual void setSubtitle(std::string_view text) = 0;
    virtual void setPageNumber(std::string_view text) = 0;
    virtual void setRepeatTimer(bool enabled) = 0;
    // A page has been turned to and drawn (not a repaint of the same page).
    virtual void pageShown() {}
    // The keys chose the line of a link (0: none); the band shows it.
    virtual void linkChosen(int line) { (void)line; }
};

inline constexpr int linesPerPage = 25;
inline constexpr int lineHeight = 24;
inline constexpr int boxWidth = 800;
inline constexpr int boxHeight = 610;
inline constexpr Rgb pageColour{255, 255, 224};
inline constexpr Rgb markerColour{216, 216, 216};
inline constexpr Rgb boxColour{96, 96, 96};
inline constexpr Rgb linkColour{0, 0, 160};

enum class MouseButton { left, middle, right };

class HelpViewer {
  public:
    explicit HelpViewer(HelpSurface& surface) : surface_(surface) {}

    // `showHelp` before the window is shown: takes the stored lines, page 1.
    void showHelp(std::vector<std::string> storedLines);

    void helpboxPaint();  // frame, background and the current page
    void drawPage();
    void clearPage();
    void turnPage(int direction);  // 0 the last direction again, 1 forward, 2 back
    void goToFirstPage();
    // A page by its number (a digit key, End); nothing happens for the page on screen or a
    // page that does not exist.
    void goToPage(int page);

    void pagenrdisplayMouseDown(MouseButton button);
    void pagenrdisplayMouseUp();
    void Timer1Timer() { turnPage(0); }

    // Line links: a line holding the code \K and a page number jumps to that page.
    void helpboxMouseMove(int y);
    void helpboxMouseDown();
    // The same by keys: the next (step 1) or previous (step -1) line of the page that links,
    // from the first or the last when none is chosen yet; then follows the chosen link.
    void chooseLink(int step);
    void followLink() { helpboxMouseDown(); }

    // A line of the current page as it reads, without its style codes (a tab stop reads as a
    // space); position 0 is the title, 1..24 the body. Empty past the end of the content.
    std::string lineText(int position) const;

    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    int linkTarget(int line) const { return links_[line]; }
    int highlightedLine() const { return highlighted_; }

  private:
    // Where a help line is being written and in which style.
    struct LinePen {
        int x = 10;
        int top = 0;
        int offset = 0;  // raised or lowered text
        bool boxOpen = false;
        int boxStartX = 0;
        HelpFont font;  // every body line starts from the normal style
        bool marker = false;
    };

    void drawHelpLine(int position, const std::string& plain);
    // Applies the code after a backslash at plain[i]; a link reads its page number on, so `i`
    // may move.
    void applyCode(LinePen& pen, int position, const std::string& plain, std::size_t& i);
    void drawBoxEdges(int top, int fromX, int toX);
    // Draws (or, drawn again, removes) the band over a body line.
    void drawBand(int line);
    void highlight(int line);

    HelpSurface& surface_;
    std::vector<std::string> lines_;
    int currentPage_ = 1;
    int pageCount_ = 1;
    int lastTurn_ = 1;
    std::array<int, linesPerPage> links_{};
    int highlighted_ = 0;
};

}  // namespace quintor::help
