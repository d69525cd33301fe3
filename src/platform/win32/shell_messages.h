// What the Windows shell says to the program, as plain numbers and text: the notification icon's
// record and callback message, the routing of the main window's messages that serve the icon, and
// the Run value that starts the program when the user logs on. No Windows header, so the program's
// unit tests check these rules on every build; notify_icon.cpp and registry_start_entry.cpp put
// them into the system's structures.
// Implements: the 488-byte NOTIFYICONDATAA layout's fields (cbSize 488, uID 1, uFlags NIF_MESSAGE |
// NIF_ICON | NIF_TIP, the fixed callback message 123456, the tip cut to 127 bytes); the choice of
// what each message of the hooked main window means; the Run key, the value's name and its data
// text (quote, executable path, quote, space, argument).
// Does not: call the system; code-page conversion is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace fonika::win32 {

// The window message that the hook knows besides the icon's own.
inline constexpr std::uint32_t wmDestroy = 0x0002;
// The icon's private callback message: a fixed number, not an offset from WM_USER or WM_APP.
inline constexpr std::uint32_t notifyIconMessage = 123456;

// The record's layout is the 488-byte one that ends with dwInfoFlags (no guidItem).
inline constexpr std::uint32_t notifyIconRecordSize = 488;
inline constexpr std::uint32_t nifMessage = 1;
inline constexpr std::uint32_t nifIcon = 2;
inline constexpr std::uint32_t nifTip = 4;
inline constexpr std::size_t notifyIconTipBytes = 128;  // with the terminating zero

// The fields of the icon record that are not handles (hWnd is the main window, hIcon its small
// icon); every field not named here stays zero.
struct NotifyIconRecord {
    std::uint32_t cbSize = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::string szTip;  // the tip's bytes in the system's code page, without the terminating zero
    friend bool operator==(const NotifyIconRecord&, const NotifyIconRecord&) = default;
};

// The record for a tip already in the system's code page; a longer tip is cut to 127 bytes.
NotifyIconRecord notifyIconRecordFor(std::string_view ansiTip);

// What one message of the hooked main window means to notifyHookProc, tested in this order.
enum class HookMessage {
    windowGoing,     // WM_DESTROY: the hook removes itself, the icon goes; then passed on
    iconMessage,     // the icon's callback message: its lParam, the mouse message, goes to
                     // notifyCallback; answered 0, not passed on
    shellRestarted,  // taskbarCreatedMessage: the icon is added again; then passed on
    other,           // anything else: passed on untouched
};

// `taskbarCreatedMessage` is the number that "TaskbarCreated" was registered as (0 when that
// failed, and then no message counts as it).
HookMessage hookMessageOf(std::uint32_t message, std::uint32_t taskbarCreatedMessage);

// Whether the main window's own procedure still gets the message.
bool passesOn(HookMessage meaning);

// The Run value that starts the program when the user logs on.
inline constexpr std::string_view runKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct RunValue {
    std::string key;   // under HKEY_CURRENT_USER
    std::string name;  // the entry's name
    std::string data;  // a double quote, the executable's full path, a double quote, one space, the argument
};

RunValue runValueFor(const StartEntry& entry);

}  // namespace fonika::win32
