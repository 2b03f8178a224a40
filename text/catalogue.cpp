/*
 * Maps each TextId to the Dutch words the player reads, and fills a Message's numbers into them.
 * words picks a fixed string with %1 and %2 marking where numbers go; say copies those words and
 * puts the Message's first and second numbers in their place. words returns views of string
 * literals, which last for the whole run, so a caller may keep the view. say builds a new string
 * on each call.
 */
#include "text/catalogue.h"

namespace quintor {

// The switch has no default, so a compiler that warns on unhandled enumerators will flag any new
// TextId left without a case here. Ids that share a meaning also share one case each, so every id
// has exactly one entry.
std::string_view words(TextId id) {
    switch (id) {
        // none is the empty text; say of a none Message gives "" whatever its numbers are.
        case TextId::none:
            return "";

            // ---- The game: board, win test, flow controller
        case TextId::gameOver:
            // gameOver is used for a draw, not for a win by either side.
            return "einde spel";
        case TextId::redWon:
            return "rood heeft gewonnen";
        case TextId::blueWon:
            return "blauw heeft gewonnen";
        case TextId::computerWon:
            return "de computer heeft gewonnen";
        case TextId::playerWon:
            // The self-learning tests compare the message line with these exact words, so changing
            // them also changes what those tests expect.
            return "Gefeliciteerd! Je hebt gewonnen";
        case TextId::menuPrompt:
            return "menu: maak selecties en ...start...";
        case TextId::selfLearningPrompt:
            return "speler tegen computer ... klik START";
        case TextId::twoPlayersPrompt:
            return "2 spelers modus ... klik START";
        case TextId::redToMove:
            return "rood aan zet ... ";
        case TextId::blueToMove:
            return "blauw aan zet ...";
        case TextId::computerToMove:
            return "computer aan zet ...";
        case TextId::knowledgeErased:
            return "kennis is gewist";
        case TextId::patternDeleted:
            return "patroon verwijderd";

            // ---- Learning
        case TextId::tableFull:
            return "kennistabel is vol";
        case TextId::patternAdded:
            // Filled by say from a Message whose first number is the pattern's number and whose
            // second is its level. For example, first = 1 and second = 1 give "toegevoegd: patroon
            // 1 level 1", the last message after a first learned win.
            return "toegevoegd: patroon %1 level %2";
        case TextId::patternRemoved:
            // Takes the same two numbers as patternAdded, so a pruned pattern is reported in the
            // same form.
            return "verwijderd: patroon %1 level %2";

            // ---- The store: files, accounts, hall of fame
        case TextId::noNameGiven:
            return "geen naam opgegeven";
        case TextId::notPermitted:
            return "geen toestemming";
        case TextId::dataFolderNotMade:
            return "maken quintor map mislukt";
        case TextId::fileExistsChooseAnotherName:
            return "file bestaat al, kies andere naam";
        case TextId::fileNotFound:
            return "file niet gevonden";
        case TextId::knowledgeLoaded:
            return "kennis geladen";
        case TextId::readError:
            return "leesfout";
        case TextId::checksumError:
            return "checksum error";
        case TextId::formatError:
            return "format error";
        case TextId::knowledgeSaved:
            return "kennis opgeslagen";
        case TextId::knowledgeSavedClosing:
            // This text is shown as written, including its spelling, and appears where saving
            // happens on the way to closing.
            return "kennis opgeslagen, programmma sluit af...";
        case TextId::writeError:
            return "schrijffout";
        case TextId::knowledgeFileDeleted:
            return "kennisfile verwijderd";
        case TextId::deletingKnowledgeFileFailed:
            return "verwijderen KNfile mislukt";
        case TextId::passwordOk:
            return "password OK";
        case TextId::passwordWrongNoWritePermission:
            return "password fout, geen schrijfpermissie";
        case TextId::deleteKnowledgeQuestion:
            return "kennis verwijderen?";
        case TextId::saveKnowledgeFileQuestion:
            return "kennisfile opslaan?";
        case TextId::roleNewPlayer:
            return "nieuw";
        case TextId::roleUser:
            return "gebruiker";
        case TextId::roleOwner:
            return "eigenaar";

            // ---- The main window
        case TextId::knowledgeFileFilter:
            // The text holds two fields split at '|'; the window must split it before handing it
            // to a file dialog.
            return "kennisfiles(*.fivo)|*.fivo";
        case TextId::windowTitle:
            return "Quintor";
        case TextId::open:
            return "openen";
        case TextId::save:
            return "bewaren";
        case TextId::hallOfFame:
            return "ere-galerij";
        case TextId::helpInfo:
            return "help / info";
        case TextId::help:
            return "help";
        case TextId::visitWebsite:
            return "bezoek website";
        case TextId::software:
            return "software";
        case TextId::welcomeToQuintor:
            return "welkom bij Quintor, een zelflerend spel";
        case TextId::start:
            return "start";
        case TextId::stop:
            return "stop";
        case TextId::continueOn:
            return "verder...";
        case TextId::knowledgeFile:
            return "kennisfile";
        case TextId::level:
            return "level";
        case TextId::equalsSign:
            return "=";
        case TextId::newName:
            return "nieuwe naam";
        case TextId::password:
            return "password";
        case TextId::ok:
            return "OK";
        case TextId::verifyNewPassword:
            return "nieuw password verifiëren";
        case TextId::mode:
            return "modus";
        case TextId::selfLearning:
            return "zelflerend";
        case TextId::twoPlayers:
            return "2 spelers";
        case TextId::firstMove:
            return "eerste zet";
        case TextId::player:
            return "speler";
        case TextId::computer:
            return "computer";
        case TextId::errorPatterns:
            return "foutpatronen";
        case TextId::number:
            return "nr";
        case TextId::firstSign:
            return "I<";
        case TextId::previousSign:
            return "<";
        case TextId::nextSign:
            return ">";
        case TextId::lastSign:
            return ">I";
        case TextId::lowest:
            return "laagste";
        case TextId::previous:
            return "vorige";
        case TextId::next:
            return "volgende";
        case TextId::highest:
            return "hoogste";
        case TextId::showMutations:
            return "toon mutaties";
        case TextId::deleteAllSign:
            return "X alle";
        case TextId::deleteAllKnowledge:
            return "alle kennis verwijderen";
        case TextId::deleteOneSign:
            return "X 1";
        case TextId::deleteThisPattern:
            return "dit patroon verwijderen";
        case TextId::toMove:
            return "aan zet";
        case TextId::redLetter:
            return "R";
        case TextId::blueLetter:
            return "B";
        case TextId::red:
            return "rood";
        case TextId::blue:
            return "blauw";
        case TextId::empty:
            return "leeg";
        case TextId::gameBoard:
            return "speelbord";
        case TextId::attackPatternLevel:
            return "aanvalspatroon level";
        case TextId::upTo:
            return "tot";
        case TextId::lastMoves:
            return "laatste zet";
        case TextId::noMoveYet:
            return "nog geen zet";
        case TextId::row:
            return "rij";
        case TextId::column:
            return "kolom";
        case TextId::diagonal:
            return "diagonaal";
        case TextId::noStones:
            return "geen";
        case TextId::stonesDown:
            // Only %1 is used here, so say ignores the Message's second number.
            return "stenen: %1";
        case TextId::markerOn:
            return "kader op %1";
        case TextId::openThree:
            return "vrije drie";
        case TextId::fourInLine:
            return "vier";
        case TextId::levelIs:
            return "level %1";
        case TextId::attackLevelIs:
            return "aanval, patroon level %1";
        case TextId::youAreOwner:
            return "je bent eigenaar";
        case TextId::youAreUser:
            return "gebruiker: de computer leert niet van je";
        case TextId::youAreUserWrongPassword:
            return "gebruiker: password past niet, de computer leert niet van je";
        case TextId::youAreNewPlayer:
            return "nieuwe speler";
        case TextId::patternIs:
            return "patroon %1, level %2";
        case TextId::patternCells:
            return "moet leeg";
        case TextId::patternMove:
            return "zet";
        case TextId::pausePress:
            // Shown during a learning pause; F2 and the continue button both resume, and the
            // continue button's own text is the continueOn entry.
            return "pauze: F2 of verder... gaat door";
        case TextId::cellTaken:
            return "bezet";
        case TextId::computerMoving:
            return "wacht, de computer zet";
        case TextId::notDuringAGame:
            return "niet tijdens een partij";
        case TextId::cannotJump:
            return "geen vakje";

            // ---- The side windows: help, hall of fame, debug view
        case TextId::hallOfFameCaption:
            return "Quintor : ranglijst";
        case TextId::rankHeading:
            return "rangorde";
        case TextId::nameHeading:
            return "naam";
        case TextId::dateHeading:
            return "datum";
        case TextId::escapeToClose:
            return "<ESC> om te sluiten";
        case TextId::noHallOfFameYet:
            return "nog geen Ere-Galerij aanwezig";
        case TextId::rankingName:
            return "ranglijst";
        case TextId::rankingScrollName:
            return "ranglijst schuiven";
        case TextId::rankingEntry:
            // say fills only %1 and %2, so it copies "%3" and "%4" in this text unchanged. A
            // caller that needs the level and date in place must fill them some other way.
            return "%1, %2, level %3, %4";
        case TextId::rankingDate:
            // The same holds here: say leaves %3, the year, as written.
            return "%1-%2-%3";
        case TextId::helpCaption:
            return "quintor - help";
        case TextId::helpPageHeading:
            return "page";
        case TextId::helpUpHeading:
            return "UP";
        case TextId::helpDownHeading:
            return "DOWN";
        case TextId::helpFirstPageButton:
            return "1";
        case TextId::helpFirstPageHint:
            return "pagina 1";
        case TextId::helpTextName:
            return "helptekst";
        case TextId::helpPageOf:
            return "pagina %1 van %2";
        case TextId::helpLastPage:
            return "pagina %1 van %2, de laatste";
        case TextId::debugCaption:
            return "debug";
        case TextId::debugCaptionOf:
            return "debug: %1";
        case TextId::debugNoPattern:
            return "geen patroon";
        case TextId::debugAttack:
            return "aanval";
        case TextId::debugDefence:
            return "verdediging";
        case TextId::debugPatternOf:
            // As with rankingEntry, say leaves %3, the level, in place.
            return "%1, patroon %2, level %3";
        case TextId::debugMoveX:
            return "x= %1";
        case TextId::debugMoveY:
            return "y= %1";

            // ---- quintor-lab

        case TextId::count:
            // count marks the number of ids and has no words. Its break falls through to the empty
            // return below.
            break;
    }
    // Also reached for any value outside the listed enumerators, such as an integer cast to
    // TextId, so words never fails; it gives "".
    return "";
}

// Walks the words one character at a time. A '%' followed by '1' or '2' becomes the decimal text
// of first or second, and every other character is copied as it is. A lone '%', a '%' at the end,
// or "%3" is copied unchanged. The reserve adds room for a few digits; longer numbers still fit,
// because the string grows as needed.
std::string say(const Message& message) {
    const std::string_view text = words(message.id);
    std::string said;
    said.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The i + 1 < size check stops the digit test from reading past the end when '%' is the
        // last character.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            // std::to_string writes negative numbers with a leading '-', so a negative first of -2
            // gives "-2".
            said += std::to_string(text[i + 1] == '1' ? message.first : message.second);
            // Skips the digit that was just replaced, so "%1" gives only the number and never the
            // number followed by '1'.
            ++i;
        } else {
            said += text[i];
        }
    }
    return said;
}

}  // namespace quintor
