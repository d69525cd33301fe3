// GBK (code page 936), the settings file's bytes: the converter must give exactly the bytes of the
// Windows code page, both ways, and refuse or replace what it cannot hold.
#include "formats/gbk.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace fonika {
namespace {

using test::fromHex;

std::string gbk(std::string_view utf8) { return *utf8ToGbk(utf8); }

TEST(Gbk, ConvertsBothWaysWithTheBytesOfCodePage936) {
    EXPECT_EQ(gbk("菜单配置"), fromHex("b2cbb5a5c5e4d6c3"));
    EXPECT_EQ(gbk("真假"), fromHex("d5e6bcd9"));
    EXPECT_EQ(gbk("Esc键退出"), fromHex("457363bcfccdcbb3f6"));
    EXPECT_EQ(gbkToUtf8(fromHex("b2cbb5a5c5e4d6c3")), "菜单配置");
    EXPECT_EQ(gbkToUtf8("plain ASCII"), "plain ASCII");
    EXPECT_EQ(gbkToUtf8("\x80"), "€");
    EXPECT_EQ(gbk("€"), "\x80");
}

TEST(Gbk, UnrepresentableAndInvalidInputIsReportedOrReplaced) {
    EXPECT_FALSE(utf8ToGbk("😀"));         // outside GBK
    EXPECT_FALSE(utf8ToGbk("\xC3"));       // cut UTF-8 sequence
    EXPECT_FALSE(utf8ToGbk("\xC0\xAF"));   // overlong
    EXPECT_FALSE(utf8ToGbk("\xED\xA0\x80"));  // surrogate
    EXPECT_EQ(gbkToUtf8("\xFF"), "\xEF\xBF\xBD");
    EXPECT_EQ(gbkToUtf8("\xB2"), "\xEF\xBF\xBD");          // lead byte at the end
    EXPECT_EQ(gbkToUtf8("\xB2 x"), "\xEF\xBF\xBD x");     // no trail byte: the space is kept
}

TEST(Gbk, EveryDoubleByteCharacterRoundTrips) {
    int characters = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = gbkToUtf8(bytes);
            if (utf8.find("\xEF\xBF\xBD") != std::string::npos) continue;  // no character
            ++characters;
            const auto back = utf8ToGbk(utf8);
            ASSERT_TRUE(back) << std::hex << lead << trail;
            // No character of the table has two byte pairs: each one encodes to the pair it came from.
            EXPECT_EQ(*back, bytes) << std::hex << lead << trail;
        }
    }
    EXPECT_GT(characters, 21000);
}

}  // namespace
}  // namespace fonika
