#include "process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

namespace fonika::qt {

std::vector<std::string> Process::commandLineArguments() const {
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<std::string> result;
    for (qsizetype n = 1; n < arguments.size(); ++n) result.push_back(arguments[n].toStdString());
    return result;
}

std::string Process::executableDirectory() const {
    return QCoreApplication::applicationDirPath().toStdString();
}

std::string Process::executableFileName() const {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

void Process::exitProcess(int exitCode) {
    // At once: the settings are already on disk (each save is an atomic replace); the X server
    // takes the windows and the tray icon away with the connection.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

}  // namespace fonika::qt
