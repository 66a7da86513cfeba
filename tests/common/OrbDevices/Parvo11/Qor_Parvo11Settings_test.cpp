#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Parvo11/Parvo11TestLeaf.h"

namespace {

using Conf = Qor_Parvo11::Configuration_100;
using LeafA = Parvo11TestLeaf<Qor_Parvo11A>;
using LeafB = Parvo11TestLeaf<Qor_Parvo11B>;

std::vector<uint32_t> declaredUids(Qor_OrbSettingsInterface& settings) {
    std::vector<uint32_t> uids;
    for (uint32_t i = 0; i < settings.getSettingsCount(); ++i)
        uids.push_back(settings.getSettingItem(i)->getID());
    return uids;
}

std::string xmlOf(Qor_OrbSettingsInterface& settings) {
    xmlNode* node = settings.toXmlNode();
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, nullptr, node, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    xmlFreeNode(node);
    return text;
}

}  // namespace

TEST(Parvo11Settings, InternetPortNeverTakesTheLibrarysPort) {
    struct Case {
        uint16_t stored;
        uint32_t asked;
        uint16_t kept;
    };
    for (const Case& c : {Case{2000, 2430, 2431}, Case{3000, 2430, 2429}, Case{2430, 2430, 2429},
                          Case{2000, 2431, 2431}, Case{2000, 70000, 70000 % 65536}}) {
        SCOPED_TRACE(c.asked);
        LeafA device;
        device.record().internetPort = c.stored;
        ASSERT_TRUE(device.getSettingItemByUID(20)->setValue(Qor_Variant(c.asked)));
        EXPECT_EQ(device.record().internetPort, c.kept);
    }
}

TEST(Parvo11Settings, PasswordsKeepAtMost32Utf8Bytes) {
    LeafA device;
    const std::wstring forty(40, L'p');
    for (uint32_t uid : {19u, 21u})
        ASSERT_TRUE(device.getSettingItemByUID(uid)->setValue(Qor_Variant(Qor_WString(forty))));
    const Conf& r = device.record();
    EXPECT_EQ(r.softwarePasswordLength, 32);
    EXPECT_EQ(r.remotePasswordLength, 32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.softwarePassword), 32),
              std::string(32, 'p'));
    EXPECT_EQ(device.getSettingItemByUID(19)->getValue().toWString(),
              Qor_WString(std::wstring(32, L'p')));
    // A character is never cut: 31 ASCII bytes and a two-byte letter keep 31.
    ASSERT_TRUE(device.getSettingItemByUID(19)->setValue(
        Qor_Variant(Qor_WString(std::wstring(31, L'a') + L"\u00e9"))));
    EXPECT_EQ(r.softwarePasswordLength, 31);
}

TEST(Parvo11Settings, PasswordsStayOutOfTheXml) {
    LeafA device;
    ASSERT_TRUE(
        device.getSettingItemByUID(19)->setValue(Qor_Variant(Qor_WString(L"soft-Secret1"))));
    ASSERT_TRUE(
        device.getSettingItemByUID(21)->setValue(Qor_Variant(Qor_WString(L"remote-Secret2"))));
    const std::string xml = xmlOf(device);
    EXPECT_NE(xml.find("Software Password"), std::string::npos);
    EXPECT_EQ(xml.find("soft-Secret1"), std::string::npos);
    EXPECT_EQ(xml.find("remote-Secret2"), std::string::npos);
}

TEST(Parvo11Settings, FirmwareDecidesTheLogGroupAndTheRecordWritten) {
    struct Case {
        uint16_t firmware;
        std::vector<uint32_t> logUids;
        uint32_t written;
    };
    for (const Case& c : {Case{0x00FF, {28}, 274}, Case{0x0100, {29, 30, 31, 28}, 284}}) {
        SCOPED_TRACE(c.firmware);
        LeafA device(1000000, c.firmware);
        std::vector<uint32_t> logs;
        for (uint32_t uid : declaredUids(device))
            if (uid >= 28 && uid <= 31) logs.push_back(uid);
        EXPECT_EQ(logs, c.logUids);
        ASSERT_TRUE(device.getSettingItemByUID(32)->setValue(Qor_Variant(true)));
        ASSERT_TRUE(device.storeSettings(true));
        EXPECT_EQ(device.writeSizes, std::vector<uint32_t>{c.written});
        ASSERT_TRUE(device.restoreDefaultSettings(true));
        EXPECT_EQ(device.writeSizes.back(), c.written);
    }
}

TEST(Parvo11Settings, DeclaredInOrder) {
    LeafA a;
    EXPECT_EQ(declaredUids(a),
              (std::vector<uint32_t>{0,  4,  3,  2,  5,  6,  7,  8,  11, 12, 13, 14, 15, 16, 27,
                                     18, 17, 20, 19, 21, 24, 22, 23, 32, 34, 29, 30, 31, 28}));
    const Qor_SettingItem* keypad = a.getSettingItemByUID(34);
    ASSERT_NE(keypad, nullptr);
    std::vector<std::string> names;
    for (const Qor_Variant& mode : keypad->getAllowedValues())
        names.push_back(mode.to_Qor_StringVariant().getName().toString());
    EXPECT_EQ(names, (std::vector<std::string>{"Mode-A (Scene Triggering)", "Mode-B (NSA TCA)",
                                               "Mode-C (disabled)"}));
    LeafB b;
    EXPECT_EQ(b.getSettingItemByUID(34), nullptr);
}

TEST(Parvo11Settings, LogTypeSwitchesItsItems) {
    LeafA device;
    for (uint8_t type : {1, 2}) {
        SCOPED_TRACE(int(type));
        device.record().logsType = type;
        (void)device.getSettingItemByUID(31)->getValue();
        EXPECT_EQ(device.getSettingItemByUID(28)->isEnabled(), type == 1);
        EXPECT_EQ(device.getSettingItemByUID(30)->isEnabled(), type > 1);
        EXPECT_EQ(device.getSettingItemByUID(31)->isEnabled(), type > 1);
    }
}

TEST(Parvo11Settings, UnusedUidsChangeNothing) {
    LeafB b;
    LeafA a;
    for (auto* device : {static_cast<Qor_Parvo11*>(&b), static_cast<Qor_Parvo11*>(&a)}) {
        const bool isA = device == &a;
        for (uint32_t uid : {1u, 9u, 10u, 25u, 26u, 33u, 34u, 35u, 1000u}) {
            if (isA && uid == 34) continue;
            SCOPED_TRACE(uid);
            const Conf before = isA ? a.record() : b.record();
            Qor_Variant value(77);
            device->getSettingValue(uid, value);
            EXPECT_EQ(value.toInt(), 77);
            EXPECT_FALSE(device->setSettingValue(uid, Qor_Variant(5)));
            const Conf& after = isA ? a.record() : b.record();
            EXPECT_EQ(std::memcmp(&before, &after, sizeof(Conf)), 0);
            EXPECT_TRUE(static_cast<const Qor_OrbDevice*>(device)->isConfigUpToDate(false));
        }
    }
    // Model A keeps its keypad byte unchecked and reads the list's first mode past it.
    ASSERT_TRUE(a.setSettingValue(34, Qor_Variant(7)));
    EXPECT_EQ(a.record().keypadMode, 7);
    EXPECT_EQ(a.getSettingItemByUID(34)->getValue().toInt(), 0);
}

TEST(Parvo11Settings, StoreWritesOnlyADirtyRecord) {
    struct Case {
        bool change;
        bool withoutRestart;
        size_t writes;
        int restarts;
    };
    for (const Case& c :
         {Case{false, false, 0, 0}, Case{true, false, 1, 1}, Case{true, true, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.change << c.withoutRestart);
        LeafA device;
        if (c.change) {
            ASSERT_TRUE(device.getSettingItemByUID(8)->setValue(Qor_Variant(false)));
        }
        ASSERT_TRUE(device.storeSettings(c.withoutRestart));
        EXPECT_EQ(device.writeSizes.size(), c.writes);
        EXPECT_EQ(device.restarts, c.restarts);
        EXPECT_TRUE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
        if (c.change) {
            EXPECT_EQ(device.storedRecord().ntpEnabled, 0);
        }
    }
}

TEST(Parvo11Settings, LoginPasswordChangesOnlyWithAStoredRecord) {
    LeafA device;
    device.setCredential("old");
    ASSERT_TRUE(device.getSettingItemByUID(19)->setValue(Qor_Variant(Qor_WString(L"n\u00e9w"))));
    device.failWrite = true;
    EXPECT_FALSE(device.storeSettings(true));
    EXPECT_EQ(device.getCredential(), "old");
    // Still dirty: the next store writes it.
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    device.failWrite = false;
    ASSERT_TRUE(device.storeSettings(true));
    EXPECT_EQ(device.getCredential(), "n\xc3\xa9w");
}

TEST(Parvo11Settings, StoreRefusesAnotherDevicesRecord) {
    for (int field : {0, 1}) {
        SCOPED_TRACE(field);
        LeafA device;
        const std::vector<uint8_t> before = device.stored;
        (field == 0 ? device.record().header.serialNumber : device.record().header.productCode) ^=
            1;
        device.setConfigDirty();
        EXPECT_FALSE(device.storeSettings(false));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
        EXPECT_TRUE(device.writeSizes.empty());
        EXPECT_EQ(device.restarts, 0);
        EXPECT_EQ(device.stored, before);
    }
}

TEST(Parvo11Settings, RestoredDefaultsAreWhatALaterStoreStartsFrom) {
    LeafA device(1000000);
    ASSERT_TRUE(device.getSettingItemByUID(2)->setValue(Qor_Variant(-300)));
    ASSERT_TRUE(device.storeSettings(true));
    ASSERT_TRUE(device.restoreDefaultSettings(true));
    const Conf written = device.storedRecord();
    EXPECT_EQ(written.timeZone, 60);
    EXPECT_EQ(written.header.serialNumber, 1000000u);
    EXPECT_EQ(written.header.headerWord, 0xC0FFEE01u);
    EXPECT_EQ(std::vector<uint8_t>(written.mac + 3, written.mac + 6),
              (std::vector<uint8_t>{0x03, 0x7A, 0x9F}));
    // A later change goes out over the defaults, not over the values before them.
    ASSERT_TRUE(device.getSettingItemByUID(32)->setValue(Qor_Variant(true)));
    ASSERT_TRUE(device.storeSettings(true));
    EXPECT_EQ(device.storedRecord().timeZone, 60);
    EXPECT_EQ(device.storedRecord().debugFlags & 1, 1);
}

TEST(Parvo11Settings, RestoreStopsAtEachFailedStep) {
    LeafA device;
    device.ready = false;
    EXPECT_FALSE(device.restoreDefaultSettings(false));
    EXPECT_TRUE(device.writeSizes.empty());
    device.ready = true;
    device.failRestart = true;
    EXPECT_FALSE(device.restoreDefaultSettings(false));
    EXPECT_EQ(device.writeSizes.size(), 1u);
    EXPECT_EQ(device.restarts, 1);
    device.failRestart = false;
    EXPECT_TRUE(device.restoreDefaultSettings(false));
}

TEST(Parvo11Settings, NtpServerIsStoredAndSent) {
    LeafA device;
    // A numeric address: resolving it asks no name server.
    ASSERT_TRUE(device.setNtpServer(false, "192.0.2.5"));
    const Conf stored = device.storedRecord();
    EXPECT_EQ(std::string(stored.ntpServer, strnlen(stored.ntpServer, 32)), "192.0.2.5");
    EXPECT_EQ(stored.ntpEnabled, 0);
    EXPECT_EQ(device.writeSizes.size(), 1u);
    EXPECT_EQ(device.restarts, 1);
    // A 32-character name fills the field without a terminator and reads back whole.
    const std::string longName(32, 'n');
    ASSERT_TRUE(device.getSettingItemByUID(7)->setValue(Qor_Variant(longName + "xyz")));
    EXPECT_EQ(std::string(device.record().ntpServer, 32), longName);
    EXPECT_EQ(device.getSettingItemByUID(7)->getValue().toString(), longName);
}
