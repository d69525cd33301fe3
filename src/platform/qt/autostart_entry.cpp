#include "autostart_entry.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "file_store.h"
#include "process.h"

namespace fonika::qt {

namespace {

// One argument of an Exec key, before the value's own escapes.
std::string execArgument(const std::string& argument) {
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    std::string out;
    if (needsQuotes) out += '"';
    for (const char c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        if (c == '%') out += '%';  // % starts a field code
        out += c;
    }
    if (needsQuotes) out += '"';
    return out;
}

// The escapes of every string value of a desktop file.
std::string escapeValue(const std::string& value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> entryPath(const StartEntry& entry) {
    const std::optional<std::string> folder = autostartDirectory();
    if (!folder) return std::nullopt;
    return *folder + "/" + entry.name + ".desktop";
}

constexpr std::string_view noFolder =
    "neither XDG_CONFIG_HOME nor HOME names a folder, so there is no autostart folder";

}  // namespace

std::optional<std::string> autostartDirectory() {
    const std::optional<std::string> config = configHome();
    if (!config) return std::nullopt;
    return *config + "/autostart";
}

std::string desktopExecValue(const std::string& program, const std::vector<std::string>& arguments) {
    std::string parts = execArgument(program);
    for (const std::string& a : arguments) parts += ' ' + execArgument(a);
    return escapeValue(parts);
}

std::string desktopEntryText(const StartEntry& entry) {
    return "[Desktop Entry]\nType=Application\nName=" + escapeValue(entry.name) +
           "\nExec=" + desktopExecValue(entry.executablePath, {entry.argument}) + "\nTerminal=false\n";
}

Problem AutostartEntry::writeStartEntry(const StartEntry& entry) {
    const std::optional<std::string> path = entryPath(entry);
    if (!path) return std::string(noFolder);
    const std::string text = desktopEntryText(entry);
    // The program writes its entry at every start while the setting is on: an entry that already
    // reads the same is left alone, so a start does not wait for the disk to sync the same bytes.
    const FileRead current = FileStore().readFile(*path, text.size() + 1);
    if (current.status == FileStatus::done && current.bytes == text) return std::nullopt;
    const FileWrite written = replaceFileAtomically(*path, text);
    if (written.status != FileStatus::done) return *path + " could not be written (" + written.reason + ")";
    return std::nullopt;
}

Problem AutostartEntry::removeStartEntry(const StartEntry& entry) {
    const std::optional<std::string> path = entryPath(entry);
    if (!path) return std::nullopt;  // no folder: no entry to remove
    if (::unlink(path->c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return *path + " could not be removed (" + std::strerror(errno) + ")";
}

}  // namespace fonika::qt
