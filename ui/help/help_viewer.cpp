/*
 * Pages through help text that is kept in scrambled form and unscrambled one line at a time only
 * when drawn or read. A page is linesPerPage stored lines: its first becomes the subtitle and the
 * rest are drawn with backslash codes that set size, style, offset, marker, tab stops, boxes and
 * links. Drawing a page records in links_ which line leads to which page; highlight and chooseLink
 * follow that table, and a mouse press follows the highlighted link. All output goes through
 * surface_, and each page change sets the page number, redraws and then calls pageShown.
 */
#include "ui/help/help_viewer.h"

#include <cctype>

#include "ui/help/help_codec.h"

namespace quintor::help {

void HelpViewer::showHelp(std::vector<std::string> storedLines) {
    lines_ = std::move(storedLines);
    currentPage_ = 1;
    // Nothing is drawn here; the page appears on the next helpboxPaint.
    surface_.setPageNumber("1");
    // An empty list still counts one page.
    pageCount_ = static_cast<int>(lines_.size() / linesPerPage) + 1;
}

void HelpViewer::helpboxPaint() {
    surface_.fillRect(0, 0, boxWidth, boxHeight, pageColour);
    // A sunken frame three pixels wide: dark at the top and left, light at the bottom and right.
    constexpr Rgb dark{0, 0, 0};
    constexpr Rgb light{240, 240, 240};
    // Ring i is inset i pixels; the top and left lines of all three rings are dark, the bottom and
    // right light.
    for (int i = 0; i < 3; ++i) {
        const int right = boxWidth - 1 - i;
        const int bottom = boxHeight - 1 - i;
        surface_.drawLine(right, i, i, i, dark, 1);
        surface_.drawLine(i, i, i, bottom, dark, 1);
        surface_.drawLine(i, bottom, right, bottom, light, 1);
        surface_.drawLine(right, bottom, right, i, light, 1);
    }
    drawPage();
}

void HelpViewer::clearPage() {
    surface_.fillRect(5, 5, 795, 605, pageColour);
}

void HelpViewer::drawPage() {
    // The band is forgotten without being removed again; every caller has filled the area just
    // before.
    links_.fill(0);
    highlighted_ = 0;
    const std::size_t first = static_cast<std::size_t>(currentPage_ - 1) * linesPerPage;
    for (int position = 0; position < linesPerPage && first + position < lines_.size();
         ++position) {
        const std::string plain = unscrambleLine(lines_[first + position]);
        if (position == 0)
            surface_.setSubtitle(plain);
        else
            drawHelpLine(position, plain);
    }
}

// Out of range gives an empty string; codes are removed, so "a\Tb" reads "a b", and a backslash at
// the very end is dropped.
std::string HelpViewer::lineText(int position) const {
    const std::size_t index = static_cast<std::size_t>(currentPage_ - 1) * linesPerPage +
                              static_cast<std::size_t>(position);
    if (position < 0 || position >= linesPerPage || index >= lines_.size()) return {};
    const std::string plain = unscrambleLine(lines_[index]);
    if (position == 0) return plain;
    // The codes are read as drawHelpLine reads them.
    std::string text;
    bool codeFollows = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\\') {
            codeFollows = true;
            continue;
        }
        if (!codeFollows) {
            text += c;
            continue;
        }
        codeFollows = false;
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (code == 'T' && !text.empty() && text.back() != ' ') text += ' ';
        // A link's page number is read, not shown.
        int target = 0;
        // The target stops growing once it reaches 100, so at most three digits are consumed:
        // after "\K1234" the "4" is kept as text.
        while (code == 'K' && i + 1 < plain.size() &&
               std::isdigit(static_cast<unsigned char>(plain[i + 1])) && target < 100) {
            target = target * 10 + (plain[++i] - '0');
        }
    }
    return text;
}

void HelpViewer::turnPage(int direction) {
    // Direction 1 turns forward, 2 back, and 0 repeats the last turn; at either end nothing is
    // redrawn.
    if (direction != 0) lastTurn_ = direction;
    if (lastTurn_ == 1 && currentPage_ < pageCount_)
        ++currentPage_;
    else if (lastTurn_ == 2 && currentPage_ > 1)
        --currentPage_;
    else
        return;
    clearPage();
    surface_.setPageNumber(std::to_string(currentPage_));
    drawPage();
    surface_.pageShown();
}

void HelpViewer::goToFirstPage() {
    // Redraws page 1 even when it is already shown.
    clearPage();
    currentPage_ = 1;
    surface_.setPageNumber("1");
    drawPage();
    surface_.pageShown();
}

void HelpViewer::goToPage(int page) {
    // Pages out of range and the current page are ignored, so nothing flickers.
    if (page < 1 || page > pageCount_ || page == currentPage_) return;
    clearPage();
    currentPage_ = page;
    surface_.setPageNumber(std::to_string(currentPage_));
    drawPage();
    surface_.pageShown();
}

void HelpViewer::pagenrdisplayMouseDown(MouseButton button) {
    // The right button turns back and any other button forward; the repeat timer runs until the
    // button is released.
    turnPage(button == MouseButton::right ? 2 : 1);
    surface_.setRepeatTimer(true);
}

void HelpViewer::pagenrdisplayMouseUp() {
    surface_.setRepeatTimer(false);
}

void HelpViewer::drawBand(int line) {
    surface_.invertBand(10, lineHeight * line, 791, lineHeight * line + 20, linkColour);
}

void HelpViewer::highlight(int line) {
    if (line == highlighted_) return;
    // The old band is removed by drawing the same band again.
    if (highlighted_) {
        drawBand(highlighted_);
        highlighted_ = 0;
    }
    if (line >= 1 && line < linesPerPage && links_[line]) {
        drawBand(line);
        highlighted_ = line;
    }
}

void HelpViewer::helpboxMouseMove(int y) {
    // A y from lineHeight × n to lineHeight × (n + 1) - 1 maps to line n.
    highlight(y / lineHeight);
}

void HelpViewer::chooseLink(int step) {
    int line = highlighted_ ? highlighted_ + step : step > 0 ? 1 : linesPerPage - 1;
    while (line >= 1 && line < linesPerPage && !links_[line]) line += step;
    if (line < 1 || line >= linesPerPage) return;  // no further link: the choice stays
    highlight(line);
    surface_.linkChosen(highlighted_);
}

void HelpViewer::helpboxMouseDown() {
    if (!highlighted_) return;
    const int target = links_[highlighted_];
    // A link without digits has target 0 and is ignored, as is a page past the last.
    if (target < 1 || target > pageCount_) return;
    currentPage_ = target;
    clearPage();
    drawPage();
    surface_.setPageNumber(std::to_string(currentPage_));
    surface_.pageShown();
}

void HelpViewer::drawBoxEdges(int top, int fromX, int toX) {
    surface_.drawLine(fromX, top - 5, toX, top - 5, boxColour, 2);
    surface_.drawLine(fromX, top + 25, toX, top + 25, boxColour, 2);
}

void HelpViewer::drawHelpLine(int position, const std::string& plain) {
    LinePen pen;
    pen.top = lineHeight * position;
    bool codeFollows = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\\') {
            codeFollows = true;
            continue;
        }
        if (codeFollows) {
            codeFollows = false;
            applyCode(pen, position, plain, i);
            continue;
        }
        // The marker colour is passed only while \M is in force.
        surface_.drawChar(pen.x, pen.top + pen.offset, c, pen.font,
                          pen.marker ? &markerColour : nullptr);
        if (pen.boxOpen) {
            // While a box is open its top and bottom edges are drawn up to this character's left
            // side, and the next stretch starts there.
            drawBoxEdges(pen.top, pen.boxStartX, pen.x);
            pen.boxStartX = pen.x;
        }
        pen.x += surface_.charWidth(c, pen.font);
    }
}

void HelpViewer::applyCode(LinePen& pen, int position, const std::string& plain, std::size_t& i) {
    // Codes are case-insensitive; an unknown code is skipped and draws nothing.
    switch (std::toupper(static_cast<unsigned char>(plain[i]))) {
        case 'B':
            pen.font.cellHeight = 17;
            pen.offset = 7;
            break;
        case 'F':
            pen.font.bold = true;
            pen.font.italic = false;
            break;
        case 'I':
            pen.font.italic = true;
            pen.font.bold = false;
            break;
        case 'L':
            pen.font.cellHeight = 24;
            pen.offset = 0;
            break;
        case 'M':
            pen.marker = true;
            break;
        case 'N':
            // Resets size, style, marker, box and offset, but not x.
            pen.font = HelpFont{};
            pen.marker = false;
            pen.boxOpen = false;
            pen.offset = 0;
            break;
        case 'P':
            pen.font.cellHeight = 17;
            pen.offset = -5;
            break;
        case 'S':
            pen.font.cellHeight = 17;
            pen.offset = 0;
            break;
        case 'T':
            // Jumps to the next multiple of 150 strictly past x: 0 goes to 150, 150 to 300, 299 to
            // 300.
            pen.x = (pen.x / 150 + 1) * 150;
            break;
        case '[':
            // A new box first finishes the open one's edges, then draws its left side and indents
            // the text 5 pixels.
            if (pen.boxOpen) drawBoxEdges(pen.top, pen.boxStartX, pen.x);
            pen.boxOpen = true;
            pen.boxStartX = pen.x;
            surface_.drawLine(pen.x, pen.top - 5, pen.x, pen.top + 25, boxColour, 2);
            pen.x += 5;
            break;
        case 'K': {
            // A link: the page number that follows is read, not drawn.
            int target = 0;
            while (i + 1 < plain.size() && std::isdigit(static_cast<unsigned char>(plain[i + 1])) &&
                   target < 100) {
                // The same three-digit limit as lineText; a second \K on the line overwrites the
                // first target.
                target = target * 10 + (plain[++i] - '0');
            }
            links_[position] = target;
            break;
        }
        default:
            break;
    }
}

}  // namespace quintor::help
