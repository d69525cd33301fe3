// The catalogue's lookups and the category lists that the read-aloud walks.
#include "chart/catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace fonika {
namespace {

using Indices = std::vector<std::int32_t>;

Indices range(std::int32_t first, std::int32_t last) {
    Indices v;
    for (std::int32_t i = first; i <= last; ++i) v.push_back(i);
    return v;
}

TEST(CategoryLists, EachCategoryReadsItsGroupInAscendingOrder) {
    // A wrong range here makes a category button read the wrong symbols.
    EXPECT_EQ(parseIndexList(categoryLists(1)), range(1, 28));   // 辅音
    EXPECT_EQ(parseIndexList(categoryLists(2)), range(1, 11));   // 清辅音
    EXPECT_EQ(parseIndexList(categoryLists(3)), range(12, 28));  // 浊辅音
    EXPECT_EQ(parseIndexList(categoryLists(4)), range(29, 48));  // 元音
    EXPECT_EQ(parseIndexList(categoryLists(5)), range(29, 33));  // 长元音
    EXPECT_EQ(parseIndexList(categoryLists(6)), range(34, 40));  // 短元音
    EXPECT_EQ(parseIndexList(categoryLists(7)), range(41, 48));  // 双元音
}

TEST(CategoryLists, TextsUseSingleSpacesWithoutLeadingOrTrailingBlank) {
    for (std::int32_t k = 1; k <= categoryCount; ++k) {
        const std::string text(categoryLists(k));
        ASSERT_FALSE(text.empty()) << k;
        EXPECT_NE(text.front(), ' ') << k;
        EXPECT_NE(text.back(), ' ') << k;
        EXPECT_EQ(text.find("  "), std::string::npos) << k;
    }
    EXPECT_TRUE(categoryLists(0).empty());
    EXPECT_TRUE(categoryLists(8).empty());
}

TEST(CategoryLists, EveryPhonemeBelongsToExactlyOneGroupAndOneUmbrella) {
    std::array<int, phonemeCount + 1> inGroup{};
    std::array<int, phonemeCount + 1> inUmbrella{};
    for (std::int32_t k : {2, 3, 5, 6, 7}) {
        for (std::int32_t i : parseIndexList(categoryLists(k))) ++inGroup.at(static_cast<std::size_t>(i));
    }
    for (std::int32_t k : {1, 4}) {
        for (std::int32_t i : parseIndexList(categoryLists(k))) ++inUmbrella.at(static_cast<std::size_t>(i));
    }
    for (std::int32_t i = 1; i <= phonemeCount; ++i) {
        EXPECT_EQ(inGroup[static_cast<std::size_t>(i)], 1) << "phoneme " << i;
        EXPECT_EQ(inUmbrella[static_cast<std::size_t>(i)], 1) << "phoneme " << i;
    }
}

struct ParseCase {
    const char* text;
    Indices expected;
};

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

TEST(ParseIndexList, SplitsAtSingleSpacesAndTruncatesNumbers) {
    const std::vector<ParseCase> cases = {
        ParseCase{"29 30 31 32 33", {29, 30, 31, 32, 33}},
        ParseCase{"", {}},
        ParseCase{"41 42 ", {41, 42}},      // a trailing space adds nothing
        ParseCase{"41  42", {41, 0, 42}},   // two spaces enclose an empty item
        ParseCase{" 7", {0, 7}},            // so does a leading space
        ParseCase{" ", {0}},
        ParseCase{"   ", {0, 0, 0}},
        ParseCase{"5", {5}},
        ParseCase{"4.9 -4.9 .5 -.5 5.", {4, -4, 0, 0, 5}},  // truncation toward zero
        ParseCase{"1e1 2.5E2 3e-1 4e+1 5e", {10, 250, 0, 40, 5}},
        ParseCase{"12abc x7 +3 -", {12, 0, 3, 0}},
        ParseCase{"\t5 5\t 0x10", {0, 5, 0}},  // only spaces delimit; blanks are not skipped
        ParseCase{"1e400 -1e400 1e-400", {int32Max, int32Min, 0}},
        ParseCase{"99999999999999999999 -2147483649 2147483647", {int32Max, int32Min, int32Max}},
        ParseCase{"0.0000000000000000000000000000001e40 0e999999999999", {1000000000, 0}},
        ParseCase{"- + . e5 -e", {0, 0, 0, 0, 0}}};
    for (const ParseCase& c : cases) {
        EXPECT_EQ(parseIndexList(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseIndexList, AnyByteSequenceGivesOneItemPerSpaceDelimitedPiece) {
    // Hostile texts must parse without undefined behaviour (the sanitizer build runs this too).
    std::string text;
    for (int i = 0; i < 256; ++i) text.push_back(static_cast<char>(i));
    text += " 1e99999999999999999999999 ...--++ee " + std::string(5000, '9') + " ";
    const Indices parsed = parseIndexList(text);
    EXPECT_EQ(parsed.size(), 5U);
    EXPECT_EQ(parsed[3], 0);
    EXPECT_EQ(parsed[4], int32Max);
}

TEST(PhonemeMedia, LookupsCoverExactlyIndices1To48) {
    for (std::int32_t i = 1; i <= phonemeCount; ++i) {
        EXPECT_FALSE(phonemeClip(i).empty()) << i;
        EXPECT_FALSE(phonemeCard(i).natural.empty()) << i;
        EXPECT_FALSE(phonemeCard(i).doubled.empty()) << i;
    }
    for (std::int32_t i : {0, -1, 49, int32Max, int32Min}) {
        EXPECT_TRUE(phonemeClip(i).empty()) << i;
        EXPECT_TRUE(phonemeCard(i).natural.empty()) << i;
        EXPECT_TRUE(phonemeCard(i).doubled.empty()) << i;
    }
}

}  // namespace
}  // namespace fonika
