#include "store/files.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quintor {

std::optional<Bytes> readFileStart(const QString& path, std::int64_t maxBytes, bool* readToEnd) {
    QFile file(path);
    if (readToEnd) *readToEnd = true;
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(maxBytes));
    std::int64_t filled = 0;
    while (filled < maxBytes) {
        const qint64 n =
            file.read(reinterpret_cast<char*>(bytes.data()) + filled, maxBytes - filled);
        if (n < 0) {
            if (!readToEnd) return std::nullopt;
            *readToEnd = false;
            break;
        }
        if (n == 0) break;
        filled += n;
    }
    bytes.resize(static_cast<std::size_t>(filled));
    return bytes;
}

bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    if (path.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A short write (a full disk, a file size limit) shows only in the flush: commit would
    // otherwise put the truncated file in place and report success.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
        file.cancelWriting();
        file.commit();  // discards the temporary file
        return false;
    }
    return file.commit() && QFileInfo(path).size() == size;
}

CalendarDate localToday() {
    const QDate d = QDate::currentDate();
    return {d.day(), d.month(), d.year()};
}

}  // namespace quintor
