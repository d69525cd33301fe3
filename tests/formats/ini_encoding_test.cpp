// The encodings a settings file may come in: GBK as the Windows service writes it, or the UTF-8 or
// UTF-16 of an editor that marks its encoding; each is read and written back in its own form.
#include "formats/ini_encoding.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/gbk.h"
#include "support/hex.h"

namespace fonika {
namespace {

using test::fromHex;

std::string gbk(std::string_view utf8) { return *utf8ToGbk(utf8); }

TEST(IniEncoding, AByteOrderMarkChoosesTheEncodingAndEverythingElseIsGbk) {
    struct Case {
        std::string name;
        std::string bytes;
        IniFileForm form;
        std::string text;  // as the INI code sees it
    };
    const std::vector<Case> cases = {
        {"GBK", gbk("[菜单配置]\r\n"), IniFileForm::gbk, gbk("[菜单配置]\r\n")},
        {"UTF-8 without a mark is GBK bytes, as Windows takes it", "[\xE8\x8F\x9C]", IniFileForm::gbk,
         "[\xE8\x8F\x9C]"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF[\xE8\x8F\x9C]\r\n", IniFileForm::utf8WithMark, "[菜]\r\n"},
        {"UTF-16LE", fromHex("fffe 5b00 dc83 5d00 0d00 0a00"), IniFileForm::utf16LittleEndian, "[菜]\r\n"},
        {"UTF-16BE", fromHex("feff 005b 83dc 005d"), IniFileForm::utf16BigEndian, "[菜]"},
        {"UTF-16LE beyond the first plane", fromHex("fffe 3dd8 00de"), IniFileForm::utf16LittleEndian, "😀"},
        {"a mark alone", "\xFF\xFE", IniFileForm::utf16LittleEndian, ""},
        {"empty", "", IniFileForm::gbk, ""},
    };
    for (const Case& c : cases) {
        const IniFileText file = decodeIniFile(c.bytes);
        EXPECT_EQ(file.form, c.form) << c.name;
        EXPECT_EQ(file.text, c.text) << c.name;
        EXPECT_EQ(encodeIniFile(file), c.bytes) << c.name << ": written back unchanged";
    }
}

TEST(IniEncoding, EveryUtf16FileComesBackByteForByteLoneSurrogatesAndAnOddByteIncluded) {
    std::mt19937 engine(3);
    auto random = [&engine] { return static_cast<std::uint32_t>(engine()); };
    for (int round = 0; round < 200; ++round) {
        std::string bytes = round % 2 == 0 ? "\xFF\xFE" : "\xFE\xFF";
        const int units = static_cast<int>(random() % 64);
        for (int n = 0; n < units; ++n) {
            // Surrogates, ASCII line ends and plain characters, in any order.
            const std::uint32_t kinds[] = {0xD800 + random() % 0x800, random() % 0x80, random() & 0xFFFF, 0x000D,
                                           0x000A};
            const std::uint32_t u = kinds[random() % 5];
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        if (round % 3 == 0) bytes += static_cast<char>(random() & 0xFF);
        ASSERT_EQ(encodeIniFile(decodeIniFile(bytes)), bytes) << "round " << round;
    }
}

TEST(IniEncoding, ANewLineInAUtf16FileIsWrittenInUtf16) {
    IniFileText file = decodeIniFile(fromHex("fffe 5b00 dc83 5d00 0d00 0a00"));  // "[菜]\r\n"
    const IniKeyValue kv[] = {{"键", "真"}};
    file.text = iniWriteValues(file.text, "菜", kv, file.charset());
    EXPECT_EQ(encodeIniFile(file), fromHex("fffe 5b00 dc83 5d00 0d00 0a00 2e95 3d00 1f77 0d00 0a00"));
}

}  // namespace
}  // namespace fonika
