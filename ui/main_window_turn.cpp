// The main window's turn indicator: the ball of the side to move, with "aan zet".
#include "ui/accessibility.h"
#include "ui/main_window.h"
#include "ui/main_window_build.h"
#include "ui/words.h"

namespace quintor {

void MainWindow::createTurnIndicator() {
    redball_.setImage(build::picture("redball.png"));
    blueball_.setImage(build::picture("blueball.png"));
    labelBall(redball_, wordsOf(TextId::redLetter));
    labelBall(blueball_, wordsOf(TextId::blueLetter));
    toMoveBox = new widgets::PaintBox(this);
    toMoveBox->setBackground(windowColour);
    widgets::place(toMoveBox, 544, 512, 50, 50);
    // A picture; its description says which side is to move.
    toMoveBox->setAccessibleName(wordsOf(TextId::toMove));
    readAsPicture(toMoveBox);
    toMoveLabel = build::label(this, wordsOf(TextId::toMove), 608, 512);
    toMoveLabel->hide();
}

void MainWindow::labelBall(widgets::Picture& ball, const QString& letter) {
    // The letter is drawn on each version of the ball, at that version's resolution.
    ball.drawOver([&](QImage& image) {
        widgets::Canvas c(&image);
        c.font = arial(18, Qt::white);
        c.font.name = QStringLiteral("arial");
        c.transparentText = true;
        c.textOut(20, 16, letter);
    });
}

void MainWindow::turnShown(std::uint8_t colour) {
    toMoveBox->canvas().draw(0, 0, colour == cellRed ? redball_ : blueball_);
    toMoveBox->setAccessibleDescription(colour == cellRed ? wordsOf(TextId::red)
                                                          : wordsOf(TextId::blue));
    if (auto* a = BoardAccessibility::of(gamebox)) a->turnStarted();
    toMoveLabel->show();
}

void MainWindow::turnCleared() {
    toMoveBox->canvas().fillRect(0, 0, 50, 50, windowColour);
    toMoveBox->setAccessibleDescription({});
    toMoveLabel->hide();
}

}  // namespace quintor
