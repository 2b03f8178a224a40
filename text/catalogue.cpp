#include "text/catalogue.h"

namespace quintor {

std::string_view words(TextId id) {
    switch (id) {
        case TextId::none:
            return "";

            // ---- The game: board, win test, flow controller
        case TextId::gameOver:
            return "einde spel";
        case TextId::redWon:
            return "rood heeft gewonnen";
        case TextId::blueWon:
            return "blauw heeft gewonnen";
        case TextId::computerWon:
            return "de computer heeft gewonnen";
        case TextId::playerWon:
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
            return "toegevoegd: patroon %1 level %2";
        case TextId::patternRemoved:
            return "verwijderd: patroon %1 level %2";

            // ---- The store: files, accounts, hall of fame

            // ---- The main window

            // ---- The side windows: help, hall of fame, debug view

            // ---- quintor-lab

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
