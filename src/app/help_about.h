// The two commands that inform the user: the help message box and the about window.
#pragma once

#include <string>
#include <string_view>

#include "program/program.h"

namespace fonika {

inline constexpr std::string_view helpCaption = "信息：";

// Four paragraphs separated by CR LF CR LF, no break inside a paragraph and none after the last;
// the last one names where the settings are kept on this platform.
std::string helpText(const ProcessPort& process);

// Shows the help message (exclamation icon, OK only, no owner, system-modal) and returns when it
// has been dismissed.
void showHelp(Program& program);

// Opens the about window without blocking; when one is already open no second one is made: a
// minimised one is restored, otherwise the open one is activated.
void showAbout(Program& program);

// The about window's events: a left press on its background or logo closes it (once the press
// has been handled); a left press on the author picture drags the window.
void onAboutBackgroundPressed(Program& program);
void onAboutPicturePressed(Program& program);

}  // namespace fonika
