/*
 * Pins down small value helpers: building integers from bytes and taking them apart, reading bytes
 * in a chosen stream order, a 24-bit integer, a byte type that keeps its value masked in a buffer,
 * arithmetic on error codes, and the RC5 cipher. The byte-order checks use values whose bytes
 * differ, such as 0x01020304, so that a swap shows. The tests share only the constant for an
 * unlisted byte order. For RC5, RC5_SETUP must fill the context before either direction is run.
 */
#include "Runtime/Qor_ByteHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "Cryptography/Qor_RC5.h"
#include "Dmx/Qor_SecuredUint8_t.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Types.h"
#include "Runtime/Qor_Uint24_t.h"

namespace {

// A byte order that is neither little nor big endian; the helpers answer it with 0 rather than
// falling back to one of the two.
const Endianness kOtherOrder = static_cast<Endianness>(2);

TEST(QorByteHelpers, BuildingAndTakingApartAgree) {
    // Arguments run from the highest byte to the lowest, while the template index below counts
    // from the lowest: index 0 of 0x01020304 is 4 and index 3 is 1.
    const uint32_t value = Qor_uint32(1, 2, 3, 4);
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(Qor_uint16(0xAB, 0xCD), 0xABCD);
    EXPECT_EQ(Qor_uint64(1, 2, 3, 4, 5, 6, 7, 8), 0x0102030405060708ull);
    EXPECT_EQ(Qor_uint64(0x01020304u, 0x05060708u), 0x0102030405060708ull);
    EXPECT_EQ(Qor_HighByte(0xABCD), 0xAB);
    EXPECT_EQ(Qor_LowByte(0xABCD), 0xCD);

    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((Qor_ByteOfInt<0, unsigned int>(value)), 4);
    EXPECT_EQ((Qor_ByteOfInt<3, unsigned int>(value)), 1);
    EXPECT_EQ((Qor_ByteOfInt<7, unsigned long long>(0x8877665544332211ull)), 0x88);
    EXPECT_EQ((Qor_ByteOfInt<1, unsigned char>(0xFF)), 0);  // past the width

    EXPECT_EQ((Qor_ByteEndian<0, unsigned int>(value, Qor_LittleEndian)), 4);
    EXPECT_EQ((Qor_ByteEndian<0, unsigned int>(value, Qor_BigEndian)), 1);
    EXPECT_EQ((Qor_ByteEndian<3, unsigned int>(value, Qor_LittleEndian)), 1);
    EXPECT_EQ((Qor_ByteEndian<3, unsigned int>(value, Qor_BigEndian)), 4);
    EXPECT_EQ((Qor_ByteEndian<0, unsigned int>(value, kOtherOrder)), 0);
    EXPECT_EQ((Qor_ByteEndian<3, unsigned int>(value, kOtherOrder)), 0);
    // The big-endian index counts from the top of T, whatever T's width.
    EXPECT_EQ((Qor_ByteEndian<0, unsigned short>(0x0102, Qor_BigEndian)), 1);

    unsigned int stored = value;
    EXPECT_EQ(Qor_Byte<0>(stored), 4);
    EXPECT_EQ(Qor_Byte<3>(stored), 1);
    const unsigned short constant = 0xABCD;
    EXPECT_EQ(Qor_Byte<1>(constant), 0xAB);
}

TEST(QorByteHelpers, EnumerationsAreTakenApartByTheirNumber) {
    // The fixed underlying type makes this two bytes wide, 0x34 at index 0 and 0x12 at index 1.
    enum Index : uint16_t { Big = 0x1234 };
    EXPECT_EQ((Qor_ByteOfInt<0, Index>(Big)), 0x34);
    EXPECT_EQ((Qor_ByteOfInt<1, Index>(Big)), 0x12);
}

TEST(QorTypes, StreamOrderHelpers) {
    EXPECT_EQ(Qor_FirstByte(0xABCD, Qor_LittleEndian), 0xCD);
    EXPECT_EQ(Qor_FirstByte(0xABCD, Qor_BigEndian), 0xAB);
    EXPECT_EQ(Qor_FirstByte(0xABCD, kOtherOrder), 0);
    EXPECT_EQ(Qor_SecondByte(0xABCD, Qor_LittleEndian), 0xAB);
    EXPECT_EQ(Qor_SecondByte(0xABCD, Qor_BigEndian), 0xCD);
    EXPECT_EQ(Qor_SecondByte(0xABCD, kOtherOrder), 0);
    // Splitting and joining in the same order must give the value back: little endian yields 0x34,
    // 0x12 and big endian 0x12, 0x34, and both join to 0x1234.
    for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
        const uint16_t v = 0x1234;
        EXPECT_EQ(endianToUint16(Qor_FirstByte(v, order), Qor_SecondByte(v, order), order), v);
    }
    EXPECT_EQ(endianToUint16(1, 2, kOtherOrder), 0);
    EXPECT_EQ(endianToUint32(1, 2, 3, 4, Qor_LittleEndian), 0x04030201u);
    EXPECT_EQ(endianToUint32(1, 2, 3, 4, Qor_BigEndian), 0x01020304u);
    EXPECT_EQ(endianToUint32(1, 2, 3, 4, kOtherOrder), 0u);
    EXPECT_EQ(bitFieldToCount(0), 0u);
    EXPECT_EQ(bitFieldToCount(0xFFFFFFFFu), 32u);
    // Bits 31, 8 and 0 are set, hence 3.
    EXPECT_EQ(bitFieldToCount(0x80000101u), 3u);
}

TEST(QorTypes, SmallValueTypesCompareEveryField) {
    EXPECT_EQ((Qor_DayMonth{5, 3}), (Qor_DayMonth{5, 3}));
    // Each unequal pair differs in a single field, so a comparison that leaves a field out fails
    // here.
    EXPECT_NE((Qor_DayMonth{5, 3}), (Qor_DayMonth{5, 4}));
    EXPECT_NE((Qor_DayMonth{5, 3}), (Qor_DayMonth{6, 3}));
    const Qor_DoWoM dowom{1, Qor_WoM_Second, Qor_Month_March};
    EXPECT_EQ(dowom, (Qor_DoWoM{1, Qor_WoM_Second, Qor_Month_March}));
    EXPECT_NE(dowom, (Qor_DoWoM{2, Qor_WoM_Second, Qor_Month_March}));
    EXPECT_NE(dowom, (Qor_DoWoM{1, Qor_WoM_Third, Qor_Month_March}));
    EXPECT_NE(dowom, (Qor_DoWoM{1, Qor_WoM_Second, Qor_Month_April}));
    const Qor_RgbColor8 color(0x10, 0x20, 0x30);
    EXPECT_NE(color, Qor_RgbColor8(0x10, 0x20, 0x31));
    EXPECT_NE(color, Qor_RgbColor8(0x11, 0x20, 0x30));
    EXPECT_NE(color, Qor_RgbColor8(0x10, 0x21, 0x30));
    // Packed form: red in the low byte, the top byte ignored.
    EXPECT_EQ(Qor_RgbColor8(0xFF302010u), color);
    EXPECT_EQ(color.toUint32(), 0x302010u);
    EXPECT_EQ(Qor_RgbColor8(), Qor_RgbColor8(0, 0, 0));
}

TEST(QorUint24, DropsTheTopByteAndKeepsLittleEndianLayout) {
    Qor_Uint24_t value(0x12345678u);
    EXPECT_EQ(uint32_t(value), 0x345678u);
    // Assignment must cut to 24 bits just as construction does: 0xFFABCDEF becomes 0xABCDEF.
    value = 0xFFABCDEFu;
    EXPECT_EQ(uint32_t(value), 0xABCDEFu);
    EXPECT_EQ(Qor_Byte<0>(value), 0xEF);
    EXPECT_EQ(Qor_Byte<2>(value), 0xAB);
}

TEST(QorUint24, SelfCheckPasses) { EXPECT_TRUE(Qor_Uint24_t::performStaticTest()); }

TEST(QorSecuredUint8, BoundElementsLiveMaskedInTheBuffer) {
    uint8_t buffer[2] = {0, 0};
    Qor_SecuredUint8_t bound(&buffer[0]);
    bound = 0x55;
    EXPECT_EQ(static_cast<unsigned char>(bound), 0x55);
    // The buffer holds the value XOR-ed with Mask, and reading undoes it. The next check also
    // shows that Mask isn't 0, since otherwise the plain 0x55 would stand in the buffer.
    EXPECT_EQ(buffer[0], 0x55 ^ Qor_SecuredUint8_t::Mask);
    EXPECT_NE(buffer[0], 0x55);
    EXPECT_EQ(buffer[1], 0);

    // Two elements on one byte see each other's writes; a copy is bound to the same byte.
    Qor_SecuredUint8_t other(&buffer[0]);
    EXPECT_EQ(other, 0x55);
    other = 0x66;
    EXPECT_EQ(bound, 0x66);
    // Copy construction takes over the binding, unlike the assignment further down, so 0x77
    // written through the copy is seen through the first element.
    Qor_SecuredUint8_t copy(bound);
    copy = 0x77;
    EXPECT_EQ(bound, 0x77);

    // Assigning one element to another copies the value, not the binding.
    Qor_SecuredUint8_t elsewhere(&buffer[1]);
    elsewhere = bound;
    EXPECT_EQ(buffer[1], 0x77 ^ Qor_SecuredUint8_t::Mask);
    // Writing to the target afterwards must leave the source as it was, which shows that each
    // keeps its own byte.
    elsewhere = 1;
    EXPECT_EQ(bound, 0x77);

    // The destructor leaves the buffer alone.
    { Qor_SecuredUint8_t scoped(&buffer[0]); }
    EXPECT_EQ(buffer[0], 0x77 ^ Qor_SecuredUint8_t::Mask);
}

TEST(QorSecuredUint8, ComparisonsReadTheValue) {
    // Without a buffer the element keeps its value itself and starts at 0.
    Qor_SecuredUint8_t unbound;
    EXPECT_EQ(unbound, 0);
    unbound = 0x55;
    EXPECT_TRUE(unbound == 0x55);
    EXPECT_FALSE(unbound == 0x56);
    EXPECT_TRUE(unbound != 0x56);
    EXPECT_TRUE(unbound == static_cast<unsigned char>(0x55));
    EXPECT_TRUE(unbound < 0x56u);
    EXPECT_TRUE(unbound >= Qor_SecuredUint8_t(0x55));
    EXPECT_TRUE(unbound > Qor_SecuredUint8_t(0x54));

    const Qor_SecuredUint8_t high(200);
    // Cast to a byte, -1 would become 255 and 200 > -1 would be false, so the comparison has to
    // see the signed number.
    EXPECT_TRUE(high > -1);
    EXPECT_TRUE(high >= -1);
    EXPECT_FALSE(high < -1);
    EXPECT_FALSE(high <= -1);
    EXPECT_FALSE(high == -1);
    EXPECT_TRUE(high != -1);
    // No wrap of a negative number into the byte range.
    EXPECT_FALSE(Qor_SecuredUint8_t(0xFF) == -1);
    EXPECT_EQ(static_cast<unsigned int>(high), 200u);
}

TEST(QorErrorCodeArithmetic, PlusCountsFromTheCode) {
    // The timeout code is 17, so both sums are 19; int and unsigned operands must both be
    // accepted.
    EXPECT_EQ(Qor_Error_Qor_TimeOut + 2, Qor_Error_Qor_NotSupported);
    EXPECT_EQ(Qor_Error_Qor_TimeOut + 2u, Qor_Error_Qor_NotSupported);
}

// Standard RC5-64 vectors do not apply (the key schedule starts from the 32-bit constants);
// these ciphertexts come from an independent script of the same definition.
TEST(QorRC5, FixedVectorsAndRoundTrips) {
    struct Case {
        bool countingKey;
        uint64_t a, b, expectA, expectB;
    };
    const Case cases[] = {
        {true, 0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xfb4cfb6aa902bf04ull,
         0x71e30f6af100228full},
        {false, 0, 0, 0x97b2ba9d586dfcbcull, 0xa8532ee2747fe674ull},
    };
    // A round trip alone would also pass if both directions shared a mistake, so the ciphertext is
    // compared with fixed values before it is decrypted.
    for (const Case& c : cases) {
        unsigned char key[32];
        for (int i = 0; i < 32; ++i) key[i] = c.countingKey ? static_cast<unsigned char>(i) : 0;
        RC5_CTX context;
        RC5_SETUP(key, &context);
        uint64_t a = 0, b = 0;
        RC5_ENCRYPT(&context, c.a, c.b, &a, &b);
        EXPECT_EQ(a, c.expectA);
        EXPECT_EQ(b, c.expectB);
        uint64_t backA = 0, backB = 0;
        RC5_DECRYPT(&context, a, b, &backA, &backB);
        EXPECT_EQ(backA, c.a);
        EXPECT_EQ(backB, c.b);
    }
    // Round keys of the counting key: the schedule starts from the 32-bit constants.
    unsigned char key[32];
    for (int i = 0; i < 32; ++i) key[i] = static_cast<unsigned char>(i);
    RC5_CTX context;
    RC5_SETUP(key, &context);
    // Looks at two words of the expanded key directly, which tells a change in the key schedule
    // from one in the rounds.
    EXPECT_EQ(context.S[0], 0xcc0acc400acc21f1ull);
    EXPECT_EQ(context.S[37], 0xd044a019e368d742ull);

    std::mt19937_64 random(7);
    for (int round = 0; round < 200; ++round) {
        for (unsigned char& byte : key) byte = static_cast<unsigned char>(random());
        RC5_SETUP(key, &context);
        const uint64_t a = random(), b = random();
        uint64_t encA, encB, decA, decB;
        RC5_ENCRYPT(&context, a, b, &encA, &encB);
        RC5_DECRYPT(&context, encA, encB, &decA, &decB);
        ASSERT_EQ(decA, a);
        ASSERT_EQ(decB, b);
        // Rules out a cipher that returns its input, which would pass both checks above.
        EXPECT_FALSE(encA == a && encB == b);
    }
}

}  // namespace
