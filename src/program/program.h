// The program-wide state: one plain struct, created at start and released at exit. The program
// makes one; every test makes its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "program/hot_spots.h"
#include "platform/ports.h"
#include "ui/menu.h"

namespace fonika {

// Every port the logic uses, bound once at start.
struct Ports {
    MainWindowPort& mainWindow;
    ChartPanelPort& chartPanel;
    CardWindowPort& cardWindow;
    AboutWindowPort& aboutWindow;
    MenuPort& menu;
    MessageBoxPort& messageBox;
    SoundPort& sound;
    MessageLoopPort& loop;
    ScreenPort& screen;
    ProcessPort& process;
    SettingsFilePort& settingsFile;
    StartEntryPort& startEntry;
    TrayIconPort& trayIcon;
};

struct Program {
    explicit Program(const Ports& boundPorts) : ports(boundPorts) {}

    Ports ports;

    // The chart: filled once when the main window is created.
    HotSpotTables spots;

    // The hot spot that the previous pointer event hit (symbol or category alike), 0 for none.
    std::int32_t lastSpotIndex = 0;
    // Asks a running category read-aloud to end after its current wait.
    bool readAloudStop = false;
    // Keeps the card once when it next loses the focus (a repeated press on the same symbol).
    bool keepCardOnce = false;

    // The context menu; its check marks are the live settings.
    MenuTree menu;

    // The notification-area icon's tip while the icon is shown (from the main window's creation
    // until it goes); nothing before and after.
    std::optional<std::string> shownIconTip;
};

}  // namespace fonika
