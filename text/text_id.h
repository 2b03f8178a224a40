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
    noNameGiven,                     // "geen naam opgegeven"
    notPermitted,                    // "geen toestemming"
    dataFolderNotMade,               // "maken quintor map mislukt"
    fileExistsChooseAnotherName,     // "file bestaat al, kies andere naam"
    fileNotFound,                    // "file niet gevonden"
    knowledgeLoaded,                 // "kennis geladen"
    readError,                       // "leesfout"
    checksumError,                   // "checksum error"
    formatError,                     // "format error"
    knowledgeSaved,                  // "kennis opgeslagen"
    knowledgeSavedClosing,           // "kennis opgeslagen, programmma sluit af..."
    writeError,                      // "schrijffout"
    knowledgeFileDeleted,            // "kennisfile verwijderd"
    deletingKnowledgeFileFailed,     // "verwijderen KNfile mislukt"
    passwordOk,                      // "password OK"
    passwordWrongNoWritePermission,  // "password fout, geen schrijfpermissie"
    deleteKnowledgeQuestion,         // "kennis verwijderen?"
    saveKnowledgeFileQuestion,       // "kennisfile opslaan?"
    roleNewPlayer,                   // "nieuw"
    roleUser,                        // "gebruiker"
    roleOwner,                       // "eigenaar"

    // ---- The main window (ui/)
    knowledgeFileFilter,  // the open dialog's filter: its name, then after '|' its pattern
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
    // What the board's reading keys say.
    lastMoves,
    noMoveYet,
    row,
    column,
    diagonal,
    noStones,
    stonesDown,  // %1 the number of stones on the board
    markerOn,    // %1 the marker's cell
    // The threats a move makes.
    openThree,
    fourInLine,
    // What changes besides the message line, and what is refused.
    levelIs,        // %1 the level
    attackLevelIs,  // %1 the level of the attacking pattern
    youAreOwner,
    youAreUser,
    youAreUserWrongPassword,
    youAreNewPlayer,
    patternIs,     // %1 number, %2 level
    patternCells,  // the must-be-empty cells of a pattern
    patternMove,   // its key cell
    pausePress,    // a learning pause: what to press
    cellTaken,
    computerMoving,
    notDuringAGame,
    cannotJump,  // a typed cell name that is not one

    // ---- The side windows: help, hall of fame, debug view (ui/)
    hallOfFameCaption,  // the hall of fame's title bar
    rankHeading,        // the headings over the list's columns
    nameHeading,
    dateHeading,
    escapeToClose,      // the hint under the list
    noHallOfFameYet,    // the message line, when there is no hall of fame to show
    rankingName,        // the list, to a screen reader
    rankingScrollName,  // its scroll bar
    rankingEntry,       // an entry read: %1 rank, %2 name, %3 level, %4 date
    rankingDate,        // %1 day, %2 month, %3 year
    helpCaption,        // the help window's title bar
    helpPageHeading,    // beside the page number
    helpUpHeading,
    helpDownHeading,
    helpFirstPageButton,  // the "1" button and its hint
    helpFirstPageHint,
    helpTextName,    // the page, to a screen reader
    helpPageOf,      // the page turned, to a screen reader: %1 of %2
    helpLastPage,    // ... and when it is the last
    debugCaption,    // the debug view's title bar, before the first board
    debugCaptionOf,  // ... after it: %1 what the lookup found
    debugNoPattern,  // what the lookup found
    debugAttack,
    debugDefence,
    debugPatternOf,  // %1 attack or defence, %2 the pattern's number, %3 its level
    debugMoveX,      // a move of the list: its column %1 ...
    debugMoveY,      // ... and its row %1

    // ---- quintor-lab (tools/): its help names the game's words by the ids above.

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
