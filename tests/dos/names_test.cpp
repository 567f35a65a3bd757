// 8.3 names and wildcard patterns.
#include <gtest/gtest.h>

#include "platform/dos/names.h"

namespace {

TEST(NamesTest, ValidShortNames)
{
    struct Row {
        const char* name;
        bool valid;
    };
    // At most eight characters, then optionally one dot and one to three more. The row of
    // punctuation fills both parts to the full, eight and three. A byte above 0x7F counts as an
    // ordinary character, while space, plus, star and backslash are refused.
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
    // Folding works on single bytes of the DOS code page, so 0x82 becomes 0x90 and 0x81 becomes
    // 0x9A. The digit stays as it is.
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
    // The pattern *.* also takes names without a dot, and *. takes only those. A question mark may
    // stand for nothing at the end of a part, so CAT?.BMP matches CAT.BMP, but not in the middle:
    // C?T.* refuses CT.BMP. Text after a star still counts, so A*B.* refuses AXXC.B.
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
    // The alias is a pure function of name and salt. Host names that differ only in case are
    // different files, so they need different aliases.
    const std::string a = lx::dos::make_alias("My Long Picture.bmp", 0);
    EXPECT_EQ(a, lx::dos::make_alias("My Long Picture.bmp", 0));
    EXPECT_NE(a, lx::dos::make_alias("my long picture.bmp", 0));
    EXPECT_NE(a, lx::dos::make_alias("My Long Picture.bmp", 1));
    // A large salt must not push the alias out of the 8.3 form or drop its tilde.
    for (unsigned salt : {0u, 7u, 8u, 63u, 64u, 1000u}) {
        std::string alias = lx::dos::make_alias("My Long Picture.bmp", salt);
        EXPECT_TRUE(lx::dos::is_valid_83(alias)) << alias;
        EXPECT_NE(alias.find('~'), std::string::npos);
    }
    // Names that offer no usable character still have to give a valid alias.
    EXPECT_TRUE(lx::dos::is_valid_83(lx::dos::make_alias("...", 0)));
    EXPECT_TRUE(lx::dos::is_valid_83(lx::dos::make_alias("", 0)));
}

}  // namespace
