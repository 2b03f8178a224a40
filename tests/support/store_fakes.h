#pragma once
// The store's ports answered for tests: a recording window and scripted dialogs, so the store
// runs without widgets, and the window tests answer its dialogs.
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ports.h"

namespace quintor::test {

struct Message {
    int style;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

// Remembers what the account and file logic shows in the window.
class RecordingStoreView : public StoreView {
  public:
    void showStoreMessage(int style, std::string_view text) override {
        messages.push_back({style, std::string(text)});
    }
    std::string nameText() const override { return name; }
    void setNameText(std::string_view text) override { name = text; }
    void setNameEnabled(bool enabled) override { nameEnabled = enabled; }
    std::string passwordText() const override { return password; }
    void setPasswordText(std::string_view text) override { password = text; }
    void setRoleText(std::string_view text) override { roleText = text; }
    void setLevelText(std::string_view text) override { levelText = text; }
    void repaintBoardAfterDialog() override { ++repaints; }

    std::string lastMessage() const { return messages.empty() ? "" : messages.back().text; }

    std::string name;
    std::string password;
    bool nameEnabled = true;
    std::string roleText;
    std::string levelText;
    int repaints = 0;
    std::vector<Message> messages;
};

class ScriptedDialogs : public DialogPort {
  public:
    std::optional<QString> chooseKnowledgeFile(const QString& startFolder) override {
        startFolders.push_back(startFolder);
        return chosenFile;
    }
    bool askOkCancel(std::string_view question) override {
        questions.emplace_back(question);
        return answerOk;
    }

    std::optional<QString> chosenFile;
    bool answerOk = true;
    std::vector<QString> startFolders;
    std::vector<std::string> questions;
};

}  // namespace quintor::test
