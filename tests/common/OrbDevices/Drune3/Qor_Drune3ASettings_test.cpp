/*
 * Checks the settings of a Drune3A through Drune3ATestLeaf, which keeps the device's configuration
 * record and the drive holding its settings file in memory. A value goes in through a setting item
 * or by uid and is then looked for in the raw bytes of confIni() or in a field of record(). The
 * two parts are tracked apart: the file has its own dirty flag, and storeSettings() writes only
 * the part that changed. The tests therefore count drive writes, record writes and restarts
 * separately. Several tests fetch an item before anything else, so that later counts and
 * comparisons start from settings already in place.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Drune3/Drune3ATestLeaf.h"

namespace {

// Keeps the order in which the items were declared, because the catalogue test compares positions
// as well as presence.
std::vector<uint32_t> declaredUids(Qor_OrbSettingsInterface& settings) {
    std::vector<uint32_t> uids;
    for (uint32_t i = 0; i < settings.getSettingsCount(); ++i)
        uids.push_back(settings.getSettingItem(i)->getID());
    return uids;
}

bool has(const std::vector<uint32_t>& uids, uint32_t uid) {
    return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

// An absent uid gives uids.size(), which can look like the position right after the last entry. A
// neighbour check therefore needs has() beside it.
size_t at(const std::vector<uint32_t>& uids, uint32_t uid) {
    return static_cast<size_t>(std::find(uids.begin(), uids.end(), uid) - uids.begin());
}

// The caller of toXmlNode() owns the node here: it was never linked into a document, so it is
// freed by hand after the dump.
std::string xmlOf(Qor_OrbSettingsInterface& settings) {
    xmlNode* node = settings.toXmlNode();
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, nullptr, node, 0, 0);
    // The text is copied out before xmlBufferFree(), since xmlBufferContent() points into the
    // buffer.
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    xmlFreeNode(node);
    return text;
}

std::wstring nameOf(const Qor_Variant& value) { return value.to_Qor_StringVariant().getName(); }

// Looks a choice up by its label, so that tests need not know the number behind it. Without a
// match the result is a default-constructed variant, and the first match wins if a label occurs
// twice.
Qor_Variant entryNamed(Qor_SettingItem* item, const std::wstring& name) {
    for (const Qor_Variant& v : item->getAllowedValues())
        if (nameOf(v) == name) return v;
    return Qor_Variant();
}

std::vector<unsigned char> defaultConfIni() {
    return std::vector<unsigned char>(Qor_Drune3A::DefaultConfIniBuf,
                                      Qor_Drune3A::DefaultConfIniBuf + Qor_Drune3A::ConfIniSize);
}

}  // namespace

// Items come and go with the firmware, in the device's order.
TEST(Drune3ASettings, CatalogueFollowsTheFirmware) {
    // Each flag stands for a group of uids that must be present or absent together: 45 for lock,
    // 39 and 40 for ports, 7 and 8 for ntp, 17 and 21 for remote, 95 for cloud. Firmware 0x0221
    // and 0x0222 sit on either side of the step that brings in uid 95.
    struct Case {
        uint16_t firmware;
        bool lock, ports, ntp, remote, cloud;
    };
    for (const Case& c :
         {Case{0x0101, false, false, false, false, false},
          Case{0x0201, true, true, true, true, false}, Case{0x0221, true, true, true, true, false},
          Case{0x0222, true, true, true, true, true}}) {
        // The trace prints the firmware in decimal, so 0x0222 appears as 546.
        SCOPED_TRACE(c.firmware);
        Drune3ATestLeaf device(c.firmware);
        const std::vector<uint32_t> uids = declaredUids(device);
        ASSERT_FALSE(uids.empty());
        EXPECT_EQ(32u, uids.front());
        EXPECT_TRUE(has(uids, 89));
        EXPECT_EQ(c.lock, has(uids, 45));
        EXPECT_EQ(c.ports, has(uids, 39) && has(uids, 40));
        EXPECT_EQ(c.ntp, has(uids, 7) && has(uids, 8));
        EXPECT_EQ(c.remote, has(uids, 17) && has(uids, 21));
        EXPECT_EQ(c.cloud, has(uids, 95));
        if (c.ports) {
            // Presence alone is not enough: 39 and 40 must directly follow 38, and 95 must
            // directly follow 21.
            EXPECT_EQ(at(uids, 38) + 1, at(uids, 39));
            EXPECT_EQ(at(uids, 38) + 2, at(uids, 40));
        }
        if (c.cloud) {
            EXPECT_EQ(at(uids, 21) + 1, at(uids, 95));
        }
    }
}

// Declares the settings a second time after clearing them. If the lists of allowed values were
// appended to rather than rebuilt, the language list would hold 20 entries instead of 10.
TEST(Drune3ASettings, ListsAreRebuiltFromEmpty) {
    Drune3ATestLeaf device;
    ASSERT_NE(nullptr, device.getSettingItemByUID(88));
    device.clearSetting();
    device.declareSettings();
    // The item is looked up again, because a pointer obtained before clearSetting() cannot be
    // relied on afterwards.
    const std::list<Qor_Variant> languages = device.getSettingItemByUID(88)->getAllowedValues();
    EXPECT_EQ(10u, languages.size());
    // The value 6 is not offered as a language. The next test puts 6 into the language byte and
    // expects English to be shown.
    for (const Qor_Variant& v : languages) EXPECT_NE(6, v.toInt());
    EXPECT_EQ(5u, device.getSettingItemByUID(36)->getAllowedValues().size());
    EXPECT_EQ(3u, device.getSettingItemByUID(93)->getAllowedValues().size());
}

// Settings-file fields by kind, read back from the bytes they land in.
TEST(Drune3ASettings, ConfIniFieldsLandInTheirBytes) {
    Drune3ATestLeaf device;
    Qor_SettingItem* language = device.getSettingItemByUID(88);
    ASSERT_NE(nullptr, language);
    ASSERT_TRUE(language->setValue(entryNamed(language, L"Korean")));
    EXPECT_EQ(10, device.confIni()[109]);
    EXPECT_EQ(L"Korean", nameOf(language->getValue()));
    // Written straight into the byte, past the item's own check, as a device could deliver it. A
    // number that matches no entry is shown as English instead of failing.
    device.confIni()[109] = 6;
    EXPECT_EQ(L"English", nameOf(language->getValue()));

    ASSERT_TRUE(device.getSettingItemByUID(76)->setValue(Qor_Variant(55)));
    // The number takes the four bytes 80 to 83 in the host's byte order. Copying them with memcpy
    // avoids reading a byte array through a uint32_t pointer.
    uint32_t word;
    std::memcpy(&word, &device.confIni()[80], 4);
    EXPECT_EQ(55u, word);
    // Uid 57 has no item and shares the byte of "A Color enable".
    device.setSettingValue(57, Qor_Variant(true));
    EXPECT_EQ(1, device.confIni()[41]);
    EXPECT_TRUE(device.getSettingItemByUID(56)->getValue().toBool());
    Qor_Variant number;
    device.getSettingValue(90, number);
    EXPECT_EQ(23u, number.toUint32());
    // All the changes above went into the settings file, so only its flag is raised and the record
    // still counts as up to date.
    EXPECT_TRUE(device.isConfIniDirty());
    EXPECT_TRUE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
}

// The mode of uid 93 is worked out from bytes 32 and 48 together, and choosing a mode also moves
// the scene of uid 63. "Scene StartupEnable" gives scene 1 and enables that item, while "Scene
// OFF" gives 0 and disables it.
TEST(Drune3ASettings, FirstStartModeOverTwoBytes) {
    Drune3ATestLeaf device;
    Qor_SettingItem* mode = device.getSettingItemByUID(93);
    Qor_SettingItem* scene = device.getSettingItemByUID(63);
    ASSERT_NE(nullptr, mode);
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(L"Scene Recover", nameOf(mode->getValue()));
    ASSERT_TRUE(mode->setValue(entryNamed(mode, L"Scene StartupEnable")));
    EXPECT_EQ(1, scene->getValue().toInt());
    EXPECT_EQ(L"Scene StartupEnable", nameOf(mode->getValue()));
    EXPECT_TRUE(scene->isEnabled());
    ASSERT_TRUE(mode->setValue(entryNamed(mode, L"Scene OFF")));
    EXPECT_EQ(L"Scene OFF", nameOf(mode->getValue()));
    EXPECT_FALSE(scene->isEnabled());
    EXPECT_EQ(0, scene->getValue().toInt());
    // Both bytes set: recover wins.
    device.confIni()[32] = 1;
    device.confIni()[48] = 7;
    EXPECT_EQ(L"Scene Recover", nameOf(mode->getValue()));
}

TEST(Drune3ASettings, PortsSwitchEnablesItsOptions) {
    // The firmware matters: uids 39 and 40 are declared at 0x0201 but not at 0x0101, and the lines
    // below use their items without a null check.
    Drune3ATestLeaf device(0x0201);
    ASSERT_TRUE(device.getSettingItemByUID(38)->setValue(Qor_Variant(false)));
    EXPECT_FALSE(device.getSettingItemByUID(39)->isEnabled());
    EXPECT_FALSE(device.getSettingItemByUID(40)->isEnabled());
    ASSERT_TRUE(device.getSettingItemByUID(38)->setValue(Qor_Variant(true)));
    EXPECT_TRUE(device.getSettingItemByUID(39)->isEnabled());
}

TEST(Drune3ASettings, RemotePortStepsOffTheDiscoveryPort) {
    struct Case {
        uint16_t stored;
        uint32_t asked;
        uint16_t kept;
    };
    // Port 2430 is never kept, and the side it is left on depends on the stored port: coming up
    // from 2000 gives 2431, coming down from 3000 gives 2429. Asking for 2431 itself is honoured.
    // Values wider than 16 bits wrap, so 70000 is stored as 4464.
    for (const Case& c : {Case{2000, 2430, 2431}, Case{3000, 2430, 2429}, Case{2000, 2431, 2431},
                          Case{2000, 70000, 70000 % 65536}}) {
        SCOPED_TRACE(c.asked);
        Drune3ATestLeaf device;
        device.record().remotePort = c.stored;
        device.setSettingValue(20, Qor_Variant(c.asked));
        // The unary plus makes a temporary int, so the macro does not bind a reference to the
        // field inside the record.
        EXPECT_EQ(c.kept, +device.record().remotePort);
        EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    }
}

TEST(Drune3ASettings, SdCardItemsAndSmallQueries) {
    for (uint32_t uid : {38u, 94u, 32u, 44u})
        EXPECT_TRUE(Qor_Drune3A::isSdCardSettingItem(uid)) << uid;
    // 31 and 95 lie just outside the accepted 32 and 94, while 39, 40 and 43 fall between accepted
    // uids. A plain range test from 32 to 94 would therefore be wrong.
    for (uint32_t uid : {0u, 31u, 39u, 40u, 43u, 95u})
        EXPECT_FALSE(Qor_Drune3A::isSdCardSettingItem(uid)) << uid;
    Drune3ATestLeaf device(0x0201);
    device.setEnabledSdCardSettings(false);
    // Switching off the SD card settings disables 38 but not 39, although 39 follows the value of
    // 38 elsewhere. Only the uids accepted by isSdCardSettingItem() are meant.
    EXPECT_FALSE(device.getSettingItemByUID(38)->isEnabled());
    EXPECT_TRUE(device.getSettingItemByUID(39)->isEnabled());
    EXPECT_EQ(L"SdCard", static_cast<std::wstring>(device.getDriveName(0)));
    // The index makes no difference to the name, even for a drive number such as 5.
    EXPECT_EQ(L"SdCard", static_cast<std::wstring>(device.getDriveName(5)));
    struct Gate {
        uint16_t firmware;
        int rtc;
        bool findMe;
    };
    // The pairs bracket two steps: the RTC support goes from 1 to 2 between 0x0102 and 0x0103, and
    // the find-me query starts at 0x0300, directly after 0x02FF.
    for (const Gate& g : {Gate{0x0102, 1, false}, Gate{0x0103, 2, false}, Gate{0x02FF, 2, false},
                          Gate{0x0300, 2, true}}) {
        Drune3ATestLeaf gated(g.firmware);
        EXPECT_EQ(g.rtc, gated.getAdvancedRtcSupport()) << g.firmware;
        EXPECT_EQ(g.findMe, gated.isFindMeQueryFirmware()) << g.firmware;
    }
}

// The settings file as the drive holds it: missing, short, whole or longer.
TEST(Drune3ASettings, ConfIniOfAnyLength) {
    struct Case {
        size_t length;  // SIZE_MAX: no file
        bool kept;
    };
    for (const Case& c :
         {Case{SIZE_MAX, false}, Case{0, true}, Case{20, true}, Case{116, true}, Case{200, true}}) {
        SCOPED_TRACE(c.length);
        Drune3ATestLeaf device;
        std::vector<unsigned char> file;
        if (c.length != SIZE_MAX) {
            file.assign(c.length, 0);
            // Alternating 0 and 1 makes bytes taken from the file distinguishable from a run of
            // one repeated value.
            for (size_t i = 0; i < c.length; ++i) file[i] = static_cast<unsigned char>(i % 2);
            device.drive.files[Qor_Drune3A::ConfInitPath] = file;
        }
        Qor_Variant value;
        // The file was put into the drive after the device was built, so it has to be picked up on
        // a later access and not at construction.
        device.getSettingValue(109, value);
        // The file is laid over the defaults. With 20 bytes, positions 0 to 19 come from the file
        // and the rest stay default; an empty file gives the defaults alone; a 200-byte file is
        // kept whole, tail included.
        std::vector<uint8_t> expected = defaultConfIni();
        for (size_t i = 0; i < c.length && c.length != SIZE_MAX; ++i)
            if (i < expected.size()) expected[i] = file[i];
        if (c.length != SIZE_MAX && c.length > 116) expected = file;
        EXPECT_EQ(expected, device.confIni());
        // Filling up a short or missing file does not count as a change, otherwise the next store
        // would write to the drive unasked.
        EXPECT_FALSE(device.isConfIniDirty());
    }
}

TEST(Drune3ASettings, StoreWritesOnlyWhatChanged) {
    Drune3ATestLeaf device;
    ASSERT_NE(nullptr, device.getSettingItemByUID(32));
    // Nothing changed: no traffic.
    const int writes = device.drive.writes;
    // The argument says whether to leave out the restart. Even with false nothing is restarted
    // here, because nothing was written.
    EXPECT_TRUE(device.storeSettings(false));
    EXPECT_EQ(writes, device.drive.writes);
    EXPECT_TRUE(device.writeSizes.empty());
    EXPECT_EQ(0, device.restarts);
    // A settings-file change alone, without restart.
    ASSERT_TRUE(device.getSettingItemByUID(32)->setValue(Qor_Variant(false)));
    EXPECT_TRUE(device.storeSettings(true));
    EXPECT_TRUE(device.writeSizes.empty());
    EXPECT_EQ(0, device.restarts);
    // Uid 32 lives in byte 4 of the file.
    EXPECT_EQ(0, device.drive.files.at(Qor_Drune3A::ConfInitPath)[4]);
    EXPECT_FALSE(device.isConfIniDirty());
    // A record change with restart.
    device.setSettingValue(2, Qor_Variant(120));
    EXPECT_TRUE(device.storeSettings(false));
    // The record is written whole, 236 bytes in one go, even though a single field changed. One
    // entry also shows that the earlier settings-file store did not touch the record.
    EXPECT_EQ(std::vector<uint32_t>{236}, device.writeSizes);
    EXPECT_EQ(1, device.restarts);
}

// A refused write keeps the credential the library logs in with and the part dirty.
TEST(Drune3ASettings, FailedStoreKeepsCredentialAndDirtyParts) {
    Drune3ATestLeaf device;
    ASSERT_NE(nullptr, device.getSettingItemByUID(19));
    device.setCredential("old");
    device.setSettingValue(19, Qor_Variant(Qor_WString(L"fresh")));
    device.failWrite = true;
    EXPECT_FALSE(device.storeSettings(true));
    EXPECT_EQ("old", device.getCredential());
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    device.failWrite = false;
    // The value is not set again: the record stayed dirty after the refusal, so a plain retry
    // writes it, and only then does the login credential change.
    EXPECT_TRUE(device.storeSettings(true));
    EXPECT_EQ("fresh", device.getCredential());

    device.getSettingItemByUID(33)->setValue(Qor_Variant(false));
    // Now only the drive refuses. The settings file stays dirty, and the restart asked for by
    // false is left out because the store failed.
    device.drive.failWrite = true;
    EXPECT_FALSE(device.storeSettings(false));
    EXPECT_TRUE(device.isConfIniDirty());
    EXPECT_EQ(0, device.restarts);
}

TEST(Drune3ASettings, OldFirmwareAndUnreadyDeviceRefused) {
    Drune3ATestLeaf old(0x0100);
    EXPECT_FALSE(old.storeSettings(false));
    // The last error is shared through a static call, so it is read directly after the call it
    // belongs to.
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(old.restoreDefaultSettings(false));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    Drune3ATestLeaf unready;
    unready.ready = false;
    EXPECT_FALSE(unready.restoreDefaultSettings(false));
    EXPECT_TRUE(unready.writeSizes.empty());
    EXPECT_EQ(0, unready.drive.writes);
}

TEST(Drune3ASettings, RestoreWithRestartReadsBack) {
    Drune3ATestLeaf device;
    device.drive.files[Qor_Drune3A::ConfInitPath] = std::vector<unsigned char>(116, 0);
    Qor_Variant value;
    // Reading false first proves that the zero-filled file was in use, so the defaults found later
    // must come from the restore.
    device.getSettingValue(32, value);
    EXPECT_FALSE(value.toBool());
    EXPECT_TRUE(device.restoreDefaultSettings(false));
    EXPECT_EQ(1, device.restarts);
    EXPECT_EQ(defaultConfIni(), device.confIni());
    EXPECT_EQ(std::string("DEFAULT"), device.getName());
}

// Numeric names only: nothing is looked up on the network.
TEST(Drune3ASettings, NtpServerMustResolve) {
    Drune3ATestLeaf device(0x0227);
    ASSERT_NE(nullptr, device.getSettingItemByUID(7));
    // A refused server must leave the enable flag alone, although the call asked for true.
    EXPECT_FALSE(device.setNtpServer(true, ""));
    EXPECT_EQ(0, device.record().ntpEnabled);
    EXPECT_TRUE(device.setNtpServer(true, "192.0.2.7"));
    EXPECT_EQ(std::string("192.0.2.7"), std::string(device.record().ntpServer));
    EXPECT_EQ(1, device.record().ntpEnabled);

    // Below 2.10 the server is four bytes: an address that is not IPv4 is refused, not
    // reported stored while the field keeps its old value.
    Drune3ATestLeaf older(0x0209);
    ASSERT_TRUE(older.setNtpServer(true, "192.0.2.8"));
    EXPECT_FALSE(older.setNtpServer(false, "::1"));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    const uint8_t* address = older.record().ntpAddress;
    // The bytes are widened to int so that a failure prints numbers rather than characters. The
    // outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{address[0], address[1], address[2], address[3]}),
              (std::vector<int>{192, 0, 2, 8}));
    // The refused call passed false, so a flag still at 1 shows that it changed nothing at all.
    EXPECT_EQ(1, older.record().ntpEnabled);
}

// The name is the device's own on the network only from firmware 2.00.
TEST(Drune3ASettings, DeviceNameEnabledByFirmware) {
    for (uint16_t firmware : {uint16_t(0x0199), uint16_t(0x0200)}) {
        Drune3ATestLeaf device(firmware);
        Qor_SettingItem* name = device.getSettingItemByUID(0);
        ASSERT_NE(nullptr, name);
        EXPECT_EQ(firmware >= 0x0200, name->isEnabled()) << firmware;
    }
}

// A settings file that is there but could not be read is never replaced by the defaults.
TEST(Drune3ASettings, UnreadableConfIniIsNotOverwritten) {
    Drune3ATestLeaf device;
    const std::vector<unsigned char> file(116, 0);
    device.drive.files[Qor_Drune3A::ConfInitPath] = file;
    // Set before the first settings access, so the file's content has not been seen when the
    // defaults are shown in its place.
    device.drive.failRead = true;
    ASSERT_NE(nullptr, device.getSettingItemByUID(32));
    EXPECT_EQ(defaultConfIni(), device.confIni());
    // Makes the settings file dirty. Without a change the store would have nothing to write and
    // would succeed.
    ASSERT_TRUE(device.getSettingItemByUID(33)->setValue(Qor_Variant(false)));
    EXPECT_FALSE(device.storeSettings(true));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(file, device.drive.files.at(Qor_Drune3A::ConfInitPath));
    EXPECT_TRUE(device.isConfIniDirty());
    // Read again, it is the device's own that is shown and stored.
    device.drive.failRead = false;
    EXPECT_TRUE(device.reloadSettings());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), device.confIni());
    ASSERT_TRUE(device.getSettingItemByUID(33)->setValue(Qor_Variant(true)));
    EXPECT_TRUE(device.storeSettings(true));
    // Only byte 5, the one behind uid 33, differs from the device's file. Byte 4 still holds the
    // file's 0, so the store started from the bytes read back.
    EXPECT_EQ(1, device.drive.files.at(Qor_Drune3A::ConfInitPath)[5]);
    EXPECT_EQ(0, device.drive.files.at(Qor_Drune3A::ConfInitPath)[4]);
}

TEST(Drune3ASettings, PasswordsStayOutOfTheXml) {
    Drune3ATestLeaf device;
    ASSERT_NE(nullptr, device.getSettingItemByUID(19));
    device.setSettingValue(19, Qor_Variant(Qor_WString(L"soft-Secret1")));
    device.setSettingValue(21, Qor_Variant(Qor_WString(L"remote-Secret2")));
    const std::string xml = xmlOf(device);
    // Finding the label shows that the password item is in the XML, so the missing values below
    // are not due to a missing item.
    EXPECT_NE(xml.find("Software Password"), std::string::npos);
    EXPECT_EQ(xml.find("soft-Secret1"), std::string::npos);
    EXPECT_EQ(xml.find("remote-Secret2"), std::string::npos);
}
