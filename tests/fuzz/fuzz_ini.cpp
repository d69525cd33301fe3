// Any file handed to the settings-file code: reading gives an answer, saving keeps a file from
// which the saved value reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/gbk.h"
#include "settings/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    static const std::string section = *fonika::utf8ToGbk("菜单配置");
    static const std::string key = *fonika::utf8ToGbk("保持前端");
    static const std::string value = *fonika::utf8ToGbk("真");
    (void)fonika::iniReadValue(file, section, key);
    (void)fonika::gbkToUtf8(file);
    (void)fonika::utf8ToGbk(file);
    const fonika::IniKeyValue kv[] = {{key, value}};
    const std::string saved = fonika::iniWriteValues(file, section, kv);
    if (fonika::iniReadValue(saved, section, key) != value) std::abort();
    return 0;
}
