// The program-wide state: one plain struct, created at start and released at exit. The program
// makes one; every test makes its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mixer/mixer.h"
#include "platform/ports.h"
#include "program/hot_spots.h"
#include "ui/menu.h"

namespace fonika {

// Every port the logic uses, bound once at start: what the platform supplies.
struct Ports {
    MainWindowPort& mainWindow;
    ChartPanelPort& chartPanel;
    CardWindowPort& cardWindow;
    AboutWindowPort& aboutWindow;
    MenuPort& menu;
    MessageBoxPort& messageBox;
    SoundOutputPort& soundOutput;
    MessageLoopPort& loop;
    ScreenPort& screen;
    ProcessPort& process;
    FileStorePort& files;
    StartEntryPort& startEntry;
    TrayIconPort& trayIcon;
    OtherCopiesPort& copies;
};

struct Program;

// How an adapter reaches the program that its events go to. It is made before the adapters, each
// adapter that reports events is given it when it is made, and the program binds itself to it
// when it is made. Every event comes from a window that runProgram makes later still, so an
// adapter always finds the program there.
class ProgramBinding {
public:
    // The bound program. No program bound is a fault in the wiring: the process ends with a
    // message rather than run on with events going nowhere.
    Program& program() const {
        if (program_ == nullptr) unbound();
        return *program_;
    }

private:
    friend struct Program;
    [[noreturn]] static void unbound();
    Program* program_ = nullptr;
};

struct Program {
    // A program whose events come from the test or benchmark that made it.
    explicit Program(const Ports& boundPorts) : ports(boundPorts) { ports.soundOutput.attach(mixer); }
    // The program of a real platform: its adapters' events reach it through the binding.
    Program(const Ports& boundPorts, ProgramBinding& binding) : ports(boundPorts), binding_(&binding) {
        binding.program_ = this;
        ports.soundOutput.attach(mixer);
    }
    // The output lets go of the mixer before the mixer goes.
    ~Program() {
        ports.soundOutput.detach();
        if (binding_ != nullptr) binding_->program_ = nullptr;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Ports ports;

    // The program's sound: every clip plays as a voice of this mixer, which the sound output pulls.
    Mixer mixer{&ports.soundOutput};

    // The chart: filled once when the main window is created.
    HotSpotTables spots;

    // The hot spot that the previous pointer event hit (symbol or category alike), 0 for none.
    std::int32_t lastSpotIndex = 0;
    // Asks a running category read-aloud to end after its current wait.
    bool readAloudStop = false;
    // The category whose read-aloud a label press is about to start once it has handled what came
    // in with it; a later label press handled meanwhile replaces it. 0 while no press is waiting.
    std::int32_t pendingCategory = 0;
    // Keeps the card once when it next loses the focus (a repeated press on the same symbol).
    bool keepCardOnce = false;

    // The context menu; its check marks are the live settings. As it is made, every setting is
    // on (the defaults of a first start), except start with the system where the platform makes
    // start entries only at the user's request: there nothing starts at log-on until the user
    // checks 随系统启动.
    MenuTree menu = menuAsMade(ports.startEntry);

    // The notification-area icon's tip while the icon is shown (from the main window's creation
    // until it goes); nothing before and after.
    std::optional<std::string> shownIconTip;

private:
    static MenuTree menuAsMade(const StartEntryPort& startEntry) {
        MenuTree made;
        made.menuStartWithSystem.checked = !startEntry.entryOnlyOnRequest();
        return made;
    }

    ProgramBinding* binding_ = nullptr;
};

}  // namespace fonika
