// Loading and saving the eleven settings: defaults, the exact "真" rule, what is applied at load,
// the file's bytes after a save, and the lines of the user's that a save must keep.
#include "settings/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/commands.h"
#include "settings/gbk.h"
#include "support/fake_platform.h"
#include "support/hex.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;

// The first save of a file with every setting checked but "点击时弹出", as GBK bytes with CR LF.
const std::string firstSaveBytes = fromHex(
    "5bb2cbb5a5c5e4d6c35d0d0ad2c6b9fdcab1b7a2d2f43dd5e60d0a4374726cbcfccab1baf6c2d45fd2c6d2f43dd5e60d"
    "0ad2c6b9fdcab1b5afb3f63dd5e60d0a4374726cbcfccab1baf6c2d45fd2c6b5af3dd5e60d0ab5e3bbf7cab1b7a2d2f4"
    "3dd5e60d0a4374726cbcfccab1baf6c2d45fb5e3d2f43dd5e60d0ab5e3bbf7cab1b5afb3f63dbcd90d0a4374726cbcfc"
    "cab1baf6c2d45fb5e3b5af3dd5e60d0ab1a3b3d6c7b0b6cb3dd5e60d0a457363bcfccdcbb3f63dd5e60d0acbe6cfb5cd"
    "b3c6f4b6af3dd5e60d0a");

class SettingsTest : public ::testing::Test {
protected:
    // A settings file written by the user (UTF-8 here, stored as GBK with CR LF ends).
    void writeFile(const std::string& utf8Lines) {
        std::string crlf;
        for (char c : utf8Lines) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        fake.fileStore.files[fake.settingsPath()] = *utf8ToGbk(crlf);
    }
    std::string fileAsUtf8() const { return gbkToUtf8(fake.settingsBytes().value_or("")); }

    TestProgram t;
    FakePlatform& fake = t.fake;
    Program& program = t.program;
};

TEST_F(SettingsTest, FirstRunWithoutAFileTakesAllDefaultsAndCreatesTheFileOnlyOnSave) {
    syncSettings(program, false);
    for (MenuItem* item : program.menu.settingItems()) EXPECT_TRUE(item->checked) << item->name;
    EXPECT_TRUE(fake.main.alwaysOnTop);
    EXPECT_TRUE(fake.main.escCloses);
    ASSERT_TRUE(fake.startEntry);
    EXPECT_FALSE(fake.settingsBytes()) << "loading never writes the file";

    program.menu.menuClickPopup.checked = false;
    syncSettings(program, true);
    EXPECT_EQ(fake.settingsBytes(), firstSaveBytes);
}

TEST_F(SettingsTest, TheFileIsBesideTheExecutable) {
    fake.exeDirectory = "D:\\学习\\音标 工具";
    EXPECT_EQ(settingsFilePath(program), "D:\\学习\\音标 工具\\Fonika.ini");
}

TEST_F(SettingsTest, OnlyAnExactZhenChecksAnItem) {
    struct Case {
        const char* value;
        bool checked;
    };
    const std::vector<Case> cases = {{"真", true},     {"假", false},  {"真真", false}, {"真x", false},
                                     {"", false},       {"1", false},   {"TRUE", false}, {"True", false},
                                     {"yes", false},    {"\"真\"", true}, {"  真  ", true}};
    for (const Case& c : cases) {
        writeFile(std::string("[菜单配置]\n点击时发音=") + c.value + "\n");
        program.menu.menuClickSound.checked = !c.checked;
        syncSettings(program, false);
        EXPECT_EQ(program.menu.menuClickSound.checked, c.checked) << '"' << c.value << '"';
    }
}

TEST_F(SettingsTest, KeepOnTopAndEscClosesFollowTheirKeysAtLoad) {
    writeFile("[菜单配置]\n保持前端=假\nEsc键退出=假\n随系统启动=假\n");
    syncSettings(program, false);
    EXPECT_FALSE(program.menu.menuKeepOnTop.checked);
    EXPECT_FALSE(fake.main.alwaysOnTop);
    EXPECT_FALSE(program.menu.menuEscExits.checked);
    EXPECT_FALSE(fake.main.escCloses);
    EXPECT_FALSE(fake.startEntry);
    EXPECT_EQ(fake.log.count("start.remove"), 1U);
    EXPECT_TRUE(program.menu.menuHoverSound.checked) << "a missing key keeps its default";
}

TEST_F(SettingsTest, AMissingKeyDefaultsToTheItemsCurrentMark) {
    writeFile("[菜单配置]\n移过时发音=真\n");
    program.menu.menuHoverPopup.checked = false;
    syncSettings(program, false);
    EXPECT_FALSE(program.menu.menuHoverPopup.checked);
    EXPECT_TRUE(program.menu.menuHoverSound.checked);
}

TEST_F(SettingsTest, ASaveWritesAllElevenKeysInMenuOrderEvenWhenNothingChanged) {
    syncSettings(program, true);
    EXPECT_EQ(fileAsUtf8(),
              "[菜单配置]\r\n移过时发音=真\r\nCtrl键时忽略_移音=真\r\n移过时弹出=真\r\nCtrl键时忽略_移弹=真\r\n"
              "点击时发音=真\r\nCtrl键时忽略_点音=真\r\n点击时弹出=真\r\nCtrl键时忽略_点弹=真\r\n保持前端=真\r\n"
              "Esc键退出=真\r\n随系统启动=真\r\n");
    EXPECT_EQ(fake.log.count("start.write \"C:\\Program Files\\Fonika\\Fonika.exe\" 隐藏"), 0U)
        << "a save does not touch the start entry";
}

TEST_F(SettingsTest, TheUsersOwnLinesSurviveASaveAndOurValuesAreReplacedInPlace) {
    writeFile(
        "; 我的设置\n"
        "[其他]\n"
        "颜色=蓝\n"
        "\n"
        "[菜单配置]\n"
        "保持前端=假\n"
        "我的键=保留\n"
        "移过时发音=假\n"
        "\n"
        "[最后]\n"
        "x=1\n");
    syncSettings(program, false);
    program.menu.menuHoverSound.checked = true;
    syncSettings(program, true);
    EXPECT_EQ(fileAsUtf8(),
              "; 我的设置\r\n"
              "[其他]\r\n"
              "颜色=蓝\r\n"
              "\r\n"
              "[菜单配置]\r\n"
              "保持前端=假\r\n"
              "我的键=保留\r\n"
              "移过时发音=真\r\n"
              "Ctrl键时忽略_移音=真\r\n移过时弹出=真\r\nCtrl键时忽略_移弹=真\r\n点击时发音=真\r\n"
              "Ctrl键时忽略_点音=真\r\n点击时弹出=真\r\nCtrl键时忽略_点弹=真\r\nEsc键退出=真\r\n"
              "随系统启动=真\r\n"
              "\r\n"
              "[最后]\r\n"
              "x=1\r\n")
        << "(the appended keys follow the section's last line)";
}

TEST_F(SettingsTest, AnUnwritableDirectoryFailsSilentlyAndTheProgramRunsOn) {
    fake.fileStore.failWrites = true;
    syncSettings(program, false);
    program.menu.menuEscExits.checked = false;
    syncSettings(program, true);
    EXPECT_FALSE(fake.settingsBytes());
    EXPECT_FALSE(program.menu.menuEscExits.checked) << "the marks are unaffected";
}

TEST_F(SettingsTest, AToggleReachesTheFileOnlyAtTheNextSave) {
    syncSettings(program, false);
    fake.chooseMenuCaption("点击时弹出");
    popUpContextMenu(program);
    EXPECT_FALSE(fake.settingsBytes()) << "toggling writes nothing; a killed process keeps the old file";
    syncSettings(program, true);
    EXPECT_NE(fileAsUtf8().find("点击时弹出=假\r\n"), std::string::npos);

    // The next run starts with the item unchecked.
    TestProgram next;
    next.fake.fileStore.files = fake.fileStore.files;
    syncSettings(next.program, false);
    EXPECT_FALSE(next.program.menu.menuClickPopup.checked);
    EXPECT_TRUE(next.program.menu.menuClickSound.checked);
}

}  // namespace
}  // namespace fonika::test
