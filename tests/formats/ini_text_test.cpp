// The program's own INI code: files as the Windows service writes them, files edited by hand,
// hostile files, and saves that must keep every line they do not own.
#include "formats/ini_text.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/gbk.h"
#include "support/hex.h"

namespace fonika {
namespace {

using test::fromHex;

std::string gbk(std::string_view utf8) { return *utf8ToGbk(utf8); }

TEST(IniRead, FindsValuesInFilesOfTheWindowsServiceAndInHandEditedOnes) {
    const std::string section = gbk("菜单配置");
    const std::string key = gbk("保持前端");
    struct Case {
        std::string name;
        std::string file;
        std::optional<std::string> value;
    };
    const std::vector<Case> cases = {
        {"CRLF", gbk("[菜单配置]\r\n保持前端=假\r\n"), gbk("假")},
        {"LF", gbk("[菜单配置]\n保持前端=假\n"), gbk("假")},
        // A file from an old Mac editor: one line to a reader that knows only LF.
        {"CR", gbk("[菜单配置]\r保持前端=假\r随系统启动=假\r"), gbk("假")},
        {"mixed", gbk("[其他]\r\n保持前端=真\r[菜单配置]\n保持前端=假\r\n"), gbk("假")},
        {"LF CR is two ends", gbk("[菜单配置]\n\r保持前端=假\n\r"), gbk("假")},
        {"CR before CR LF", gbk("[菜单配置]\r\r\n保持前端=假\r\r\n"), gbk("假")},
        {"no final newline", gbk("[菜单配置]\n保持前端=假"), gbk("假")},
        {"blanks", gbk("  [ 菜单配置 ]  \n\t保持前端  =  假 \n"), gbk("假")},
        {"quotes", gbk("[菜单配置]\n保持前端=\"假\"\n"), gbk("假")},
        {"empty value", gbk("[菜单配置]\n保持前端=\n"), std::string()},
        {"first section wins", gbk("[菜单配置]\n保持前端=真\n[菜单配置]\n保持前端=假\n"), gbk("真")},
        {"first key wins", gbk("[菜单配置]\n保持前端=真\n保持前端=假\n"), gbk("真")},
        {"key in another section", gbk("[其他]\n保持前端=真\n[菜单配置]\n"), std::nullopt},
        {"key before any section", gbk("保持前端=真\n[菜单配置]\n"), std::nullopt},
        {"section name with a space inside", gbk("[菜单 配置]\n保持前端=真\n"), std::nullopt},
        {"no section", gbk("保持前端=真\n"), std::nullopt},
        {"line without equals", gbk("[菜单配置]\n保持前端\n"), std::nullopt},
        {"empty file", "", std::nullopt},
        {"value with equals", gbk("[菜单配置]\n保持前端=a=b\n"), std::string("a=b")},
    };
    for (const Case& c : cases) EXPECT_EQ(iniReadValue(c.file, section, key), c.value) << c.name;
}

TEST(IniRead, ACrOnlyFileKeepsItsSectionsApart) {
    // Read as one line, the key of the other section would be taken, or nothing at all.
    const std::string file = gbk("[其他]\r随系统启动=真\r[菜单配置]\r随系统启动=假\r");
    EXPECT_EQ(iniReadValue(file, gbk("菜单配置"), gbk("随系统启动")), gbk("假"));
    EXPECT_EQ(iniReadValue(file, gbk("其他"), gbk("随系统启动")), gbk("真"));
}

TEST(IniRead, AsciiLettersMatchInEitherCaseButDoubleByteCharactersExactly) {
    const std::string file = gbk("[菜单配置]\nESC键退出=真\n");
    EXPECT_EQ(iniReadValue(file, gbk("菜单配置"), gbk("esc键退出")), gbk("真"));
    // 0x8141 and 0x8161: the trail bytes are "A" and "a"; they are two different characters.
    const std::string a = fromHex("8141");
    const std::string b = fromHex("8161");
    ASSERT_NE(gbkToUtf8(a), gbkToUtf8(b));
    const std::string tricky = "[s]\n" + a + "=1\n";
    EXPECT_EQ(iniReadValue(tricky, "s", a), "1");
    EXPECT_EQ(iniReadValue(tricky, "s", b), std::nullopt);
    // In UTF-8 an ASCII letter after a Chinese character still matches in either case.
    const std::string utf8 = "[菜单配置]\nEsc键A=真\n";
    EXPECT_EQ(iniReadValue(utf8, "菜单配置", "esc键a", IniCharset::utf8), "真");
    EXPECT_EQ(iniReadValue(utf8, "菜单配置", "esc键b", IniCharset::utf8), std::nullopt);
}

TEST(IniRead, HostileFilesGiveAnswersWithoutFaults) {
    const std::string section = gbk("菜单配置");
    const std::string key = gbk("保持前端");
    // A megabyte-long value is cut to the service's limit.
    const std::string longFile = gbk("[菜单配置]\n保持前端=") + std::string(1 << 20, 'x') + "\n";
    EXPECT_EQ(iniReadValue(longFile, section, key)->size(), iniValueLimit);
    // Binary garbage, NUL bytes, lone CRs, invalid GBK.
    std::mt19937 random(7);
    std::string garbage;
    for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>(random() & 0xFF));
    (void)iniReadValue(garbage, section, key);
    const std::string mixed = garbage + "\n" + gbk("[菜单配置]\r保持前端=真\n");
    (void)iniReadValue(mixed, section, key);
    const std::string invalid = "[\xB2\xCB\xFF]\n\xFF\xFF=\x81\n" + gbk("[菜单配置]\n保持前端=真\n");
    EXPECT_EQ(iniReadValue(invalid, section, key), gbk("真"));
}

// ---------------------------------------------------------------------------------------------------

std::vector<IniKeyValue> values(std::initializer_list<std::pair<std::string_view, std::string_view>> list) {
    std::vector<IniKeyValue> out;
    for (const auto& [k, v] : list) out.emplace_back(gbk(k), gbk(v));
    return out;
}

TEST(IniWrite, CreatesTheFileAndTheSection) {
    const auto kv = values({{"移过时发音", "真"}, {"保持前端", "假"}});
    EXPECT_EQ(iniWriteValues("", gbk("菜单配置"), kv), gbk("[菜单配置]\r\n移过时发音=真\r\n保持前端=假\r\n"));
}

TEST(IniWrite, KeepsEveryOtherLineByteForByte) {
    const std::string before = gbk(
        "; comment\n"
        "[其他]\r\n"
        "k = v \n"
        "\n"
        "[菜单配置]\r\n"
        "  保持前端 = 真\r\n"
        "自己的=1\r\n"
        "\r\n"
        "[尾]\n"
        "z=9");
    const std::string after = iniWriteValues(before, gbk("菜单配置"), values({{"保持前端", "假"}, {"新键", "真"}}));
    EXPECT_EQ(after, gbk("; comment\n"
                         "[其他]\r\n"
                         "k = v \n"
                         "\n"
                         "[菜单配置]\r\n"
                         "保持前端=假\r\n"
                         "自己的=1\r\n"
                         "新键=真\r\n"
                         "\r\n"
                         "[尾]\n"
                         "z=9"));
}

TEST(IniWrite, LinesEndingInALoneCrKeepTheirEndsAndNewLinesEndInCrLf) {
    const std::string before = gbk("; 注释\r[菜单配置]\r保持前端=真\r自己的=1\r");
    const std::string after = iniWriteValues(before, gbk("菜单配置"), values({{"保持前端", "假"}, {"新键", "真"}}));
    EXPECT_EQ(after, gbk("; 注释\r[菜单配置]\r保持前端=假\r\n自己的=1\r新键=真\r\n"));
    EXPECT_EQ(iniReadValue(after, gbk("菜单配置"), gbk("新键")), gbk("真"));
}

TEST(IniWrite, AppendsAMissingSectionAfterAFileWithoutFinalNewline) {
    const std::string after = iniWriteValues("[a]\nb=c", gbk("菜单配置"), values({{"k", "真"}}));
    EXPECT_EQ(after, "[a]\nb=c\r\n" + gbk("[菜单配置]\r\nk=真\r\n"));
}

TEST(IniWrite, DuplicatesStayAndOnlyTheFirstKeyOfTheFirstSectionChanges) {
    const std::string before = gbk("[菜单配置]\nk=1\nk=2\n[菜单配置]\nk=3\n");
    EXPECT_EQ(iniWriteValues(before, gbk("菜单配置"), values({{"k", "9"}})),
              gbk("[菜单配置]\nk=9\r\nk=2\n[菜单配置]\nk=3\n"));
}

TEST(IniWrite, AHostileFileKeepsAllItsBytesOutsideOurLines) {
    std::mt19937 random(11);
    std::string garbage;
    for (int i = 0; i < 100000; ++i) garbage.push_back(static_cast<char>(random() & 0xFF));
    const std::string after = iniWriteValues(garbage, gbk("菜单配置"), values({{"保持前端", "真"}}));
    // Either our section appeared at the end, or a line that reads as it got our key.
    EXPECT_EQ(iniReadValue(after, gbk("菜单配置"), gbk("保持前端")), gbk("真"));
    EXPECT_GE(after.size(), garbage.size());
}

}  // namespace
}  // namespace fonika
