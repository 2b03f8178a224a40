// The main window's pattern browser ("foutpatronen"): the browsed pattern's number and level,
// the paging buttons, "toon mutaties", deleting, and a pattern or a learning change drawn on
// the board.
#include "ui/accessibility.h"
#include "ui/main_window.h"
#include "ui/main_window_build.h"
#include "ui/words.h"

namespace quintor {

// Builds the "foutpatronen" group box. Every child has the box as its parent, so the places given
// are relative to the box, not to the window.
void MainWindow::createPatternBrowser() {
    using build::label;
    using build::speedButton;
    patternBrowser = new widgets::GroupBox(wordsOf(TextId::errorPatterns), this);
    widgets::setFont(patternBrowser, arial(13, markerRed));
    widgets::place(patternBrowser, 544, 328, 161, 177);
    label(patternBrowser, wordsOf(TextId::number), 56, 20);
    label(patternBrowser, wordsOf(TextId::level), 112, 20);
    patternNumberText = new widgets::StaticText(patternBrowser, Qt::AlignRight);
    patternNumberText->setFont(arial(13, markerRed, true).toQFont());
    widgets::place(patternNumberText, 8, 40, 65, 25);
    readWithCaption(patternNumberText, wordsOf(TextId::number));
    patternLevelText = new widgets::StaticText(patternBrowser, Qt::AlignRight);
    patternLevelText->setFont(arial(13, markerRed, true).toQFont());
    widgets::place(patternLevelText, 80, 40, 65, 25);
    readWithCaption(patternLevelText, wordsOf(TextId::level));
    const widgets::Font paging = arial(16, Qt::black, true);
    firstPatternButton = speedButton(patternBrowser, wordsOf(TextId::firstSign), paging, 8, 72, 33,
                                     22, wordsOf(TextId::lowest));
    previousPatternButton = speedButton(patternBrowser, wordsOf(TextId::previousSign), paging, 48,
                                        72, 25, 22, wordsOf(TextId::previous));
    nextPatternButton = speedButton(patternBrowser, wordsOf(TextId::nextSign), paging, 80, 72, 25,
                                    22, wordsOf(TextId::next));
    lastPatternButton = speedButton(patternBrowser, wordsOf(TextId::lastSign), paging, 112, 72, 31,
                                    22, wordsOf(TextId::highest));
    const std::pair<widgets::SpeedButton*, BrowseButton> pagers[] = {
        {firstPatternButton, BrowseButton::first},
        {previousPatternButton, BrowseButton::previous},
        {nextPatternButton, BrowseButton::next},
        {lastPatternButton, BrowseButton::last}};
    for (auto [button, tag] : pagers) {
        // Each pager reports the press rather than a click, and it passes the BrowseButton tag
        // paired with it in the table above.
        button->onMouseDown = unlessWaiting([this, tag] { game_.browserButtonDown(tag); });
    }
    // Only the previous and next buttons report the release. The first and last buttons tell the
    // game of the press alone.
    previousPatternButton->onMouseUp = [this] { game_.browserButtonUp(); };
    nextPatternButton->onMouseUp = [this] { game_.browserButtonUp(); };
    mutationCheckBox = new QCheckBox(wordsOf(TextId::showMutations), patternBrowser);
    widgets::setFont(mutationCheckBox, arial(13, markerBlue));
    widgets::place(mutationCheckBox, 8, 112, 97, 17);
    const widgets::Font deleting = arial(15, markerRed, true);
    deleteAllButton = speedButton(patternBrowser, wordsOf(TextId::deleteAllSign), deleting, 8, 144,
                                  65, 22, wordsOf(TextId::deleteAllKnowledge));
    // The knowledge is deleted first and the account is told afterwards, so the account event
    // follows a cleared store.
    deleteAllButton->onClick = unlessWaiting([this] {
        game_.deleteAllKnowledge();
        accountEvent(AccountEvent::knowledgeCleared);
    });
    deleteOneButton = speedButton(patternBrowser, wordsOf(TextId::deleteOneSign), deleting, 80, 144,
                                  65, 22, wordsOf(TextId::deleteThisPattern));
    // Unlike deleting all, deleting one pattern raises no account event.
    deleteOneButton->onClick = unlessWaiting([this] { game_.deleteBrowsedPattern(); });
    // The buttons' captions are signs: they read by their hints, the sign their description.
    for (widgets::SpeedButton* button :
         {firstPatternButton, previousPatternButton, nextPatternButton, lastPatternButton,
          deleteAllButton, deleteOneButton}) {
        button->setAccessibleName(button->toolTip());
        button->setAccessibleDescription(button->text());
        readAsButton(button);
    }
}

// Draws the pattern over the whole board canvas, then fills the number and level and speaks a
// summary. Number 0 or a null pattern instead greys every cell and empties both texts, so no stale
// pattern stays on the board.
void MainWindow::patternShown(int number, const ErrorPattern* pattern) {
    widgets::Canvas& c = gamebox->canvas();
    // The brush is not clear, so the disc lambda's ellipses are filled in its brush colour, which
    // it sets equal to the pen colour.
    c.brush.clear = false;
    c.pen.width = 1;
    if (number == 0 || !pattern) {
        for (int y = 0; y < boardSize; ++y) {
            for (int x = 0; x < boardSize; ++x) {
                // Each fill starts one pixel inside its cell, so the pixel row and column at every
                // multiple of cellPitch keep what is drawn there. For x = 2 the fill spans 2 *
                // cellPitch + 1 to 3 * cellPitch.
                c.fillRect(x * cellPitch + 1, y * cellPitch + 1, x * cellPitch + cellPitch,
                           y * cellPitch + cellPitch, patternGrey);
            }
        }
        patternNumberText->clear();
        patternLevelText->clear();
        return;
    }
    // The view must be loaded before view() is read on the next line. That reference feeds all the
    // drawing and the spoken text below.
    browserMatcher_.loadPatternView(*pattern, 0);
    const PatternView& v = browserMatcher_.view();
    auto disc = [&c](int l, int t, int r, int b, const QColor& colour) {
        c.pen.color = colour;
        c.brush.color = colour;
        c.ellipse(l, t, r, b);
    };
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            const int X = x * cellPitch, Y = y * cellPitch;
            // The bounds are inclusive: with minX 2 and maxX 4, columns 2, 3 and 4 get the board
            // colour and the other columns grey.
            const bool inBox = v.header.minX <= x && x <= v.header.maxX && v.header.minY <= y &&
                               y <= v.header.maxY;
            c.fillRect(X + 1, Y + 1, X + cellPitch, Y + cellPitch,
                       inBox ? boardColour : patternGrey);
            // A codeEmpty cell gets a grey dot 15 pixels across, and red and stone cells get a
            // disc 45 pixels across. Any other code leaves only the background.
            switch (v.grid.at(x, y)) {
                case codeEmpty:
                    disc(X + 20, Y + 20, X + 35, Y + 35, QColor(128, 128, 128));
                    break;
                case codeRed:
                    disc(X + 5, Y + 5, X + 50, Y + 50, QColor(255, 0, 0));
                    break;
                case codeStone:
                    disc(X + 5, Y + 5, X + 50, Y + 50, QColor(0, 0, 255));
                    break;
                default:
                    break;
            }
        }
    }
    // The move cell gets a grey cross of two diagonals from offset 5 to 50. It is drawn after the
    // grid, so it lies over that cell's disc.
    const int X = v.header.moveX * cellPitch, Y = v.header.moveY * cellPitch;
    c.pen = {QColor(128, 128, 128), 2};
    c.moveTo(X + 5, Y + 5);
    c.lineTo(X + 50, Y + 50);
    c.moveTo(X + 5, Y + 50);
    c.lineTo(X + 50, Y + 5);
    patternLevelText->setText(QString::number(v.header.level));
    patternNumberText->setText(QString::number(number));
    // What a screen reader hears of it: "patroon 3, level 2: rood E4, blauw D4 F4, moet leeg
    // C4 G4, zet H4".
    QStringList red, stone, empty;
    // Columns are letters from 'A' and rows are numbers from 0, as on the board's edge: x 4, y 4
    // reads "E4".
    const auto name = [](int x, int y) { return QString(QChar('A' + x)) + QString::number(y); };
    // The scan goes row by row, so each group lists the top row first and each row from left to
    // right.
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            switch (v.grid.at(x, y)) {
                case codeEmpty:
                    empty << name(x, y);
                    break;
                case codeRed:
                    red << name(x, y);
                    break;
                case codeStone:
                    stone << name(x, y);
                    break;
                default:
                    break;
            }
        }
    }
    QStringList said{wordsOf(TextId::patternIs).arg(number).arg(v.header.level)};
    const std::pair<TextId, const QStringList*> groups[] = {
        {TextId::red, &red}, {TextId::blue, &stone}, {TextId::patternCells, &empty}};
    // A group with no cells is left out of the sentence, while the move is always said last.
    for (const auto& [id, cells] : groups)
        if (!cells->isEmpty())
            said << wordsOf(id) + QLatin1Char(' ') + cells->join(QLatin1Char(' '));
    said << wordsOf(TextId::patternMove) + QLatin1Char(' ') + name(v.header.moveX, v.header.moveY);
    tell(said.join(QStringLiteral(", ")));
}

// Shows a mutation with the same drawing and text as a browsed pattern, under the mutation's own
// number. A number of 0 greys the board, as for no pattern.
void MainWindow::mutationShown(const Mutation& mutation) {
    patternShown(mutation.number, &mutation.pattern);
}

}  // namespace quintor
