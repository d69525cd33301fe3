#include "autostart_entry.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdio>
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

// Whether the bytes are UTF-8 text: Qt's decoder replaces whatever is not, so only such text
// comes back from a round trip as it went in.
bool isUtf8(const std::string& bytes) {
    const QByteArray original = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(original).toUtf8() == original;
}

// The path as the data of sh's printf %b: every backslash and every byte above ASCII as a
// three-digit octal escape, so that the desktop file holds only ASCII there.
std::string octalEscaped(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\' || byte >= 0x80) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// Decodes its first operand ($0) with printf %b (the dot keeps a trailing line end of the path
// through the command substitution) and runs it with the other operands.
constexpr std::string_view decodingShell = "p=$(printf %b. \"$0\") && exec \"${p%.}\" \"$@\"";

// What the launcher shows for the entry, as the program's launcher (org.example.fonika.desktop)
// names it, and the icon installed with it.
constexpr std::string_view launcherName = "Fonika(Qira)";
constexpr std::string_view iconName = FONIKA_APP_ID;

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

std::string desktopCommand(const std::string& program, const std::vector<std::string>& arguments) {
    // GLib refuses an entry whose command, as it reads it, names no program that exists, and
    // it reads the command before it turns %% into %; so a path with a % goes to env, which
    // systemd's autostart generator reads as well. env would take a path with an = for a
    // variable, and a desktop file is UTF-8 throughout: such paths go to sh, in escapes.
    const bool utf8 = isUtf8(program);
    if (utf8 && program.find('%') == std::string::npos) return desktopExecValue(program, arguments);
    std::vector<std::string> wrapped;
    if (utf8 && program.find('=') == std::string::npos) {
        wrapped = {"env", program};
    } else {
        wrapped = {"sh", "-c", std::string(decodingShell), octalEscaped(program)};
    }
    wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
    return desktopExecValue(wrapped.front(), {wrapped.begin() + 1, wrapped.end()});
}

std::string desktopEntryText(const StartEntry& entry) {
    std::string text = "[Desktop Entry]\nType=Application\nName=" + std::string(launcherName) +
                       "\nIcon=" + std::string(iconName) + "\n";
    // Launchers skip an entry whose TryExec names no program (once the program is removed);
    // a path that is no UTF-8 cannot be written there, and the entry then goes without.
    if (isUtf8(entry.executablePath)) text += "TryExec=" + escapeValue(entry.executablePath) + "\n";
    text += "Exec=" + desktopCommand(entry.executablePath, {entry.argument}) + "\nTerminal=false\n";
    return text;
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
