// The window thread's message loop, waits, the screen and the facts of the process.
// Implements: MessageLoopPort (PeekMessageW/TranslateMessage/DispatchMessageW until the queue is
// empty, leaving WM_QUIT queued; Sleep; a GetMessageW loop), ScreenPort (GetCursorPos,
// GetSystemMetrics SM_CXSCREEN/SM_CYSCREEN) and ProcessPort (GetCommandLineW split by the core's
// rules, GetModuleFileNameW fixed at start, no folder of the user's own for the settings (they
// live beside the exe), problems through OutputDebugStringW, and the end of the program: the main
// window is destroyed, which removes the notification icon, then ExitProcess).
// Does not: translate accelerators or dialog keys (the program has none).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "platform/ports.h"
#include "platform/win32/main_window.h"

namespace fonika::win32 {

class MessageLoop final : public MessageLoopPort {
public:
    void processPendingMessages() override;
    void sleepMs(std::int32_t milliseconds) override;
    int runMessageLoop() override;
};

class Screen final : public ScreenPort {
public:
    std::int32_t cursorScreenX() const override;
    std::int32_t cursorScreenY() const override;
    std::int32_t screenWidth() const override { return GetSystemMetrics(SM_CXSCREEN); }
    std::int32_t screenHeight() const override { return GetSystemMetrics(SM_CYSCREEN); }
};

class Process final : public ProcessPort {
public:
    explicit Process(MainWindow& mainWindow);
    std::vector<std::string> commandLineArguments() const override;
    std::string executableDirectory() const override { return directory_; }
    std::string executableFileName() const override { return fileName_; }
    char pathSeparator() const override { return '\\'; }
    std::optional<std::string> userSettingsDirectory() const override { return std::nullopt; }
    void reportProblem(std::string_view line) override;
    void reportFatalProblem(std::string_view line) override;
    [[noreturn]] void exitProcess(int exitCode) override;

private:
    MainWindow& mainWindow_;
    std::string directory_;
    std::string fileName_;
};

}  // namespace fonika::win32
