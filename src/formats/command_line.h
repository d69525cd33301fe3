// The Windows command line as the program reads it: the arguments after the program path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fonika {

// Splits a Windows command line into its arguments after the program path. The path is skipped (a
// path that begins with a double quote ends at the next double quote, otherwise at the first
// space); then, repeatedly, characters below "!" are skipped, a double-quoted run becomes one
// argument without its quotes, and any other run ends before a space, control character or double
// quote. Multi-byte characters stay whole.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace fonika
