#include "platform/win32/profile_settings.h"

#include <vector>

#include <windows.h>

#include "platform/win32/text.h"

namespace fonika::win32 {

namespace {

// The largest value the program reads, with its terminating zero.
constexpr DWORD valueBufferBytes = 10240;

std::string gbk(std::string_view utf8) { return toCodePage(widen(utf8), gbkCodePage); }

// The path for the ANSI functions: as it is when the ANSI code page holds it, else with the
// directory's short name (which is ASCII) in front of the file name.
std::string ansiPath(const std::string& utf8Path) {
    const std::wstring wide = widen(utf8Path);
    bool lossy = false;
    std::string ansi = toCodePage(wide, CP_ACP, &lossy);
    if (!lossy) return ansi;
    const std::size_t slash = wide.find_last_of(L'\\');
    if (slash == std::wstring::npos) return ansi;
    const std::wstring directory = wide.substr(0, slash);
    std::wstring shortDirectory(MAX_PATH, L'\0');
    const DWORD length =
        GetShortPathNameW(directory.c_str(), shortDirectory.data(), static_cast<DWORD>(shortDirectory.size()));
    if (length == 0 || length >= shortDirectory.size()) return ansi;
    shortDirectory.resize(length);
    return toCodePage(shortDirectory + wide.substr(slash), CP_ACP);
}

}  // namespace

std::string ProfileSettingsFile::readText(const std::string& path, std::string_view section,
                                          std::string_view key, std::string_view defaultText) {
    const std::string file = ansiPath(path);
    const std::string gbkSection = gbk(section);
    const std::string gbkKey = gbk(key);
    const std::string gbkDefault = gbk(defaultText);
    std::vector<char> value(valueBufferBytes, '\0');
    const DWORD length = GetPrivateProfileStringA(gbkSection.c_str(), gbkKey.c_str(), gbkDefault.c_str(),
                                                  value.data(), valueBufferBytes, file.c_str());
    return narrow(fromCodePage(std::string_view(value.data(), length), gbkCodePage));
}

void ProfileSettingsFile::writeTexts(const std::string& path, std::string_view section,
                                     std::span<const SettingText> texts) {
    const std::string file = ansiPath(path);
    const std::string gbkSection = gbk(section);
    for (const SettingText& text : texts) {
        const std::string gbkKey = gbk(text.key);
        const std::string gbkValue = gbk(text.value);
        WritePrivateProfileStringA(gbkSection.c_str(), gbkKey.c_str(), gbkValue.c_str(), file.c_str());
    }
}

}  // namespace fonika::win32
