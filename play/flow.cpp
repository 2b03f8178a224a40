#include "play/flow.h"

#include "game/strategy.h"

namespace quintor {

namespace {

constexpr std::string_view menuMessage = "menu: maak selecties en ...start...";
constexpr std::string_view selfLearningMessage = "speler tegen computer ... klik START";
constexpr std::string_view twoPlayerMessage = "2 spelers modus ... klik START";
constexpr std::string_view redToMoveMessage = "rood aan zet ... ";
constexpr std::string_view blueToMoveMessage = "blauw aan zet ...";
constexpr std::string_view computerToMoveMessage = "computer aan zet ...";

}  // namespace

Game::Game(ViewPort& view, TimerPort& timers, RandomSource& random)
    : view_(view), timers_(timers), random_(random) {
    resetLossRecord(loss);
}

void Game::initialise() {
    clearBoard(board, census);
    clearMoveRecord(moves);
    buildLineTable(lines);
    phase = phaseStartup;
}

LearnContext Game::learnContext() {
    return LearnContext{knowledge, matcher, loss, board, census, moves, view_, learnObserver};
}

void Game::handleGameEvent(std::uint8_t event) {
    if (selfLearning()) {
        switch (phase * 10 + event) {
            case phaseStartup * 10 + eventStartupOver:
                returnToMenu();
                break;
            case phaseMenu * 10 + eventGameButton:
                startGame();
                resetLossRecord(loss);
                if (view_.firstMoveIndex() == 0) {
                    humanToMove();
                } else {
                    computerToMove();
                    chooseComputerMove();
                }
                break;
            case phaseComputer * 10 + eventGameButton:
            case phaseHuman * 10 + eventGameButton:
            case phaseOver * 10 + eventGameButton:
                returnToMenu();
                break;
            case phaseComputer * 10 + eventComputerStone:
                afterStone(cellRed, winMessageComputer, &Game::humanToMove, true);
                break;
            case phaseHuman * 10 + eventHumanStone:
                afterStone(cellBlue, winMessageHuman, &Game::computerToMove, false, true);
                break;
            default:
                break;
        }
        return;
    }
    switch (phase * 10 + event) {
        case phaseMenu * 10 + eventGameButton:
            startGame();
            redToMove();
            break;
        case phaseRed * 10 + eventGameButton:
        case phaseBlue * 10 + eventGameButton:
        case phaseOver * 10 + eventGameButton:
            returnToMenu();
            break;
        case phaseRed * 10 + eventHumanStone:
            afterStone(cellRed, winMessageRedTwoPlayers, &Game::blueToMove, true);
            break;
        case phaseBlue * 10 + eventHumanStone:
            afterStone(cellBlue, winMessageBlueTwoPlayers, &Game::redToMove, true);
            break;
        default:
            break;
    }
}

void Game::afterStone(std::uint8_t colour, int winMessageIndex, void (Game::*nextTurn)(),
                      bool advance, bool learn) {
    WinLine line;
    if (findWinLine(board, colour, line)) {
        announceWin(line, winMessageIndex);
        // The win is announced and ringed first; learning follows.
        if (learn) {
            LearnContext ctx = learnContext();
            learnFromLoss(ctx, line, view_.playerRole() != roleUser);
        }
        return;
    }
    if (isBoardFull(board)) {
        announceDraw();
        return;
    }
    if (advance) advanceMarker();
    (this->*nextTurn)();
    if (nextTurn == &Game::computerToMove) chooseComputerMove();
}

void Game::scheduleEvent(std::uint8_t event, unsigned milliseconds) {
    pendingEvent = event;
    timers_.setTimerInterval(TimerId::timer2, milliseconds);
    timers_.setTimerEnabled(TimerId::timer2, true);
}

void Game::Timer2Timer() {
    timers_.setTimerEnabled(TimerId::timer2, false);
    handleGameEvent(pendingEvent);
}

void Game::gameBtnClick() {
    if (view_.continueWaitPending()) {
        view_.endContinueWait();
        return;
    }
    handleGameEvent(eventGameButton);
}

void Game::modusgroupClick() {
    view_.dropFocus();
    selectMode();
}

void Game::move1groupClick() {
    view_.dropFocus();
}

void Game::startGame() {
    view_.invalidateBoard();
    view_.setText(Field::gameBtn, "stop");
    for (Control c : {Control::nameEdit, Control::pwEdit, Control::modusgroup, Control::move1group,
                      Control::EPgroupBox}) {
        view_.setEnabled(c, false);
    }
    view_.showMessage(styleBlack, "");
    view_.setText(Field::EPlevelText, "");
    view_.setText(Field::EPNrText, "");
    recountBoard(board, census);
}

void Game::returnToMenu() {
    inputLocked = 1;
    // No stone and no event may arrive after the stop.
    timers_.setTimerEnabled(TimerId::timer1, false);
    timers_.setTimerEnabled(TimerId::timer2, false);
    clearBoard(board, census);
    clearMoveRecord(moves);
    repaintBoardCells();
    hideMarker();
    view_.setText(Field::xlabel, "");
    marker = CellMarker{};
    phase = phaseMenu;
    view_.setText(Field::gameBtn, "start");
    view_.setEnabled(Control::modusgroup, true);
    const bool self = selfLearning();
    view_.setEnabled(Control::nameEdit, self && view_.playerRole() != roleUser);
    view_.setEnabled(Control::pwEdit, self);
    view_.setEnabled(Control::move1group, self);
    view_.setEnabled(Control::EPgroupBox, true);
    view_.showMessage(styleBlack, menuMessage);
    view_.clearToMove();
    browseIndex = 0;
}

void Game::selectMode() {
    returnToMenu();
    view_.clearToMove();
    if (!selfLearning()) {
        view_.showMessage(styleBlack, twoPlayerMessage);
        view_.setText(Field::KNtext, "");
    } else {
        view_.showMessage(styleBlack, selfLearningMessage);
        view_.refreshPlayerRole();
    }
}

void Game::redToMove() {
    inputLocked = 0;
    phase = phaseRed;
    view_.showToMove(cellRed);
    view_.showMessage(styleBlack, redToMoveMessage);
    showMarker(marker.cell);
}

void Game::blueToMove() {
    inputLocked = 0;
    phase = phaseBlue;
    view_.showToMove(cellBlue);
    view_.showMessage(styleBlack, blueToMoveMessage);
    showMarker(marker.cell);
}

void Game::humanToMove() {
    inputLocked = 0;
    view_.showToMove(cellBlue);
    view_.showMessage(styleBlack, blueToMoveMessage);
    phase = phaseHuman;
    showMarker(marker.cell);
}

void Game::computerToMove() {
    lockInput();
    phase = phaseComputer;
    view_.showToMove(cellRed);
    view_.showMessage(styleBlack, computerToMoveMessage);
}

void Game::lockInput() {
    view_.setHandCursor(false);
    inputLocked = 1;
}

void Game::advanceMarker() {
    if (marker.shown) hideMarker();
    // Only called when the board is not full, so an empty cell is always found.
    Cell& c = marker.cell;
    do {
        if (++c.x > 8) {
            c.x = 0;
            if (++c.y > 8) c.y = 0;
        }
    } while (board.at(c) != cellEmpty);
}

void Game::announceWin(const WinLine& line, int messageIndex) {
    phase = phaseOver;
    view_.showMessage(styleBlack, winMessage(messageIndex));
    view_.drawWinLine(line);
}

void Game::announceDraw() {
    phase = phaseOver;
    view_.showMessage(styleBlack, drawMessage);
}

void Game::playHumanMove() {
    const Cell cell{pendingMove.x, pendingMove.y};
    if (!pendingMove.valid || board.at(cell) != cellEmpty || moves.moveCount >= cellCount) return;
    lockInput();
    showMarker(cell);
    view_.setHandCursor(false);
    hideMarker();
    placeStone(cell);
    view_.clearToMove();
    view_.showMessage(styleBlack, "");
    scheduleEvent(eventHumanStone, humanStoneDelayMs);
}

void Game::placeStone(Cell cell) {
    showMarker(cell);
    const std::uint8_t colour = (phase == phaseComputer || phase == phaseRed) ? cellRed : cellBlue;
    board.at(cell) = colour;
    view_.drawCell(colour, cell);
    const std::uint8_t mark =
        (phase == phaseComputer && lastLookupResult == lookupDefence) ? markDefence : colour;
    recordMove(moves, mark, cell);
    recountBoard(board, census);
}

void Game::chooseComputerMove() {
    const std::uint8_t result = matcher.findPatternMove(knowledge, board, census, match, &view_);
    lastLookupResult = result;
    if (lookupObserver) {
        const int n = matcher.matchedPattern();
        lookupObserver->patternLookedUp(board, result, match, n,
                                        n ? patternLevel(knowledge.pattern(n)) : 0);
    }
    if (result == lookupNone) {
        resetLossRecord(loss);
        const Cell c = chooseStrategyMove(board, lines, moves.moveCount, random_);
        pendingMove = PendingMove{c.x, c.y, 1};
    } else {
        if (result == lookupAttack)
            resetLossRecord(loss);
        else
            mergeMatchedPattern(loss, matcher.view(), match);
        pendingMove = PendingMove{match.moveX, match.moveY, 1};
    }
    animationStep = 0;
    timers_.setTimerInterval(TimerId::timer1, animationTickMs);
    timers_.setTimerEnabled(TimerId::timer1, true);
}

void Game::Timer1Timer() {
    const Cell pending{pendingMove.x, pendingMove.y};
    switch (animationStep) {
        case 0:
        case 2:
            showMarker(pending);
            break;
        case 1:
        case 3:
            hideMarker();
            break;
        case 4:
            timers_.setTimerEnabled(TimerId::timer1, false);
            hideMarker();
            placeStone(pending);
            handleGameEvent(eventComputerStone);
            break;
        case browsePrevious:
        case browseNext: {
            const unsigned interval = timers_.timerInterval(TimerId::timer1);
            if (interval > animationTickMs)
                timers_.setTimerInterval(TimerId::timer1, interval - 50);
            stepPatternBrowser(animationStep);
            break;
        }
        case browseReleased:
            timers_.setTimerEnabled(TimerId::timer1, false);
            break;
        default:
            break;
    }
    if (animationStep < 4) ++animationStep;
}

void Game::showMarker(Cell cell) {
    if (marker.shown) hideMarker();
    const bool red = phase == phaseComputer || phase == phaseRed;
    view_.drawCellFrame(red ? FrameColour::markerRed : FrameColour::markerBlue, cell);
    marker.cell = cell;
    marker.shown = 1;
}

void Game::hideMarker() {
    view_.drawCellFrame(FrameColour::board, marker.cell);
    marker.shown = 0;
}

void Game::repaintBoardCells() {
    for (std::uint8_t y = 0; y < 9; ++y) {
        for (std::uint8_t x = 0; x < 9; ++x) view_.drawCell(board.at(x, y), Cell{x, y});
    }
    if (marker.shown) showMarker(marker.cell);
}

// A load or the account logic can lower patternCount below the browser's position.
void Game::clampBrowseIndex() {
    if (browseIndex > knowledge.patternCount) browseIndex = knowledge.patternCount;
}

void Game::stepPatternBrowser(std::uint8_t code) {
    clampBrowseIndex();
    switch (code) {
        case browseFirst:
            browseIndex = 1;
            break;
        case browsePrevious:
            if (browseIndex > 1) --browseIndex;
            break;
        case browseNext:
            if (knowledge.patternCount > browseIndex) ++browseIndex;
            break;
        case browseLast:
            browseIndex = knowledge.patternCount;
            break;
        default:
            break;
    }
    if (browseIndex == 0) browseIndex = 1;
    view_.showPattern(browseIndex);
}

void Game::browserButtonDown(std::uint8_t tag) {
    clampBrowseIndex();
    if (knowledge.patternCount == 0) {
        browseIndex = 0;
        return;
    }
    animationStep = tag;
    stepPatternBrowser(tag);
    if (tag == browsePrevious || tag == browseNext) {
        timers_.setTimerInterval(TimerId::timer1, 500);
        timers_.setTimerEnabled(TimerId::timer1, true);
    }
}

void Game::browserButtonUp() {
    timers_.setTimerEnabled(TimerId::timer1, false);
    animationStep = browseReleased;
}

void Game::deleteAllKnowledge() {
    clearKnowledge(knowledge);
    view_.showMessage(styleBlack, "kennis is gewist");
    showLevel(view_, knowledge);
    view_.showPattern(0);
}

void Game::deleteBrowsedPattern() {
    clampBrowseIndex();
    if (knowledge.patternCount == 0 || browseIndex == 0) return;
    removePattern(knowledge, browseIndex);
    view_.showMessage(styleBlack, "patroon verwijderd");
    if (knowledge.patternCount < browseIndex) browseIndex = knowledge.patternCount;
    view_.showPattern(browseIndex);
    showLevel(view_, knowledge);
}

}  // namespace quintor
