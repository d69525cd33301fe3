#include "autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace fonika::qt {

namespace {

QString entryPath(const StartEntry& entry) {
    return autostartDirectory() + QLatin1Char('/') + QString::fromStdString(entry.name) +
           QStringLiteral(".desktop");
}

// One argument of an Exec key, before the value's own escapes.
QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) needsQuotes = needsQuotes || reserved.contains(c);
    QString out;
    if (needsQuotes) {
        out += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
            }
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = argument;
    }
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));  // % starts a field code
    return out;
}

// The escapes of every string value of a desktop file.
QString escapeValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\t");
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString autostartDirectory() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString desktopExecValue(const QString& program, const QStringList& arguments) {
    QStringList parts{execArgument(program)};
    for (const QString& a : arguments) parts << execArgument(a);
    return escapeValue(parts.join(QLatin1Char(' ')));
}

QByteArray desktopEntryText(const StartEntry& entry) {
    const QString name = escapeValue(QString::fromStdString(entry.name));
    const QString exec = desktopExecValue(QString::fromStdString(entry.executablePath),
                                          {QString::fromStdString(entry.argument)});
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name +
                         QStringLiteral("\nExec=") + exec + QStringLiteral("\nTerminal=false\n");
    return text.toUtf8();
}

void AutostartEntry::writeStartEntry(const StartEntry& entry) {
    QDir().mkpath(autostartDirectory());
    QSaveFile file(entryPath(entry));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(desktopEntryText(entry));
    file.commit();
}

void AutostartEntry::removeStartEntry(const StartEntry& entry) { QFile::remove(entryPath(entry)); }

}  // namespace fonika::qt
