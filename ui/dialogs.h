#pragma once
// The main window's standard dialogs: the knowledge file chooser and the OK/Cancel questions.
// They speak Dutch through Qt's own translation, installed before the first window.
#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string_view>

#include "store/ports.h"

namespace quintor {

class ToolkitDialogs : public DialogPort {
  public:
    explicit ToolkitDialogs(QWidget* parent) : parent_(parent) {}
    // The window the dialogs belong to, for one made before that window.
    void setParent(QWidget* parent) { parent_ = parent; }
    // Makes the file dialog now, in the folder it will open in, at a quiet moment, so that no
    // open waits for it.
    void prepareFileDialog(const QString& startFolder);
    ~ToolkitDialogs() override;
    ToolkitDialogs(const ToolkitDialogs&) = delete;
    ToolkitDialogs& operator=(const ToolkitDialogs&) = delete;

    // Qt's own file dialog (not the desktop's), so it is Dutch like the rest of the window. A
    // name typed without extension gets ".fivo"; a name that does not exist may be typed. The
    // dialog is made the first time and kept: each time it opens in `startFolder` with no name
    // typed and nothing selected, as new. (Taking a file dialog down costs more than a frame.)
    std::optional<QString> chooseKnowledgeFile(const QString& startFolder) override;
    // A message box with the question, OK and Cancel, no icon and an empty title.
    bool askOkCancel(std::string_view question) override;

  private:
    QWidget* parent_;
    QPointer<QFileDialog> fileDialog_;
};

// The filter as the file dialog shows it: the part of "kennisfiles(*.fivo)|*.fivo" before '|'.
QString knowledgeFileNameFilter();

// Installs Qt's Dutch translation of its own texts (qtbase_nl, from the toolkit's translations
// folder) on the application. False when the translation is missing; the dialogs then stay in
// English.
bool installDutchTranslation(QCoreApplication& app);

}  // namespace quintor
