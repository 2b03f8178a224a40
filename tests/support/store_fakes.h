#pragma once
// The store's ports answered for tests: a recording window and scripted dialogs, so the store
// runs without widgets, and the window tests answer its dialogs.
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "learn/knowledge.h"
#include "store/ports.h"
#include "store/store.h"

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

// The store bound to one knowledge table and its "changed" flag, driven as the main window
// drives it: an opened file's table is installed, a save that is in step with its file clears
// the flag, an account change that leaves unsaved knowledge sets it.
class TableStore : public Store {
  public:
    TableStore(KnowledgeTable& table, StoreView& view, DialogPort& dialogs)
        : Store(view, dialogs), table_(table) {}

    void initDataFolder(const QString& program, const QStringList& arguments,
                        const QString& appData) {
        install(Store::initDataFolder(program, arguments, appData));
    }
    void openCommand(bool inMenu) {
        if (const std::optional<QString> chosen = chooseFileToOpen(inMenu))
            install(openChosenFile(*chosen));
    }
    void saveCommand(bool inMenu) {
        if (Store::saveCommand(inMenu, table_)) knowledgeChanged = 0;
    }
    CloseDecision closeCommand() {
        if (!saveOfferedOnClose(knowledgeChanged != 0)) return CloseDecision::close;
        return saveOnClose(table_);
    }
    void accountEvent(AccountEvent event) {
        if (Store::accountEvent(event, table_.patternCount) == AccountChange::knowledgeUnsaved)
            knowledgeChanged = 1;
    }
    void openKnowledgeFile() { table_ = Store::openKnowledgeFile(); }
    FileStatus loadKnowledge() { return Store::loadKnowledge(table_); }
    WriteOutcome saveKnowledge() { return Store::saveKnowledge(table_); }

    std::uint8_t knowledgeChanged = 0;

  private:
    void install(const std::optional<KnowledgeTable>& opened) {
        if (!opened) return;
        table_ = *opened;
        knowledgeChanged = 0;
    }
    KnowledgeTable& table_;
};

}  // namespace quintor::test
