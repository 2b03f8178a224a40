#include "ui/dialogs.h"

#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace quintor {

QString knowledgeFileNameFilter() {
    const std::string_view filter = knowledgeFileFilter.substr(0, knowledgeFileFilter.find('|'));
    return QString::fromLatin1(filter.data(), static_cast<qsizetype>(filter.size()));
}

std::optional<QString> ToolkitDialogs::chooseKnowledgeFile(const QString& startFolder) {
    QFileDialog dialog(parent_, QString(), startFolder, knowledgeFileNameFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(
        knowledgeFileExtension.data(), static_cast<qsizetype>(knowledgeFileExtension.size())));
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
