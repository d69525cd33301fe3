// Any file handed to the settings-file code: reading gives an answer, every encoding comes back
// byte for byte, and saving keeps a file from which the saved value reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/gbk.h"
#include "formats/ini_encoding.h"
#include "formats/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)fonika::gbkToUtf8(bytes);
    (void)fonika::utf8ToGbk(bytes);

    fonika::IniFileText file = fonika::decodeIniFile(bytes);
    if (fonika::encodeIniFile(file) != bytes) std::abort();
    const bool gbk = file.charset() == fonika::IniCharset::gbk;
    static const std::string gbkSection = *fonika::utf8ToGbk("菜单配置");
    static const std::string gbkKey = *fonika::utf8ToGbk("保持前端");
    static const std::string gbkValue = *fonika::utf8ToGbk("真");
    const std::string section = gbk ? gbkSection : "菜单配置";
    const std::string key = gbk ? gbkKey : "保持前端";
    const std::string value = gbk ? gbkValue : "真";
    (void)fonika::iniReadValue(file.text, section, key, file.charset());

    const fonika::IniKeyValue kv[] = {{key, value}};
    file.text = fonika::iniWriteValues(file.text, section, kv, file.charset());
    const fonika::IniFileText saved = fonika::decodeIniFile(fonika::encodeIniFile(file));
    if (saved.form != file.form) std::abort();
    if (fonika::iniReadValue(saved.text, section, key, saved.charset()) != value) std::abort();
    return 0;
}
