// Text at the Windows boundary.
// Implements: UTF-8 <-> UTF-16 for the wide (W) API, and UTF-16 <-> a code page's bytes for the
// two places that need bytes (the settings file in GBK, the notification tip in the ANSI code
// page).
// Does not: guess encodings; invalid UTF-8 becomes U+FFFD as MultiByteToWideChar makes it.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace fonika::win32 {

inline constexpr UINT gbkCodePage = 936;

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// The text in the code page's bytes; *lossy (when given) tells whether a character had no
// representation there and was replaced.
std::string toCodePage(std::wstring_view wide, UINT codePage, bool* lossy = nullptr);
std::wstring fromCodePage(std::string_view bytes, UINT codePage);

}  // namespace fonika::win32
