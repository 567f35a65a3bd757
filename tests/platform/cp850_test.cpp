// Code page 850 text to and from UTF-8.
#include <gtest/gtest.h>

#include "platform/cp850.h"

namespace {

TEST(Cp850Test, RoundTripsEveryByte)
{
    for (int b = 0; b < 256; ++b) {
        // Built with an explicit length because byte 0 is among the tested values and would end a
        // C string.
        std::string one(1, static_cast<char>(b));
        bool complete = false;
        EXPECT_EQ(lx::utf8_to_cp850(lx::cp850_to_utf8(one), &complete), one) << b;
        EXPECT_TRUE(complete);
    }
    struct Row {
        char32_t cp;
        int byte;  // -1: none
    };
    for (Row r : {Row{U'A', 'A'}, Row{U'\u00e9', 0x82}, Row{U'\u00c9', 0x90}, Row{U'\u20ac', -1},
                  Row{U'\u2588', 0xDB}, Row{U'\u00a0', 0xFF}, Row{U'\u65e5', -1}}) {
        auto b = lx::cp850_from_codepoint(r.cp);
        EXPECT_EQ(b ? int{*b} : -1, r.byte) << static_cast<uint32_t>(r.cp);
    }
}

TEST(Cp850Test, MalformedUtf8IsDropped)
{
    // After the "a" come a byte that starts no sequence, two sequences cut short, an overlong
    // zero, the surrogate U+D800 and 0x110000, one past the last code point.
    for (const char* bad :
         {"a\xff", "a\xc3", "a\xe2\x82", "a\xc0\x80", "a\xed\xa0\x80", "a\xf4\x90\x80\x80"}) {
        bool complete = true;
        EXPECT_EQ(lx::utf8_to_cp850(bad, &complete), "a") << bad;
        EXPECT_FALSE(complete);
    }
}

}  // namespace
