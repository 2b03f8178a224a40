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
