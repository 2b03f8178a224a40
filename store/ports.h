#pragma once
// What the storage and account logic needs from the main window. The main window implements
// both interfaces; tests answer them with fakes, so no widget is needed to drive the logic.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quintor {

// The player's role for the knowledge in use, kept by the account logic: "nieuw" (a name
// without a file yet), "gebruiker" (someone else's file, which does not learn) and "eigenaar".
// `none` shows no role.
enum class PlayerRole : std::uint8_t { none = 0, newPlayer = 1, user = 2, owner = 3 };

// The controls of the account: the name field `nameEdit`, the password field `pwEdit`, the
// role text `roleText`, the level text `levelText` and the message line.
class StoreView {
  public:
    virtual ~StoreView() = default;

    // The message line: style 0 black, 1 red. (Named apart from the game's GameView reports, so
    // each port's calls can be told from the other's in the window that implements both.)
    virtual void showStoreMessage(int style, std::string_view text) = 0;

    virtual std::string nameText() const = 0;
    virtual void setNameText(std::string_view text) = 0;
    virtual void setNameEnabled(bool enabled) = 0;
    // The password field's text is read only to compute its code; it is never kept.
    virtual std::string passwordText() const = 0;
    virtual void setPasswordText(std::string_view text) = 0;

    virtual void setRoleText(std::string_view text) = 0;   // roleText
    virtual void setLevelText(std::string_view text) = 0;  // levelText

    // After a dialog: redraws every cell of the board from the Board, then the keyboard marker.
    virtual void repaintBoardAfterDialog() = 0;
};

// The file chooser "kennisfiles(*.fivo)|*.fivo" with the default extension "fivo", and the
// message boxes with OK and Cancel and an empty title.
class DialogPort {
  public:
    virtual ~DialogPort() = default;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseKnowledgeFile(const QString& startFolder) = 0;
    // True for OK, false for Cancel.
    virtual bool askOkCancel(std::string_view question) = 0;
};

inline constexpr std::string_view knowledgeFileFilter = "kennisfiles(*.fivo)|*.fivo";
inline constexpr std::string_view knowledgeFileExtension = "fivo";

}  // namespace quintor
