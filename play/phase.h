#pragma once
// The game phase and the game events of the flow controller, on their own so that a window
// can be told the phase without the whole controller.
#include <cstdint>

namespace quintor {

// The game phase; the values are the ones the design numbers them with.
enum class GamePhase : std::uint8_t {
    startup = 0,
    menu = 1,
    computer = 2,  // self-learning: the computer (red) to move
    human = 3,     // self-learning: the human (blue) to move
    red = 4,       // two players: red to move
    blue = 5,      // two players: blue to move
    over = 6,
};

enum class GameEvent : std::uint8_t {
    startupOver = 0,
    gameButton = 1,
    computerStone = 2,
    humanStone = 3,
};

}  // namespace quintor
