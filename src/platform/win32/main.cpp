// Fonika.exe: the 32-bit Windows program.
// Implements: wWinMain: every adapter built once with the binding through which it reports events,
// one program state bound to it, and the core's runProgram (the main window, its creation handler, the message loop).
// Does not: contain behaviour; each adapter only translates between Windows and the core.
#include <windows.h>

#include "app/lifecycle.h"
#include "platform/win32/about_window.h"
#include "platform/win32/audio_output.h"
#include "platform/win32/card_window.h"
#include "platform/win32/chart_panel.h"
#include "platform/win32/context_menu.h"
#include "platform/win32/display_scale.h"
#include "platform/win32/main_window.h"
#include "platform/win32/message_box.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/notify_icon.h"
#include "platform/win32/other_copies.h"
#include "platform/win32/file_store.h"
#include "platform/win32/process_facts.h"
#include "platform/win32/registry_start_entry.h"
#include "platform/win32/screen.h"
#include "ui/window_designs.h"

namespace {

// Every adapter of the program, each the one of its kind.
struct Win32Platform {
    Win32Platform(HINSTANCE instance, fonika::ProgramBinding& binding)
        : chartPanel(instance, fonika::mainWindowDesign(), binding),
          mainWindow(instance, fonika::mainWindowDesign(), chartPanel, binding),
          cardWindow(instance, fonika::cardWindowDesign(), mainWindow, binding),
          aboutWindow(instance, mainWindow, binding),
          menu(mainWindow),
          notifyIcon(mainWindow, binding) {}

    fonika::Ports ports() {
        return fonika::Ports{mainWindow, chartPanel, cardWindow, aboutWindow, menu,       messageBoxes, audio,
                             loop,       screen,     process,    files,       startEntry, notifyIcon, copies};
    }

    fonika::win32::ChartPanel chartPanel;
    fonika::win32::MainWindow mainWindow;
    fonika::win32::CardWindow cardWindow;
    fonika::win32::AboutWindow aboutWindow;
    fonika::win32::ContextMenu menu;
    fonika::win32::MessageBoxes messageBoxes;
    fonika::win32::AudioOutput audio;
    fonika::win32::MessageLoop loop;
    fonika::win32::Screen screen;
    fonika::win32::Process process;
    fonika::win32::FileStore files;
    fonika::win32::RegistryStartEntry startEntry;
    fonika::win32::NotifyIcon notifyIcon;
    fonika::win32::OtherCopies copies;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
    // Aware of each screen's scale before anything asks for one: the chart starts decoding for
    // the primary screen's scale as its panel is made.
    fonika::win32::becomeDpiAware();
    // The binding first, then the adapters that report events through it, then the program,
    // which binds itself; only runProgram makes the windows from which events come.
    fonika::ProgramBinding binding;
    Win32Platform platform(instance, binding);
    platform.mainWindow.whenUp([&platform] { platform.audio.prepare(); });
    fonika::Program program(platform.ports(), binding);
    return fonika::runProgram(program);
}
