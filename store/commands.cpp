// The knowledge file commands of the main window: open, save or delete, and the offer to save
// when the window closes.
#include <QFileInfo>

#include "store/store.h"

namespace quintor {

std::optional<QString> Store::chooseFileToOpen(bool inMenu) {
    if (!inMenu) return std::nullopt;
    const QString start = paths.dataFolder.isEmpty() ? paths.programFolder : paths.dataFolder;
    if (const std::optional<QString> chosen = dialogs_.chooseKnowledgeFile(start)) {
        if (QFileInfo::exists(*chosen)) return chosen;
        view_.showStoreMessage(styleRed, "file niet gevonden");
    }
    view_.repaintBoardAfterDialog();
    return std::nullopt;
}

KnowledgeTable Store::openChosenFile(const QString& path) {
    paths.knowledgePath = path;
    KnowledgeTable opened = openKnowledgeFile();
    view_.repaintBoardAfterDialog();
    return opened;
}

bool Store::saveCommand(bool inMenu, const KnowledgeTable& table) {
    if (!inMenu) return false;
    if (!prepareKnowledgePath()) return false;
    if (table.patternCount > 0) {
        const WriteOutcome outcome = saveKnowledge(table);
        if (outcome == WriteOutcome::done)
            view_.showStoreMessage(styleBlack, "kennis opgeslagen");
        else
            showSaveFailure(outcome);
        // When only the hall of fame could not be written, the knowledge is safe in its file:
        // the player owns it, or every later save under this name would be refused.
        if (outcome == WriteOutcome::done || outcome == WriteOutcome::hallOfFameFailed) {
            accountEvent(AccountEvent::knowledgeSaved, table.patternCount);
            return true;
        }
        return false;
    }
    if (!dialogs_.askOkCancel("kennis verwijderen?")) return false;
    const WriteOutcome outcome = deleteKnowledgeFile();
    switch (outcome) {
        case WriteOutcome::done:
        case WriteOutcome::hallOfFameFailed:
            // The file is gone either way; only the ranking may have stayed behind.
            if (outcome == WriteOutcome::done)
                view_.showStoreMessage(styleBlack, "kennisfile verwijderd");
            else
                view_.showStoreMessage(styleRed, "schrijffout");
            paths.knowledgePath.clear();
            accountEvent(AccountEvent::fileDeleted, table.patternCount);
            return true;
        case WriteOutcome::notPermitted:
            view_.showStoreMessage(styleRed, "geen toestemming");
            break;
        default:
            view_.showStoreMessage(styleRed, "verwijderen KNfile mislukt");
            break;
    }
    return false;
}

void Store::showSaveFailure(WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::nameTaken:
            view_.showStoreMessage(styleRed, "file bestaat al, kies andere naam");
            break;
        case WriteOutcome::notPermitted:
            view_.showStoreMessage(styleRed, "geen toestemming");
            break;
        default:
            view_.showStoreMessage(styleRed, "schrijffout");
            break;
    }
}

bool Store::saveOfferedOnClose(bool modified) {
    const bool offer = (playerRole == PlayerRole::newPlayer || playerRole == PlayerRole::owner) &&
                       modified && !view_.nameText().empty();
    return offer && dialogs_.askOkCancel("kennisfile opslaan?");
}

CloseDecision Store::saveOnClose(const KnowledgeTable& table) {
    // A refused or failed save keeps the window open with its message, so nothing learned is
    // lost; the player can choose another name or free the disk and close again.
    if (!prepareKnowledgePath()) return CloseDecision::keepOpen;
    const WriteOutcome outcome = saveKnowledge(table);
    if (outcome != WriteOutcome::done) {
        showSaveFailure(outcome);
        // The knowledge itself is saved when only the hall of fame failed: nothing is lost.
        return outcome == WriteOutcome::hallOfFameFailed ? CloseDecision::closeAfterPause
                                                         : CloseDecision::keepOpen;
    }
    view_.showStoreMessage(styleBlack, "kennis opgeslagen, programmma sluit af...");
    return CloseDecision::closeAfterPause;
}

}  // namespace quintor
