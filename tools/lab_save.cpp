#include "tools/lab_save.h"

#include <memory>

#include "store/password.h"
#include "store/store.h"

namespace quintor::lab {

namespace {

// The account controls and the message line of the main window, without a screen.
class HeadlessStoreView : public StoreView {
  public:
    HeadlessStoreView() = default;
    HeadlessStoreView(const HeadlessStoreView&) = delete;
    HeadlessStoreView& operator=(const HeadlessStoreView&) = delete;
    ~HeadlessStoreView() override { wipePassword(password); }
    void showStoreMessage(int, std::string_view text) override { message = text; }
    std::string nameText() const override { return name; }
    void setNameText(std::string_view text) override { name = text; }
    void setNameEnabled(bool enabled) override { nameEnabled = enabled; }
    std::string passwordText() const override { return password; }
    void setPasswordText(std::string_view text) override {
        wipePassword(password);
        password = text;
    }
    void setRoleText(std::string_view text) override { roleText = text; }
    void setLevelText(std::string_view) override {}
    void repaintBoardAfterDialog() override {}

    std::string message;
    std::string name;
    bool nameEnabled = true;
    std::string password;
    std::string roleText;
};

// The file chooser is never used; every question is answered with OK.
class OkDialogs : public DialogPort {
  public:
    std::optional<QString> chooseKnowledgeFile(const QString&) override { return std::nullopt; }
    bool askOkCancel(std::string_view) override { return true; }
};

}  // namespace

SaveOutcome runSave(SaveRequest& request) {
    auto table = std::make_unique<KnowledgeTable>();
    HeadlessStoreView view;
    OkDialogs dialogs;
    Store store(view, dialogs);
    store.setPlayerRole(PlayerRole::newPlayer);
    QString folder = request.dataFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    store.paths.programFolder = folder;
    store.paths.dataFolder = folder;
    store.paths.hallOfFamePath = folder + QLatin1String(hallOfFameFileName.data());
    if (request.openFile) {
        store.paths.knowledgePath = *request.openFile;
        *table = store.openKnowledgeFile();
        // The open's own message ("leesfout", "checksum error", ...) is the answer; saving
        // after it would save as a new player under whatever name came next.
        if (view.message != "kennis geladen") {
            if (request.password) wipePassword(*request.password);
            return {view.message, view.roleText, table->patternCount, true};
        }
    }
    // Typed keys reach the field only while it is enabled; an owner's first key makes him new.
    if (request.name && view.nameEnabled) {
        store.accountEvent(AccountEvent::nameEdited, table->patternCount);
        view.setNameText(*request.name);
    }
    if (request.password) {
        view.setPasswordText(*request.password);
        wipePassword(*request.password);
        store.accountEvent(AccountEvent::passwordConfirmed, table->patternCount);
    }
    if (request.patterns) *table = *request.patterns;
    store.saveCommand(true, *table);
    view.setPasswordText("");
    return {view.message, view.roleText, table->patternCount};
}

}  // namespace quintor::lab
