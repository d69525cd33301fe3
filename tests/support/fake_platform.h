// The in-memory adapter: every port of the program, recording each call in one ordered log, with
// the state a test wants to look at. Tests post "user" events that are delivered inside the next
// processPendingMessages (or a later one), so that re-entrant runs are deterministic.
//
// The call log uses short texts:
//   clear | rect L,T,R,B | pen #RRGGBB | cursor hand|arrow
//   play N | play ? | stop | sleep N | pump
//   card.load | card.picture N | card.move X,Y | card.show | card.hide | card.drag
//   main.load | main.visible 0|1 | main.onTop 0|1 | main.escCloses 0|1 | main.size W,H
//   loop | menu X,Y | message CAPTION | about.open | about.restore | about.activate | about.close |
//   about.drag | file.read NAME | file.replace NAME | file.rewrite NAME | start.write "PATH" ARGUMENT |
//   start.remove | icon.show TIP | icon.hide | icon.menuChanged | exit N | problem LINE | fatal LINE |
//   main.front | copies.claim | copies.askToShow
// where NAME is the file's name without its folder, and "play N" is the mixer starting clip N.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "program/program.h"

namespace fonika::test {

// Thrown by exitProcess: the process would end here.
struct ProgramExit {
    int code;
};

struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    // The calls that start with the prefix, in order (e.g. "play").
    std::vector<std::string> startingWith(const std::string& prefix) const;
    std::size_t count(const std::string& call) const;
};

// Files in memory, with the odd things a real disk holds: links, things that are no regular file,
// read-only files, a folder that takes no temporary file, a full disk.
class MemoryFileStore final : public FileStorePort {
public:
    // Reads and writes go into the log when one is given (by name: "file.read Fonika.ini").
    explicit MemoryFileStore(CallLog* log = nullptr) : log_(log) {}

    FileFacts inspect(const std::string& path) override;
    FileRead readFile(const std::string& path, std::size_t limit) override;
    // Like rename(): a link at the path is replaced by the new file.
    FileWrite replaceFile(const std::string& path, std::string_view bytes) override;
    FileWrite rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) override;

    std::map<std::string, std::string> files;  // regular files
    std::map<std::string, std::string> links;  // symbolic links: path -> where they point
    std::set<std::string> others;              // folders, devices, FIFOs
    std::set<std::string> readOnly;            // files whose owner's write permission is off
    std::set<std::string> unwritable;          // files this process may not open for writing
    bool failWrites = false;                   // every write fails, as on a full disk
    bool noTemporary = false;                  // the folder takes no temporary file
    int reads = 0;
    int replacements = 0;
    int rewrites = 0;  // rewrites in place asked for, refused ones included
    std::string lastFiller;  // what the last rewrite was told to pad with
    // The temporary file's name held by a folder: every replacement fails, naming it.
    bool folderInTheWay = false;

private:
    std::string resolve(const std::string& path) const;
    void note(const char* what, const std::string& path);
    CallLog* log_;
};

class FakeChartPanel final : public ChartPanelPort {
public:
    explicit FakeChartPanel(CallLog& log) : log_(log) {}
    void clear() override;
    void drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void setPenColour(Colour colour) override;
    PointerShape cursor() const override { return shape; }
    void setCursor(PointerShape s) override;
    Size size() const override { return shown; }
    Size shown{530, 459};  // on the screen: scaled on a scaled screen

    PointerShape shape = PointerShape::arrow;
    Colour pen{255, 0, 0};
    // What the panel shows now: the rectangle drawn since the last clear, with its colour.
    struct Frame {
        std::int32_t left, top, right, bottom;
        Colour colour;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    std::optional<Frame> frame;

private:
    CallLog& log_;
};

class FakeMainWindow final : public MainWindowPort {
public:
    explicit FakeMainWindow(CallLog& log) : log_(log) {}
    void load() override;
    bool exists() const override { return created; }
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override;
    void setAlwaysOnTop(bool onTop) override;
    void setEscCloses(bool on) override;
    Size outerSize() const override { return outer; }
    Size clientSize() const override { return {outer.width - frameExtra.width, outer.height - frameExtra.height}; }
    void setOuterSize(Size s) override;
    bool isMinimised() const override { return visible && minimised; }
    bool isCovered() const override { return visible && covered; }
    void showInFront() override;

    bool created = false;
    bool minimised = false;
    bool covered = false;
    bool failLoad = false;  // the window cannot be made: load() leaves none
    bool visible = false;
    bool alwaysOnTop = false;
    bool escCloses = true;
    Size outer{536, 488};
    Size frameExtra{8, 34};  // frame and title bar: outer minus client

private:
    CallLog& log_;
};

class FakeCardWindow final : public CardWindowPort {
public:
    explicit FakeCardWindow(CallLog& log) : log_(log) {}
    void load() override;
    bool exists() const override { return created; }
    void setPicture(PictureBytes gif) override;
    Size outerSize() const override { return outer; }
    void move(std::int32_t l, std::int32_t t) override;
    void show() override;
    void hide() override;
    bool isVisible() const override { return visible; }
    void dragWithPointer() override;

    bool created = false;
    bool visible = false;
    std::int32_t picture = 0;  // phoneme index of the picture, 0 for none
    std::int32_t left = 0, top = 0;
    Size outer{309, 314};
    // Where the user lets go of the card when it is dragged; unset, it is dropped where it was.
    std::optional<std::pair<std::int32_t, std::int32_t>> dropAt;

private:
    CallLog& log_;
};

class FakeAboutWindow final : public AboutWindowPort {
public:
    explicit FakeAboutWindow(CallLog& log) : log_(log) {}
    bool exists() const override { return created; }
    void open(const AboutWindowDesign& d) override;
    bool isMinimised() const override { return minimised; }
    void restore() override;
    void activate() override;
    void closeLater() override;
    void dragWithPointer() override;

    bool created = false;
    bool minimised = false;
    const AboutWindowDesign* design = nullptr;

private:
    CallLog& log_;
};

class FakePlatform final : public MenuPort,
                           public MessageBoxPort,
                           public SoundOutputPort,
                           public MessageLoopPort,
                           public ScreenPort,
                           public ProcessPort,
                           public StartEntryPort,
                           public TrayIconPort,
                           public OtherCopiesPort {
public:
    Ports ports();

    CallLog log;
    std::vector<std::string>& calls = log.calls;
    FakeChartPanel panel{log};
    FakeMainWindow main{log};
    FakeCardWindow card{log};
    FakeAboutWindow about{log};

    // ---- events ----
    // Delivered inside the next processPendingMessages (or runMessageLoop).
    void post(std::function<void()> event);
    // Delivered inside the processPendingMessages call that is the n-th from now (1 = next).
    void postAtPump(int n, std::function<void()> event);
    int pumps = 0;

    // ---- menu ----
    std::optional<std::int32_t> popUpMenu(const std::vector<MenuEntry>& entries, std::int32_t left,
                                          std::int32_t top) override;
    // Chooses from the shown entries; unset, the menu is dismissed.
    std::function<std::optional<std::int32_t>(const std::vector<MenuEntry>&)> menuChoice;
    std::vector<MenuEntry> lastMenu;
    void chooseMenuCaption(const std::string& caption);  // the next menus choose this entry

    // ---- message box ----
    void showMessage(std::string_view text, std::string_view caption) override;
    std::string lastMessageText;
    std::string lastMessageCaption;

    // ---- sound output: what the program's mixer starts and stops ----
    void attach(Mixer& m) override { mixer = &m; }
    void detach() override { mixer = nullptr; }
    void clipStarted(Bytes clip) override;
    void clipsStopped() override;
    Mixer* mixer = nullptr;  // the program's, while attached

    // ---- timing ----
    void processPendingMessages() override;
    void sleepMs(std::int32_t milliseconds) override;
    int runMessageLoop() override;
    bool quitPosted = false;
    int loopExitCode = 0;  // what the loop returns once the quit request ends it

    // ---- screen ----
    std::int32_t cursorScreenX() const override { return pointerX; }
    std::int32_t cursorScreenY() const override { return pointerY; }
    std::int32_t screenWidth() const override { return screenW; }
    std::int32_t screenHeight() const override { return screenH; }
    DisplayScale scaleAtCursor() const override { return scale; }
    std::int32_t pointerX = 100, pointerY = 100;
    std::int32_t screenW = 1024, screenH = 768;
    DisplayScale scale;  // 96 dpi

    // ---- process ----
    std::vector<std::string> commandLineArguments() const override { return arguments; }
    std::string executableDirectory() const override { return exeDirectory; }
    std::string executableFileName() const override { return exeName; }
    char pathSeparator() const override { return '\\'; }
    std::optional<std::string> userSettingsDirectory() const override { return userDirectory; }
    void reportProblem(std::string_view line) override;
    void reportFatalProblem(std::string_view line) override;
    void exitProcess(int exitCode) override;
    std::vector<std::string> arguments;
    std::string exeDirectory = "C:\\Program Files\\Fonika";
    std::string exeName = "Fonika.exe";
    std::optional<std::string> userDirectory;  // none: the settings live beside the executable
    std::vector<std::string> problems;          // every line reported, in order
    std::vector<std::string> fatalProblems;     // every line reported as ending the program

    // ---- files: where the program keeps its settings file ----
    MemoryFileStore fileStore{&log};
    std::string settingsPath() const { return exeDirectory + "\\Fonika.ini"; }
    // The settings file's bytes, or nothing when it was never written.
    std::optional<std::string> settingsBytes() const;

    // ---- start entry ----
    Problem writeStartEntry(const StartEntry& entry) override;
    Problem removeStartEntry(const StartEntry& entry) override;
    std::optional<StartEntry> startEntry;
    Problem startEntryProblem;  // set: writing and removing fail with it, and change nothing
    bool entryOnlyOnRequest() const override { return entriesOnlyOnRequest; }
    bool entriesOnlyOnRequest = false;  // as on Windows; true as a desktop's autostart folder

    // ---- notification icon ----
    void showIcon(std::string_view tip) override;
    void hideIcon() override;
    void menuMarksChanged() override;
    std::optional<std::string> icon;  // the tip of the icon shown
    int iconShows = 0;

    // ---- other copies ----
    bool becomeFirstCopy() override;
    void askFirstCopyToShow() override;
    bool anotherCopyRuns = false;  // true: this start is a later one

private:
    std::deque<std::function<void()>> queue_;
    std::map<int, std::vector<std::function<void()>>> scheduled_;
};

// ---- the platform's part of events, as a window system would deliver them ----

// A close request to the main window: the handler runs; when it allows the close the window and
// the windows it owns are destroyed (the core hears that the window is going) and the loop is
// asked to quit.
void requestMainWindowClose(FakePlatform& fake, Program& program);

// A test's own program: the fake's ports bound to a fresh program-wide state.
struct TestProgram {
    FakePlatform fake;
    Program program{fake.ports()};
};

}  // namespace fonika::test
