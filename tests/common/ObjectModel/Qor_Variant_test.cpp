#include "ObjectModel/Qor_Variant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_VariantTypeManager.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_WString.h"

namespace {

using V = Qor_Variant;
using Getter = std::function<V(const V&, bool*)>;

// Each getter's result wrapped in a variant of its own type, so that one table
// can compare every kind of result.
const Getter toBool = [](const V& v, bool* ok) { return V(v.toBool(ok)); };
const Getter toInt = [](const V& v, bool* ok) { return V(v.toInt(ok)); };
const Getter toDouble = [](const V& v, bool* ok) { return V(v.toDouble(ok)); };
const Getter toUint32 = [](const V& v, bool* ok) { return V(v.toUint32(ok)); };
const Getter toUint64 = [](const V& v, bool* ok) { return V(v.toUint64(ok)); };
const Getter toText = [](const V& v, bool* ok) { return V(v.toString(ok)); };
const Getter toWide = [](const V& v, bool* ok) { return V(v.toWString(ok)); };
const Getter toDayMonth = [](const V& v, bool* ok) { return V(v.to_Qor_DayMonth(ok)); };
const Getter toDoWoM = [](const V& v, bool* ok) { return V(v.to_Qor_DoFoM(ok)); };
const Getter toNamed = [](const V& v, bool* ok) { return V(v.to_Qor_StringVariant(ok)); };
const Getter toBytes = [](const V& v, bool* ok) { return V(v.toByteArray(ok)); };
const Getter toAddress = [](const V& v, bool* ok) { return V(v.to_Qor_HostAddress(ok)); };
const Getter toColour = [](const V& v, bool* ok) { return V(v.to_Qor_RgbColor8(ok)); };
Getter via(V::VariantType type) {
    return [type](const V& v, bool* ok) { return v.toVariant(type, ok); };
}

const Qor_NamedVariant mode(L"Mode", V(2));
const std::vector<unsigned char> bytes10ff = {10, 255};
const Qor_RgbColor8 colour(10, 11, 12);
const Qor_RgbColor8 white(255, 255, 255);

}  // namespace

TEST(Qor_Variant, Conversions) {
    const struct {
        const char* what;
        V source;
        Getter get;
        V expected;
        bool ok;
    } cases[] = {
        {"unset to int", V(), toInt, V(0), false},
        {"unset to text", V(), toText, V(""), false},
        {"int -1 to uint32", V(-1), toUint32, V(4294967295u), true},
        {"int -1 to uint64 keeps 32 bits", V(-1), toUint64, V(4294967295ull), true},
        {"uint32 2^31 to int", V(2147483648u), toInt, V(0), false},
        {"uint32 2^31 to uint64", V(2147483648u), toUint64, V(2147483648ull), true},
        {"uint32 2^31-1 to int", V(2147483647u), toInt, V(2147483647), true},
        {"uint64 2^40 to int", V(1ull << 40), toInt, V(0), false},
        {"uint64 2^40 to uint32", V(1ull << 40), toUint32, V(0u), false},
        {"uint64 max itself", V(~0ull), toUint64, V(~0ull), true},
        {"int to bool: none", V(5), toBool, V(false), false},
        {"int to double: none", V(5), toDouble, V(0.0), false},
        {"int to text", V(5), toText, V("5"), true},
        {"negative int to text", V(-42), toText, V("-42"), true},
        {"int to wide text", V(5), toWide, V(Qor_WString(L"5")), true},
        {"int to uint8: none", V(5), via(V::VT_UINT8), V(), false},
        {"bool to int", V(true), toInt, V(1), true},
        {"bool to text", V(true), toText, V("true"), true},
        {"false to text", V(false), toText, V("false"), true},
        {"true to colour", V(true), toColour, V(white), true},
        {"false to colour", V(false), toColour, V(Qor_RgbColor8()), true},
        {"uint16 to int", V(static_cast<unsigned short>(65535)), toInt, V(65535), true},
        {"uint16 to text", V(static_cast<unsigned short>(65535)), toText, V("65535"), true},
        {"uint8 65 to text", V(static_cast<unsigned char>(65)), toText, V("A"), true},
        {"uint8 65 to wide", V(static_cast<unsigned char>(65)), toWide, V(Qor_WString(L"A")), true},
        {"uint8 to uint32", V(static_cast<unsigned char>(200)), toUint32, V(200u), true},
        {"text 42 to int", V("42"), toInt, V(42), true},
        {"text with blanks and tail", V("  42abc"), toInt, V(42), true},
        {"text without digits", V("abc"), toInt, V(0), false},
        {"text overflowing int", V("99999999999"), toInt, V(INT_MAX), false},
        {"text to double", V("3.5"), toDouble, V(3.5), true},
        {"text to uint64", V("18446744073709551615"), toUint64, V(~0ull), true},
        {"text to bool: none", V("true"), toBool, V(false), false},
        {"text A to uint8", V("A"), via(V::VT_UINT8), V(static_cast<unsigned char>(65)), true},
        {"text 12 to uint8 reads one char", V("12"), via(V::VT_UINT8),
         V(static_cast<unsigned char>(49)), true},
        {"text to uint16", V("513"), via(V::VT_UINT16), V(static_cast<unsigned short>(513)), true},
        {"text to wide", V("abc"), toWide, V(Qor_WString(L"abc")), true},
        {"double 0.1 to text", V(0.1), toText, V("0.1"), true},
        {"double 1.5e6 to text", V(1500000.5), toText, V("1.5e+06"), true},
        {"double to int: none", V(2.0), toInt, V(0), false},
        {"colour to uint32", V(colour), toUint32, V(0x0C0B0Au), true},
        {"colour to text", V(colour), toText, V("Red = 10 / Green = 11 / Blue = 12"), true},
        {"black to bool", V(Qor_RgbColor8()), toBool, V(false), true},
        {"colour to bool", V(Qor_RgbColor8(0, 0, 1)), toBool, V(true), true},
        {"packed uint32 to colour", V(0x000C0B0Au), toColour, V(colour), true},
        {"top byte ignored", V(0xFF0C0B0Au), toColour, V(colour), true},
        {"bytes to text", V(bytes10ff), toText, V("0aff"), true},
        {"empty bytes to text", V(std::vector<unsigned char>()), toText, V(""), true},
        {"bytes to wide", V(bytes10ff), toWide, V(Qor_WString(L"0aff")), true},
        {"bytes themselves", V(bytes10ff), toBytes, V(bytes10ff), true},
        {"named to int", V(mode), toInt, V(2), true},
        {"named to text", V(mode), toText, V("2"), true},
        {"named itself", V(mode), toNamed, V(mode), true},
        {"int to named: none", V(2), toNamed, V(Qor_NamedVariant()), false},
        {"wide to text", V(Qor_WString(L"abc")), toText, V("abc"), true},
        {"wide to int: none", V(Qor_WString(L"12")), toInt, V(0), false},
        {"day-month to text", V(Qor_DayMonth{5, 3}), toText, V("5/3"), true},
        {"day-month itself", V(Qor_DayMonth{5, 3}), toDayMonth, V(Qor_DayMonth{5, 3}), true},
        {"int to day-month: none", V(5), toDayMonth, V(Qor_DayMonth()), false},
        {"dowom to text", V(Qor_DoWoM{1, static_cast<Qor_WoM>('2'), static_cast<Qor_Month>('3')}),
         toText, V("Monday/2 week /3"), true},
        {"dowom bad weekday to text",
         V(Qor_DoWoM{9, static_cast<Qor_WoM>('x'), static_cast<Qor_Month>('y')}), toText,
         V("/x week /y"), true},
        {"dowom itself", V(Qor_DoWoM{6, Qor_WoM_Last, Qor_Month_May}), toDoWoM,
         V(Qor_DoWoM{6, Qor_WoM_Last, Qor_Month_May}), true},
        {"ipv4 to uint32", V(Qor_HostAddress(192, 168, 1, 10)), toUint32, V(0xC0A8010Au), true},
        {"ipv4 to text", V(Qor_HostAddress(192, 168, 1, 10)), toText, V("192.168.1.10"), true},
        {"no address to uint32", V(Qor_HostAddress()), toUint32, V(0u), false},
        {"address itself", V(Qor_HostAddress(10, 0, 0, 1)), toAddress,
         V(Qor_HostAddress(10, 0, 0, 1)), true},
    };
    for (const auto& c : cases) {
        // Conversions report through the flag only: the last error stays as it was.
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, "sentinel");
        bool ok = !c.ok;
        const V result = c.get(c.source, &ok);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError) << c.what;
        EXPECT_EQ(Qor_Object::getLastErrorDescription(),
                  Qor_Error::getErrorDescription(Qor_Error_Qor_InternalError) + "\nsentinel")
            << c.what;
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_TRUE(result == c.expected)
            << c.what << ": got " << result.toString() << ", want " << c.expected.toString();
        // The same call without a flag must not crash or differ.
        EXPECT_TRUE(c.get(c.source, nullptr) == result) << c.what;
    }
}

// Addresses without a family never compare equal, so this one is checked by hand.
TEST(Qor_Variant, NoAddressWhenThereIsNoConversion) {
    bool ok = true;
    const Qor_HostAddress address = V(1).to_Qor_HostAddress(&ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(address.isIpv4() || address.isIpv6());
}

TEST(Qor_Variant, ToVariantLeavesOkAloneWhenThereIsNoManagerOrNoChange) {
    bool ok = true;
    EXPECT_FALSE(V().toVariant(V::VT_INTEGER, &ok).isValid());
    EXPECT_TRUE(ok);
    ok = false;
    const V same = V(7).toVariant(V::VT_INTEGER, &ok);
    EXPECT_FALSE(ok);  // a copy of itself does not touch the flag
    EXPECT_EQ(same.toInt(), 7);
    ok = true;
    EXPECT_FALSE(V(7).toVariant(V::VT_Qor_ByteArray, &ok).isValid());
    EXPECT_FALSE(ok);
}

TEST(Qor_Variant, StateAndStorageWord) {
    const V unset;
    EXPECT_FALSE(unset.isValid());
    EXPECT_EQ(unset.getInternalType(), V::VT_NOTSET);
    EXPECT_EQ(*unset.getStoredData(), 0u);
    EXPECT_EQ(*V(-1).getStoredData(), 0xFFFFFFFFull);  // zero-extended, not sign-extended
    EXPECT_EQ(*V(true).getStoredData(), 1u);
    EXPECT_EQ(*V(static_cast<unsigned char>(200)).getStoredData(), 200u);
    EXPECT_EQ(V("x").getInternalType(), V::VT_Qor_String);
    EXPECT_EQ(V(std::string("x")).getInternalType(), V::VT_Qor_String);
    EXPECT_EQ(V(0.5).getInternalType(), V::VT_DOUBLE);
    EXPECT_EQ(V(mode).getInternalType(), V::VT_Qor_NamedVariant);
    EXPECT_EQ(mode.getInternalType(), V::VT_INTEGER);
    EXPECT_EQ(unset.getClassName(), "Qor_Variant");
    EXPECT_EQ(mode.getClassName(), "Qor_NamedVariant");
}

TEST(Qor_Variant, EachTypeHasItsOwnManager) {
    const struct {
        V value;
        const char* manager;
    } cases[] = {
        {V(true), "Qor_BoolVariantManager"},
        {V(1), "Qor_VariantBasicTypeManager"},
        {V(1.0), "Qor_VariantPointedTypeManager"},
        {V(1u), "Qor_VariantUint32TypeManager"},
        {V(static_cast<unsigned char>(1)), "Qor_VariantBasicTypeManager"},
        {V(static_cast<unsigned short>(1)), "Qor_VariantBasicTypeManager"},
        {V(1ull), "Qor_VariantBasicTypeManager"},
        {V("1"), "Qor_StringVariantManager"},
        {V(Qor_DayMonth()), "Qor_VariantPointedTypeManager"},
        {V(Qor_DoWoM()), "Qor_VariantPointedTypeManager"},
        {V(mode), "Qor_NamedVariantTypeManager"},
        {V(bytes10ff), "Qor_VariantPointedTypeManager"},
        {V(Qor_WString(L"1")), "Qor_VariantPointedTypeManager"},
        {V(Qor_HostAddress()), "Qor_HostAddressVariantManager"},
        {V(colour), "Qor_RgbColor8VariantManager"},
    };
    int expectedType = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.getInternalType(), expectedType);
        const Qor_VariantTypeManager* manager = V::_VariantTypeManager(c.value.getInternalType());
        ASSERT_NE(manager, nullptr) << expectedType;
        EXPECT_EQ(manager->getManagedType(), expectedType);
        EXPECT_EQ(manager->getClassName(), c.manager) << expectedType;
        ++expectedType;
    }
    EXPECT_EQ(V::_VariantTypeManager(V::VT_NOTSET), nullptr);
}

TEST(Qor_Variant, Equality) {
    const struct {
        const char* what;
        V a, b;
        bool equal;
    } cases[] = {
        {"two unset", V(), V(), true},
        {"unset and false", V(), V(false), false},
        {"unset and an unknown type", V(), V(static_cast<V::VariantType>(42), nullptr), true},
        {"int 1 and uint32 1", V(1), V(1u), false},
        {"ints", V(3), V(3), true},
        {"ints differ", V(3), V(4), false},
        {"bools", V(true), V(true), true},
        {"texts", V("a"), V(std::string("a")), true},
        {"texts differ", V("a"), V("b"), false},
        {"doubles", V(0.1), V(0.1), true},
        {"bytes differ", V(bytes10ff), V(std::vector<unsigned char>{10}), false},
        {"addresses", V(Qor_HostAddress(1, 2, 3, 4)), V(Qor_HostAddress(0x01020304u)), true},
        {"colours differ", V(colour), V(white), false},
        {"named", V(mode), V(Qor_NamedVariant(L"Mode", V(2))), true},
        {"named, other name", V(mode), V(Qor_NamedVariant(L"Other", V(2))), false},
        {"named, other value", V(mode), V(Qor_NamedVariant(L"Mode", V(3))), false},
        {"named and its value", V(mode), V(2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
    EXPECT_TRUE(mode == Qor_NamedVariant(L"Mode", V(2)));
    EXPECT_FALSE(mode == Qor_NamedVariant(L"mode", V(2)));
    EXPECT_TRUE(mode != Qor_NamedVariant(L"Mode", V(2u)));
}

TEST(Qor_Variant, CopyAndAssign) {
    const int baseline = V::getInstanceCount();
    {
        V target("some text that is released");
        target = V(7);
        EXPECT_EQ(target.getInternalType(), V::VT_INTEGER);
        EXPECT_EQ(target.toInt(), 7);

        V& self = target;
        target = self;
        EXPECT_EQ(target.toInt(), 7);

        const V unsetCopy(V{});
        EXPECT_FALSE(unsetCopy.isValid());
        EXPECT_EQ(unsetCopy.getInternalType(), V::VT_NOTSET);

        V text("abc");
        const V copy(text);
        text = V("xyz");
        EXPECT_EQ(copy.toString(), "abc");  // a deep copy, not a shared pointer

        V holder(mode);
        holder = holder.to_Qor_StringVariant();  // the named variant, held again
        EXPECT_EQ(holder.getInternalType(), V::VT_Qor_NamedVariant);
        EXPECT_TRUE(holder.to_Qor_StringVariant() == mode);
        EXPECT_EQ(holder.to_Qor_StringVariant().getName(), Qor_WString(L"Mode"));

        V fromNamed;
        fromNamed = mode;
        EXPECT_EQ(fromNamed.getInternalType(), V::VT_Qor_NamedVariant);

        Qor_NamedVariant named(L"A", V(1));
        named = Qor_NamedVariant(L"B", V("two"));
        EXPECT_EQ(named.getName(), Qor_WString(L"B"));
        EXPECT_EQ(named.toString(), "two");
        EXPECT_GT(V::getInstanceCount(), baseline);
    }
    EXPECT_EQ(V::getInstanceCount(), baseline);
}

TEST(Qor_Variant, GenericConstructor) {
    // The generic constructor records no manager: typed variants record them first.
    const V recordInt(1);
    const V recordText(std::string("record"));
    int seven = 7;
    const V fromInt(V::VT_INTEGER, &seven);
    EXPECT_TRUE(fromInt.isValid());
    EXPECT_EQ(fromInt.toInt(), 7);

    std::string text = "hi";
    std::string* pointer = &text;
    const V fromText(V::VT_Qor_String, &pointer);
    EXPECT_EQ(fromText.toString(), "hi");

    const V unknown(static_cast<V::VariantType>(42), &seven);
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(unknown.getInternalType(), 42);
    EXPECT_EQ(*unknown.getStoredData(), 0u);
    bool ok = true;
    EXPECT_EQ(unknown.toInt(&ok), 0);
    EXPECT_FALSE(ok);
}

// Building, copying and converting on many threads at once: one manager per
// type, and the live count comes back to where it was.
TEST(Qor_Variant, ConcurrencyFirstUseRecordsOneManager) {
    const int baseline = V::getInstanceCount();
    constexpr int threads = 8;
    std::vector<const Qor_VariantTypeManager*> seen(threads * 3, nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 200; ++i) {
                const V colourValue(Qor_RgbColor8(static_cast<unsigned char>(i), 0, 0));
                const V day(Qor_DayMonth{static_cast<uint32_t>(i), 1});
                V copy(colourValue);
                copy = V(static_cast<unsigned short>(i));
                if (copy.toString() != std::to_string(i)) ADD_FAILURE();
                if (day.toString() != std::to_string(i) + "/1") ADD_FAILURE();
            }
            seen[t * 3] = V::_VariantTypeManager(V::VT_Qor_RgbColor8);
            seen[t * 3 + 1] = V::_VariantTypeManager(V::VT_Qor_DaysMonth);
            seen[t * 3 + 2] = V::_VariantTypeManager(V::VT_UINT16);
        });
    }
    go = true;
    for (auto& thread : pool) thread.join();
    for (int t = 0; t < threads; ++t)
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(seen[t * 3 + k], nullptr);
            EXPECT_EQ(seen[t * 3 + k], seen[k]);
        }
    EXPECT_LE(V::getRecordedManagerCount(), 15u);
    EXPECT_EQ(V::getInstanceCount(), baseline);
}
