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

    // ---- The side windows: help, hall of fame, debug view (ui/)

    // ---- quintor-lab (tools/)
    // The game's words that the lab's help names.
    labSelfLearning,             // "zelflerend", the mode
    labSaveButton,               // "bewaren", the save icon's name
    labDeleteKnowledgeQuestion,  // "kennis verwijderen?"
    labReadError,                // "leesfout"
    labRoleNewPlayer,            // "nieuw"
    labRoleUser,                 // "gebruiker"
    labRoleOwner,                // "eigenaar"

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
