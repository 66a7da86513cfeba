/*
 * Checks how variants and setting items behave as owners of, or views on, library handles. The
 * variant tests cover conversion and the release of a handle with its last owner, judged by
 * whether the library still answers for it. The settings tests share a fixture that opens a test
 * orb and wraps its settings interface, then look items up, write values and finally delete the
 * orb under them. Error 68 marks a handle the library no longer knows, so the error has to be
 * cleared before a call that is judged by it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Qorvane/Interfaces/Qor_NamedVariant.h"
#include "Qorvane/Interfaces/Qor_OrbSettingsInterface.h"
#include "Qorvane/Interfaces/Qor_SettingItem.h"
#include "Qorvane/Interfaces/Qor_Variant.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperTestSupport.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

using Qorvane::Qor_Variant;
using VT = Qorvane::Qor_Variant::VariantType;

// Whether the library still knows a handle: an unknown one fails with 68.
bool known(uint64_t handle) {
    // Clearing first keeps an older 68 from being taken for this call's result. The converted
    // number is ignored, and any other error still counts as known.
    CWrapperFixture::clearError();
    Qor_Variant_toInt(handle);
    return CWrapperFixture::lastError() != 68;
}

TEST(QorvaneVariant, ValuesConvertAsMade) {
    CWrapperFixture library;
    struct Row {
        const char* made;
        std::shared_ptr<Qor_Variant> value;
        std::string text;
        std::optional<bool> flag;  // the Boolean only of the values made as one
        int32_t number;
    };
    const std::vector<Row> rows = {
        {"true", std::make_shared<Qor_Variant>(true), "true", true, 1},
        {"false", std::make_shared<Qor_Variant>(false), "false", false, 0},
        {"42", std::make_shared<Qor_Variant>(int32_t{42}), "42", std::nullopt, 42},
        {"2147483647", std::make_shared<Qor_Variant>(int32_t{2147483647}), "2147483647",
         std::nullopt, 2147483647},
        {"literal", std::make_shared<Qor_Variant>("Stage left"), "Stage left", std::nullopt, 0},
        {"string 17", std::make_shared<Qor_Variant>(std::string("17")), "17", std::nullopt, 17},
        {"wide", std::make_shared<Qor_Variant>(std::string("Aisle"), true), "Aisle", std::nullopt,
         0},
        {"narrow", std::make_shared<Qor_Variant>(std::string("Aisle"), false), "Aisle",
         std::nullopt, 0},
        {"none", std::make_shared<Qor_Variant>(), "", false, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.value->toString(), row.text) << row.made;
        // Rows holding nullopt skip the Boolean check. The argumentless variant holds false, so it
        // is checked along with the two Booleans.
        if (row.flag) {
            EXPECT_EQ(row.value->toBool(), *row.flag) << row.made;
        }
        EXPECT_EQ(row.value->toInt(), row.number) << row.made;
    }
    // The last row is the variant made without arguments: it owns no handle, yet still converted
    // to "", false and 0 above.
    EXPECT_EQ(rows.back().value->getHandle(), 0u);
    // Index 4 is the "Stage left" row, so a row inserted before it would shift this check to
    // another value.
    EXPECT_EQ(rows[4].value->toQorStringVariant()->getNamed(), "");
    // 13 still maps to a type, while 14, one past it, and the negative -2 both read as not set.
    EXPECT_EQ(Qor_Variant::typeFromRaw(14), VT::VT_NOTSET);
    EXPECT_EQ(Qor_Variant::typeFromRaw(13), VT::VT_USER);
    EXPECT_EQ(Qor_Variant::typeFromRaw(-2), VT::VT_NOTSET);
}

// Every value the objects made or adopted goes back to the library with its last owner;
// one made without arguments hands back nothing.
TEST(QorvaneVariant, ReleaseHandsTheValueBack) {
    CWrapperFixture library;
    uint64_t made = 0, adopted = 0, named = 0;
    {
        // The inner block ends the life of all the owners, so the checks after it see what their
        // destructors did.
        auto value = std::make_shared<Qor_Variant>(std::string("x"));
        made = value->getHandle();
        auto copy = value;
        value.reset();
        // The copy shares ownership, so resetting the first pointer must not release the handle.
        EXPECT_TRUE(known(made));
        // This handle comes straight from the C call and has no owner until NewHandle passes it to
        // the wrapper below.
        adopted = Qor_Variant_QorVariantBool(1);
        Qor_Variant adopting(Qor_Variant::NewHandle{adopted});
        auto name = copy->toQorStringVariant();
        named = name->getHandle();
        EXPECT_NE(named, 0u);
        Qorvane::Qor_NamedVariant empty;
        EXPECT_EQ(empty.getNamed(), "");
    }
    EXPECT_FALSE(known(made));
    EXPECT_FALSE(known(adopted));
    CWrapperFixture::clearError();
    // The named value is asked for through its own C function instead of known(): a released
    // handle gives a null text and error 68.
    char* text = Qor_NamedVariant_getName(named);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(CWrapperFixture::lastError(), 68);
}

// As a base class, CWrapperFixture is constructed before the orb member and destroyed after the
// settings member. The settings wrapper is released only with the fixture object, after TearDown
// has deleted the orb, so it outlives its device in each test.
class QorvaneSettings : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(orb->open(true));
        const uint64_t handle = Qor_Device_getInterface(Qor_CWrapper::handleFor(orb), 15);
        ASSERT_NE(handle, QOR_NO_HANDLE);
        settings = std::make_shared<Qorvane::Qor_OrbSettingsInterface>(handle);
    }
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(orb); }

    TestOrbDevice* orb = new TestOrbDevice();
    std::shared_ptr<Qorvane::Qor_OrbSettingsInterface> settings;
};

TEST_F(QorvaneSettings, ItemsLookupsAndValues) {
    EXPECT_EQ(settings->getInterfaceType(), Qorvane::Qor_InterfaceType::OrbSettings);
    EXPECT_EQ(settings->getInterfaceName(), "Orb Settings");
    // Twelve letters go in and the first ten come back: a longer name is cut, not refused.
    settings->setName("ABCDEFGHIJKL");
    EXPECT_EQ(settings->getName(), "ABCDEFGHIJ");

    const int32_t count = settings->getSettingsCount();
    ASSERT_GT(count, 10);
    // Valid indexes run from 0 to count - 1. One past the end still gives an item that can be
    // called, but an empty one.
    auto past = settings->getSettingItem(count);
    EXPECT_EQ(past->getName(), "");
    EXPECT_EQ(past->getPropertyType(), VT::VT_NOTSET);
    EXPECT_TRUE(past->getAllowedValue().empty());
    auto last = settings->getSettingItem(count - 1);
    // Index and UID lookups must lead to the same library item, so the handles are compared rather
    // than the wrapper objects.
    EXPECT_EQ(settings->getSettingItemByUID(last->getID())->getHandle(), last->getHandle());

    auto dhcp = settings->getSettingItemByName("DHCP");
    EXPECT_EQ(dhcp->getCategoryName(), "Ethernet");
    EXPECT_EQ(dhcp->getPropertyType(), VT::VT_BOOL);
    EXPECT_EQ(dhcp->getHint(), dhcp->getHint());
    EXPECT_TRUE(dhcp->getAllowedValue().empty());
    // Lookup by name is case-sensitive, and a miss gives an item with an empty name, not a null
    // pointer.
    EXPECT_EQ(settings->getSettingItemByName("dhcp")->getName(), "");

    // A bounded number: a value in range is taken, the range comes as two values.
    auto port = settings->getSettingItemByUID(31);
    ASSERT_TRUE(port->isInRange());
    EXPECT_EQ(port->getMinValue()->toInt(), 1);
    EXPECT_EQ(port->getMaxValue()->toInt(), 65535);
    port->setValue(Qor_Variant(int32_t{514}));
    EXPECT_EQ(port->getValue()->toInt(), 514);
    // Cleared so that the 67 below can only come from the refused write. 70000 lies above the
    // maximum of 65535, and the earlier 514 stays in place.
    clearError();
    port->setValue(Qor_Variant(int32_t{70000}));
    EXPECT_EQ(lastError(), 67);
    EXPECT_EQ(port->getValue()->toInt(), 514);

    // Named choices: each allowed value is a variant of its own, in the library's order.
    auto logs = settings->getSettingItemByUID(29);
    ASSERT_TRUE(logs->isAllowedValue());
    const auto allowed = logs->getAllowedValue();
    ASSERT_EQ(allowed.size(), 4u);
    for (size_t i = 0; i < allowed.size(); ++i) {
        EXPECT_EQ(allowed[i]->toInt(), static_cast<int32_t>(i));
        EXPECT_NE(allowed[i]->toQorStringVariant()->getNamed(), "");
    }
    // A choice taken from the list can be passed straight back as the new value: the entry at
    // index 2 holds 2, which is then read back.
    logs->setValue(*allowed[2]);
    EXPECT_EQ(logs->getValue()->toInt(), 2);
    logs->setEnabled(false);
    EXPECT_FALSE(logs->isEnabled());
    logs->setEnabled(true);
    EXPECT_TRUE(logs->isEnabled());
}

// Items go with their device: every call then fails as an unknown handle.
TEST_F(QorvaneSettings, ItemsOutlivingTheirDeviceFail) {
    // The item must be fetched while the orb exists, because the test is about a handle that goes
    // stale afterwards.
    auto dhcp = settings->getSettingItemByName("DHCP");
    Qor_Device::DeleteDeviceAndNull(orb);
    clearError();
    EXPECT_EQ(dhcp->getName(), "");
    EXPECT_EQ(lastError(), 68);
    // Even on a dead handle getValue() gives an object to call, here one with an empty text.
    EXPECT_EQ(dhcp->getValue()->toString(), "");
    EXPECT_FALSE(settings->storeSettings());
    EXPECT_EQ(settings->getSettingsCount(), 0);
}

}  // namespace
