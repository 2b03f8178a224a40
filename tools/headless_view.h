#pragma once
// A view with no screen: remembers the message line and the status texts, never waits.
#include <string>

#include "game/ports.h"

namespace quintor::lab {

class HeadlessView : public ViewPort {
  public:
    void showMessage(int style, std::string_view text) override {
        messageStyle = style;
        message = text;
    }
    void setText(Field field, std::string_view text) override {
        if (field == Field::xlabel) xlabel = text;
        if (field == Field::levelText) levelText = text;
    }
    void setEnabled(Control, bool) override {}
    void invalidateBoard() override {}
    void drawCell(std::uint8_t, Cell) override {}
    void drawCellFrame(FrameColour, Cell) override {}
    void drawWinLine(const WinLine&) override {}
    void setHandCursor(bool) override {}
    void showPattern(int) override {}
    void repaintBoardCells() override {}
    void showToMove(std::uint8_t) override {}
    void clearToMove() override {}
    int modeIndex() const override { return 0; }
    int firstMoveIndex() const override { return firstMove; }
    bool mutationsShown() const override { return false; }
    void dropFocus() override {}
    void waitForContinue() override {}
    bool continueWaitPending() const override { return false; }
    void endContinueWait() override {}
    PlayerRole playerRole() const override { return role; }
    void refreshPlayerRole() override {}

    int firstMove = 0;
    PlayerRole role = PlayerRole::owner;
    int messageStyle = 0;
    std::string message;
    std::string xlabel;
    std::string levelText;
};

}  // namespace quintor::lab
