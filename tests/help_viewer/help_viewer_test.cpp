#include "ui/help/help_viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/beside_test.h"
#include "ui/help/help_codec.h"

using namespace quintor::help;

namespace {

struct DrawnChar {
    int x, y;
    char c;
    HelpFont font;
    bool grey;
};

struct DrawnLine {
    int x1, y1, x2, y2;
    Rgb colour;
    int width;
};

// Records what the viewer draws; every character is 10 pixels wide.
class RecordingSurface : public HelpSurface {
  public:
    void fillRect(int, int, int, int, Rgb) override { ++calls; }
    void drawLine(int x1, int y1, int x2, int y2, Rgb colour, int width) override {
        ++calls;
        lines.push_back({x1, y1, x2, y2, colour, width});
    }
    void drawChar(int x, int y, char c, const HelpFont& font, const Rgb* background) override {
        ++calls;
        chars.push_back({x, y, c, font, background && *background == markerColour});
    }
    int charWidth(char, const HelpFont&) override { return 10; }
    void invertBand(int, int y1, int, int, Rgb) override {
        ++calls;
        bands.push_back(y1);
    }
    void setSubtitle(std::string_view text) override {
        ++calls;
        subtitle = text;
    }
    void setPageNumber(std::string_view text) override {
        ++calls;
        pageNumber = text;
    }
    void setRepeatTimer(bool enabled) override { timer = enabled; }
    void pageShown() override { pagesShown.push_back(pageNumber); }
    void linkChosen(int line) override { linksChosen.push_back(line); }

    void forget() {
        calls = 0;
        chars.clear();
        lines.clear();
        bands.clear();
    }
    std::string text() const {
        std::string s;
        for (const auto& c : chars) s += c.c;
        return s;
    }

    int calls = 0;
    std::vector<DrawnChar> chars;
    std::vector<DrawnLine> lines;
    std::vector<int> bands;
    std::string subtitle, pageNumber;
    bool timer = false;
    std::vector<std::string> pagesShown;  // the page number at each page turned to
    std::vector<int> linksChosen;
};

std::vector<std::string> stored(const std::vector<std::string>& plain) {
    std::vector<std::string> out;
    for (const auto& line : plain) out.push_back(scrambleLine(line));
    return out;
}

// n lines: line i reads "title i" at a page's first position, "line i" elsewhere.
std::vector<std::string> numberedContent(int n) {
    std::vector<std::string> plain;
    for (int i = 0; i < n; ++i)
        plain.push_back((i % linesPerPage == 0 ? "title " : "line ") + std::to_string(i));
    return stored(plain);
}

// The drawn characters of one body line, from a one-page content with that line at position 1.
std::vector<DrawnChar> drawOneLine(const std::string& line) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    viewer.showHelp(stored({"title", line}));
    viewer.drawPage();
    return surface.chars;
}

}  // namespace

TEST(HelpCodec, EveryByteSurvivesTheStoredForm) {
    for (int c = 0; c < 256; ++c) {
        const std::string plain(1, static_cast<char>(c));
        for (std::uint32_t noise : {0u, 0x5EEDu, 0xFFFFFFFFu}) {
            const std::string s = scrambleLine(plain, noise);
            ASSERT_EQ(s.size(), 2u);
            EXPECT_EQ(unscrambleLine(s), plain) << "byte " << c;
            for (char b : s) EXPECT_NE(b, '\n');
        }
    }
    std::string all;
    for (int c = 255; c >= 0; --c) all += static_cast<char>(c);
    EXPECT_EQ(unscrambleLine(scrambleLine(all)), all);
    EXPECT_EQ(unscrambleLine(""), "");
}

TEST(HelpContent, TheShippedManualUnscramblesToItsSourceAndFillsPages) {
    const std::string stored = quintor::test::besideTest(QUINTOR_HELP_STORED);
    std::ifstream in(stored, std::ios::binary);
    ASSERT_TRUE(in) << stored;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(unscrambleLine(line));
    ASSERT_GE(lines.size() / linesPerPage + 1, 6u) << "the manual has at least six pages";
    // Every page starts with its title from the source.
    std::ifstream source(quintor::test::besideTest(QUINTOR_HELP_SOURCE));
    std::vector<std::string> titles;
    for (std::string line; std::getline(source, line);)
        if (line.rfind("= ", 0) == 0) titles.push_back(line.substr(2));
    ASSERT_EQ((lines.size() + linesPerPage - 1) / linesPerPage, titles.size());
    for (std::size_t p = 0; p < titles.size(); ++p) EXPECT_EQ(lines[p * linesPerPage], titles[p]);
    for (const auto& line : lines) EXPECT_LE(line.size(), 255u);
}

TEST(HelpViewer, PagesAndTitlesFollowTheLineCount) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    viewer.showHelp(numberedContent(187));
    EXPECT_EQ(viewer.pageCount(), 8);
    for (int p = 1; p < 8; ++p) viewer.turnPage(1);
    EXPECT_EQ(viewer.currentPage(), 8);
    EXPECT_EQ(surface.subtitle, "title 175");
    surface.forget();
    viewer.drawPage();
    EXPECT_EQ(surface.chars.front().y, lineHeight);  // body line 176 at position 1
    EXPECT_EQ(surface.text().substr(0, 8), "line 176");
    EXPECT_EQ(surface.chars.back().y, lineHeight * 11);  // 11 body lines, the last one 186

    viewer.showHelp(numberedContent(200));
    EXPECT_EQ(viewer.pageCount(), 9);
    for (int p = 1; p < 9; ++p) viewer.turnPage(1);
    EXPECT_EQ(viewer.currentPage(), 9);
    EXPECT_EQ(surface.subtitle, "title 175") << "an empty last page keeps the previous title";
}

TEST(HelpViewer, TurningBeyondEitherEndRedrawsNothing) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    viewer.showHelp(numberedContent(60));  // 3 pages
    surface.forget();
    viewer.turnPage(2);
    EXPECT_EQ(surface.calls, 0);
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.turnPage(1);
    viewer.turnPage(1);
    surface.forget();
    viewer.turnPage(1);
    EXPECT_EQ(surface.calls, 0);
    EXPECT_EQ(viewer.currentPage(), 3);
    // Home redraws page 1 even when it is on screen.
    viewer.goToFirstPage();
    surface.forget();
    viewer.goToFirstPage();
    EXPECT_GT(surface.calls, 0);
    EXPECT_EQ(surface.pageNumber, "1");
}

TEST(HelpViewer, AHeldButtonOnThePageNumberKeepsTurning) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    viewer.showHelp(numberedContent(200));
    for (int p = 1; p < 5; ++p) viewer.turnPage(1);
    viewer.pagenrdisplayMouseDown(MouseButton::right);
    EXPECT_EQ(viewer.currentPage(), 4);
    EXPECT_TRUE(surface.timer);
    std::vector<int> pages;
    for (int tick = 0; tick < 5; ++tick) {
        viewer.Timer1Timer();
        pages.push_back(viewer.currentPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{3, 2, 1, 1, 1}));
    EXPECT_EQ(surface.pageNumber, "1");
    viewer.pagenrdisplayMouseUp();
    EXPECT_FALSE(surface.timer);
    // The button, not the last key, sets the direction.
    viewer.turnPage(1);
    viewer.turnPage(2);
    viewer.pagenrdisplayMouseDown(MouseButton::left);
    EXPECT_EQ(viewer.currentPage(), 2);
    viewer.Timer1Timer();
    EXPECT_EQ(viewer.currentPage(), 3);
}

TEST(HelpViewer, TabsMoveToTheNextMultipleOf150) {
    // "a" at 10, tab to 150, "b" at 150; its width takes x to 160, the tab to 300.
    auto chars = drawOneLine("a\\Tb\\Tc");
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].x, 10);
    EXPECT_EQ(chars[1].x, 150);
    EXPECT_EQ(chars[2].x, 300);
    chars = drawOneLine("\\T\\Tx");
    EXPECT_EQ(chars[0].x, 300) << "a tab at 150 moves on to 300";
}

TEST(HelpViewer, StyleCodesSetHeightOffsetAndBackground) {
    const auto chars = drawOneLine("ab\\Bc\\Nd\\Pe\\Sf\\Lg\\Fh\\Ii\\Mj\\nk");
    ASSERT_EQ(chars.size(), 11u);
    const int top = lineHeight;
    struct Expect {
        char c;
        int height;
        int y;
        bool bold, italic, grey;
    };
    const Expect expected[] = {
        {'a', 20, top, false, false, false},     {'b', 20, top, false, false, false},
        {'c', 17, top + 7, false, false, false}, {'d', 20, top, false, false, false},
        {'e', 17, top - 5, false, false, false}, {'f', 17, top, false, false, false},
        {'g', 24, top, false, false, false},     {'h', 24, top, true, false, false},
        {'i', 24, top, false, true, false},      {'j', 24, top, false, true, true},
        {'k', 20, top, false, false, false},
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(expected[i].c);
        EXPECT_EQ(chars[i].c, expected[i].c);
        EXPECT_EQ(chars[i].font.cellHeight, expected[i].height);
        EXPECT_EQ(chars[i].y, expected[i].y);
        EXPECT_EQ(chars[i].font.bold, expected[i].bold);
        EXPECT_EQ(chars[i].font.italic, expected[i].italic);
        EXPECT_EQ(chars[i].grey, expected[i].grey);
    }
    // Unknown codes are dropped, a doubled backslash only sets the flag again, a trailing
    // backslash does nothing, and nothing carries over to the next line.
    EXPECT_EQ(drawOneLine("x\\Qy\\\\Fz\\").size(), 3u);
    EXPECT_FALSE(drawOneLine("\\Lq")[0].font.bold);
}

TEST(HelpViewer, BoxesAreDrawnAroundTheirCharacters) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    viewer.showHelp(stored({"t", "\\[A\\[B\\[\\Nc"}));
    viewer.drawPage();
    const int top = lineHeight;
    std::vector<int> bars;
    std::vector<std::pair<int, int>> edges;  // top edges only
    for (const auto& l : surface.lines) {
        EXPECT_EQ(l.colour, boxColour);
        EXPECT_EQ(l.width, 2);
        if (l.x1 == l.x2) {
            EXPECT_EQ(l.y1, top - 5);
            EXPECT_EQ(l.y2, top + 25);
            bars.push_back(l.x1);
        } else if (l.y1 == top - 5) {
            edges.emplace_back(l.x1, l.x2);
        }
    }
    // Bar at 10; A at 15..25; bar at 25; B at 30..40; bar at 40; c after \N is not boxed.
    EXPECT_EQ(bars, (std::vector<int>{10, 25, 40}));
    EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{10, 15}, {15, 25}, {25, 30}, {30, 40}}));
    ASSERT_EQ(surface.chars.size(), 3u);
    EXPECT_EQ(surface.chars[0].x, 15);
    EXPECT_EQ(surface.chars[2].x, 45);
}

TEST(HelpViewer, ALinkedLineJumpsToItsPage) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    std::vector<std::string> plain(75);
    plain[0] = "contents";
    plain[2] = "\\K3go to three";
    plain[50] = "three";
    viewer.showHelp(stored(plain));
    viewer.drawPage();
    EXPECT_EQ(surface.text(), "go to three") << "the page number is not drawn";
    EXPECT_EQ(viewer.linkTarget(2), 3);
    viewer.helpboxMouseMove(lineHeight + 3);  // over line 1: no link
    EXPECT_TRUE(surface.bands.empty());
    viewer.helpboxMouseMove(2 * lineHeight + 3);
    viewer.helpboxMouseMove(2 * lineHeight + 10);  // same line: nothing new
    viewer.helpboxMouseMove(5 * lineHeight);       // away: the band is taken off again
    EXPECT_EQ(surface.bands, (std::vector<int>{2 * lineHeight, 2 * lineHeight}));
    viewer.helpboxMouseDown();
    EXPECT_EQ(viewer.currentPage(), 1) << "no highlighted line, no jump";
    viewer.helpboxMouseMove(2 * lineHeight + 3);
    viewer.helpboxMouseDown();
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_EQ(surface.pageNumber, "3");
    EXPECT_EQ(surface.subtitle, "three");
    EXPECT_EQ(viewer.highlightedLine(), 0);
}

TEST(HelpViewer, ALineReadsAsItsDrawnCharactersWithTabsAsSpaces) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    viewer.showHelp(stored({"\\Ftitle", "a\\Tb\\T\\Tc", "\\K3go \\Bto\\N three", "x\\Qy\\\\Fz\\"}));
    EXPECT_EQ(viewer.lineText(0), "\\Ftitle") << "the title shows as it is stored";
    EXPECT_EQ(viewer.lineText(1), "a b c");
    EXPECT_EQ(viewer.lineText(2), "go to three");
    EXPECT_EQ(viewer.lineText(3), "xyz");
    EXPECT_EQ(viewer.lineText(4), "");
    EXPECT_EQ(viewer.lineText(25), "");

    // Over the whole shipped manual, the text read is the text drawn, page by page.
    std::ifstream in(quintor::test::besideTest(QUINTOR_HELP_STORED), std::ios::binary);
    std::vector<std::string> manual;
    for (std::string line; std::getline(in, line);) manual.push_back(line);
    viewer.showHelp(manual);
    for (int page = 1; page <= viewer.pageCount(); ++page) {
        for (int position = 1; position < linesPerPage; ++position) {
            const std::size_t index = std::size_t(page - 1) * linesPerPage + position;
            if (index >= manual.size()) break;
            std::string drawn;
            for (const auto& c : drawOneLine(unscrambleLine(manual[index]))) drawn += c.c;
            // A tab stop reads as a space but draws nothing.
            auto squeeze = [](std::string s) {
                std::erase(s, ' ');
                return s;
            };
            EXPECT_EQ(squeeze(viewer.lineText(position)), squeeze(drawn))
                << "page " << page << " line " << position;
        }
        viewer.turnPage(1);
    }
}

// Every way to another page tells it once, after it is drawn; a repaint, a turn beyond either
// end and the page already on screen tell nothing.
TEST(HelpViewer, EachPageTurnedToIsToldOnce) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    std::vector<std::string> plain(3 * linesPerPage);
    plain[0] = "contents";
    plain[1] = "\\K3three";
    plain[linesPerPage] = "two";
    plain[2 * linesPerPage] = "three";
    viewer.showHelp(stored(plain));  // 75 lines: page 4 is the empty last page
    viewer.helpboxPaint();
    EXPECT_TRUE(surface.pagesShown.empty()) << "the window tells the first page as it shows";
    viewer.turnPage(2);      // before page 1: nothing
    viewer.turnPage(1);      // 2
    viewer.goToPage(2);      // on screen already: nothing
    viewer.goToPage(5);      // no such page: nothing
    viewer.goToPage(4);      // 4, the last
    viewer.turnPage(1);      // beyond the last: nothing
    viewer.helpboxPaint();   // a repaint: nothing
    viewer.goToFirstPage();  // 1
    viewer.helpboxMouseMove(lineHeight + 3);
    viewer.helpboxMouseDown();  // the link: 3
    EXPECT_EQ(surface.pagesShown, (std::vector<std::string>{"2", "4", "1", "3"}));
    EXPECT_EQ(surface.subtitle, "three");
    EXPECT_EQ(viewer.currentPage(), 3);
}

// The arrows choose the lines that link, one after the other, from the first (Down) or the
// last (Up); the choice holds at either end; Enter follows it. The band is the mouse's.
TEST(HelpViewer, TheKeysChooseAndFollowTheLinks) {
    RecordingSurface surface;
    HelpViewer viewer(surface);
    std::vector<std::string> plain(4 * linesPerPage);
    plain[0] = "contents";
    plain[1] = "not a link";
    plain[2] = "\\K2two";
    plain[3] = "\\K3three";
    plain[6] = "\\K4four";
    plain[3 * linesPerPage + 1] = "no link here";
    viewer.showHelp(stored(plain));
    viewer.drawPage();
    viewer.followLink();
    EXPECT_EQ(viewer.currentPage(), 1) << "nothing chosen, nothing followed";

    const std::pair<int, int> steps[] = {{1, 2}, {1, 3}, {1, 6}, {1, 6}, {-1, 3}, {-1, 2}, {-1, 2}};
    for (const auto& [step, line] : steps) {
        viewer.chooseLink(step);
        EXPECT_EQ(viewer.highlightedLine(), line);
    }
    EXPECT_EQ(surface.linksChosen, (std::vector<int>{2, 3, 6, 3, 2}))
        << "a choice that stays is not told again";
    // Each move takes the band off the line before and puts it on the next.
    EXPECT_EQ(surface.bands, (std::vector<int>{48, 48, 72, 72, 144, 144, 72, 72, 48}));
    viewer.chooseLink(1);
    viewer.followLink();
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_EQ(viewer.highlightedLine(), 0);

    viewer.goToFirstPage();
    viewer.chooseLink(-1);
    EXPECT_EQ(viewer.highlightedLine(), 6) << "Up first chooses the last link";
    viewer.followLink();
    EXPECT_EQ(viewer.currentPage(), 4);
    viewer.chooseLink(1);
    EXPECT_EQ(viewer.highlightedLine(), 0) << "a page without links has nothing to choose";
}
