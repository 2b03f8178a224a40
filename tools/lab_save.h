#pragma once
// quintor-lab save: the main window's part in a save, played without a screen. The store's own
// commands decide everything: refusals, the hall of fame and its lock.
#include <QString>
#include <optional>
#include <string>

#include "learn/knowledge.h"

namespace quintor::lab {

struct SaveRequest {
    QString dataFolder;                        // an existing folder
    std::optional<QString> openFile;           // opened as a file named on the command line
    std::optional<std::string> name;           // typed into the name field
    std::optional<std::string> password;       // typed into the password field, then OK
    const KnowledgeTable* patterns = nullptr;  // replaces the knowledge in memory
};

struct SaveOutcome {
    std::string message;  // the message line's text after "bewaren"
    std::string role;     // "nieuw", "gebruiker" or "eigenaar"
    int level = 0;
};

SaveOutcome runSave(const SaveRequest& request);

}  // namespace quintor::lab
