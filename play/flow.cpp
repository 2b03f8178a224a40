#include "play/flow.h"

#include <algorithm>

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
    phase_ = GamePhase::startup;
}

LearnContext Game::learnContext() {
    return LearnContext{knowledge, matcher, loss, board, census, moves, view_, learnObserver_};
}

void Game::handleGameEvent(GameEvent event) {
    if (selfLearning())
        handleSelfLearningEvent(event);
    else
        handleTwoPlayerEvent(event);
}

// An event a phase does not name changes nothing.
void Game::handleSelfLearningEvent(GameEvent event) {
    switch (phase_) {
        case GamePhase::startup:
            if (event == GameEvent::startupOver) returnToMenu();
            break;
        case GamePhase::menu:
            if (event == GameEvent::gameButton) startSelfLearningGame();
            break;
        case GamePhase::computer:
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::computerStone)
                afterStone(cellRed, winMessageComputer, &Game::humanToMove, true);
            break;
        case GamePhase::human:
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::humanStone)
                afterStone(cellBlue, winMessageHuman, &Game::computerToMove, false, true);
            break;
        case GamePhase::over:
            if (event == GameEvent::gameButton) returnToMenu();
            break;
        case GamePhase::red:
        case GamePhase::blue:
            break;
    }
}

// Two players: the start-up event is not handled; a mode click leaves the start-up phase.
void Game::handleTwoPlayerEvent(GameEvent event) {
    switch (phase_) {
        case GamePhase::menu:
            if (event == GameEvent::gameButton) {
                startGame();
                redToMove();
            }
            break;
        case GamePhase::red:
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::humanStone)
                afterStone(cellRed, winMessageRedTwoPlayers, &Game::blueToMove, true);
            break;
        case GamePhase::blue:
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::humanStone)
                afterStone(cellBlue, winMessageBlueTwoPlayers, &Game::redToMove, true);
            break;
        case GamePhase::over:
            if (event == GameEvent::gameButton) returnToMenu();
            break;
        case GamePhase::startup:
        case GamePhase::computer:
        case GamePhase::human:
            break;
    }
}

void Game::startSelfLearningGame() {
    startGame();
    resetLossRecord(loss);
    if (view_.firstMoveIndex() == 0) {
        humanToMove();
    } else {
        computerToMove();
        chooseComputerMove();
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
            learnFromLoss(ctx, line, view_.playerRole() != PlayerRole::user);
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

void Game::scheduleEvent(GameEvent event, unsigned milliseconds) {
    pendingEvent_ = event;
    timers_.setTimerInterval(TimerId::delayedEvent, milliseconds);
    timers_.setTimerEnabled(TimerId::delayedEvent, true);
}

void Game::Timer2Timer() {
    timers_.setTimerEnabled(TimerId::delayedEvent, false);
    handleGameEvent(pendingEvent_);
}

void Game::gameBtnClick() {
    if (view_.continueWaitPending()) {
        view_.endContinueWait();
        return;
    }
    handleGameEvent(GameEvent::gameButton);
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
                      Control::patternBrowser}) {
        view_.setEnabled(c, false);
    }
    view_.showMessage(styleBlack, "");
    view_.setText(Field::patternLevelText, "");
    view_.setText(Field::patternNumberText, "");
    recountBoard(board, census);
}

void Game::returnToMenu() {
    inputLocked_ = true;
    // No stone and no event may arrive after the stop.
    timers_.setTimerEnabled(TimerId::animation, false);
    timers_.setTimerEnabled(TimerId::delayedEvent, false);
    clearBoard(board, census);
    clearMoveRecord(moves);
    repaintBoardCells();
    hideMarker();
    view_.setText(Field::xlabel, "");
    marker_ = CellMarker{};
    phase_ = GamePhase::menu;
    view_.setText(Field::gameBtn, "start");
    view_.setEnabled(Control::modusgroup, true);
    const bool self = selfLearning();
    view_.setEnabled(Control::nameEdit, self && view_.playerRole() != PlayerRole::user);
    view_.setEnabled(Control::pwEdit, self);
    view_.setEnabled(Control::move1group, self);
    view_.setEnabled(Control::patternBrowser, true);
    view_.showMessage(styleBlack, menuMessage);
    view_.clearToMove();
    browseIndex_ = 0;
}

void Game::selectMode() {
    returnToMenu();
    view_.clearToMove();
    if (!selfLearning()) {
        view_.showMessage(styleBlack, twoPlayerMessage);
        view_.setText(Field::roleText, "");
    } else {
        view_.showMessage(styleBlack, selfLearningMessage);
        view_.refreshPlayerRole();
    }
}

void Game::redToMove() {
    inputLocked_ = false;
    phase_ = GamePhase::red;
    view_.showToMove(cellRed);
    view_.showMessage(styleBlack, redToMoveMessage);
    showMarker(marker_.cell);
}

void Game::blueToMove() {
    inputLocked_ = false;
    phase_ = GamePhase::blue;
    view_.showToMove(cellBlue);
    view_.showMessage(styleBlack, blueToMoveMessage);
    showMarker(marker_.cell);
}

void Game::humanToMove() {
    inputLocked_ = false;
    view_.showToMove(cellBlue);
    view_.showMessage(styleBlack, blueToMoveMessage);
    phase_ = GamePhase::human;
    showMarker(marker_.cell);
}

void Game::computerToMove() {
    lockInput();
    phase_ = GamePhase::computer;
    view_.showToMove(cellRed);
    view_.showMessage(styleBlack, computerToMoveMessage);
}

void Game::lockInput() {
    view_.setHandCursor(false);
    inputLocked_ = true;
}

void Game::advanceMarker() {
    if (marker_.shown) hideMarker();
    // Only called when the board is not full, so an empty cell is always found.
    Cell& c = marker_.cell;
    do {
        if (++c.x > boardLast) {
            c.x = 0;
            if (++c.y > boardLast) c.y = 0;
        }
    } while (board.at(c) != cellEmpty);
}

void Game::announceWin(const WinLine& line, int messageIndex) {
    phase_ = GamePhase::over;
    view_.showMessage(styleBlack, winMessage(messageIndex));
    view_.drawWinLine(line);
}

void Game::announceDraw() {
    phase_ = GamePhase::over;
    view_.showMessage(styleBlack, drawMessage);
}

bool Game::clickCell(Cell cell) {
    if (inputLocked_ || board.at(cell) != cellEmpty) return false;
    pendingMove_ = PendingMove{cell.x, cell.y, 1};
    playHumanMove();
    return true;
}

bool Game::playAtMarker() {
    const bool playersTurn =
        phase_ == GamePhase::human || phase_ == GamePhase::red || phase_ == GamePhase::blue;
    if (inputLocked_ || !playersTurn || !marker_.shown || board.at(marker_.cell) != cellEmpty)
        return false;
    pendingMove_ = PendingMove{marker_.cell.x, marker_.cell.y, 1};
    playHumanMove();
    return true;
}

void Game::moveMarker(int dx, int dy) {
    if (inputLocked_ || !marker_.shown) return;
    Cell c = marker_.cell;
    c.x = static_cast<std::uint8_t>(std::clamp(c.x + dx, 0, boardLast));
    c.y = static_cast<std::uint8_t>(std::clamp(c.y + dy, 0, boardLast));
    showMarker(c);
}

void Game::playHumanMove() {
    const Cell cell{pendingMove_.x, pendingMove_.y};
    if (!pendingMove_.valid || board.at(cell) != cellEmpty || moves.moveCount >= cellCount) return;
    lockInput();
    showMarker(cell);
    view_.setHandCursor(false);
    hideMarker();
    placeStone(cell);
    view_.clearToMove();
    view_.showMessage(styleBlack, "");
    scheduleEvent(GameEvent::humanStone, humanStoneDelayMs);
}

void Game::placeStone(Cell cell) {
    showMarker(cell);
    const std::uint8_t colour =
        (phase_ == GamePhase::computer || phase_ == GamePhase::red) ? cellRed : cellBlue;
    board.set(cell, colour);
    view_.drawCell(colour, cell);
    const std::uint8_t mark =
        (phase_ == GamePhase::computer && lastLookupResult_ == LookupResult::defence) ? markDefence
                                                                                      : colour;
    recordMove(moves, mark, cell);
    recountBoard(board, census);
}

void Game::chooseComputerMove() {
    const LookupResult result = matcher.findPatternMove(knowledge, board, census, match, &view_);
    lastLookupResult_ = result;
    if (lookupObserver_) {
        const int n = matcher.matchedPattern();
        lookupObserver_->patternLookedUp(board, result, match, n,
                                         n ? patternLevel(knowledge.pattern(n)) : 0);
    }
    if (result == LookupResult::none) {
        resetLossRecord(loss);
        const Cell c = chooseStrategyMove(board, lines, moves.moveCount, random_);
        pendingMove_ = PendingMove{c.x, c.y, 1};
    } else {
        if (result == LookupResult::attack)
            resetLossRecord(loss);
        else
            mergeMatchedPattern(loss, matcher.view(), match);
        pendingMove_ = PendingMove{match.moveX, match.moveY, 1};
    }
    animationStep_ = 0;
    timers_.setTimerInterval(TimerId::animation, animationTickMs);
    timers_.setTimerEnabled(TimerId::animation, true);
}

void Game::Timer1Timer() {
    const Cell pending = pendingMove();
    switch (animationStep_) {
        case 0:
        case 2:
            showMarker(pending);
            break;
        case 1:
        case 3:
            hideMarker();
            break;
        case computerStoneStep:
            timers_.setTimerEnabled(TimerId::animation, false);
            hideMarker();
            placeStone(pending);
            handleGameEvent(GameEvent::computerStone);
            break;
        case browsePrevious:
        case browseNext: {
            const unsigned interval = timers_.timerInterval(TimerId::animation);
            if (interval > animationTickMs)
                timers_.setTimerInterval(TimerId::animation, interval - browseRepeatSpeedUpMs);
            stepPatternBrowser(animationStep_);
            break;
        }
        case browseReleased:
            timers_.setTimerEnabled(TimerId::animation, false);
            break;
        default:
            break;
    }
    if (animationStep_ < computerStoneStep) ++animationStep_;
}

void Game::showMarker(Cell cell) {
    if (marker_.shown) hideMarker();
    const bool red = phase_ == GamePhase::computer || phase_ == GamePhase::red;
    view_.drawCellFrame(red ? FrameColour::markerRed : FrameColour::markerBlue, cell);
    marker_.cell = cell;
    marker_.shown = 1;
}

void Game::hideMarker() {
    view_.drawCellFrame(FrameColour::board, marker_.cell);
    marker_.shown = 0;
}

void Game::repaintBoardCells() {
    for (std::uint8_t y = 0; y < boardSize; ++y) {
        for (std::uint8_t x = 0; x < boardSize; ++x) view_.drawCell(board.at(x, y), Cell{x, y});
    }
    if (marker_.shown) showMarker(marker_.cell);
}

// A load or the account logic can lower patternCount below the browser's position.
void Game::clampBrowseIndex() {
    if (browseIndex_ > knowledge.patternCount) browseIndex_ = knowledge.patternCount;
}

void Game::stepPatternBrowser(std::uint8_t code) {
    clampBrowseIndex();
    switch (code) {
        case browseFirst:
            browseIndex_ = 1;
            break;
        case browsePrevious:
            if (browseIndex_ > 1) --browseIndex_;
            break;
        case browseNext:
            if (knowledge.patternCount > browseIndex_) ++browseIndex_;
            break;
        case browseLast:
            browseIndex_ = knowledge.patternCount;
            break;
        default:
            break;
    }
    if (browseIndex_ == 0) browseIndex_ = 1;
    view_.showPattern(browseIndex_);
}

void Game::browserButtonDown(std::uint8_t tag) {
    clampBrowseIndex();
    if (knowledge.patternCount == 0) {
        browseIndex_ = 0;
        return;
    }
    animationStep_ = tag;
    stepPatternBrowser(tag);
    if (tag == browsePrevious || tag == browseNext) {
        timers_.setTimerInterval(TimerId::animation, browseRepeatDelayMs);
        timers_.setTimerEnabled(TimerId::animation, true);
    }
}

void Game::browserButtonUp() {
    timers_.setTimerEnabled(TimerId::animation, false);
    animationStep_ = browseReleased;
}

void Game::deleteAllKnowledge() {
    clearKnowledge(knowledge);
    view_.showMessage(styleBlack, "kennis is gewist");
    showLevel(view_, knowledge);
    view_.showPattern(0);
    browseIndex_ = 0;
}

void Game::resetPatternBrowser() {
    if (browseIndex_ == 0) return;
    browseIndex_ = 0;
    // The pattern drawn on the board goes with the position, so "X 1" never acts on a pattern
    // that is not shown.
    if (!inMenu()) return;
    view_.setText(Field::patternNumberText, "");
    view_.setText(Field::patternLevelText, "");
    repaintBoardCells();
}

void Game::deleteBrowsedPattern() {
    clampBrowseIndex();
    if (knowledge.patternCount == 0 || browseIndex_ == 0) return;
    removePattern(knowledge, browseIndex_);
    view_.showMessage(styleBlack, "patroon verwijderd");
    if (knowledge.patternCount < browseIndex_) browseIndex_ = knowledge.patternCount;
    view_.showPattern(browseIndex_);
    showLevel(view_, knowledge);
}

}  // namespace quintor
