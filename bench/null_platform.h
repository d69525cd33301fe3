// Ports that do nothing, for benchmarks: the cost measured is the program's own.
#pragma once

#include "program/program.h"
#include "ui/window_designs.h"

namespace fonika::bench {

class NullPlatform final : public ChartPanelPort,
                           public MenuPort,
                           public MessageBoxPort,
                           public SoundOutputPort,
                           public MessageLoopPort,
                           public ScreenPort,
                           public ProcessPort,
                           public FileStorePort,
                           public StartEntryPort,
                           public TrayIconPort,
                           public OtherCopiesPort {
public:
    struct Window final : MainWindowPort {
        void load() override {}
        bool exists() const override { return true; }
        bool isVisible() const override { return true; }
        void setVisible(bool) override {}
        void setAlwaysOnTop(bool) override {}
        void setEscCloses(bool) override {}
        Size outerSize() const override { return {536, 488}; }
        Size clientSize() const override { return {530, 459}; }
        void setOuterSize(Size) override {}
        bool isMinimised() const override { return false; }
        bool isCovered() const override { return false; }
        void showInFront() override {}
    } main;
    struct Card final : CardWindowPort {
        void load() override {}
        bool exists() const override { return true; }
        void setPicture(PictureBytes) override {}
        Size outerSize() const override { return {309, 314}; }
        void move(std::int32_t, std::int32_t) override {}
        void show() override {}
        void hide() override {}
        bool isVisible() const override { return false; }
        void dragWithPointer() override {}
    } card;
    struct About final : AboutWindowPort {
        bool exists() const override { return false; }
        void open(const AboutWindowDesign&) override {}
        bool isMinimised() const override { return false; }
        void restore() override {}
        void activate() override {}
        void closeLater() override {}
        void dragWithPointer() override {}
    } about;

    Ports ports() {
        return Ports{main, *this, card, about, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this};
    }

    void clear() override {}
    void drawRectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void setPenColour(Colour) override {}
    PointerShape cursor() const override { return shape; }
    void setCursor(PointerShape s) override { shape = s; }
    Size size() const override { return {530, 459}; }
    PointerShape shape = PointerShape::arrow;

    std::optional<std::int32_t> popUpMenu(const std::vector<MenuEntry>&, std::int32_t, std::int32_t) override {
        return std::nullopt;
    }
    void showMessage(std::string_view, std::string_view) override {}
    void attach(Mixer&) override {}
    void detach() override {}
    void clipStarted(Bytes) override {}
    void clipsStopped() override {}
    void processPendingMessages() override {}
    void sleepMs(std::int32_t) override {}
    int runMessageLoop() override { return 0; }
    std::int32_t cursorScreenX() const override { return 100; }
    std::int32_t cursorScreenY() const override { return 100; }
    std::int32_t screenWidth() const override { return 1024; }
    std::int32_t screenHeight() const override { return 768; }
    DisplayScale scaleAtCursor() const override { return {}; }
    std::vector<std::string> commandLineArguments() const override { return {}; }
    std::string executableDirectory() const override { return "C:\\x"; }
    std::string executableFileName() const override { return "x.exe"; }
    char pathSeparator() const override { return '\\'; }
    std::optional<std::string> userSettingsDirectory() const override { return std::nullopt; }
    void reportProblem(std::string_view) override {}
    void reportFatalProblem(std::string_view) override {}
    void exitProcess(int) override {}
    FileFacts inspect(const std::string&) override { return {}; }
    FileRead readFile(const std::string&, std::size_t) override { return {FileStatus::missing, {}, {}}; }
    FileWrite replaceFile(const std::string&, std::string_view) override { return {FileStatus::done, {}, {}}; }
    FileWrite rewriteFile(const std::string&, std::string_view, std::string_view) override {
        return {FileStatus::done, {}, {}};
    }
    Problem writeStartEntry(const StartEntry&) override { return std::nullopt; }
    Problem removeStartEntry(const StartEntry&) override { return std::nullopt; }
    bool entryOnlyOnRequest() const override { return false; }
    void showIcon(std::string_view) override {}
    void hideIcon() override {}
    void menuMarksChanged() override {}
    bool becomeFirstCopy() override { return true; }
    void askFirstCopyToShow() override {}
};

}  // namespace fonika::bench
