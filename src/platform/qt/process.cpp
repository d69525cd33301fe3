#include "process.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fonika::qt {

namespace {

std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;  // unset, empty or relative
    return std::string(value);
}

}  // namespace

std::string executablePath() {
    std::string path(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return QCoreApplication::applicationFilePath().toStdString();  // no /proc
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<std::string> configHome() {
    if (auto config = absoluteVariable("XDG_CONFIG_HOME")) return config;
    if (auto home = absoluteVariable("HOME")) return *home + "/.config";
    return std::nullopt;
}

Process::Process() {
    const std::string path = executablePath();
    const std::size_t slash = path.rfind('/');
    directory_ = slash == std::string::npos ? std::string() : path.substr(0, slash);
    fileName_ = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> Process::commandLineArguments() const {
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<std::string> result;
    for (qsizetype n = 1; n < arguments.size(); ++n) result.push_back(arguments[n].toStdString());
    return result;
}

std::optional<std::string> Process::userSettingsDirectory() const {
    const std::optional<std::string> config = configHome();
    if (!config) return std::nullopt;
    return *config + "/fonika";
}

void Process::reportProblem(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void Process::exitProcess(int exitCode) {
    // At once: the settings are already on disk (each save is an atomic replace); the X server
    // takes the windows and the tray icon away with the connection.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // A build with AddressSanitizer looks for leaked memory here, as ending at once skips the exit
    // handlers where it would look.
    __lsan_do_leak_check();
#endif
    ::_exit(exitCode);
}

}  // namespace fonika::qt
