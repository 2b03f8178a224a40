// The main window as the store's window: the StoreView of the account and file logic, and the
// game's messages. The other reports of the game are mapped to the widgets in the file of the
// part that shows them.
#include "ui/main_window.h"

namespace quintor {

namespace {

// Names, passwords and role words are single-byte texts.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---- GameView: the game's messages

void MainWindow::messageShown(int style, std::string_view text) {
    showMessage(style, text);
}

// ---- StoreView: the account fields

std::string MainWindow::nameText() const {
    return nameEdit->text().toLatin1().toStdString();
}
void MainWindow::setNameText(std::string_view text) {
    nameEdit->setText(latin1(text));
}
void MainWindow::setNameEnabled(bool enabled) {
    // The account logic allows the name by role; the game flow narrows it further: during a
    // game, and at the menu in two-player mode, the field stays disabled.
    const bool flowAllows =
        game_.phase() == GamePhase::startup || (game_.inMenu() && game_.selfLearning());
    nameEdit->setEnabled(enabled && flowAllows);
}
std::string MainWindow::passwordText() const {
    return pwEdit->text().toLatin1().toStdString();
}
void MainWindow::setPasswordText(std::string_view text) {
    pwEdit->setText(latin1(text));
}
void MainWindow::setRoleText(std::string_view text) {
    roleText->setText(latin1(text));
}
void MainWindow::setLevelText(std::string_view text) {
    levelText->setText(latin1(text));
}

}  // namespace quintor
