// Text at the Windows boundary.
// Implements: UTF-8 <-> UTF-16 for the wide (W) API, and UTF-16 to a code page's bytes for the
// one place that needs them (the notification tip, in the ANSI code page).
// Does not: guess encodings; invalid UTF-8 becomes U+FFFD as MultiByteToWideChar makes it.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace fonika::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// The text in the code page's bytes; a character that the code page cannot hold becomes its
// default character.
std::string toCodePage(std::wstring_view wide, UINT codePage);
std::wstring fromCodePage(std::string_view bytes, UINT codePage);

}  // namespace fonika::win32
