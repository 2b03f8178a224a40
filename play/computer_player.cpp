#include "play/computer_player.h"

#include "game/strategy.h"

namespace quintor {

ComputerPlayer::ComputerPlayer(const Knowledge& knowledge) : knowledge_(knowledge) {
    resetLossRecord(loss_);
}

void ComputerPlayer::gameStarting() {
    resetLossRecord(loss_);
}

RedMove ComputerPlayer::move(const Position& position, RandomSource& random) {
    RedMove chosen;
    chosen.lookup = matcher_.lookUp(knowledge_, position.board, position.census);
    const PatternLookup& found = chosen.lookup;
    switch (found.result) {
        case LookupResult::none:
            resetLossRecord(loss_);
            chosen.cell =
                chooseStrategyMove(position.board, position.lines, position.moveCount, random);
            break;
        case LookupResult::attack:
            resetLossRecord(loss_);
            chosen.cell = Cell{found.match.moveX, found.match.moveY};
            break;
        case LookupResult::defence:
            // A defence may be the start of a forced sequence that blue still wins: the loss
            // record keeps every one of them until the computer plays otherwise.
            mergeMatchedPattern(loss_, found.defence, found.match);
            chosen.cell = Cell{found.match.moveX, found.match.moveY};
            chosen.mark = markDefence;
            break;
    }
    return chosen;
}

}  // namespace quintor
