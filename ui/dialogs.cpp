#include "ui/dialogs.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTranslator>

#include "text/catalogue.h"

namespace quintor {

QString knowledgeFileNameFilter() {
    const std::string_view filterText = words(TextId::knowledgeFileFilter);
    const std::string_view filter = filterText.substr(0, filterText.find('|'));
    return QString::fromLatin1(filter.data(), static_cast<qsizetype>(filter.size()));
}

ToolkitDialogs::~ToolkitDialogs() {
    delete fileDialog_;
}

namespace {

// A screen reader reads a file list by its current item. A list without one takes the item
// after the first as it gets the focus, and none at all when the folder holds one file: the
// first file is made the current item (nothing selected, no name typed) once the folder is read.
void markFirstFile(QFileDialog& dialog) {
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        QItemSelectionModel* selection = view->selectionModel();
        const QModelIndex folder = view->rootIndex();
        if (!selection || !view->model() || !folder.isValid()) continue;
        if (view->currentIndex().isValid() && view->currentIndex().parent() == folder) continue;
        const QModelIndex first = view->model()->index(0, 0, folder);
        if (first.isValid()) selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
}

}  // namespace

void ToolkitDialogs::prepareFileDialog(const QString& startFolder) {
    if (fileDialog_) return;
    fileDialog_ = new QFileDialog(parent_, QString(), startFolder, knowledgeFileNameFilter());
    fileDialog_->setOption(QFileDialog::DontUseNativeDialog);
    fileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog_->setFileMode(QFileDialog::AnyFile);
    fileDialog_->setDefaultSuffix(QString::fromLatin1(
        knowledgeFileExtension.data(), static_cast<qsizetype>(knowledgeFileExtension.size())));
    if (auto* files = fileDialog_->findChild<QFileSystemModel*>()) {
        QFileDialog* dialog = fileDialog_;
        QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog,
                         [dialog] { markFirstFile(*dialog); });
    }
    // Its style and its (unmapped) window too: the first open then only shows it.
    fileDialog_->ensurePolished();
    fileDialog_->winId();
}

std::optional<QString> ToolkitDialogs::chooseKnowledgeFile(const QString& startFolder) {
    if (!fileDialog_) {
        prepareFileDialog(startFolder);
    } else {
        // As a new dialog: in the start folder, no name typed, nothing selected.
        fileDialog_->setDirectory(startFolder);
        for (auto* view : fileDialog_->findChildren<QAbstractItemView*>())
            if (view->selectionModel()) view->selectionModel()->clear();
        if (auto* name = fileDialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clear();
        // A folder read before is not read again.
        markFirstFile(*fileDialog_);
    }
    QFileDialog& dialog = *fileDialog_;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

bool ToolkitDialogs::askOkCancel(std::string_view question) {
    QMessageBox box(QMessageBox::NoIcon, QString(),
                    QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())),
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool installDutchTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_nl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace quintor
