#pragma once
// The player role, and the dialogs the main window asks around the store's commands (the
// store's commands themselves ask nothing); tests answer them with fakes.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quintor {

// The player's role for the knowledge in use, kept by the account logic: "nieuw" (a name
// without a file yet), "gebruiker" (someone else's file, which does not learn) and "eigenaar".
// `none` shows no role.
enum class PlayerRole : std::uint8_t { none = 0, newPlayer = 1, user = 2, owner = 3 };

// The file chooser of knowledge files (TextId::knowledgeFileFilter) with the default extension
// "fivo", and the message boxes with OK and Cancel and an empty title.
class DialogPort {
  public:
    virtual ~DialogPort() = default;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseKnowledgeFile(const QString& startFolder) = 0;
    // True for OK, false for Cancel.
    virtual bool askOkCancel(std::string_view question) = 0;
};

inline constexpr std::string_view knowledgeFileExtension = "fivo";

}  // namespace quintor
