/*
 * Pins how a rule variable packs a kind and a number into 24 bits: the top 4 bits are the kind,
 * the low 20 the number, and kind 1 marks a constant. The tests go through raw form, XML text and
 * accessors, at the limits and beyond them.
 */
#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

#include <gtest/gtest.h>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"

using namespace nsa_tca_test;

namespace {

TEST(NsaTcaVariable, ConstantsAndTheirRawForm) {
    struct Case {
        uint32_t constant;
        uint32_t raw;
        std::string text;
    };
    // The XML text is the raw form in decimal: constant 5 becomes 0x100005, written 1048581.
    for (const Case& c : {Case{0, 0x100000, "1048576"}, Case{5, 0x100005, "1048581"},
                          Case{0xFFFFF, 0x1FFFFF, "2097151"}}) {
        clearError();
        const Qor_NsaTcaVariable variable(c.constant);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError) << c.constant;
        EXPECT_TRUE(variable.isConstant());
        EXPECT_EQ(Qor_NsaTca::tcaParamCast(variable.toRaw()), c.raw);
        EXPECT_EQ(variable.toXmlText(), c.text);
        EXPECT_EQ(variable.toUint32(), c.constant);
    }
}

// A constant too wide for 20 bits used to wrap to a smaller, valid-looking
// constant (0x100000 read back as the constant 0).
TEST(NsaTcaVariable, OversizedConstantIsRefusedNotWrapped) {
    clearError();
    const Qor_NsaTcaVariable variable(0x100000);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(lastMessage(), "Constant must be max 1048575 (0x000FFFFF)");
    // The constructor can only report the error, so the object keeps the wide value and
    // isEncodable is what tells it apart afterwards.
    EXPECT_EQ(variable.toUint32(), 0x100000u);
    EXPECT_FALSE(variable.isEncodable());
    clearError();
    Qor_NsaTcaVariable back;
    back.fromRaw(variable.toRaw());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    // Reading the raw form back must not give 0, which would look like a proper constant.
    EXPECT_NE(back.toUint32(), 0u);
    EXPECT_TRUE(Qor_NsaTcaVariable(0xFFFFF).isEncodable());
}

TEST(NsaTcaVariable, UnsetAndDeviceKinds) {
    const Qor_NsaTcaVariable unset;
    EXPECT_FALSE(unset.isConstant());
    EXPECT_EQ(uint32_t(unset.toRaw()), 0u);
    EXPECT_EQ(unset.toXmlText(), "0");
    clearError();
    // The 0 answered here equals that of a real constant 0; only isConstant or the error tells
    // them apart.
    EXPECT_EQ(unset.toUint32(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(lastMessage(), "It's not a constant, please use isConstant");

    Qor_NsaTcaVariable device;
    device.fromRaw(Qor_Uint24_t(0x200005));
    EXPECT_EQ(device.getKind(), 2u);
    EXPECT_EQ(device.getValue(), 5u);
    EXPECT_FALSE(device.isConstant());
    EXPECT_EQ(uint32_t(device.toRaw()), 0x200005u);
}

TEST(NsaTcaVariable, XmlTextReadsAsAtoiLow24Bits) {
    struct Case {
        const char* text;
        uint32_t kind;
        uint32_t value;
    };
    // The text is a raw number, so "5" has kind 0 and is not the constant 5, which is written
    // 1048581. "-1" has all 24 low bits set, giving kind 15 and 0xFFFFF; 16777217 is 0x1000001 and
    // loses its top bit, leaving 1.
    for (const Case& c : {Case{"abc", 0, 0}, Case{"5", 0, 5}, Case{"1048581", 1, 5},
                          Case{"  +1048578xyz", 1, 2}, Case{"-1", 15, 0xFFFFF},
                          Case{"16777217", 0, 1}, Case{"99999999999999999999", 0, 0xFFFFF}}) {
        const Qor_NsaTcaVariable variable = Qor_NsaTcaVariable::fromXmlText(c.text);
        EXPECT_EQ(variable.getKind(), c.kind) << c.text;
        EXPECT_EQ(variable.getValue(), c.value) << c.text;
    }
}

}  // namespace
