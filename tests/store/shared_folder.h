/*
 * Gives the shared-folder tests a temporary program folder with a quintordata folder inside it, a
 * Copy for each running instance of the game on that folder, and helpers that read back raw bytes
 * and the names in the hall of fame. Each fixture owns its own QTemporaryDir, so every test starts
 * on an empty data folder.
 */
#pragma once
// Running copies of the game on one data folder, for the tests of a shared folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/support/board_text.h"
#include "tests/support/store_fakes.h"

namespace quintor::test {

inline constexpr CalendarDate saveDate{14, 12, 2026};

// A missing or unreadable file gives empty bytes, the same as an empty file.
inline Bytes contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

// The names come back sorted, so tests compare them without depending on rank.
inline std::vector<std::string> hallOfFameNames(const QString& path) {
    HallOfFame list;
    loadHallOfFame(path, list);
    std::vector<std::string> names;
    for (int i = 0; i < list.hallOfFameCount; ++i) names.push_back(list.entries[i].nameText());
    std::sort(names.begin(), names.end());
    return names;
}

// One running copy of the game: its knowledge, main window and store, on the data folder
// beside the program in `program`.
struct Copy {
    // The date is fixed before anything is stored, so every save is dated saveDate.
    explicit Copy(const QString& program) {
        store.account.setToday([] { return saveDate; });
        store.setPlayerRole(PlayerRole::newPlayer);
        store.initDataFolder(program, {}, QString());
    }
    void open(const QString& file) {
        dialogs.chosenFile = file;
        store.openCommand(true);
    }
    void save() { store.saveCommand(true); }
    std::string message() const { return view.lastMessage(); }
    // What the last command did.
    AccountStatus status() const {
        // nothing when no command has recorded a status yet.
        return store.statuses.empty() ? AccountStatus::nothing : store.statuses.back();
    }

    KnowledgeTable table;
    AccountFields view;
    ScriptedDialogs dialogs;
    // Declared last because its initializer binds the three members above, which must already be
    // constructed.
    test::TableStore store{table, view, dialogs};
};

class SharedFolderTest : public ::testing::Test {
  protected:
    // data ends in a slash, so file paths are formed by appending a name.
    SharedFolderTest() {
        program = root.path() + "/Program/";
        data = program + "quintordata/";
        QDir().mkpath(data);
    }
    void writeFile(const QString& path, std::string_view owner, std::string_view password,
                   int count) {
        auto table = std::make_unique<KnowledgeTable>();
        fillTable(*table, count);
        ASSERT_TRUE(writeKnowledgeFile(path, owner, password, *table, saveDate));
    }
    QString hallOfFame() const { return data + "quintor_hall_of_fame"; }

    QTemporaryDir root;
    QString program;
    QString data;
};

}  // namespace quintor::test
