#pragma once
// The store driven without a screen for tests: the account fields as values, scripted dialogs,
// and the window's part in each command (dialogs between the steps, outcomes applied), so the
// store runs without widgets, and the window tests answer its dialogs.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "learn/knowledge.h"
#include "store/ports.h"
#include "store/store.h"
#include "text/catalogue.h"

namespace quintor::test {

struct Message {
    int style;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

// What the account fields and the message line show, as the window would show it.
struct AccountFields {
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

// The store's account bound to one knowledge table and its "changed" flag, driven as the main
// window drives it: the dialogs asked between a command's steps, each outcome's account state
// and fields applied, its table installed and its flag set.
class TableStore {
  public:
    TableStore(KnowledgeTable& table, AccountFields& view, DialogPort& dialogs)
        : table_(table), view_(view), dialogs_(dialogs) {}

    void initDataFolder(const QString& program, const QStringList& arguments,
                        const QString& appData) {
        apply(account.start(program, arguments, appData, typed()));
    }
    void openCommand(bool inMenu) {
        const std::optional<QString> start = account.openStartFolder(inMenu);
        if (!start) return;
        const std::optional<QString> chosen = dialogs_.chooseKnowledgeFile(*start);
        apply(account.open(chosen, typed()));
    }
    void saveCommand(bool inMenu) {
        if (!inMenu) return;
        const AccountOutcome outcome = account.save(typed(), table_);
        apply(outcome);
        if (outcome.status != AccountStatus::deleteAsked) return;
        if (!dialogs_.askOkCancel(words(TextId::deleteKnowledgeQuestion))) return;
        apply(account.deleteFile(typed()));
    }
    CloseDecision closeCommand() {
        if (!account.offersSaveOnClose(knowledgeChanged != 0, view_.name))
            return CloseDecision::close;
        if (!dialogs_.askOkCancel(words(TextId::saveKnowledgeFileQuestion)))
            return CloseDecision::close;
        const AccountOutcome outcome = account.saveOnClose(typed(), table_);
        apply(outcome);
        return outcome.closeDecision;
    }
    void accountEvent(AccountEvent event) {
        switch (event) {
            case AccountEvent::nameEdited:
                apply(account.nameEdited(table_.patternCount));
                break;
            case AccountEvent::passwordConfirmed:
                apply(account.confirmPassword(typed()));
                break;
            case AccountEvent::knowledgeCleared:
                apply(account.knowledgeCleared());
                break;
        }
    }
    void setPlayerRole(PlayerRole role) {
        account.setRole(role);
        showRole(role);
    }

    // The steps of the commands, one at a time.
    void openKnowledgeFile() {
        step([&](Store& next, AccountOutcome& out) { next.openKnowledgeFile(typed(), out); });
    }
    FileStatus loadKnowledge() {
        FileStatus status = FileStatus::ok;
        step([&](Store& next, AccountOutcome& out) {
            status = next.openKnowledgeFile(typed(), out);
            out.message = {};
        });
        return status;
    }
    bool prepareKnowledgePath() {
        bool prepared = false;
        step([&](Store& next, AccountOutcome& out) {
            prepared = next.prepareKnowledgePath(view_.name, out);
        });
        return prepared;
    }
    WriteOutcome saveKnowledge() {
        return account.saveKnowledge(table_, view_.name, view_.password);
    }
    WriteOutcome deleteKnowledgeFile() {
        return account.deleteKnowledgeFile(view_.name, view_.password);
    }

    const DataPaths& paths() const { return account.dataPaths(); }
    PlayerRole playerRole() const { return account.role(); }
    HallOfFameResult loadHallOfFame(HallOfFame& list) const { return account.loadHallOfFame(list); }

    // The knowledge in use, as installKnowledge sets it.
    void replaceKnowledge(const KnowledgeTable& opened) {
        table_ = opened;
        knowledgeChanged = 0;
    }
    void setModified(bool modified) { knowledgeChanged = modified ? 1 : 0; }

    Store account;
    std::uint8_t knowledgeChanged = 0;
    // Every outcome applied, last one last.
    std::vector<AccountStatus> statuses;

  private:
    Typed typed() const { return Typed(view_.name, view_.password); }
    void step(const std::function<void(Store&, AccountOutcome&)>& run) {
        AccountOutcome out;
        run(account, out);
        out.account = account;
        apply(out);
    }
    void showRole(PlayerRole role) {
        view_.roleText = words(roleTextId(role));
        view_.nameEnabled = role == PlayerRole::newPlayer || role == PlayerRole::owner;
    }
    void apply(const AccountOutcome& outcome) {
        account = outcome.account;
        statuses.push_back(outcome.status);
        if (outcome.nameText) view_.name = *outcome.nameText;
        if (outcome.passwordCleared) view_.password.clear();
        if (outcome.roleShown) showRole(account.role());
        if (outcome.level) view_.levelText = std::to_string(*outcome.level);
        if (outcome.message.id != TextId::none)
            view_.messages.push_back({outcome.style, say(outcome.message)});
        if (outcome.repaintBoard) ++view_.repaints;
        installKnowledge(outcome, *this);
    }

    KnowledgeTable& table_;
    AccountFields& view_;
    DialogPort& dialogs_;
};

}  // namespace quintor::test
