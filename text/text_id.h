#pragma once
// What the program says, as ids. The engine and the store report a text by its id and its
// numbers (a Message); the catalogue (text/catalogue.h) turns it into the words the player
// reads. Only the windows and quintor-lab include the catalogue.
#include <cstdint>

namespace quintor {

enum class TextId : std::uint16_t {
    none = 0,  // the empty text

    // ---- The game: board, win test, flow controller (game/, play/)
    gameOver,            // a draw: the board is full
    redWon,              // two players
    blueWon,             // two players
    computerWon,         // against the computer
    playerWon,           // against the computer
    menuPrompt,          // back in the menu
    selfLearningPrompt,  // the mode "speler tegen computer" chosen
    twoPlayersPrompt,    // the mode "2 spelers" chosen
    redToMove,           // two players
    blueToMove,          // two players, and the player against the computer
    computerToMove,
    knowledgeErased,  // "X alle"
    patternDeleted,   // "X 1"

    // ---- Learning (learn/)
    tableFull,       // a lost game that no pattern can be learned from
    patternAdded,    // %1 the pattern's number, %2 its level
    patternRemoved,  // %1 the pattern's number, %2 its level

    // ---- The store: files, accounts, hall of fame (store/)

    // ---- The main window (ui/)

    // ---- The side windows: help, hall of fame, debug view (ui/)

    // ---- quintor-lab (tools/)

    count
};

// A text with the numbers it names (a pattern's number, a level, a cell's column and row),
// in the order the catalogue's words take them: %1 is `first`, %2 is `second`.
struct Message {
    TextId id = TextId::none;
    int first = 0;
    int second = 0;
    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace quintor
