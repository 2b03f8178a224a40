#pragma once
// What the program says, as ids. The engine and the store report a text by its id and its
// numbers (a Message); the catalogue (text/catalogue.h) turns it into the words the player
// reads. Only the windows and quintor-lab include the catalogue.
#include <cstdint>

namespace quintor {

enum class TextId : std::uint16_t {
    none = 0,  // the empty text

    // ---- The game: board, win test, flow controller (game/, play/)

    // ---- Learning (learn/)

    // ---- The store: files, accounts, hall of fame (store/)

    // ---- The main window (ui/)
    windowTitle,
    open,
    save,
    hallOfFame,
    helpInfo,
    help,
    visitWebsite,
    software,
    welcomeToQuintor,
    start,
    stop,
    continueOn,
    knowledgeFile,
    level,
    equalsSign,
    newName,
    password,
    ok,
    verifyNewPassword,
    mode,
    selfLearning,
    twoPlayers,
    firstMove,
    player,
    computer,
    errorPatterns,
    number,
    firstSign,
    previousSign,
    nextSign,
    lastSign,
    lowest,
    previous,
    next,
    highest,
    showMutations,
    deleteAllSign,
    deleteAllKnowledge,
    deleteOneSign,
    deleteThisPattern,
    toMove,
    redLetter,
    blueLetter,
    red,
    blue,
    empty,
    gameBoard,
    attackPatternLevel,
    upTo,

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
