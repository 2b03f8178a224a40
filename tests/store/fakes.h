/*
 * Stands in for the store's main window and dialogs so store code can run without widgets.
 * FakeView keeps each field's text and enabled flag in public members and records every message
 * and repaint. ScriptedDialogs answers file choices and OK/Cancel questions from preset members
 * and logs what was asked. Tests set the answers before the call under test and read the records
 * afterwards, while the two helper functions build knowledge tables of predictable patterns.
 */
#pragma once
// A recording main window and scripted dialogs for driving the store without widgets.
#include <QString>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "learn/knowledge.h"
#include "store/ports.h"

namespace quintor::testing {

// One shown store message; the defaulted equality lets tests compare whole message lists at once.
struct Message {
    int style;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

class FakeView : public StoreView {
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

    // Gives an empty string when nothing was shown, so tests can check the latest message without
    // first checking for an empty list.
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
    // Records each start folder it is asked for and returns the same preset choice every time;
    // with chosenFile empty it returns no file.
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

// A pattern whose words are all different and carry the given level.
inline ErrorPattern samplePattern(std::uint32_t seed, unsigned level = 1) {
    ErrorPattern p{};
    // The 0x3FFFF mask keeps each word within its low 18 bits, so bits 20 and up of word 4 are
    // still clear when the level is ORed in below.
    for (int i = 0; i < patternWords; ++i) p[i] = (seed * 0x9E3779B9u + i * 0x85EBCA6Bu) & 0x3FFFFu;
    p[4] |= level << 20;
    return p;
}

inline void fillTable(KnowledgeTable& table, int count) {
    // Pattern n gets seed n and level n, and patterns are numbered from 1: fillTable(t, 3) fills
    // patterns 1, 2 and 3 with levels 1, 2 and 3.
    for (int n = 1; n <= count; ++n) table.pattern(n) = samplePattern(n, n);
    table.patternCount = static_cast<std::uint16_t>(count);
}

}  // namespace quintor::testing
