#include "settings/ini_settings_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "settings/gbk.h"
#include "settings/ini_text.h"

namespace fonika {

namespace {

std::filesystem::path utf8Path(const std::string& path) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

}  // namespace

std::string IniSettingsFile::readText(const std::string& path, std::string_view section,
                                      std::string_view key, std::string_view defaultText) {
    const std::optional<std::string> file = files_.readFile(path);
    const std::optional<std::string> gbkSection = utf8ToGbk(section);
    const std::optional<std::string> gbkKey = utf8ToGbk(key);
    if (!file || !gbkSection || !gbkKey) return std::string(defaultText);
    const std::optional<std::string> value = iniReadValue(*file, *gbkSection, *gbkKey);
    if (!value) return std::string(defaultText);
    return gbkToUtf8(*value);
}

void IniSettingsFile::writeTexts(const std::string& path, std::string_view section,
                                 std::span<const SettingText> texts) {
    const std::optional<std::string> gbkSection = utf8ToGbk(section);
    if (!gbkSection) return;
    std::vector<IniKeyValue> values;
    for (const SettingText& t : texts) {
        std::optional<std::string> key = utf8ToGbk(t.key);
        std::optional<std::string> value = utf8ToGbk(t.value);
        if (!key || !value) continue;  // a text GBK cannot hold is left out, as a failed write
        values.emplace_back(std::move(*key), std::move(*value));
    }
    const std::string old = files_.readFile(path).value_or(std::string());
    files_.replaceFile(path, iniWriteValues(old, *gbkSection, values));
}

std::optional<std::string> StdFileStore::readFile(const std::string& path) {
    std::ifstream in(utf8Path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool StdFileStore::replaceFile(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = utf8Path(path);
    std::filesystem::path temporary = target;
    temporary += ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();  // flushes; a full disk shows here at the latest
        if (out.fail()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace fonika
