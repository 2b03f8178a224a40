/*
 * Stands in for the game's screen when nothing is drawn. Of all the view calls it keeps only the
 * last message with its style and the last level shown, in public fields the caller reads after
 * driving the game. Every other call returns at once.
 */
#pragma once
// A view with no screen: remembers the message line and the level, never waits.
#include "play/ports.h"

namespace quintor::lab {

class HeadlessView : public GameView {
  public:
    void messageShown(int style, const Message& said) override {
        messageStyle = style;
        message = said;
    }
    void gameStarted() override {}
    void menuShown(bool) override {}
    void modeSelected(bool) override {}
    void stonePlaced(Cell, std::uint8_t) override {}
    void boardShown(const Board&) override {}
    void markerShown(Cell, std::uint8_t) override {}
    void markerHidden(Cell) override {}
    void boardInputChanged(bool) override {}
    void turnShown(std::uint8_t) override {}
    void turnCleared() override {}
    void gameWon(const WinLine&, std::uint8_t) override {}
    void levelShown(unsigned value) override { level = value; }
    void attackLevelShown(std::optional<unsigned>) override {}
    void patternShown(int, const ErrorPattern*) override {}
    void mutationShown(const Mutation&) override {}
    void pauseShown(bool) override {}
    void closingPauseOver() override {}

    // Zero, an empty message and zero until the first call; each later call overwrites them, so
    // only the latest survives.
    int messageStyle = 0;
    Message message;
    unsigned level = 0;
};

}  // namespace quintor::lab
