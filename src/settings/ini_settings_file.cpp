#include "settings/ini_settings_file.h"

#include <optional>
#include <vector>

#include "formats/gbk.h"
#include "formats/ini_encoding.h"
#include "formats/ini_text.h"

namespace fonika {

namespace {

// Names and values in the file's own character set: GBK bytes, or UTF-8 as they are.
std::optional<std::string> toFileCharset(std::string_view utf8, IniCharset charset) {
    if (charset == IniCharset::utf8) return std::string(utf8);
    return utf8ToGbk(utf8);
}

std::string fromFileCharset(std::string_view text, IniCharset charset) {
    if (charset == IniCharset::utf8) return std::string(text);
    return gbkToUtf8(text);
}

std::string tooLargeText() { return "larger than " + std::to_string(settingsFileLimit >> 20) + " MiB"; }

}  // namespace

std::vector<std::string> IniSettingsFile::readTexts(const std::string& path, std::string_view section,
                                                   std::span<const SettingText> keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const SettingText& key : keys) texts.emplace_back(key.value);
    const FileRead read = files_.readFile(path, settingsFileLimit);
    if (read.status != FileStatus::done) return texts;
    const IniFileText file = decodeIniFile(read.bytes);
    const std::optional<std::string> fileSection = toFileCharset(section, file.charset());
    if (!fileSection) return texts;
    for (std::size_t n = 0; n < keys.size(); ++n) {
        const std::optional<std::string> fileKey = toFileCharset(keys[n].key, file.charset());
        if (!fileKey) continue;
        const std::optional<std::string> value = iniReadValue(file.text, *fileSection, *fileKey, file.charset());
        if (value) texts[n] = fromFileCharset(*value, file.charset());
    }
    return texts;
}

Problem IniSettingsFile::writeTexts(const std::string& path, std::string_view section,
                                    std::span<const SettingText> texts) {
    const FileFacts facts = files_.inspect(path);
    if (facts.kind == FileKind::other) {
        return path + " is not a regular file, so it is neither read nor replaced";
    }
    if (facts.kind == FileKind::regular && facts.readOnly) return path + " is read-only";
    // A link is saved through: the file it leads to is replaced, and the link stays.
    const std::string target = facts.kind == FileKind::regular ? facts.target : path;

    IniFileText file;
    if (facts.kind == FileKind::regular) {
        FileRead old = files_.readFile(target, settingsFileLimit);
        switch (old.status) {
        case FileStatus::done:
            file = decodeIniFile(old.bytes);
            break;
        case FileStatus::missing:  // gone since: made afresh
            break;
        case FileStatus::tooLarge:
            return target + " is " + tooLargeText() + ", so it is neither read nor replaced";
        case FileStatus::notRegular:
            return target + " is not a regular file, so it is neither read nor replaced";
        default:
            return target + " could not be read (" + old.reason + "), so its lines could not be kept";
        }
    }

    const std::optional<std::string> fileSection = toFileCharset(section, file.charset());
    if (!fileSection) return "the section name has no form in the file's encoding";
    std::vector<IniKeyValue> values;
    for (const SettingText& t : texts) {
        std::optional<std::string> key = toFileCharset(t.key, file.charset());
        std::optional<std::string> value = toFileCharset(t.value, file.charset());
        if (!key || !value) continue;  // a text GBK cannot hold is left out, as a failed write
        values.emplace_back(std::move(*key), std::move(*value));
    }
    file.text = iniWriteValues(file.text, *fileSection, values, file.charset());
    const std::string bytes = encodeIniFile(file);

    FileWrite written = files_.replaceFile(target, bytes);
    // Only a folder that takes no temporary file, holding a file that may be written, makes the
    // program rewrite the file in place; a full disk or any other failure never does.
    if (written.status == FileStatus::noTemporary && facts.kind == FileKind::regular && facts.writable) {
        written = files_.rewriteFile(target, bytes, iniFiller(file.form));
    }
    if (written.status == FileStatus::done) return std::nullopt;
    if (!written.obstacle.empty()) {
        return written.obstacle + ", where the save makes its new file before it replaces " + target + ", " +
               written.reason + "; nothing on disk was changed";
    }
    if (written.status == FileStatus::noTemporary) {
        return "no file can be made in the folder of " + target + " (" + written.reason + ")";
    }
    return target + " could not be written (" + written.reason + "); nothing on disk was changed";
}

}  // namespace fonika
