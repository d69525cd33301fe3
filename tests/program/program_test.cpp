// The program-wide state and what it holds: its mixer is lent to the platform's sound output only
// while the program lives, so an audio thread never pulls from a mixer that has gone.
#include "program/program.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace fonika::test {
namespace {

TEST(Program, TheSoundOutputHasTheMixerFromTheProgramsStartToItsEnd) {
    FakePlatform fake;
    {
        Program program(fake.ports());
        EXPECT_EQ(fake.mixer, &program.mixer);
    }
    EXPECT_EQ(fake.mixer, nullptr);
    // The same for a program that its adapters reach through a binding.
    ProgramBinding binding;
    {
        Program program(fake.ports(), binding);
        EXPECT_EQ(fake.mixer, &program.mixer);
        EXPECT_EQ(&binding.program(), &program);
    }
    EXPECT_EQ(fake.mixer, nullptr);
}

}  // namespace
}  // namespace fonika::test
