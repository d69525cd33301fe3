// The notification-area icon and the hook on the main window's messages that serves it. The icon
// carries the program's own small icon and the tip "Fonika(Qira)"; its mouse actions arrive as a
// private window message, which the hook turns into a call of the notification callback. When the
// shell's taskbar is recreated the icon is added again; when the main window is destroyed the icon
// goes with it.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/program.h"

namespace fonika {

inline constexpr std::string_view notifyIconTip = "Fonika(Qira)";

// Window message numbers that the hook and the callback know.
inline constexpr std::uint32_t wmDestroy = 0x0002;
inline constexpr std::uint32_t wmMouseMove = 0x0200;
inline constexpr std::uint32_t wmLButtonDown = 0x0201;
inline constexpr std::uint32_t wmLButtonUp = 0x0202;
inline constexpr std::uint32_t wmRButtonDown = 0x0204;
inline constexpr std::uint32_t wmRButtonUp = 0x0205;
// The icon's private callback message: a fixed number, not an offset from WM_USER or WM_APP.
inline constexpr std::uint32_t notifyIconMessage = 123456;

// The record's layout is the 488-byte one that ends with dwInfoFlags.
inline constexpr std::uint32_t notifyIconRecordSize = 488;
inline constexpr std::uint32_t nifMessage = 1;
inline constexpr std::uint32_t nifIcon = 2;
inline constexpr std::uint32_t nifTip = 4;
inline constexpr std::size_t notifyIconTipBytes = 128;  // with the terminating zero

void registerTaskbarCreated(Program& program);

// Installs the message hook on the main window with the callback, fills the icon record and adds
// the icon.
void installNotifyIcon(Program& program, std::string_view tip, NotifyCallback callback);
void installMessageHook(Program& program, NotifyCallback callback);
void addNotifyIcon(Program& program);
void deleteNotifyIcon(Program& program);

// What the hook decided for one message of the main window.
struct HookResult {
    bool passOn = true;   // hand the message to the window's own procedure and return its result
    std::intptr_t result = 0;  // the result when not passed on
};

// Called for every message of the main window while the hook is installed:
//   destruction       -> the hook removes itself, deletes the icon, passes the message on;
//   the icon message  -> the callback with lParam (the mouse message); 0, not passed on;
//   "TaskbarCreated"  -> the icon is added again; passed on;
//   anything else     -> passed on.
HookResult notifyHookProc(Program& program, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam);

}  // namespace fonika
