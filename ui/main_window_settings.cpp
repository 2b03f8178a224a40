// The main window's settings: "modus" (self-learning or two players) and "eerste zet" (who
// moves first), and the settings a game starts with.
#include "ui/main_window.h"
#include "ui/words.h"

namespace quintor {

void MainWindow::createSettings() {
    modusgroup = new widgets::RadioGroup(
        wordsOf(TextId::mode), {wordsOf(TextId::selfLearning), wordsOf(TextId::twoPlayers)}, this);
    widgets::place(modusgroup, 544, 184, 161, 65);
    modusgroup->onClick = [this] {
        dropFocus();
        game_.modusgroupClick(modusgroup->itemIndex() == 0 ? GameMode::selfLearning
                                                           : GameMode::twoPlayers);
    };
    move1group = new widgets::RadioGroup(
        wordsOf(TextId::firstMove), {wordsOf(TextId::player), wordsOf(TextId::computer)}, this);
    widgets::place(move1group, 544, 256, 161, 65);
    move1group->onClick = [this] { dropFocus(); };
}

GameSettings MainWindow::settings() const {
    GameSettings s;
    s.mode = modusgroup->itemIndex() == 0 ? GameMode::selfLearning : GameMode::twoPlayers;
    s.firstMove = move1group->itemIndex() == 0 ? FirstTurn::player : FirstTurn::computer;
    s.mayLearn = store_.role() != PlayerRole::user;
    s.showMutations = mutationCheckBox->isChecked();
    return s;
}

void MainWindow::modeSelected(bool selfLearning) {
    // Two players have no knowledge file: no role is shown.
    if (selfLearning)
        showRole(store_.role());
    else
        roleText->clear();
}

}  // namespace quintor
