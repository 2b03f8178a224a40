#pragma once
// quintor-lab save: the main window's part in a save, played without a screen. The store's own
// commands decide everything: refusals, the hall of fame and its lock.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "learn/knowledge.h"
#include "store/store.h"

namespace quintor::lab {

struct SaveRequest {
    QString dataFolder;                        // an existing folder
    std::optional<QString> openFile;           // opened as a file named on the command line
    std::optional<std::string> name;           // typed into the name field
    std::optional<std::string> password;       // typed into the password field, then OK
    const KnowledgeTable* patterns = nullptr;  // replaces the knowledge in memory
};

struct SaveOutcome {
    std::string message;  // the message line's text after "bewaren" (or after a failed open)
    std::string role;     // "nieuw", "gebruiker" or "eigenaar"
    int level = 0;
    bool openFailed = false;  // the file to open did not load: nothing was saved
    // What the last command did: the save, the delete it asked for, or the open that failed.
    AccountStatus status = AccountStatus::nothing;
};

// A stable English word for each status, the enumerator's own name ("saved", "writeFailed"):
// what scripts decide by, where the message line is the player's Dutch text.
std::string_view statusWord(AccountStatus status);

// Wipes the request's password once it is typed into the (headless) password field; the
// field's copy is wiped when the save is over.
SaveOutcome runSave(SaveRequest& request);

}  // namespace quintor::lab
