// Code page 850 text, 8.3 names and wildcard patterns.
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/dos/names.h"

namespace {

TEST(Cp850Test, RoundTripsEveryByte)
{
    for (int b = 0; b < 256; ++b) {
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
    for (const char* bad :
         {"a\xff", "a\xc3", "a\xe2\x82", "a\xc0\x80", "a\xed\xa0\x80", "a\xf4\x90\x80\x80"}) {
        bool complete = true;
        EXPECT_EQ(lx::utf8_to_cp850(bad, &complete), "a") << bad;
        EXPECT_FALSE(complete);
    }
}

TEST(NamesTest, ValidShortNames)
{
    struct Row {
        const char* name;
        bool valid;
    };
    const Row rows[] = {{"A", true},
                        {"ABCDEFGH.IJK", true},
                        {"ABCDEFGHI", false},
                        {"A.BCDE", false},
                        {"A.B.C", false},
                        {".A", false},
                        {"A.", false},
                        {"", false},
                        {".", false},
                        {"..", false},
                        {"A B", false},
                        {"A+B", false},
                        {"{}~!#$%&.'()", true},
                        {"CAF\x82", true},
                        {"A*", false},
                        {"A\\B", false}};
    for (const Row& r : rows) EXPECT_EQ(lx::dos::is_valid_83(r.name), r.valid) << r.name;
}

TEST(NamesTest, FoldingCoversAccentedLetters)
{
    EXPECT_EQ(lx::dos::fold("abc\x82\x81\x87\x94xyz1"), "ABC\x90\x9A\x80\x99XYZ1");
    EXPECT_EQ(lx::dos::fold("\xe1\x98"), "\xe1\x98");  // sharp s and y with diaeresis have no capital here
}

TEST(NamesTest, Wildcards)
{
    struct Row {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Row rows[] = {
        {"*.*", "CAT.BMP", true},     {"*.*", "README", true},    {"*.*", ".", true},
        {"*.*", "..", true},          {"*", "CAT.BMP", true},     {"*", "..", true},
        {"*.BMP", "CAT.BMP", true},   {"*.BMP", "CAT.BM", false}, {"*.BMP", "BMP", false},
        {"*.BMP", "..", false},       {"*.", "README", true},     {"*.", "CAT.BMP", false},
        {"C?T.*", "CAT.BMP", true},   {"C?T.*", "CT.BMP", false}, {"CAT?.BMP", "CAT.BMP", true},
        {"CA??", "CA", true},         {"CA??", "CAXYZ", false},   {"?.BM?", "A.BM", true},
        {"A*B.*", "AXXB.C", true},    {"A*B.*", "AXXC.B", false}, {"*A*", "XAX", true},
        {"CAT.BMP", "CAT.BMP", true}, {"CAT", "CAT.BMP", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(lx::dos::wildcard_match(r.pattern, r.name), r.match) << r.pattern << " " << r.name;
}

TEST(NamesTest, AliasesDependOnTheHostNameAndSalt)
{
    const std::string a = lx::dos::make_alias("My Long Picture.bmp", 0);
    EXPECT_EQ(a, lx::dos::make_alias("My Long Picture.bmp", 0));
    EXPECT_NE(a, lx::dos::make_alias("my long picture.bmp", 0));
    EXPECT_NE(a, lx::dos::make_alias("My Long Picture.bmp", 1));
    for (unsigned salt : {0u, 7u, 8u, 63u, 64u, 1000u}) {
        std::string alias = lx::dos::make_alias("My Long Picture.bmp", salt);
        EXPECT_TRUE(lx::dos::is_valid_83(alias)) << alias;
        EXPECT_NE(alias.find('~'), std::string::npos);
    }
    EXPECT_TRUE(lx::dos::is_valid_83(lx::dos::make_alias("...", 0)));
    EXPECT_TRUE(lx::dos::is_valid_83(lx::dos::make_alias("", 0)));
}

}  // namespace
