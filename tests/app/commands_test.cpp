// The context menu and its commands, the notification icon's events, help and about.
#include "app/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chart/pointer.h"
#include "app/help_about.h"
#include "settings/settings_file.h"
#include "settings/start_with_system.h"
#include "shell/notify_icon.h"
#include "support/fake_platform.h"
#include "ui/window_designs.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.main.load();
        fake.calls.clear();
    }
    void choose(const std::string& caption) {
        fake.chooseMenuCaption(caption);
        popUpContextMenu(program);
    }

    TestProgram t;
    FakePlatform& fake = t.fake;
    Program& program = t.program;
};

TEST_F(CommandsTest, TheMenuShowsTheChildrenInOrderWithMarksSeparatorsAndIndentedCtrlItems) {
    program.menu.menuClickPopup.checked = false;
    fake.pointerX = 640;
    fake.pointerY = 480;
    popUpContextMenu(program);
    EXPECT_THAT(fake.calls, ElementsAre("menu 643,483"));
    std::vector<std::string> shown;
    for (const MenuEntry& e : fake.lastMenu) {
        shown.push_back(e.separator ? "-" : (e.checked ? "[x]" : "[ ]") + e.caption);
    }
    EXPECT_THAT(shown, ElementsAre("[x]移过时发音", "[x] Ctrl键时忽略", "-", "[x]移过时弹出", "[x] Ctrl键时忽略",
                                   "-", "[x]点击时发音", "[x] Ctrl键时忽略", "-", "[ ]点击时弹出",
                                   "[x] Ctrl键时忽略", "-", "[x]保持前端", "[x]Esc键退出", "[x]随系统启动", "-",
                                   "[ ]帮助", "[ ]关于", "-", "[ ]取消菜单", "[ ]退出"));
    for (std::size_t n = 0; n < fake.lastMenu.size(); ++n) {
        EXPECT_EQ(fake.lastMenu[n].id, static_cast<std::int32_t>(n + 1));
        EXPECT_FALSE(fake.lastMenu[n].disabled);
    }
}

TEST_F(CommandsTest, HiddenItemsAreLeftOutAndDisabledOnesGreyed) {
    program.menu.menuHelp.visible = false;
    program.menu.menuAbout.disabled = true;
    popUpContextMenu(program);
    ASSERT_EQ(fake.lastMenu.size(), 20U);
    EXPECT_EQ(fake.lastMenu[16].caption, "关于");
    EXPECT_TRUE(fake.lastMenu[16].disabled);
    EXPECT_EQ(fake.lastMenu[16].id, 18) << "ids stay those of the items";
}

TEST_F(CommandsTest, EverySettingChosenTwiceReturnsToItsFirstStateAndWritesNoFile) {
    for (MenuItem* item : program.menu.settingItems()) {
        const bool first = item->checked;
        fake.menuChoice = [&](const std::vector<MenuEntry>&) { return menuIdOf(program.menu, *item); };
        popUpContextMenu(program);
        EXPECT_NE(item->checked, first) << item->name;
        popUpContextMenu(program);
        EXPECT_EQ(item->checked, first) << item->name;
    }
    EXPECT_FALSE(fake.settingsBytes());
    EXPECT_EQ(fake.log.count("file.replace Fonika.ini"), 0U);
}

TEST_F(CommandsTest, ThreeTogglesApplyTheirNewStateAtOnce) {
    choose("保持前端");
    EXPECT_FALSE(fake.main.alwaysOnTop);
    choose("保持前端");
    EXPECT_TRUE(fake.main.alwaysOnTop);
    choose("Esc键退出");
    EXPECT_FALSE(fake.main.escCloses);
    choose("Esc键退出");
    EXPECT_TRUE(fake.main.escCloses);
    fake.startEntry = StartEntry{};
    choose("随系统启动");
    EXPECT_FALSE(fake.startEntry) << "unchecked: the entry is gone at once";
    choose("随系统启动");
    ASSERT_TRUE(fake.startEntry) << "checked again: back at once";
    EXPECT_EQ(fake.startEntry->executablePath, "C:\\Program Files\\Fonika\\Fonika.exe");
    EXPECT_EQ(fake.startEntry->argument, "隐藏");
    // The plain toggles change nothing but the mark (of which a tray that shows the menu itself
    // hears, as of every toggle).
    fake.calls.clear();
    choose("移过时发音");
    EXPECT_THAT(fake.calls, ElementsAre("menu 103,103", "icon.menuChanged"));
}

TEST_F(CommandsTest, TheMenusThreePixelsGrowWithTheScreenUnderThePointer) {
    fake.pointerX = 640;
    fake.pointerY = 480;
    for (const auto& [dpi, at] : {std::pair{120, "menu 644,484"}, std::pair{144, "menu 644,484"},
                                  std::pair{192, "menu 646,486"}, std::pair{96, "menu 643,483"}}) {
        fake.scale = DisplayScale{dpi};
        fake.calls.clear();
        popUpContextMenu(program);
        EXPECT_THAT(fake.calls, ElementsAre(at)) << dpi << " dpi";
    }
}

TEST_F(CommandsTest, CancelAndDismissChangeNothing) {
    choose("取消菜单");
    fake.menuChoice = nullptr;
    popUpContextMenu(program);
    EXPECT_THAT(fake.calls, ElementsAre("menu 103,103", "menu 103,103"));
    for (MenuItem* item : program.menu.settingItems()) EXPECT_TRUE(item->checked);
}

TEST_F(CommandsTest, ExitSavesAllElevenKeysThenEndsWithCodeZero) {
    program.menu.menuHoverPopup.checked = false;
    fake.chooseMenuCaption("退出");
    try {
        popUpContextMenu(program);
        FAIL() << "exit returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_THAT(fake.calls, ElementsAre("menu 103,103", "file.replace Fonika.ini", "exit 0"));
    ASSERT_TRUE(fake.settingsBytes());
    EXPECT_EQ(fake.fileStore.replacements, 1);
}

TEST_F(CommandsTest, ExitRemovesTheIconItselfBeforeTheProcessEnds) {
    // The process ends at once and destroys no window, so no window's going removes the icon.
    installNotifyIcon(program, notifyIconTip);
    fake.chooseMenuCaption("退出");
    fake.calls.clear();
    EXPECT_THROW(popUpContextMenu(program), ProgramExit);
    EXPECT_THAT(fake.calls, ElementsAre("menu 103,103", "file.replace Fonika.ini", "icon.hide", "exit 0"));
    EXPECT_FALSE(fake.icon);
}

TEST_F(CommandsTest, HelpShowsTheFourParagraphsInTheMessageBox) {
    choose("帮助");
    EXPECT_EQ(fake.lastMessageCaption, "信息：");
    const std::string& text = fake.lastMessageText;
    EXPECT_EQ(text.rfind(
                  "一款英语国际音标学习工具，提供了 48 个常用音标的读音和发音嘴型文字说明以及每个音标所对应的词组。"
                  "\r\n\r\n滑过或点击音标可以发出其读音或弹出音标信息（右键可设置）\r\n\r\n"
                  "点击左边的“清辅音”，则连续朗读所有清辅音，点击“浊辅音”，连续朗读所有浊辅音，点击“辅音”，"
                  "连续朗读所有的清辅音和浊辅音，点击“元音”（长元音、短元音和双元音）雷同\r\n\r\n",
                  0),
              0U);
    // Exactly four paragraphs, no other line break, none at the end.
    std::size_t breaks = 0;
    for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4)) ++breaks;
    EXPECT_EQ(breaks, 3U);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(text.find("设置在关闭程序时保存在程序目录下的 Fonika.ini 中。"), std::string::npos)
        << "without a folder of the user's the settings live beside the program";
}

TEST_F(CommandsTest, HelpNamesTheUsersSettingsFileWhereThePlatformHasOne) {
    fake.userDirectory = "C:\\Users\\学生\\AppData\\Roaming\\Fonika";
    choose("帮助");
    EXPECT_NE(fake.lastMessageText.find("设置在关闭程序时保存在 C:\\Users\\学生\\AppData\\Roaming\\Fonika\\Fonika.ini "
                                        "中（程序目录下若有可写的 Fonika.ini，则保存在其中）。"),
              std::string::npos)
        << fake.lastMessageText;
}

TEST_F(CommandsTest, WhileTheHelpBoxIsOpenTheChartStillAnswers) {
    buildHotSpots(program.spots);
    fake.post([&] { onChartPointerMoved(program, 175, 130, 0); });
    choose("帮助");
    EXPECT_EQ(fake.log.count("play 1"), 1U);
}

TEST_F(CommandsTest, AboutOpensOneWindowAndBringsBackAnExistingOne) {
    choose("关于");
    EXPECT_TRUE(fake.about.created);
    EXPECT_EQ(fake.about.design, &aboutWindowDesign());
    choose("关于");
    fake.about.minimised = true;
    choose("关于");
    EXPECT_THAT(fake.log.startingWith("about"), ElementsAre("about.open", "about.activate", "about.restore"));
}

TEST_F(CommandsTest, AboutClosesOnABackgroundPressAndIsDraggedByThePicture) {
    showAbout(program);
    onAboutPicturePressed(program);
    EXPECT_TRUE(fake.about.created);
    onAboutBackgroundPressed(program);
    EXPECT_FALSE(fake.about.created);
    EXPECT_THAT(fake.log.startingWith("about"), ElementsAre("about.open", "about.drag", "about.close"));
    showAbout(program);  // and it can be opened again
    EXPECT_TRUE(fake.about.created);
}

TEST_F(CommandsTest, TheIconsLeftPressTogglesTheWindowAndItsRightReleaseOpensTheMenu) {
    onNotifyIconMouse(program, 0x0201);
    EXPECT_TRUE(fake.main.visible);
    onNotifyIconMouse(program, 0x0201);
    EXPECT_FALSE(fake.main.visible);
    EXPECT_THAT(fake.calls, ElementsAre("main.front", "main.visible 0")) << "no menu on a press";
    fake.calls.clear();
    onNotifyIconMouse(program, 0x0205);
    EXPECT_THAT(fake.calls, ElementsAre("menu 103,103")) << "the menu, and the window left as it was";
}

TEST_F(CommandsTest, TheMenuATrayShowsItselfIsTheContextMenuAndAChoiceInItRunsTheItemsCommand) {
    program.menu.menuHoverPopup.checked = false;
    popUpContextMenu(program);  // dismissed
    EXPECT_EQ(notifyIconMenuEntries(program), fake.lastMenu) << "the same entries, ids and marks";
    std::vector<std::string> checkable;
    for (const MenuEntry& e : notifyIconMenuEntries(program)) {
        if (e.checkable) checkable.push_back(e.caption);
    }
    EXPECT_THAT(checkable, ElementsAre("移过时发音", " Ctrl键时忽略", "移过时弹出", " Ctrl键时忽略", "点击时发音",
                                       " Ctrl键时忽略", "点击时弹出", " Ctrl键时忽略", "保持前端", "Esc键退出",
                                       "随系统启动"))
        << "the eleven settings, unchecked ones too";

    fake.calls.clear();
    onNotifyIconMenuChosen(program, *menuIdOf(program.menu, program.menu.menuKeepOnTop));
    EXPECT_THAT(fake.calls, ElementsAre("main.onTop 0", "icon.menuChanged")) << "applied, and the tray told";
    const auto onTop = *menuIdOf(program.menu, program.menu.menuKeepOnTop);
    EXPECT_FALSE(notifyIconMenuEntries(program)[static_cast<std::size_t>(onTop - 1)].checked);

    fake.calls.clear();
    onNotifyIconMenuChosen(program, *menuIdOf(program.menu, program.menu.menuHelp));
    EXPECT_EQ(fake.log.count("message 信息："), 1U) << "a command runs as from the context menu";
    fake.calls.clear();
    for (const std::int32_t nothing : {0, -1, 22, *menuIdOf(program.menu, program.menu.menuSep1),
                                       *menuIdOf(program.menu, program.menu.menuCancel)}) {
        onNotifyIconMenuChosen(program, nothing);
    }
    EXPECT_THAT(fake.calls, IsEmpty());
    EXPECT_THROW(onNotifyIconMenuChosen(program, *menuIdOf(program.menu, program.menu.menuExit)), ProgramExit);
    EXPECT_EQ(fake.log.count("file.replace Fonika.ini"), 1U) << "退出 saved the settings";
}

// Showing means restored and in front: a window that is minimised, or that another window covers,
// comes to the front rather than going; only one the user sees whole is hidden.
TEST_F(CommandsTest, TheIconsLeftPressBringsTheWindowToTheFrontUnlessItIsShownInFront) {
    struct Case {
        const char* name;
        bool visible, minimised, covered;
        const char* call;
    };
    for (const Case& c : {Case{"hidden", false, false, false, "main.front"},
                          Case{"minimised", true, true, false, "main.front"},
                          Case{"covered by another window", true, false, true, "main.front"},
                          Case{"minimised and covered", true, true, true, "main.front"},
                          Case{"shown in front", true, false, false, "main.visible 0"}}) {
        fake.main.visible = c.visible;
        fake.main.minimised = c.minimised;
        fake.main.covered = c.covered;
        fake.calls.clear();
        onNotifyIconMouse(program, notifyIconLeftButtonDown);
        EXPECT_THAT(fake.calls, ElementsAre(c.call)) << c.name;
        const bool shown = std::string(c.call) == "main.front";
        EXPECT_EQ(fake.main.visible, shown) << c.name;
        EXPECT_FALSE(fake.main.isMinimised()) << c.name;
        EXPECT_FALSE(fake.main.isCovered()) << c.name;
    }
}

TEST_F(CommandsTest, EveryOtherMouseMessageOfTheIconDoesNothing) {
    // The shell reports every mouse message over the icon; moves come all the time.
    for (const std::int32_t message : {0x0200, 0x0202, 0x0203, 0x0204, 0x0206, 0x0207, 0x0208, 0x0209, 0}) {
        onNotifyIconMouse(program, message);
        EXPECT_THAT(fake.calls, IsEmpty()) << std::hex << message;
    }
    EXPECT_FALSE(fake.main.visible);
}

TEST_F(CommandsTest, TheStartEntryNamesTheRunningExecutableWhateverItsPath) {
    fake.exeDirectory = "C:\\Program Files (x86)\\英语 音标";
    fake.exeName = "Fonika 1.2.exe";
    const StartEntry e = startEntryFor(program);
    EXPECT_EQ(e.executablePath, "C:\\Program Files (x86)\\英语 音标\\Fonika 1.2.exe");
    EXPECT_EQ(e.name, "Tavimo(Qira)");
    EXPECT_EQ(e.argument, "隐藏");
    // Moved and renamed: the next entry follows the copy that writes it.
    fake.exeDirectory = "D:\\tools";
    fake.exeName = "f.exe";
    EXPECT_EQ(startEntryFor(program).executablePath, "D:\\tools\\f.exe");
}

TEST_F(CommandsTest, TheStartEntryIsWrittenEvenWhenItAlreadyHoldsTheSameText) {
    applyStartWithSystem(program);
    applyStartWithSystem(program);
    EXPECT_EQ(fake.log.startingWith("start.write").size(), 2U);
}

TEST_F(CommandsTest, AboutLinksOpenWebAddressesAndMailWithTheMailtoScheme) {
    int links = 0;
    for (const AboutControl& c : aboutWindowDesign().controls) {
        if (c.kind != AboutControlKind::hyperlink) continue;
        ++links;
        const std::string open = linkOpenText(c);
        if (c.linkKind == LinkKind::email) {
            EXPECT_EQ(open, "mailto:" + std::string(c.target)) << c.name;
        } else {
            EXPECT_EQ(open.rfind("https://", 0), 0U) << c.name;
        }
    }
    EXPECT_EQ(links, 6);
}

}  // namespace
}  // namespace fonika::test
