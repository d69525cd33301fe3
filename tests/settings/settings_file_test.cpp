// Loading and saving the eleven settings: defaults, the exact "真" rule, what is applied at load,
// the file's bytes after a save, the lines of the user's that a save must keep, where the file
// lives, and the odd files and failing disks under which nothing may be lost.
#include "settings/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/commands.h"
#include "formats/ini_encoding.h"
#include "settings/start_with_system.h"
#include "formats/gbk.h"
#include "settings/ini_settings_file.h"
#include "support/fake_platform.h"
#include "support/hex.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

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

// Where the platform's start entries are made only at the user's request (a desktop's autostart
// folder), 随系统启动 starts unchecked and nothing is written until the user chooses; the file's
// own value wins either way, and the other ten settings keep their defaults.
TEST(StartWithSystemDefault, FollowsThePlatformsCustomUntilTheUserChooses) {
    struct Case {
        bool onlyOnRequest;
        const char* file;  // UTF-8 lines; nullptr: no settings file
        bool checked;
    };
    const Case cases[] = {
        {false, nullptr, true},
        {true, nullptr, false},
        {true, "[菜单配置]\r\n保持前端=假\r\n", false},  // the key missing: the default
        {true, "[菜单配置]\r\n随系统启动=真\r\n", true},
        {false, "[菜单配置]\r\n随系统启动=假\r\n", false},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::string(c.onlyOnRequest ? "on request" : "from the first start") + ", " + (c.file ? c.file : "no file");
        FakePlatform fake;
        fake.entriesOnlyOnRequest = c.onlyOnRequest;
        if (c.file != nullptr) fake.fileStore.files[fake.settingsPath()] = *utf8ToGbk(c.file);
        Program program(fake.ports());
        syncSettings(program, false);
        EXPECT_EQ(program.menu.menuStartWithSystem.checked, c.checked) << name;
        EXPECT_EQ(fake.startEntry.has_value(), c.checked) << name;
        EXPECT_EQ(fake.log.count("start.write \"C:\\Program Files\\Fonika\\Fonika.exe\" 隐藏"), c.checked ? 1U : 0U)
            << name << ": nothing is written that the user did not ask for";
        for (MenuItem* item : program.menu.settingItems()) {
            if (item != &program.menu.menuStartWithSystem && item != &program.menu.menuKeepOnTop) {
                EXPECT_TRUE(item->checked) << name << ": " << item->name;
            }
        }
        syncSettings(program, true);
        EXPECT_THAT(gbkToUtf8(*fake.settingsBytes()),
                    ::testing::HasSubstr(std::string("随系统启动=") + (c.checked ? "真" : "假")))
            << name;
    }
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

TEST_F(SettingsTest, EachItemTakesItsOwnKeysValueFromOneReadingOfTheFile) {
    // Out of menu order, every other item off: a value given to its neighbour shows.
    writeFile("[菜单配置]\n随系统启动=假\nCtrl键时忽略_点弹=真\n点击时弹出=假\nCtrl键时忽略_点音=真\n点击时发音=假\n"
              "Ctrl键时忽略_移弹=真\n移过时弹出=假\nCtrl键时忽略_移音=真\n移过时发音=假\n保持前端=真\nEsc键退出=假\n");
    syncSettings(program, false);
    std::vector<bool> marks;
    for (MenuItem* item : program.menu.settingItems()) marks.push_back(item->checked);
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false, true, false, true, true, false, false}));
    EXPECT_EQ(fake.fileStore.reads, 1);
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

TEST_F(SettingsTest, WhereTheFileLives) {
    const std::string beside = "C:\\Program Files\\Fonika\\Fonika.ini";
    const std::string own = "/home/li/.config/fonika\\Fonika.ini";
    struct Case {
        const char* name;
        bool userFolder;
        std::function<void(MemoryFileStore&)> prepare;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"no folder of the user's: beside the executable", false, [](MemoryFileStore&) {}, beside},
        {"no folder of the user's, beside is read-only: still beside", false,
         [&](MemoryFileStore& m) { m.files[beside] = ""; m.readOnly.insert(beside); }, beside},
        {"a portable copy: a file beside that may be written", true, [&](MemoryFileStore& m) { m.files[beside] = ""; },
         beside},
        {"a link beside to a file that may be written", true,
         [&](MemoryFileStore& m) { m.links[beside] = "/data/Fonika.ini"; m.files["/data/Fonika.ini"] = ""; }, beside},
        {"installed, nothing beside", true, [](MemoryFileStore&) {}, own},
        {"installed, a file beside this user may not write", true,
         [&](MemoryFileStore& m) { m.files[beside] = ""; m.unwritable.insert(beside); }, own},
        {"a read-only file beside", true, [&](MemoryFileStore& m) { m.files[beside] = ""; m.readOnly.insert(beside); },
         own},
        {"a FIFO beside", true, [&](MemoryFileStore& m) { m.others.insert(beside); }, own},
    };
    for (const Case& c : cases) {
        TestProgram run;
        if (c.userFolder) run.fake.userDirectory = "/home/li/.config/fonika";
        c.prepare(run.fake.fileStore);
        EXPECT_EQ(settingsFilePath(run.program), c.path) << c.name;
    }
}

TEST_F(SettingsTest, AnInstalledCopyKeepsTheSettingsInTheUsersFolder) {
    fake.userDirectory = "/home/li/.config/fonika";
    const std::string own = "/home/li/.config/fonika\\Fonika.ini";
    syncSettings(program, false);
    program.menu.menuClickPopup.checked = false;
    syncSettings(program, true);
    EXPECT_EQ(fake.fileStore.files[own], firstSaveBytes) << "the same bytes as beside the executable";
    EXPECT_FALSE(fake.settingsBytes());

    TestProgram next;
    next.fake.userDirectory = fake.userDirectory;
    next.fake.fileStore.files = fake.fileStore.files;
    syncSettings(next.program, false);
    EXPECT_FALSE(next.program.menu.menuClickPopup.checked) << "read back at the next start";
}

// A file that is not a regular file is neither read (a FIFO would block, a device never end)
// nor replaced (a link to a device must not turn it into a regular file).
TEST_F(SettingsTest, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
    const std::string path = fake.settingsPath();
    struct Case {
        const char* name;
        std::function<void(MemoryFileStore&)> prepare;
    };
    const std::vector<Case> cases = {
        {"a FIFO or a device", [&](MemoryFileStore& m) { m.others.insert(path); }},
        {"a link to a device", [&](MemoryFileStore& m) { m.links[path] = "/dev/null"; m.others.insert("/dev/null"); }},
        {"a link that leads nowhere", [&](MemoryFileStore& m) { m.links[path] = "/gone/Fonika.ini"; }},
        {"a file too large to be a settings file",
         [&](MemoryFileStore& m) {
             m.files[path] = *utf8ToGbk("[菜单配置]\r\n保持前端=假\r\n") + std::string(settingsFileLimit, ';');
         }},
    };
    for (const Case& c : cases) {
        TestProgram run;
        c.prepare(run.fake.fileStore);
        const MemoryFileStore before = run.fake.fileStore;
        syncSettings(run.program, false);
        EXPECT_TRUE(run.program.menu.menuKeepOnTop.checked) << c.name << ": the defaults";
        run.program.menu.menuEscExits.checked = false;
        syncSettings(run.program, true);
        EXPECT_EQ(run.fake.fileStore.files, before.files) << c.name;
        EXPECT_EQ(run.fake.fileStore.links, before.links) << c.name;
        ASSERT_EQ(run.fake.problems.size(), 1U) << c.name;
        EXPECT_THAT(run.fake.problems[0],
                    StartsWith("Fonika: the settings were not saved: C:\\Program Files\\Fonika\\Fonika.ini is "));
    }
}

TEST_F(SettingsTest, ALinkToAFileIsReadAndSavedThroughAndStaysALink) {
    const std::string target = "D:\\shared\\my settings.ini";
    fake.fileStore.links[fake.settingsPath()] = target;
    fake.fileStore.files[target] = *utf8ToGbk("[菜单配置]\r\n保持前端=假\r\n");
    syncSettings(program, false);
    EXPECT_FALSE(program.menu.menuKeepOnTop.checked);
    syncSettings(program, true);
    EXPECT_EQ(fake.fileStore.links.at(fake.settingsPath()), target);
    EXPECT_EQ(fake.fileStore.files.count(fake.settingsPath()), 0U);
    EXPECT_THAT(gbkToUtf8(fake.fileStore.files[target]), StartsWith("[菜单配置]\r\n保持前端=假\r\n移过时发音=真"));
    EXPECT_TRUE(fake.problems.empty());
}

TEST_F(SettingsTest, CrOnlyLineEndsAreReadAndTheStartEntryFollowsTheFile) {
    fake.fileStore.files[fake.settingsPath()] = *utf8ToGbk("[菜单配置]\r保持前端=假\r随系统启动=假\r");
    syncSettings(program, false);
    EXPECT_FALSE(program.menu.menuKeepOnTop.checked);
    EXPECT_FALSE(program.menu.menuStartWithSystem.checked);
    EXPECT_FALSE(fake.startEntry) << "随系统启动=假: no entry";
    EXPECT_EQ(fake.log.count("start.remove"), 1U);
    syncSettings(program, true);
    EXPECT_THAT(fileAsUtf8(), StartsWith("[菜单配置]\r保持前端=假\r\n随系统启动=假\r\n")) << "CR ends kept, ours CRLF";
}

// Windows' reader takes a file with a byte-order mark as UTF-8 or UTF-16, and Notepad saves UTF-8
// without one; such a file is read and written back in its own encoding, not given a second
// section in GBK.
TEST_F(SettingsTest, AFileWithAByteOrderMarkIsReadAndWrittenBackInItsOwnEncoding) {
    const std::string lines = "[菜单配置]\r\n保持前端=假\r\n随系统启动=假\r\n";
    const std::string saved =
        "[菜单配置]\r\n保持前端=假\r\n随系统启动=假\r\n移过时发音=真\r\nCtrl键时忽略_移音=真\r\n移过时弹出=真\r\n"
        "Ctrl键时忽略_移弹=真\r\n点击时发音=真\r\nCtrl键时忽略_点音=真\r\n点击时弹出=真\r\nCtrl键时忽略_点弹=真\r\n"
        "Esc键退出=真\r\n";
    struct Case {
        IniFileForm form;
        const char* name;
    };
    for (const Case& c : {Case{IniFileForm::utf8WithMark, "UTF-8"}, Case{IniFileForm::utf16LittleEndian, "UTF-16LE"},
                          Case{IniFileForm::utf16BigEndian, "UTF-16BE"},
                          Case{IniFileForm::utf8WithoutMark, "UTF-8 without a mark, as Notepad saves it"}}) {
        TestProgram run;
        run.fake.fileStore.files[run.fake.settingsPath()] = encodeIniFile({c.form, lines, {}});
        syncSettings(run.program, false);
        EXPECT_FALSE(run.program.menu.menuKeepOnTop.checked) << c.name;
        EXPECT_FALSE(run.fake.startEntry) << c.name << ": 随系统启动=假 was read";
        syncSettings(run.program, true);
        EXPECT_EQ(*run.fake.settingsBytes(), encodeIniFile({c.form, saved, {}})) << c.name;
    }
}

TEST_F(SettingsTest, AFullDiskLeavesTheOldFileWholeAndSaysSoOnce) {
    writeFile("[菜单配置]\n保持前端=假\n; 我的注释\n");
    const std::string old = *fake.settingsBytes();
    syncSettings(program, false);
    fake.fileStore.failWrites = true;
    program.menu.menuEscExits.checked = false;
    syncSettings(program, true);
    EXPECT_EQ(fake.settingsBytes(), old);
    EXPECT_EQ(fake.fileStore.rewrites, 0) << "a full disk never leads to a rewrite in place";
    EXPECT_THAT(fake.problems,
                ElementsAre("Fonika: the settings were not saved: C:\\Program Files\\Fonika\\Fonika.ini could not be "
                            "written (No space left on device); nothing on disk was changed."));
    EXPECT_FALSE(program.menu.menuEscExits.checked) << "the marks are unaffected";
}

// A rewrite in place pads the new bytes with spaces of the file's own encoding until it cuts the
// file: the filler a crash may leave must read as blanks.
TEST_F(SettingsTest, ARewriteInPlaceIsPaddedWithSpacesOfTheFilesEncoding) {
    struct Case {
        IniFileForm form;
        std::string filler;
    };
    for (const Case& c : {Case{IniFileForm::gbk, " "}, Case{IniFileForm::utf8WithoutMark, " "},
                          Case{IniFileForm::utf16LittleEndian, std::string(" \0", 2)},
                          Case{IniFileForm::utf16BigEndian, std::string("\0 ", 2)}}) {
        TestProgram run;
        const std::string lines = "[菜单配置]\r\n保持前端=假\r\n";
        run.fake.fileStore.files[run.fake.settingsPath()] =
            encodeIniFile({c.form, c.form == IniFileForm::gbk ? *utf8ToGbk(lines) : lines, {}});
        run.fake.fileStore.noTemporary = true;
        syncSettings(run.program, true);
        EXPECT_EQ(run.fake.fileStore.rewrites, 1);
        EXPECT_EQ(run.fake.fileStore.lastFiller, c.filler);
    }
    // What a crash before the cut leaves, the new bytes and a run of filler, reads as the new file.
    writeFile("[菜单配置]\n保持前端=假\n随系统启动=假");
    const std::string padded = *fake.settingsBytes() + std::string(40, ' ');
    fake.fileStore.files[fake.settingsPath()] = padded;
    syncSettings(program, false);
    EXPECT_FALSE(program.menu.menuKeepOnTop.checked);
    EXPECT_FALSE(program.menu.menuStartWithSystem.checked) << "the last value's trailing filler is a blank";
}

TEST_F(SettingsTest, ATemporaryNameHeldByAFolderIsNamedInTheMessage) {
    writeFile("[菜单配置]\n保持前端=假\n");
    const std::string old = *fake.settingsBytes();
    fake.fileStore.folderInTheWay = true;
    syncSettings(program, true);
    EXPECT_EQ(fake.settingsBytes(), old);
    EXPECT_THAT(fake.problems,
                ElementsAre("Fonika: the settings were not saved: C:\\Program Files\\Fonika\\Fonika.ini.saving, where "
                            "the save makes its new file before it replaces C:\\Program Files\\Fonika\\Fonika.ini, is a "
                            "folder; nothing on disk was changed."));
}

TEST_F(SettingsTest, AFolderThatTakesNoTemporaryFileGetsTheFileRewrittenInPlaceOnlyWhenTheFileMayBeWritten) {
    // A file this user may not write is not even tried: the user hears that the folder takes no
    // new file, which is what to change, not that the file could not be written.
    const std::string noFolder =
        "Fonika: the settings were not saved: no file can be made in the folder of "
        "C:\\Program Files\\Fonika\\Fonika.ini (Permission denied).";
    struct Case {
        const char* name;
        bool fileThere;
        bool fileWritable;
        bool saved;
    };
    for (const Case& c : {Case{"a file that may be written", true, true, true},
                          Case{"a file this user may not write", true, false, false},
                          Case{"no file yet", false, true, false}}) {
        TestProgram run;
        if (c.fileThere) run.fake.fileStore.files[run.fake.settingsPath()] = *utf8ToGbk("[菜单配置]\r\n保持前端=假\r\n");
        if (!c.fileWritable) run.fake.fileStore.unwritable.insert(run.fake.settingsPath());
        run.fake.fileStore.noTemporary = true;
        const auto before = run.fake.settingsBytes();
        syncSettings(run.program, true);
        EXPECT_EQ(run.fake.fileStore.rewrites, c.saved ? 1 : 0) << c.name;
        if (c.saved) {
            EXPECT_THAT(gbkToUtf8(run.fake.settingsBytes().value_or("")),
                        StartsWith("[菜单配置]\r\n保持前端=真\r\n移过时发音=真"))
                << c.name;
            EXPECT_TRUE(run.fake.problems.empty()) << c.name;
        } else {
            EXPECT_EQ(run.fake.settingsBytes(), before) << c.name;
            EXPECT_THAT(run.fake.problems, ElementsAre(noFolder)) << c.name;
        }
    }
}

TEST_F(SettingsTest, AReadOnlyFileIsReadButNotReplaced) {
    writeFile("[菜单配置]\n保持前端=假\n");
    const std::string old = *fake.settingsBytes();
    fake.fileStore.readOnly.insert(fake.settingsPath());
    syncSettings(program, false);
    EXPECT_FALSE(program.menu.menuKeepOnTop.checked);
    syncSettings(program, true);
    EXPECT_EQ(fake.settingsBytes(), old);
    EXPECT_THAT(fake.problems, ElementsAre("Fonika: the settings were not saved: C:\\Program Files\\Fonika\\Fonika.ini "
                                           "is read-only."));
}

TEST_F(SettingsTest, AStartEntryThatCannotBeWrittenIsReportedAndTheMarkStays) {
    fake.startEntryProblem = "no autostart folder";
    syncSettings(program, false);
    EXPECT_TRUE(program.menu.menuStartWithSystem.checked);
    EXPECT_THAT(fake.problems, ElementsAre("Fonika: the start entry was not written: no autostart folder."));
    program.menu.menuStartWithSystem.checked = false;
    applyStartWithSystem(program);
    EXPECT_EQ(fake.problems.back(), "Fonika: the start entry was not removed: no autostart folder.");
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
