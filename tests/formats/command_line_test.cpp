// How the Windows program reads its command line: the program path skipped, quoted runs kept
// whole, multi-byte characters never split.
#include "formats/command_line.h"

#include <gtest/gtest.h>

namespace fonika {
namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, SkipsTheProgramPathAndSplitsArguments) {
    struct Case {
        const char* line;
        Args args;
    };
    const std::vector<Case> cases = {
        {"Fonika.exe", {}},
        {"\"C:\\Program Files\\Fonika\\Fonika.exe\" 隐藏", {"隐藏"}},
        {"C:\\Fonika\\Fonika.exe 隐藏", {"隐藏"}},
        {"\"C:\\a b\\Fonika.exe\"隐藏", {"隐藏"}},          // right after the closing quote
        {"Fonika.exe \"隐藏\"", {"隐藏"}},                    // quotes removed
        {"Fonika.exe \"a b\" c", {"a b", "c"}},
        {"Fonika.exe \t\x01 隐藏 \x02x", {"隐藏", "x"}},      // characters below "!" separate
        {"Fonika.exe a\"b c\"d", {"a", "b c", "d"}},          // a quote ends a plain run
        {"Fonika.exe \"unterminated 隐藏", {"unterminated 隐藏"}},
        {"Fonika.exe \"\"", {""}},
        {"\"C:\\no end", {}},
        {"", {}},
        {"Fonika.exe 隐藏x 隐藏", {"隐藏x", "隐藏"}},
        {"Fonika.exe 音标学习", {"音标学习"}},                // multi-byte characters stay whole
    };
    for (const Case& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
}

}  // namespace
}  // namespace fonika
