/*
 * Runs a game as a state machine over GamePhase: clicks and timer ticks become events that
 * handleGameEvent passes to the self-learning or the two-player handler for the current phase.
 * Human stones are placed at once and judged after a delayed humanStone event; computer moves are
 * chosen by computer_, blinked by animation ticks, placed, and then followed by a computerStone
 * event. afterStone checks for a win or a draw and otherwise hands the turn on. The animation
 * timer serves both the move animation and the browser's repeat, told apart by ticking_; the
 * delayedEvent timer delivers pendingEvent_ or ends the closing pause. When blue beats the
 * computer, learning runs and its changes can be shown pause by pause.
 */
#include "play/flow.h"

#include <algorithm>
#include <cassert>

namespace quintor {

namespace {

// The empty message line.
constexpr Message noMessage{};

}  // namespace

Game::Game(GameView& view, TimerPort& timers, RandomSource& random)
    : view_(view), timers_(timers), random_(random) {}

// Only the board, the move record and the line table are prepared here; the phase stays startup
// until startupOver arrives or a mode click leads to the menu.
void Game::initialise(GameMode mode) {
    settings_.mode = mode;
    clearBoard(board_, census_);
    clearMoveRecord(moves_);
    buildLineTable(lines_);
    phase_ = GamePhase::startup;
}

// Learning writes through knowledge_.change(), prunes with pruneMatcher_ so the computer's own
// matcher is left alone, and builds on the computer's loss record, which gameStarting reset when
// the game began.
LearnContext Game::learnContext() {
    return LearnContext{
        knowledge_.change(), pruneMatcher_, computer_.lossRecord(), board_, census_, moves_};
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
            // After the computer's stone the marker advances to the next empty cell for blue.
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::computerStone)
                afterStone(cellRed, TextId::computerWon, &Game::humanToMove, true);
            break;
        case GamePhase::human:
            // After blue's stone the marker stays; learn is true because a blue win here is the
            // computer's loss.
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::humanStone)
                afterStone(cellBlue, TextId::playerWon, &Game::computerToMove, false, true);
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
                afterStone(cellRed, TextId::redWon, &Game::blueToMove, true);
            break;
        case GamePhase::blue:
            if (event == GameEvent::gameButton)
                returnToMenu();
            else if (event == GameEvent::humanStone)
                afterStone(cellBlue, TextId::blueWon, &Game::redToMove, true);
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
    // Resetting the loss record keeps defences from an earlier game out of learning.
    computer_.gameStarting();
    if (settings_.firstMove == FirstTurn::player) {
        humanToMove();
    } else {
        // The phase becomes computer before the move is chosen, since placeStone and showMarker
        // take red from that phase.
        computerToMove();
        chooseComputerMove();
    }
}

void Game::afterStone(std::uint8_t colour, TextId winText, void (Game::*nextTurn)(), bool advance,
                      bool learn) {
    WinLine line;
    // The win test comes before the full-board test, so a five on the last empty cell is a win,
    // not a draw; the marker only advances on a board with an empty cell, as advanceMarker needs.
    if (findWinLine(board_, colour, line)) {
        announceWin(line, winText, colour);
        // The win is announced and ringed first; learning follows.
        if (learn) learnFromWin(line);
        return;
    }
    if (isBoardFull(board_)) {
        announceDraw();
        return;
    }
    if (advance) advanceMarker();
    (this->*nextTurn)();
    // computerToMove only locks input and sets the phase; chooseComputerMove then starts the
    // animation that places red's stone.
    if (nextTurn == &Game::computerToMove) chooseComputerMove();
}

void Game::scheduleEvent(GameEvent event, unsigned milliseconds) {
    // There is one pending slot: an event scheduled before the timer fires replaces the one
    // waiting.
    pendingEvent_ = event;
    timers_.setTimerInterval(TimerId::delayedEvent, milliseconds);
    timers_.setTimerEnabled(TimerId::delayedEvent, true);
}

void Game::Timer2Timer() {
    timers_.setTimerEnabled(TimerId::delayedEvent, false);
    // A closing pause takes the tick, and pendingEvent_ is not handled on it.
    if (closingPause_) {
        closingPause_ = false;
        view_.closingPauseOver();
        return;
    }
    handleGameEvent(pendingEvent_);
}

void Game::beginClosingPause(unsigned milliseconds) {
    // Nothing of the game moves on while the window closes.
    timers_.setTimerEnabled(TimerId::animation, false);
    ticking_ = TickUser::none;
    inputLocked_ = true;
    closingPause_ = true;
    // The closing pause reuses the delayedEvent timer, so an event still waiting on it is not
    // delivered.
    timers_.setTimerInterval(TimerId::delayedEvent, milliseconds);
    timers_.setTimerEnabled(TimerId::delayedEvent, true);
}

void Game::gameBtnClick(const GameSettings& settings) {
    // While learning is paused the game button only moves the pauses on, and the settings passed
    // are ignored.
    if (learningPaused()) {
        continueLearning();
        return;
    }
    // The settings count from the start of a game; during play their controls are closed.
    if (phase_ == GamePhase::menu) {
        settings_ = settings;
    }
    handleGameEvent(GameEvent::gameButton);
}

void Game::modusgroupClick(GameMode mode) {
    settings_.mode = mode;
    selectMode();
}

void Game::startGame() {
    view_.gameStarted();
    view_.messageShown(styleBlack, noMessage);
    // The census is rebuilt from the board, and learned_ is cleared so no earlier outcome is
    // shown.
    recountBoard(board_, census_);
    learned_.clear();
}

void Game::returnToMenu() {
    inputLocked_ = true;
    // No stone and no event may arrive after the stop.
    timers_.setTimerEnabled(TimerId::animation, false);
    timers_.setTimerEnabled(TimerId::delayedEvent, false);
    ticking_ = TickUser::none;
    clearBoard(board_, census_);
    clearMoveRecord(moves_);
    repaintBoardCells();
    hideMarker();
    view_.attackLevelShown(std::nullopt);
    // hideMarker has already cleared shown; this also returns the marker's cell to its default.
    marker_ = CellMarker{};
    phase_ = GamePhase::menu;
    view_.menuShown(selfLearning());
    view_.messageShown(styleBlack, Message{TextId::menuPrompt});
    view_.turnCleared();
    browseIndex_ = 0;
}

void Game::selectMode() {
    returnToMenu();
    view_.turnCleared();
    // This overwrites the menu prompt that returnToMenu has just shown.
    view_.messageShown(styleBlack, Message{selfLearning() ? TextId::selfLearningPrompt
                                                          : TextId::twoPlayersPrompt});
    view_.modeSelected(selfLearning());
}

void Game::redToMove() {
    assert(phase_ == GamePhase::menu || phase_ == GamePhase::blue);
    inputLocked_ = false;
    view_.boardInputChanged(true);
    // phase_ is set before showMarker, which takes the marker colour from the phase; humanToMove
    // keeps the same order.
    phase_ = GamePhase::red;
    view_.turnShown(cellRed);
    view_.messageShown(styleBlack, Message{TextId::redToMove});
    showMarker(marker_.cell);
}

void Game::blueToMove() {
    assert(phase_ == GamePhase::red);
    inputLocked_ = false;
    view_.boardInputChanged(true);
    phase_ = GamePhase::blue;
    view_.turnShown(cellBlue);
    view_.messageShown(styleBlack, Message{TextId::blueToMove});
    showMarker(marker_.cell);
}

void Game::humanToMove() {
    assert(phase_ == GamePhase::menu || phase_ == GamePhase::computer);
    inputLocked_ = false;
    view_.boardInputChanged(true);
    view_.turnShown(cellBlue);
    view_.messageShown(styleBlack, Message{TextId::blueToMove});
    phase_ = GamePhase::human;
    showMarker(marker_.cell);
}

void Game::computerToMove() {
    assert(phase_ == GamePhase::menu || phase_ == GamePhase::human);
    // No marker is shown here; the move animation shows it on the chosen cell.
    lockInput();
    phase_ = GamePhase::computer;
    view_.turnShown(cellRed);
    view_.messageShown(styleBlack, Message{TextId::computerToMove});
}

void Game::lockInput() {
    view_.boardInputChanged(false);
    inputLocked_ = true;
}

void Game::advanceMarker() {
    if (marker_.shown) hideMarker();
    // Only called when the board is not full, so an empty cell is always found.
    Cell& c = marker_.cell;
    // Scans row by row from the cell after the marker, wrapping from the last cell to (0, 0); from
    // (boardLast, 3) the first candidate is (0, 4).
    do {
        if (++c.x > boardLast) {
            c.x = 0;
            if (++c.y > boardLast) c.y = 0;
        }
    } while (board_.at(c) != cellEmpty);
}

void Game::announceWin(const WinLine& line, TextId winText, std::uint8_t winner) {
    assert(phase_ != GamePhase::menu && phase_ != GamePhase::startup && phase_ != GamePhase::over);
    phase_ = GamePhase::over;
    view_.messageShown(styleBlack, Message{winText});
    view_.gameWon(line, winner);
}

void Game::announceDraw() {
    assert(phase_ != GamePhase::menu && phase_ != GamePhase::startup && phase_ != GamePhase::over);
    phase_ = GamePhase::over;
    view_.messageShown(styleBlack, Message{TextId::gameOver});
}

// ---- Learning and its pauses

void Game::learnFromWin(const WinLine& line) {
    // learned_ keeps the whole outcome, since the pauses show its mutations later.
    LearnContext ctx = learnContext();
    learned_ = learnFromLoss(ctx, line, settings_.mayLearn);
    // A full table learns nothing, so modified_ stays as it was; the same holds when nothing is
    // learned because learning is not allowed.
    if (learned_.tableFull) {
        view_.messageShown(styleRed, Message{TextId::tableFull});
        return;
    }
    if (!learned_.learned()) return;
    modified_ = true;
    // Without shown mutations, only the new level is shown.
    if (!settings_.showMutations) {
        showLevel();
        return;
    }
    // The finished game stays on the board for the first pause; every change follows.
    pauseStep_ = 0;
    // pauseStep_ counts the mutations shown so far; finishLearning sets it to -1.
    view_.pauseShown(true);
}

void Game::continueLearning() {
    view_.pauseShown(false);
    // Each click shows one mutation and pauses again. With 3 mutations, clicks one to three show
    // them as pauseStep_ goes 0, 1, 2, 3, and the fourth click finishes.
    if (pauseStep_ < learned_.mutationCount) {
        showMutation(learned_.mutations[static_cast<std::size_t>(pauseStep_++)]);
        view_.pauseShown(true);
        return;
    }
    finishLearning();
}

void Game::finishLearningPauses() {
    // Shows every remaining mutation without pauses, then finishes as the last click would.
    if (!learningPaused()) return;
    view_.pauseShown(false);
    while (pauseStep_ < learned_.mutationCount)
        showMutation(learned_.mutations[static_cast<std::size_t>(pauseStep_++)]);
    finishLearning();
}

void Game::showMutation(const Mutation& mutation) {
    view_.mutationShown(mutation);
    view_.messageShown(styleBlack, mutationMessage(mutation));
}

void Game::finishLearning() {
    pauseStep_ = -1;
    // The board cells are repainted from board_ after what the pauses showed.
    showLevel();
    repaintBoardCells();
}

void Game::showLevel() {
    view_.levelShown(knowledge().patternCount);
}

// ---- Stones and the marker

bool Game::clickCell(Cell cell) {
    assert(cell.x < boardSize && cell.y < boardSize);
    // Refused while input is locked or on an occupied cell; a refused click changes nothing and
    // answers false.
    if (inputLocked_ || board_.at(cell) != cellEmpty) return false;
    pendingMove_ = PendingMove{cell.x, cell.y, 1};
    playHumanMove();
    return true;
}

bool Game::playAtMarker() {
    const bool playersTurn =
        phase_ == GamePhase::human || phase_ == GamePhase::red || phase_ == GamePhase::blue;
    // A shown marker with input unlocked is not enough: the phase must also be one in which a
    // player moves.
    if (inputLocked_ || !playersTurn || !marker_.shown || board_.at(marker_.cell) != cellEmpty)
        return false;
    pendingMove_ = PendingMove{marker_.cell.x, marker_.cell.y, 1};
    playHumanMove();
    return true;
}

void Game::moveMarker(int dx, int dy) {
    // After the end of a game the marker still walks the final position until the next game
    // (not while a learning pause shows a pattern on the board).
    const bool reviewing = phase_ == GamePhase::over && !learningPaused();
    if ((inputLocked_ && !reviewing) || !marker_.shown) return;
    Cell c = marker_.cell;
    // The marker stops at the edges: at x = 0 a step of -1 keeps it at 0.
    c.x = static_cast<std::uint8_t>(std::clamp(c.x + dx, 0, boardLast));
    c.y = static_cast<std::uint8_t>(std::clamp(c.y + dy, 0, boardLast));
    showMarker(c);
}

void Game::playHumanMove() {
    const Cell cell{pendingMove_.x, pendingMove_.y};
    // Checked again here; the move record holds at most cellCount moves.
    if (!pendingMove_.valid || board_.at(cell) != cellEmpty || moves_.moveCount >= cellCount)
        return;
    // Input is locked at once, and the win test waits for the humanStone event after
    // humanStoneDelayMs, so no second stone can come in between.
    lockInput();
    showMarker(cell);
    hideMarker();
    placeStone(cell);
    view_.turnCleared();
    view_.messageShown(styleBlack, noMessage);
    scheduleEvent(GameEvent::humanStone, humanStoneDelayMs);
}

void Game::placeStone(Cell cell) {
    showMarker(cell);
    // The colour comes from the phase, so it must still be the mover's phase: computer or red
    // gives red, human or blue gives blue.
    const std::uint8_t colour =
        (phase_ == GamePhase::computer || phase_ == GamePhase::red) ? cellRed : cellBlue;
    board_.set(cell, colour);
    view_.stonePlaced(cell, colour);
    // The computer's stones are recorded with the mark its move chose (markDefence or markRed),
    // other stones with their colour.
    const std::uint8_t mark = phase_ == GamePhase::computer ? computerMark_ : colour;
    recordMove(moves_, mark, cell);
    // The census is recounted after every stone, so the next lookup sees it.
    recountBoard(board_, census_);
}

void Game::chooseComputerMove() {
    const RedMove move =
        computer_.move(Position{board_, census_, lines_, moves_.moveCount}, random_);
    const PatternLookup& found = move.lookup;
    lastLookupResult_ = found.result;
    computerMark_ = move.mark;
    // The observer gets level 0 when no pattern was behind the lookup.
    if (lookupObserver_) {
        const int n = found.pattern;
        lookupObserver_->patternLookedUp(board_, found.result, found.match, n,
                                         n ? patternLevel(knowledge().pattern(n)) : 0);
    }
    view_.attackLevelShown(found.attackLevel);
    pendingMove_ = PendingMove{move.cell.x, move.cell.y, 1};
    animationStep_ = 0;
    ticking_ = TickUser::moveAnimation;
    timers_.setTimerInterval(TimerId::animation, animationTickMs);
    timers_.setTimerEnabled(TimerId::animation, true);
}

void Game::Timer1Timer() {
    // The animation timer serves two users; ticking_ tells which one a tick belongs to.
    switch (ticking_) {
        case TickUser::moveAnimation:
            animationTick();
            break;
        case TickUser::browserRepeat:
            if (heldButton_ == BrowseButton::previous || heldButton_ == BrowseButton::next) {
                const unsigned interval = timers_.timerInterval(TimerId::animation);
                // A held browser button speeds up: each repeat shortens the interval by
                // browseRepeatSpeedUpMs while it is above animationTickMs.
                if (interval > animationTickMs)
                    timers_.setTimerInterval(TimerId::animation, interval - browseRepeatSpeedUpMs);
                stepPatternBrowser(heldButton_);
            }
            break;
        case TickUser::none:
            break;
    }
}

// The marker blinks on the chosen cell (on, off, on, off); the fifth tick places the stone.
void Game::animationTick() {
    const Cell pending = pendingMove();
    // The timer is stopped before the stone is placed and computerStone is handled, so no tick
    // follows the stone.
    if (animationStep_ == stoneTick) {
        timers_.setTimerEnabled(TimerId::animation, false);
        ticking_ = TickUser::none;
        hideMarker();
        placeStone(pending);
        handleGameEvent(GameEvent::computerStone);
        return;
    }
    // Even steps show the marker and odd ones hide it.
    if (animationStep_ % 2 == 0)
        showMarker(pending);
    else
        hideMarker();
    ++animationStep_;
}

void Game::showMarker(Cell cell) {
    if (marker_.shown) hideMarker();
    const bool red = phase_ == GamePhase::computer || phase_ == GamePhase::red;
    view_.markerShown(cell, red ? cellRed : cellBlue);
    marker_.cell = cell;
    marker_.shown = 1;
}

void Game::hideMarker() {
    view_.markerHidden(marker_.cell);
    marker_.shown = 0;
}

void Game::repaintBoardCells() {
    view_.boardShown(board_);
    // The marker is drawn again over the repainted cells.
    if (marker_.shown) showMarker(marker_.cell);
}

// ---- The knowledge and the pattern browser

void Game::replaceKnowledge(const KnowledgeTable& table) {
    assert(table.patternCount <= knowledgeCapacity);
    // A replaced table counts as unmodified; setKnowledgeForTest marks it modified.
    knowledge_.change() = table;
    modified_ = false;
}

void Game::setKnowledgeForTest(const KnowledgeTable& table) {
    knowledge_.change() = table;
    modified_ = true;
}

void Game::layOutBoardForTest(const Board& board, int moveCount) {
    assert(moveCount >= 0 && moveCount <= cellCount);
    board_ = board;
    recountBoard(board_, census_);
    // Only moveCount is set; the move record's entries are left as they were.
    moves_.moveCount = static_cast<std::uint8_t>(moveCount);
}

// A load or the account logic can lower patternCount below the browser's position.
void Game::clampBrowseIndex() {
    if (browseIndex_ > knowledge().patternCount) browseIndex_ = knowledge().patternCount;
}

void Game::stepPatternBrowser(BrowseButton button) {
    clampBrowseIndex();
    switch (button) {
        case BrowseButton::first:
            browseIndex_ = 1;
            break;
        case BrowseButton::previous:
            if (browseIndex_ > 1) --browseIndex_;
            break;
        case BrowseButton::next:
            if (knowledge().patternCount > browseIndex_) ++browseIndex_;
            break;
        case BrowseButton::last:
            browseIndex_ = knowledge().patternCount;
            break;
    }
    // Index 0 means nothing is browsed, so any step lands on 1 at least; browserButtonDown returns
    // on an empty table before stepping.
    if (browseIndex_ == 0) browseIndex_ = 1;
    view_.patternShown(browseIndex_, &knowledge().pattern(browseIndex_));
}

void Game::browserButtonDown(BrowseButton button) {
    clampBrowseIndex();
    if (knowledge().patternCount == 0) {
        browseIndex_ = 0;
        return;
    }
    ticking_ = TickUser::browserRepeat;
    heldButton_ = button;
    stepPatternBrowser(button);
    // First and last step once; previous and next also start repeating after browseRepeatDelayMs.
    if (button == BrowseButton::previous || button == BrowseButton::next) {
        timers_.setTimerInterval(TimerId::animation, browseRepeatDelayMs);
        timers_.setTimerEnabled(TimerId::animation, true);
    }
}

void Game::browserButtonUp() {
    timers_.setTimerEnabled(TimerId::animation, false);
    // ticking_ is released only if the browser held it.
    if (ticking_ == TickUser::browserRepeat) ticking_ = TickUser::none;
}

void Game::deleteAllKnowledge() {
    clearKnowledge(knowledge_.change());
    modified_ = false;
    view_.messageShown(styleBlack, Message{TextId::knowledgeErased});
    showLevel();
    view_.patternShown(0, nullptr);
    browseIndex_ = 0;
}

void Game::resetPatternBrowser() {
    if (browseIndex_ == 0) return;
    browseIndex_ = 0;
    // The pattern drawn on the board goes with the position, so "X 1" never acts on a pattern
    // that is not shown.
    if (!inMenu()) return;
    view_.patternShown(0, nullptr);
    repaintBoardCells();
}

void Game::deleteBrowsedPattern() {
    clampBrowseIndex();
    if (knowledge().patternCount == 0 || browseIndex_ == 0) return;
    removePattern(knowledge_.change(), browseIndex_);
    view_.messageShown(styleBlack, Message{TextId::patternDeleted});
    // The index follows the smaller table: deleting pattern 5 of 5 leaves index 4, and deleting
    // the only pattern leaves 0 and shows nothing.
    if (knowledge().patternCount < browseIndex_) browseIndex_ = knowledge().patternCount;
    view_.patternShown(browseIndex_, browseIndex_ ? &knowledge().pattern(browseIndex_) : nullptr);
    showLevel();
}

}  // namespace quintor
