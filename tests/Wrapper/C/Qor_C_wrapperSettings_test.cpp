/*
 * Checks the settings, secret and variant functions of the C wrapper by calling them with handles
 * and comparing the results with the C++ objects behind them. Most tests share a fixture that
 * opens a TestOrbDevice and asks it for interface 15; from there an item handle leads to its
 * values. An item keeps one handle while its device lives, whereas reading a value makes a new
 * handle that the test has to release. Changes gather in the device's record until storeSettings
 * writes it out, which orb->rawWrites counts.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "Qor_C_wrapperHeld.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/Drune1/Drune1TestLeaf.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

constexpr uint32_t kPortUid = 31;      // "Syslog port number", 1 to 65535
constexpr uint32_t kLogsTypeUid = 29;  // named values 0 to 3
constexpr uint32_t kPasswordUid = 19;

// Gives each test an opened device of its own and the handle of its settings interface. The
// wrapper is started by the CWrapperFixture base before SetUp runs, which handleFor relies on.
class QorCWrapperSettings : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(orb->open(true));
        deviceHandle = Qor_CWrapper::handleFor(orb);
        settings = Qor_Device_getInterface(deviceHandle, 15);
        ASSERT_NE(settings, QOR_NO_HANDLE);
    }
    // Runs before the base stops the wrapper. ListNameAndLookups has already deleted the device in
    // its body, so this call also has to accept the pointer that deletion left behind.
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(orb); }

    uint64_t item(uint32_t uid) {
        return Qor_OrbSettingsInterface_getSettingItemByUID(settings, uid);
    }
    int32_t valueAsInt(uint64_t itemHandle) {
        // The value comes as a new handle, which is released here once the number has been read
        // out of it.
        const uint64_t value = Qor_SettingItem_getValue(itemHandle);
        const int32_t number = Qor_Variant_toInt(value);
        Qor_dereferenceHandle(value);
        return number;
    }
    // Sets through a temporary variant; the last error afterwards.
    int32_t set(uint64_t itemHandle, uint64_t value) {
        clearError();
        Qor_SettingItem_setValue(itemHandle, value);
        // Read before the release below, so that the result is the error setValue left and not one
        // from a later call.
        const int32_t error = lastError();
        // Releases the caller's handle too: a value given to set must not be used afterwards.
        Qor_dereferenceHandle(value);
        return error;
    }

    TestOrbDevice* orb = new TestOrbDevice();
    uint64_t deviceHandle = 0, settings = 0;
};

TEST_F(QorCWrapperSettings, ListNameAndLookups) {
    EXPECT_EQ(takeText(Qor_OrbSettingsInterface_getInterfaceName(settings)), "Orb Settings");
    // Twelve characters go in and ten come back: the name is cut after J.
    Qor_OrbSettingsInterface_setName(settings, "ABCDEFGHIJKL");
    EXPECT_EQ(takeText(Qor_OrbSettingsInterface_getName(settings)), "ABCDEFGHIJ");
    EXPECT_EQ(takeText(Qor_OrbSettingsInterface_getPassword(settings)), "secret");

    const uint32_t count = Qor_OrbSettingsInterface_getSettingsCount(settings);
    ASSERT_GT(count, 10u);
    clearError();
    // Indexes run from 0 to count - 1, so count is the first one refused.
    EXPECT_EQ(Qor_OrbSettingsInterface_getSettingItem(settings, count), QOR_NO_HANDLE);
    EXPECT_EQ(lastError(), 23);
    const uint64_t last = Qor_OrbSettingsInterface_getSettingItem(settings, count - 1);
    ASSERT_NE(last, QOR_NO_HANDLE);
    // Asking by index twice, or by the item's own ID, gives the same handle. A caller may
    // therefore compare item handles, which does not work for value handles.
    EXPECT_EQ(Qor_OrbSettingsInterface_getSettingItem(settings, count - 1), last);
    EXPECT_EQ(item(Qor_SettingItem_getID(last)), last);
    EXPECT_EQ(Qor_OrbSettingsInterface_getSettingItemByUID(settings, 9999), QOR_NO_HANDLE);

    const uint64_t dhcp = Qor_OrbSettingsInterface_getSettingItemByName(settings, "DHCP");
    ASSERT_NE(dhcp, QOR_NO_HANDLE);
    EXPECT_EQ(takeText(Qor_SettingItem_getCategoryName(dhcp)), "Ethernet");
    EXPECT_EQ(Qor_SettingItem_getPropertyType(dhcp), 0);
    EXPECT_STREQ(Qor_SettingItem_getHint(dhcp), "");
    // Names are matched by exact case.
    EXPECT_EQ(Qor_OrbSettingsInterface_getSettingItemByName(settings, "dhcp"), QOR_NO_HANDLE);

    // Starts at -1 so that the 0 expected below must have been written by the call. An item
    // without allowed values still gives an array that is not null, and the caller releases it
    // like a filled one.
    int32_t n = -1;
    uint64_t* none = Qor_SettingItem_getAllowedValue(dhcp, &n);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(n, 0);
    Qor_releaseCharBuffer(reinterpret_cast<char*>(none));

    // Items go with their device.
    Qor_Device::DeleteDeviceAndNull(orb);
    clearError();
    // The number in dhcp outlives its item. Using it is answered with 0 and error 68, not with a
    // read of the deleted object.
    EXPECT_EQ(Qor_SettingItem_getID(dhcp), 0u);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperSettings, ValueRoundTripIsStored) {
    const uint64_t port = item(kPortUid);
    ASSERT_NE(port, QOR_NO_HANDLE);
    EXPECT_EQ(Qor_SettingItem_isInRange(port), 1);
    const uint64_t low = Qor_SettingItem_getMinValue(port);
    const uint64_t high = Qor_SettingItem_getMaxValue(port);
    EXPECT_EQ(Qor_Variant_toInt(low), 1);
    EXPECT_EQ(Qor_Variant_toInt(high), 65535);
    Qor_dereferenceHandle(low);
    Qor_dereferenceHandle(high);

    const uint64_t first = Qor_SettingItem_getValue(port);
    const uint64_t second = Qor_SettingItem_getValue(port);
    // Two reads of one value give two handles. Releasing the first must leave the second readable,
    // which the next lines check.
    EXPECT_NE(first, second);
    Qor_dereferenceHandle(first);
    EXPECT_EQ(Qor_Variant_toInt(second), valueAsInt(port));
    Qor_dereferenceHandle(second);

    // Told once: the same number again is no change.
    struct Counter : Qor_SettingItem::Listener {
        int changes = 0;
        void onValueChange(const Qor_SettingItem*, const Qor_Variant&) override { ++changes; }
        void onRangeChange(const Qor_SettingItem*, const Qor_Variant&,
                           const Qor_Variant&) override {}
        void onEnabledChange(const Qor_SettingItem*, bool) override {}
        void onAllowedValuesChange(const Qor_SettingItem*, const std::list<Qor_Variant>&) override {
        }
        void onAboutToBeRemoved(Qor_SettingItem*) override {}
    } counter;
    // The listener is added to the object behind the handle, so it hears the changes made through
    // the C functions.
    Qor_SettingItem* portItem = cWrapperHandleManger.load()->getObjectFor<Qor_SettingItem>(port);
    portItem->addListener(&counter);
    EXPECT_EQ(set(port, Qor_Variant_QorVariantInt(8080)), 0);
    // Text counts as the number it reads as, so "8080" equals the value just set: no error, and no
    // second change.
    EXPECT_EQ(set(port, Qor_Variant_QorVariantString("8080")), 0);
    EXPECT_EQ(counter.changes, 1);
    // The counter lives on this stack frame while the item lives until TearDown, so it has to be
    // taken off before the test ends.
    portItem->removeListener(&counter);
    EXPECT_EQ(valueAsInt(port), 8080);
    EXPECT_EQ(Qor_OrbSettingsInterface_storeSettings(settings), 1);
    // Two calls of set and one store make a single raw write, so setting a value does not write to
    // the device by itself.
    EXPECT_EQ(orb->rawWrites, 1);
    Qor_Variant stored;
    orb->getSettingValue(kPortUid, stored);
    EXPECT_EQ(stored.toInt(), 8080);

    // A named value given by its number.
    const uint64_t logs = item(kLogsTypeUid);
    int32_t n = 0;
    uint64_t* allowed = Qor_SettingItem_getAllowedValue(logs, &n);
    ASSERT_EQ(n, 4);
    // A further handle made from allowed[2], with a release of its own. Its number and its name
    // belong together: 2 is "Syslog UDP".
    const uint64_t named = Qor_Variant_toQorStringVariant(allowed[2]);
    EXPECT_EQ(takeText(Qor_NamedVariant_getName(named)), "Syslog UDP");
    EXPECT_EQ(Qor_Variant_toInt(named), 2);
    Qor_dereferenceHandle(named);
    // The entries are handles of their own, and they must be released before the array, since the
    // loop reads them from it.
    for (int32_t i = 0; i < n; ++i) Qor_dereferenceHandle(allowed[i]);
    Qor_releaseCharBuffer(reinterpret_cast<char*>(allowed));
    EXPECT_EQ(set(logs, Qor_Variant_QorVariantInt(2)), 0);
    EXPECT_EQ(valueAsInt(logs), 2);
}

// Values a setting cannot hold are refused before they reach the device's record.
TEST_F(QorCWrapperSettings, SetValueRefusesWhatTheItemCannotHold) {
    const uint64_t port = item(kPortUid);
    ASSERT_EQ(set(port, Qor_Variant_QorVariantInt(514)), 0);
    // Copied after 514 has been set, so that the comparison after the loop covers the accepted
    // value as well as each byte the refused ones might have touched.
    const TestOrbRecord before = orb->record;
    struct Case {
        const char* what;
        uint64_t target;
        // A function and not a handle, because set releases the value it is given: each case makes
        // its own when its turn comes.
        std::function<uint64_t()> value;
        int32_t error;
    };
    // The port takes 1 to 65535, so 0 and 70000 lie just outside or well above it. Cut to 16 bits,
    // 70000 would become 4464 and look valid, so it has to be refused before it is narrowed. The
    // log type takes 0 to 3, which leaves out 9. A disabled item answers 24 where an unfit value
    // answers 67.
    const std::vector<Case> cases = {
        {"below the range", port, [] { return Qor_Variant_QorVariantInt(0); }, 67},
        {"above the range", port, [] { return Qor_Variant_QorVariantInt(70000); }, 67},
        {"negative", port, [] { return Qor_Variant_QorVariantInt(-1); }, 67},
        {"no number", port, [] { return Qor_Variant_QorVariantString("abc"); }, 67},
        {"not a named value", item(kLogsTypeUid), [] { return Qor_Variant_QorVariantInt(9); }, 67},
        {"no address", item(13), [] { return Qor_Variant_QorVariantBool(1); }, 67},
        {"disabled item", item(0), [] { return Qor_Variant_QorVariantString("x"); }, 24},
    };
    for (const Case& c : cases) {
        // The items were looked up while the list was built; a missing one is reported here by
        // name and not as a puzzling error code.
        ASSERT_NE(c.target, QOR_NO_HANDLE) << c.what;
        EXPECT_EQ(set(c.target, c.value()), c.error) << c.what;
    }
    EXPECT_EQ(std::memcmp(&before, &orb->record, sizeof before), 0);
    EXPECT_EQ(valueAsInt(port), 514);
    EXPECT_EQ(Qor_OrbSettingsInterface_storeSettings(settings), 1);
    // The only write is that of the store just above, so none of the refused values caused one.
    EXPECT_EQ(orb->rawWrites, 1);
}

TEST_F(QorCWrapperSettings, SecretItemsShowOnlyTheMask) {
    const uint64_t password = item(kPasswordUid);
    ASSERT_NE(password, QOR_NO_HANDLE);
    ASSERT_EQ(set(password, Qor_Variant_QorVariantString("hunter2")), 0);
    const uint64_t shown = Qor_SettingItem_getValue(password);
    // Eight stars for a secret of seven characters: the mask does not give away the length.
    EXPECT_EQ(takeText(Qor_Variant_toString(shown)), "********");
    // An editor writing the mask back keeps the secret.
    EXPECT_EQ(set(password, shown), 0);
    // Read from the device itself, because the handle gives only the mask.
    Qor_Variant real;
    orb->getSettingValue(kPasswordUid, real);
    EXPECT_EQ(real.toString(), "hunter2");
}

// Models that keep their password under an id of their own: the exported interface masks it
// as their settings file does, and the mask written back keeps it.
TEST(QorCWrapperModelSecrets, OwnPasswordIdIsMasked) {
    // Made first and so destroyed last: the wrapper runs until both devices have been deleted at
    // the end of the test.
    CWrapperFixture wrapper;
    auto* drune = new Drune1TestLeaf();
    ASSERT_TRUE(drune->getSettingItemByUID(Qor_Drune1::SUID_Password)
                    ->setValue(Qor_Variant(std::string("pw4321"))));
    Qor_OrbNetConstant::DeviceInfo4 info{};
    // This test sets no password on this device, and still expects the same eight stars from it.
    Qor_Device* ek1 = new Qor_Ek1(Qor_HostAddress(127, 0, 0, 9), Qor_HostAddress(127, 0, 0, 1),
                                  Qor_OrbNetBus::getInstance(), info);
    const std::vector<std::pair<Qor_Device*, uint32_t>> devices = {
        {drune, Qor_Drune1::SUID_Password}, {ek1, Qor_Ek1::SUID_Password}};
    for (const auto& [device, uid] : devices) {
        const uint64_t settings = Qor_Device_getInterface(Qor_CWrapper::handleFor(device), 15);
        ASSERT_NE(settings, QOR_NO_HANDLE) << uid;
        const uint64_t password = Qor_OrbSettingsInterface_getSettingItemByUID(settings, uid);
        ASSERT_NE(password, QOR_NO_HANDLE);
        const uint64_t shown = Qor_SettingItem_getValue(password);
        EXPECT_EQ(takeText(Qor_Variant_toString(shown)), "********") << uid;
        // The mask goes back as it was read. Taken as a new password, it would replace "pw4321"
        // with eight stars, which the check after the loop would show.
        Qor_SettingItem_setValue(password, shown);
        Qor_dereferenceHandle(shown);
    }
    EXPECT_EQ(drune->getPassword(), "pw4321");
    // Only the copy is passed on, so drune keeps its old address after the deletion and must not
    // be used from here on.
    Qor_Device* owned = drune;
    Qor_Device::DeleteDeviceAndNull(owned);
    Qor_Device::DeleteDeviceAndNull(ek1);
}

// What a released buffer held, read past the sanitizer through the process's own memory file.
std::string afterRelease(char* buffer, size_t length) {
    // Made before the release: memory allocated afterwards could be the very block just freed, and
    // would overwrite the bytes to be examined.
    std::string bytes(length, '\0');
    Qor_releaseCharBuffer(buffer);
    const int fd = ::open("/proc/self/mem", O_RDONLY);
    if (fd < 0) return "<unreadable>";
    // In this file the offset is the address in the process, so the buffer's own address is the
    // place to read. The kernel does the reading, which is why touching a freed block here does
    // not stop a sanitizer build.
    const ssize_t got = ::pread(fd, bytes.data(), length, reinterpret_cast<off_t>(buffer));
    ::close(fd);
    // A short read counts as unreadable, so the caller skips the test and does not judge half a
    // buffer.
    return got == ssize_t(length) ? bytes : "<unreadable>";
}

TEST_F(QorCWrapperSettings, ReleasedPasswordBufferIsWiped) {
    Qor_OrbSettingsInterface_setPassword(settings, "k9Zq7wX2pL");
    char* password = Qor_OrbSettingsInterface_getPassword(settings);
    ASSERT_STREQ(password, "k9Zq7wX2pL");
    // Ten bytes are the secret without its terminator. The loop below takes the eight windows of
    // three bytes, from 0 to 2 up to 7 to 9, and looks for each in the secret, so a surviving
    // piece of three characters is enough to fail.
    const std::string left = afterRelease(password, 10);
    if (left == "<unreadable>") GTEST_SKIP() << "process memory unreadable";
    // The allocator may keep its own words at the front; none of the secret stays.
    for (size_t i = 0; i + 3 <= left.size(); ++i)
        EXPECT_EQ(std::string("k9Zq7wX2pL").find(left.substr(i, 3)), std::string::npos) << i;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps 8 bytes of its own; the plain allocator all 10 (and more).
    EXPECT_EQ(left.substr(8), std::string(2, '\0'));
#endif
}

TEST_F(QorCWrapperSettings, RawRecordOnlyWholeAndOfThisDevice) {
    TestOrbRecord record{};
    ASSERT_EQ(Qor_OrbSettingsInterface_readRawConfig(settings, reinterpret_cast<uint8_t*>(&record),
                                                     sizeof record),
              1);
    EXPECT_EQ(std::memcmp(&record, &orb->stored, sizeof record), 0);
    clearError();
    // Filled with a known byte, so that a refused read which still copied something to the front
    // would show.
    std::vector<uint8_t> larger(sizeof record + 16, 0xAB);
    EXPECT_EQ(Qor_OrbSettingsInterface_readRawConfig(settings, larger.data(), larger.size()), 0);
    EXPECT_EQ(lastError(), 23);
    EXPECT_EQ(larger[0], 0xAB);

    // Marks the record. The refused cases carry the mark too, and the last check finds it in the
    // device only after the one accepted write.
    record.body[0] = 0x42;
    struct Case {
        const char* what;
        uint64_t length;
        std::function<void(TestOrbRecord&)> change;
        int32_t error;
    };
    // The length has to match exactly, one byte either way giving 23. At the right length the
    // header must be this device's: a serial number one higher or a single flipped bit in the
    // product code gives 31.
    const std::vector<Case> cases = {
        {"short", sizeof record - 1, [](TestOrbRecord&) {}, 23},
        {"long", sizeof record + 1, [](TestOrbRecord&) {}, 23},
        {"another serial", sizeof record, [](TestOrbRecord& r) { ++r.header.serialNumber; }, 31},
        {"another product", sizeof record, [](TestOrbRecord& r) { r.header.productCode ^= 1; }, 31},
    };
    // One byte longer than the record, so that the "long" case still points at memory the test
    // owns.
    std::vector<uint8_t> buffer(sizeof record + 1);
    for (const Case& c : cases) {
        TestOrbRecord changed = record;
        c.change(changed);
        std::memcpy(buffer.data(), &changed, sizeof changed);
        clearError();
        EXPECT_EQ(Qor_OrbSettingsInterface_writeRawConfig(settings, buffer.data(), c.length), 0)
            << c.what;
        EXPECT_EQ(lastError(), c.error) << c.what;
    }
    EXPECT_EQ(orb->rawWrites, 0);
    EXPECT_EQ(Qor_OrbSettingsInterface_writeRawConfig(
                  settings, reinterpret_cast<const uint8_t*>(&record), sizeof record),
              1);
    EXPECT_EQ(orb->stored.body[0], 0x42);
}

TEST(QorCWrapperVariant, ConstructorsAndConversions) {
    CWrapperFixture fixture;
    // Declared after the fixture and so destroyed before it, while the wrapper still runs.
    HeldHandles keep;
    const uint64_t yes = keep(Qor_Variant_QorVariantBool(1));
    EXPECT_EQ(takeText(Qor_Variant_toString(yes)), "true");
    EXPECT_EQ(Qor_Variant_toInt(yes), 1);
    // Not passed to keep, because the test releases this one by hand further down and then uses it
    // once more.
    const uint64_t twelve = Qor_Variant_QorVariantString("12");
    EXPECT_EQ(Qor_Variant_toInt(twelve), 12);
    // Text is not true for being a number other than zero: "12" converts to 12 but to false.
    EXPECT_EQ(Qor_Variant_toBool(twelve), 0);
    const uint64_t negative = keep(Qor_Variant_QorVariantInt(-5));
    EXPECT_EQ(Qor_Variant_toInt(negative), -5);
    EXPECT_EQ(Qor_Variant_toInt(keep(Qor_Variant_QorVariantInt(INT32_MIN))), INT32_MIN);
    // Each byte becomes a wide character of its own: C3 and A9 give U+00C3 and U+00A9, not the one
    // character U+00E9 that the pair encodes.
    const uint64_t wide = keep(Qor_Variant_QorVariantWString("\xC3\xA9"));  // one UTF-8 character
    auto* variant = cWrapperHandleManger.load()->getObjectFor<Qor_Variant>(wide);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->getInternalType(), Qor_Variant::VT_Qor_WString);
    EXPECT_EQ(variant->toWString(), std::wstring(L"\u00C3\u00A9"));
    EXPECT_EQ(cWrapperHandleManger.load()->getObjectFor<Qor_Variant>(negative)->getInternalType(),
              Qor_Variant::VT_INTEGER);

    const uint64_t invalid = Qor_SettingItem_getValue(QOR_NO_HANDLE);
    EXPECT_EQ(invalid, QOR_NO_HANDLE);
    const uint64_t unset = keep(Qor_CWrapper::handleFor(new Qor_Variant(), true));
    EXPECT_EQ(takeText(Qor_Variant_toString(unset)), "");
    const uint64_t empty = keep(Qor_Variant_toQorStringVariant(unset));
    EXPECT_EQ(takeText(Qor_NamedVariant_getName(empty)), "");

    // U+0100 is 256, one more than a single byte can hold, so the exported name has a question
    // mark in its place. The variant inside the named one still answers with its number.
    const uint64_t named = keep(Qor_CWrapper::handleFor(
        new Qor_NamedVariant(Qor_WString(L"a\u0100b"), Qor_Variant(3)), true));
    EXPECT_EQ(takeText(Qor_NamedVariant_getName(named)), "a?b");
    EXPECT_EQ(Qor_Variant_toInt(named), 3);

    CWrapperFixture::clearError();
    EXPECT_EQ(Qor_Variant_toQorStringVariant(QOR_NO_HANDLE), 0u);
    EXPECT_EQ(CWrapperFixture::lastError(), 68);
    Qor_dereferenceHandle(twelve);
    CWrapperFixture::clearError();
    // A released handle gives 0, which a variant holding 0 would give as well; only the last error
    // tells the two apart.
    EXPECT_EQ(Qor_Variant_toInt(twelve), 0);
    EXPECT_EQ(CWrapperFixture::lastError(), 68);
}

}  // namespace
