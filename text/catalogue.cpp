#include "text/catalogue.h"

namespace quintor {

std::string_view words(TextId id) {
    switch (id) {
        case TextId::none:
            return "";

            // ---- The game: board, win test, flow controller

            // ---- Learning

            // ---- The store: files, accounts, hall of fame

            // ---- The main window

            // ---- The side windows: help, hall of fame, debug view
        case TextId::hallOfFameCaption:
            return "Quintor : ranglijst";
        case TextId::rankHeading:
            return "rangorde";
        case TextId::nameHeading:
            return "naam";
        case TextId::levelHeading:
            return "level";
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
            return "%1, %2, level %3, %4";
        case TextId::rankingDate:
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
            return "%1, patroon %2, level %3";
        case TextId::debugMoveX:
            return "x= %1";
        case TextId::debugMoveY:
            return "y= %1";

            // ---- quintor-lab
        case TextId::labSelfLearning:
            return "zelflerend";
        case TextId::labSaveButton:
            return "bewaren";
        case TextId::labDeleteKnowledgeQuestion:
            return "kennis verwijderen?";
        case TextId::labReadError:
            return "leesfout";
        case TextId::labRoleNewPlayer:
            return "nieuw";
        case TextId::labRoleUser:
            return "gebruiker";
        case TextId::labRoleOwner:
            return "eigenaar";

        case TextId::count:
            break;
    }
    return "";
}

std::string say(const Message& message) {
    const std::string_view text = words(message.id);
    std::string said;
    said.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            said += std::to_string(text[i + 1] == '1' ? message.first : message.second);
            ++i;
        } else {
            said += text[i];
        }
    }
    return said;
}

}  // namespace quintor
