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
        {"UTF-8 without a mark, as Notepad saves it", "[\xE8\x8F\x9C]", IniFileForm::utf8WithoutMark,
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

// A file without a mark is UTF-8 only when it plainly is: valid UTF-8 that holds a character of
// three or four bytes. The cases where GBK and UTF-8 could be mistaken for each other.
TEST(IniEncoding, AFileWithoutAMarkIsUtf8OnlyWhenItPlainlyIs) {
    struct Case {
        const char* name;
        std::string bytes;
        IniFileForm form;
    };
    const std::string notepad = "[菜单配置]\r\n保持前端=假\r\n";  // UTF-8, as the source is
    const std::vector<Case> cases = {
        {"pure ASCII: the same bytes either way, and new lines go in as GBK", "[other]\r\nkey=value\r\n",
         IniFileForm::gbk},
        {"the program's own file: 菜 is B2 CB in GBK, which UTF-8 never starts with", gbk(notepad), IniFileForm::gbk},
        {"Notepad's UTF-8", notepad, IniFileForm::utf8WithoutMark},
        // Common characters whose GBK pair is a valid two-byte UTF-8 sequence: 系统 CF B5 CD B3 reads
        // as "ϵͳ", 学习 D1 A7 CF B0 as "ѧϰ". Without a three-byte character this is no Chinese UTF-8.
        {"GBK that is valid UTF-8 of two-byte sequences only", gbk("[系统]\r\n学习=只要\r\n"), IniFileForm::gbk},
        {"Latin accents in UTF-8 (two-byte sequences only) stay GBK, as Windows reads them", "[caf\xC3\xA9]\r\n",
         IniFileForm::gbk},
        // The case the rule cannot tell: two rare characters of GBK's extensions, 酄 (E0 A0) and 丂
        // (81 40), whose bytes are the UTF-8 of U+0801 and "@".
        {"rare GBK extension characters that form a three-byte sequence", "\xE0\xA0\x81\x40",
         IniFileForm::utf8WithoutMark},
        {"UTF-8 followed by a section that an older save appended in GBK", notepad + gbk("[菜单配置]\r\n"),
         IniFileForm::gbk},
        {"GBK followed by UTF-8", gbk("[其他]\r\n") + notepad, IniFileForm::gbk},
        {"UTF-8 whose last character was cut short (1 of 3 bytes)", notepad + "x=\xE7", IniFileForm::utf8WithoutMark},
        {"UTF-8 whose last character was cut short (2 of 3 bytes)", notepad + "x=\xE7\x9C",
         IniFileForm::utf8WithoutMark},
        {"a lone three-byte lead at the very end: the start of a Chinese character", "x=\xE7",
         IniFileForm::utf8WithoutMark},
        {"a cut character in the middle is no UTF-8", "x=\xE7\x9C\r\n" + notepad, IniFileForm::gbk},
        {"a cut end that no byte could complete (E0 9F is overlong)", notepad + "\xE0\x9F", IniFileForm::gbk},
        {"an overlong form", notepad + "\xC0\xAF", IniFileForm::gbk},
        {"an encoded surrogate", notepad + "\xED\xA0\x80", IniFileForm::gbk},
        {"past U+10FFFF", notepad + "\xF4\x90\x80\x80", IniFileForm::gbk},
        {"a four-byte character", "x=\xF0\x9F\x98\x80", IniFileForm::utf8WithoutMark},
    };
    for (const Case& c : cases) {
        const IniFileText file = decodeIniFile(c.bytes);
        EXPECT_EQ(file.form, c.form) << c.name;
        EXPECT_EQ(file.text, c.bytes) << c.name << ": the text is the file's bytes";
        EXPECT_EQ(encodeIniFile(file), c.bytes) << c.name << ": written back unchanged, with no mark added";
    }
}

// A cut-short character left where a new line follows it would make the file invalid UTF-8, read
// as GBK at the next start: the broken bytes become U+FFFD, and the file stays UTF-8.
TEST(IniEncoding, ANewLineInANotepadFileIsWrittenInUtf8AndTheFileStaysUtf8) {
    const struct {
        const char* name;
        std::string bytes;
        std::string saved;
    } cases[] = {
        {"a comment cut short", "[菜]\r\n; \xE7\x9C", "[菜]\r\n; \xEF\xBF\xBD\r\n键=真\r\n"},
        {"a key's value cut short", "[菜]\r\nx=\xE7", "[菜]\r\nx=\xEF\xBF\xBD\r\n键=真\r\n"},
        {"another section cut short, ours appended", "[其他]\r\nx=\xF0\x9F\x98", "[其他]\r\nx=\xEF\xBF\xBD\r\n[菜]\r\n键=真\r\n"},
        {"a whole last character is kept", "[菜]\r\nx=真", "[菜]\r\nx=真\r\n键=真\r\n"},
    };
    for (const auto& c : cases) {
        IniFileText file = decodeIniFile(c.bytes);
        ASSERT_EQ(file.form, IniFileForm::utf8WithoutMark) << c.name;
        const IniKeyValue kv[] = {{"键", "真"}};
        file.text = iniWriteValues(file.text, "菜", kv, file.charset());
        const std::string saved = encodeIniFile(file);
        EXPECT_EQ(saved, c.saved) << c.name;
        const IniFileText again = decodeIniFile(saved);
        EXPECT_EQ(again.form, IniFileForm::utf8WithoutMark) << c.name;
        EXPECT_EQ(iniReadValue(again.text, "菜", "键", again.charset()), "真") << c.name;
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
