/*
 * Feeds bad handles and null pointers to the settings, variant, Ethernet, address, network and
 * Wi-Fi functions of the C wrapper, and expects the failure value together with the right error.
 * The calls sit in one table of rows, each a small function that takes the first handle and tells
 * whether the call failed. SetUp makes the live, released and orphaned handles before a test walks
 * the rows, and puts the address handle in a global the rows read when they run. The last two
 * tests use live Wi-Fi handles, to check the returned texts and the errors passed on from the
 * interface.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Runtime/Qor_ApiObject.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Esp82xx/PlainWifiInterface.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// One settings, item, variant, Ethernet, address, network or Wi-Fi function with a bad
// first handle: true when it gave its failure value.
struct Row {
    const char* name;
    // For functions that return nothing the row calls them and yields true, which leaves the last
    // error as the sole evidence of the refusal.
    std::function<bool(uint64_t)> failed;
    bool interface;  // looked up among interfaces, else among objects
};

// Short form for the rows, which compare against it where a function returns a handle.
constexpr uint64_t kNo = QOR_NO_HANDLE;
// Scratch space passed both as input and as output; its 512 bytes cover the 284 that the raw
// configuration calls name.
uint8_t bytes[512];
uint64_t good = 0;  // a live host address or variant for the second handle

// Built on the first call and shared by the tests after it. The rows capture nothing and read the
// globals when called, so they see the address handle of the current test although the table is
// older.
const std::vector<Row>& rows() {
    using H = uint64_t;
    static const std::vector<Row> table = {
        {"settingsName", [](H h) { return !Qor_OrbSettingsInterface_getInterfaceName(h); }, true},
        {"getName", [](H h) { return !Qor_OrbSettingsInterface_getName(h); }, true},
        {"setName", [](H h) { return Qor_OrbSettingsInterface_setName(h, "x"), true; }, true},
        {"getPassword", [](H h) { return !Qor_OrbSettingsInterface_getPassword(h); }, true},
        {"setPassword", [](H h) { return Qor_OrbSettingsInterface_setPassword(h, "x"), true; },
         true},
        {"store", [](H h) { return !Qor_OrbSettingsInterface_storeSettings(h); }, true},
        {"reload", [](H h) { return !Qor_OrbSettingsInterface_reloadSettings(h); }, true},
        {"count", [](H h) { return !Qor_OrbSettingsInterface_getSettingsCount(h); }, true},
        {"item", [](H h) { return Qor_OrbSettingsInterface_getSettingItem(h, 0) == kNo; }, true},
        {"byUid", [](H h) { return Qor_OrbSettingsInterface_getSettingItemByUID(h, 1) == kNo; },
         true},
        {"byName",
         [](H h) { return Qor_OrbSettingsInterface_getSettingItemByName(h, "DHCP") == kNo; }, true},
        {"restore", [](H h) { return !Qor_OrbSettingsInterface_restoreDefaultSettings(h); }, true},
        {"writeRaw", [](H h) { return !Qor_OrbSettingsInterface_writeRawConfig(h, bytes, 284); },
         true},
        {"readRaw", [](H h) { return !Qor_OrbSettingsInterface_readRawConfig(h, bytes, 284); },
         true},
        {"itemId", [](H h) { return !Qor_SettingItem_getID(h); }, false},
        {"itemName", [](H h) { return !Qor_SettingItem_getName(h); }, false},
        {"category", [](H h) { return !Qor_SettingItem_getCategoryName(h); }, false},
        {"hint", [](H h) { return !Qor_SettingItem_getHint(h); }, false},
        {"type", [](H h) { return !Qor_SettingItem_getPropertyType(h); }, false},
        {"isEnabled", [](H h) { return !Qor_SettingItem_isEnabled(h); }, false},
        {"setEnabled", [](H h) { return Qor_SettingItem_setEnabled(h, 0), true; }, false},
        {"isAllowed", [](H h) { return !Qor_SettingItem_isAllowedValue(h); }, false},
        {"isInRange", [](H h) { return !Qor_SettingItem_isInRange(h); }, false},
        {"getValue", [](H h) { return Qor_SettingItem_getValue(h) == kNo; }, false},
        {"setValue", [](H h) { return Qor_SettingItem_setValue(h, good), true; }, false},
        {"allowed",
         [](H h) {
             // Starts at 5 so that a count of 0 afterwards proves the function reset it. A caller
             // that loops up to the count then does nothing, even if it ignores the null result.
             int32_t n = 5;
             return !Qor_SettingItem_getAllowedValue(h, &n) && n == 0;
         },
         false},
        {"setAllowed", [](H h) { return Qor_SettingItem_setAllowedValue(h, good), true; }, false},
        {"min", [](H h) { return Qor_SettingItem_getMinValue(h) == kNo; }, false},
        {"max", [](H h) { return Qor_SettingItem_getMaxValue(h) == kNo; }, false},
        {"toString", [](H h) { return !Qor_Variant_toString(h); }, false},
        {"toBool", [](H h) { return !Qor_Variant_toBool(h); }, false},
        {"toInt", [](H h) { return !Qor_Variant_toInt(h); }, false},
        {"toNamed", [](H h) { return !Qor_Variant_toQorStringVariant(h); }, false},
        {"namedName", [](H h) { return !Qor_NamedVariant_getName(h); }, false},
        {"ethName", [](H h) { return !Qor_EthernetInterface_getInterfaceName(h); }, true},
        {"ethAddress", [](H h) { return !Qor_EthernetInterface_getNetworkAddress(h); }, true},
        {"ethLocal", [](H h) { return !Qor_EthernetInterface_getLocalNetworkAddress(h); }, true},
        {"ethMask", [](H h) { return !Qor_EthernetInterface_getNetworkMask(h); }, true},
        {"getMac", [](H h) { return !Qor_EthernetInterface_getMac(h, bytes); }, true},
        {"canMac", [](H h) { return !Qor_EthernetInterface_canModifyMac(h, 0); }, true},
        {"setMac", [](H h) { return !Qor_EthernetInterface_setMac(h, 0, bytes, 6); }, true},
        {"canIp", [](H h) { return !Qor_EthernetInterface_canModifyIpConf(h, 0); }, true},
        {"currentIp", [](H h) { return !Qor_EthernetInterface_isGetCurrentIpConfSupported(h); },
         true},
        {"usedField",
         [](H h) {
             uint32_t n = 0;
             return !Qor_EthernetInterface_getIpConfUsedField(h, 0, bytes, bytes, bytes, &n);
         },
         true},
        {"getIpConf",
         [](H h) {
             // The other handles are live addresses, so the 68 can be put down to the first one.
             return !Qor_EthernetInterface_getIpConf(h, 0, bytes, bytes, good, good, good, bytes, 6,
                                                     nullptr, 0);
         },
         true},
        {"setIpConf",
         [](H h) {
             return !Qor_EthernetInterface_setIpConf(h, 0, 1, 1, good, good, good, bytes, 6,
                                                     nullptr, 0);
         },
         true},
        {"check", [](H h) { return !Qor_EthernetInterface_checkNetworkConnection(h, nullptr); },
         true},
        {"release", [](H h) { return !Qor_EthernetInterface_releaseDhcp(h); }, true},
        {"canRelease", [](H h) { return !Qor_EthernetInterface_isDhcpReleaseSupported(h); }, true},
        {"adapters", [](H h) { return !Qor_EthernetInterface_getNetworkAdaptersCount(h); }, true},
        {"adapterName", [](H h) { return !Qor_EthernetInterface_getNetworkAdapterName(h, 0); },
         true},
        {"dns", [](H h) { return !Qor_EthernetInterface_isDnsSupported(h); }, true},
        {"byCopy", [](H h) { return !Qor_HostAddress_Init_byCopy(h); }, false},
        {"assign1", [](H h) { return Qor_HostAddress_assignFrom1(h, 1), true; }, false},
        {"assign2", [](H h) { return Qor_HostAddress_assignFrom2(h, 1, 2, 3, 4), true; }, false},
        {"addrText", [](H h) { return !Qor_HostAddress_toString(h); }, false},
        {"isIpv4", [](H h) { return !Qor_HostAddress_isIpv4(h); }, false},
        {"isIpv6", [](H h) { return !Qor_HostAddress_isIpv6(h); }, false},
        {"isValid", [](H h) { return !Qor_HostAddress_isValid(h); }, false},
        {"getData", [](H h) { return !Qor_HostAddress_getData(h); }, false},
        {"toIPv4", [](H h) { return !Qor_HostAddress_toIPv4Address(h); }, false},
        {"isLoopback", [](H h) { return !Qor_HostAddress_isLoopbackAddress(h); }, false},
        {"byName", [](H h) { return !Qor_HostAddress_getHostByName(h, "127.0.0.1"); }, false},
        {"netName", [](H h) { return !Qor_Network_getName(h); }, false},
        {"netAddress", [](H h) { return !Qor_Network_getAddress(h); }, false},
        {"netMask", [](H h) { return !Qor_Network_getNetworkMask(h); }, false},
        {"netBroadcast", [](H h) { return !Qor_Network_getNetworkBroadcastAddress(h); }, false},
        {"netReachable", [](H h) { return !Qor_Network_isReachable(h, good); }, false},
        {"netLoopBack", [](H h) { return !Qor_Network_isLoopBack(h); }, false},
        {"ssids",
         [](H h) {
             // As with the allowed values, a non-zero start shows that the refusal writes a count
             // of 0.
             int32_t n = 5;
             return !Qor_WifiInterface_STA_getListAccessPointSsid(h, &n) && n == 0;
         },
         true},
        {"join", [](H h) { return !Qor_WifiInterface_STA_JoinAP(h, "s", "p", 0, 0); }, true},
        {"current", [](H h) { return !Qor_WifiInterface_STA_getCurrentAccessPoint(h, 0); }, true},
        {"setMode", [](H h) { return !Qor_WifiInterface_setWifiMode(h, 1); }, true},
        {"getMode",
         [](H h) {
             // With a bad handle the caller's value must stay whole, all 16 bits of it. A live
             // interface whose read fails behaves differently, as the last test shows.
             uint32_t mode = 0x1234;
             return !Qor_WifiInterface_getWifiMode(h, &mode) && mode == 0x1234;
         },
         true},
    };
    return table;
}

// A live object of a class that none of the rows accept: its handle is known to the table, but
// must be refused for its type.
class Plain : public Qor_ApiObject {};

// A Wi-Fi interface whose scan lists what the test put there, then fails if told to.
class TestWifi : public PlainWifiInterface {
public:
    bool STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) override {
        // Emptied first, so the result holds this scan's names only, whatever the caller passed
        // in.
        accessPoints.clear();
        for (const char* ssid : ssids) {
            WifiAP point;
            point.ssid = ssid;
            accessPoints.push_back(point);
        }
        // The error is set after the list is filled, which gives a scan that fails with part of
        // its result already there.
        if (failing) Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, std::string());
        return !failing;
    }
    // Holds pointers and not copies, so the texts must stay alive until the scan; the tests use
    // string literals.
    std::vector<const char*> ssids;
    bool failing = false;
};

// The wrapper fixture is a base class, so it is constructed before the members below and destroyed
// after them. The objects the handles refer to therefore never outlast the table.
class QorCWrapperNetSettingsBadHandle : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(orb->open(true));
        deviceHandle = Qor_CWrapper::handleFor(orb);
        settings = Qor_Device_getInterface(deviceHandle, 15);
        // The Wi-Fi module is separate from the device, which is named here as its owner.
        wifi = Qor_CWrapper::handleFor(wifiModule.asInterface(), orb);
        good = Qor_HostAddress_Init_IP(0x0A000001);
        otherClass = Qor_CWrapper::handleFor(&plain);
        // A number that was valid once: the variant is a temporary, so releasing it destroys it
        // and leaves its handle stale.
        released = Qor_Variant_QorVariantInt(3);
        Qor_dereferenceHandle(released);
        // A second device that exists just to be deleted. Its settings handle is taken while it
        // lives, and must be forgotten together with its owner although nobody released it.
        auto* doomed = new TestOrbDevice(1001);
        ASSERT_TRUE(doomed->open(true));
        deadOwner = Qor_Device_getInterface(Qor_CWrapper::handleFor(doomed), 15);
        Qor_Device::DeleteDeviceAndNull(doomed);
    }
    void TearDown() override {
        // The address is a temporary of this test and has to go back while the table is still up;
        // the base class ends only after TearDown.
        Qor_dereferenceHandle(good);
        Qor_Device::DeleteDeviceAndNull(orb);
    }

    // Owned by the test and deleted in TearDown. GoogleTest makes a new fixture object for each
    // test, so every test starts with a fresh device.
    TestOrbDevice* orb = new TestOrbDevice();
    Plain plain;
    TestWifi wifiModule;
    uint64_t deviceHandle = 0, settings = 0, wifi = 0, otherClass = 0, released = 0, deadOwner = 0;
};

TEST_F(QorCWrapperNetSettingsBadHandle, EveryFunctionFailsWith68) {
    // Copied before the rows run, because many of them are setters that would change the record if
    // one got through.
    const TestOrbRecord before = orb->record;
    for (const Row& row : rows()) {
        // No handle, small numbers, one far too large, one released, one whose owner is gone and
        // one of the wrong class. With the additions below, an interface row is tried with nine
        // handles and an object row with eight.
        std::vector<uint64_t> bad = {kNo, 0, 1, 1000000, released, deadOwner, otherClass};
        // An interface handle where an object is wanted, and the reverse.
        bad.push_back(row.interface ? deviceHandle : settings);
        // A live address is wrong for an interface row, but it is the very thing the address rows
        // accept, so object rows must not get it.
        if (row.interface) bad.push_back(good);
        for (uint64_t handle : bad) {
            // Needed before each call: a 68 left from the previous handle would hide a function
            // that fails without setting an error.
            clearError();
            EXPECT_TRUE(row.failed(handle)) << row.name << " " << handle;
            EXPECT_EQ(lastError(), 68) << row.name << " " << handle;
        }
    }
    // The whole record is compared byte by byte, so a change to a field no row mentions would show
    // too.
    EXPECT_EQ(std::memcmp(&before, &orb->record, sizeof before), 0);
    EXPECT_EQ(orb->rawWrites, 0);
}

// The second handle and the caller's pointers are outside input as well.
TEST_F(QorCWrapperNetSettingsBadHandle, SecondHandlesAndNullPointers) {
    // A live item, so that the calls below get past their first handle and fail on the second
    // argument.
    const uint64_t dhcp = Qor_OrbSettingsInterface_getSettingItemByName(settings, "DHCP");
    const uint64_t ethernet = Qor_Device_getInterface(deviceHandle, 1);
    // Name, call and expected error: 68 where the second handle is an address instead of a
    // variant, 67 where a pointer is null.
    const std::vector<std::tuple<const char*, std::function<bool()>, int32_t>> cases = {
        {"setValue foreign", [&] { return Qor_SettingItem_setValue(dhcp, good), true; }, 68},
        {"setAllowed", [&] { return Qor_SettingItem_setAllowedValue(dhcp, good), true; }, 68},
        {"allowed count", [&] { return !Qor_SettingItem_getAllowedValue(dhcp, nullptr); }, 67},
        {"setName", [&] { return Qor_OrbSettingsInterface_setName(settings, nullptr), true; }, 67},
        {"byName",
         [&] { return Qor_OrbSettingsInterface_getSettingItemByName(settings, nullptr) == kNo; },
         67},
        {"writeRaw",
         [&] { return !Qor_OrbSettingsInterface_writeRawConfig(settings, nullptr, 284); }, 67},
        {"readRaw", [&] { return !Qor_OrbSettingsInterface_readRawConfig(settings, nullptr, 284); },
         67},
        {"string", [] { return Qor_Variant_QorVariantString(nullptr) == kNo; }, 67},
        {"wstring", [] { return Qor_Variant_QorVariantWString(nullptr) == kNo; }, 67},
        {"getMac", [&] { return !Qor_EthernetInterface_getMac(ethernet, nullptr); }, 67},
        {"usedField",
         [&] {
             // The first output buffer is valid and the next one null: one missing pointer is
             // enough for the refusal.
             return !Qor_EthernetInterface_getIpConfUsedField(ethernet, 0, bytes, nullptr, bytes,
                                                              nullptr);
         },
         67},
        {"byName", [] { return !Qor_HostAddress_getHostByName(good, nullptr); }, 67},
        {"wifi ssids", [&] { return !Qor_WifiInterface_STA_getListAccessPointSsid(wifi, nullptr); },
         67},
    };
    for (const auto& [name, failed, error] : cases) {
        clearError();
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(lastError(), error) << name;
    }
    // The item still answers through its handle after the refused calls, and is still enabled.
    EXPECT_EQ(Qor_SettingItem_isEnabled(dhcp), 1);
    EXPECT_EQ(orb->rawWrites, 0);
}

// The scan's access points as texts of the caller's, in the scan's order; a failed scan
// gives what it listed and leaves its error; a plain Wi-Fi interface lists none (19).
TEST_F(QorCWrapperNetSettingsBadHandle, WifiAccessPointNames) {
    // Covers an empty name between two others, a name beyond ASCII, a failed scan that had found
    // one point, and a scan that found none.
    struct Case {
        std::vector<const char*> ssids;
        bool failing;
        std::vector<std::string> expected;
        int32_t error;
    } const cases[] = {
        {{"Stage", "", "Foyer \xC3\xA9"}, false, {"Stage", "", "Foyer \xC3\xA9"}, 0},
        {{"Half"}, true, {"Half"}, 17},
        {{}, false, {}, 0},
    };
    for (const Case& c : cases) {
        wifiModule.ssids = c.ssids;
        wifiModule.failing = c.failing;
        clearError();
        // Starts at -1, a value no scan can give, so the count has to come from the call.
        int32_t count = -1;
        char** texts = Qor_WifiInterface_STA_getListAccessPointSsid(wifi, &count);
        // An empty list is still a non-null array, which distinguishes it from the null of a
        // refused handle.
        ASSERT_NE(texts, nullptr);
        std::vector<std::string> names;
        // Each text is a buffer of its own and goes back separately, before the array that holds
        // the pointers to them.
        for (int32_t i = 0; i < count; ++i) {
            names.push_back(texts[i]);
            Qor_releaseCharBuffer(texts[i]);
        }
        DeleteCharPointer(texts);
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(lastError(), c.error);
    }
    PlainWifiInterface plainModule;
    const uint64_t plainWifi = Qor_CWrapper::handleFor(plainModule.asInterface(), orb);
    int32_t count = -1;
    // The array is released without a check because DeleteCharPointer accepts null; the count and
    // the error carry the result here.
    DeleteCharPointer(Qor_WifiInterface_STA_getListAccessPointSsid(plainWifi, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(lastError(), 19);
    // A Wi-Fi-typed interface of another class is no Wi-Fi interface.
    TestClasslessInterface other{Qor_InterfaceType_Wifi};
    // Clears the 19 of the plain interface, so the 68 below belongs to the foreign class.
    clearError();
    EXPECT_EQ(
        Qor_WifiInterface_STA_getListAccessPointSsid(Qor_CWrapper::handleFor(&other, orb), &count),
        nullptr);
    EXPECT_EQ(lastError(), 68);
}

// A live Wi-Fi handle reaches the interface, whose plain form answers 19; the current
// access point is then an empty text rather than null.
TEST_F(QorCWrapperNetSettingsBadHandle, WifiForwardsToTheInterface) {
    for (const Row& row : rows()) {
        // Picks join, current, setMode and getMode out of the shared table. The comparison with
        // "current" is exact, which keeps the Ethernet row currentIp out.
        if (std::string(row.name) != "join" && std::string(row.name) != "current" &&
            std::string(row.name).find("Mode") == std::string::npos)
            continue;
        clearError();
        if (std::string(row.name) == "current") {
            // Called directly, since the row counts null as failure and would take the empty text
            // for success. The text is a buffer to give back even when empty.
            char* text = Qor_WifiInterface_STA_getCurrentAccessPoint(wifi, 0);
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, "");
            Qor_releaseCharBuffer(text);
        } else if (std::string(row.name) == "getMode") {
            // A failed read writes back the low 8 bits it started from.
            uint32_t mode = 0x1234;
            // The row cannot serve here either: it expects 0x1234 to survive, while this path
            // leaves 0x1234 & 0xFF = 0x34.
            EXPECT_EQ(0, Qor_WifiInterface_getWifiMode(wifi, &mode));
            EXPECT_EQ(0x34u, mode);
        } else {
            // Left for join and setMode, whose rows need nothing but a false result from the
            // interface.
            EXPECT_TRUE(row.failed(wifi)) << row.name;
        }
        EXPECT_EQ(lastError(), 19) << row.name;
        // The settings interface of the same device is no Wi-Fi module.
        clearError();
        // Here the rows fit all four functions, because a refused handle gives null for the text
        // and leaves the mode untouched.
        EXPECT_TRUE(row.failed(settings)) << row.name;
        EXPECT_EQ(lastError(), 68) << row.name;
    }
}

}  // namespace
