#pragma once
// The main window's standard dialogs: the knowledge file chooser and the OK/Cancel questions.
// They speak Dutch through Qt's own translation, installed before the first window.
#include <QCoreApplication>
#include <QWidget>
#include <optional>
#include <string_view>

#include "store/ports.h"

namespace quintor {

class ToolkitDialogs : public DialogPort {
  public:
    explicit ToolkitDialogs(QWidget* parent) : parent_(parent) {}

    // Qt's own file dialog (not the desktop's), so it is Dutch like the rest of the window. A
    // name typed without extension gets ".fivo"; a name that does not exist may be typed.
    std::optional<QString> chooseKnowledgeFile(const QString& startFolder) override;
    // A message box with the question, OK and Cancel, no icon and an empty title.
    bool askOkCancel(std::string_view question) override;

  private:
    QWidget* parent_;
};

// The filter as the file dialog shows it: the part of "kennisfiles(*.fivo)|*.fivo" before '|'.
QString knowledgeFileNameFilter();

// Installs Qt's Dutch translation of its own texts (qtbase_nl, from the toolkit's translations
// folder) on the application. False when the translation is missing; the dialogs then stay in
// English.
bool installDutchTranslation(QCoreApplication& app);

}  // namespace quintor
