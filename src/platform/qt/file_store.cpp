#include "file_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace fonika::qt {

std::optional<std::string> FileStore::readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes.toStdString();
}

bool FileStore::replaceFile(const std::string& path, std::string_view bytes) {
    const QString name = QString::fromStdString(path);
    const QFileInfo existing(name);
    if (existing.exists() && !existing.permission(QFileDevice::WriteOwner)) return false;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();  // flushes to disk, then renames over the old file
}

}  // namespace fonika::qt
