/*
 * Pins the text form, the packed 32-bit form and the ordering of Qor_Version against literal
 * expected values.
 */
#include "ObjectModel/Qor_Version.h"

#include <gtest/gtest.h>

namespace {

TEST(QorVersion, Text) {
    struct Case {
        Qor_Version version;
        const char* text;
    };
    // Leading zero parts are dropped from the text, but zeros after the first non-zero part stay:
    // 0.2.0 gives "2.0". With no non-zero part at all there is a fixed text instead of a number.
    const Case cases[] = {
        {Qor_Version(1, 2, 3), "1.2.3"},
        {Qor_Version(0, 2, 3), "2.3"},
        {Qor_Version(0, 0, 3), "3"},
        {Qor_Version(1, 0, 0), "1.0.0"},
        {Qor_Version(0, 2, 0), "2.0"},
        {Qor_Version(), "Unknown version"},
        {Qor_Version(255, 255, 255), "255.255.255"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.version.toString(), c.text);
}

TEST(QorVersion, PackedFormIgnoresTopByte) {
    const Qor_Version v(0x00010203u);
    EXPECT_EQ(v.toString(), "1.2.3");
    EXPECT_EQ(v.toUint32(), 0x00010203u);
    // The top byte is dropped on construction, not merely hidden in the text, so 0xAB010203 equals
    // 1.2.3 and packs back to 0x00010203.
    EXPECT_EQ(Qor_Version(0xAB010203u), v);
    EXPECT_EQ(Qor_Version(0xAB010203u).toUint32(), 0x00010203u);
    EXPECT_EQ(Qor_Version(0u).toString(), "Unknown version");
}

TEST(QorVersion, CopyAndOrdering) {
    Qor_Version a(1, 2, 3);
    Qor_Version b;
    b = a;
    b = b;
    EXPECT_TRUE(b == a);
    EXPECT_FALSE(b != a);
    EXPECT_NE(Qor_Version(1, 2, 4), a);

    // Every version with a non-zero part is above 0.0.0; the major part weighs most.
    const Qor_Version zero;
    for (const Qor_Version& v : {Qor_Version(0, 0, 1), Qor_Version(0, 1, 0), Qor_Version(1, 0, 0)})
        EXPECT_TRUE(v > zero && zero < v && v >= zero && zero <= v && !(v <= zero));
    EXPECT_LT(Qor_Version(1, 255, 255), Qor_Version(2, 0, 0));
    // Packed, this compares 0x0102FF with 0x010300: a full last part must not outweigh the next
    // middle part.
    EXPECT_LT(Qor_Version(1, 2, 255), Qor_Version(1, 3, 0));
    EXPECT_TRUE(a <= a && a >= a && !(a < a));
}

}  // namespace
