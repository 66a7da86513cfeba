/*
 * Checks a Drune1B test leaf on three kinds of state: the binary configuration record, the
 * conf.ini bytes behind the setting items, and the settings that a stand-alone show brings along.
 * A show goes in through writeSettingsForNsaShow, which either refuses it or turns its start scene
 * and merge mode into item values and stores them. The tests then look at the stored bytes, the
 * sizes of the record writes and the restart count, since a restart counted twice or a missing
 * write shows up there rather than in the return value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "common/OrbDevices/Drune1/Drune1TestLeaf.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Conf = Qor_Drune1B::Configuration;
using ZonesMergeMode = Qor_StandAloneTypeAndConstants::ZonesMergeMode;
constexpr ZonesMergeMode ZonesMerge_Ltp = Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp;
constexpr ZonesMergeMode ZonesMerge_ZoneOrder =
    Qor_StandAloneTypeAndConstants::ZonesMerge_ZoneOrder;

// Copies the raw object representation, padding included, so the result has exactly sizeof(record)
// bytes and can stand in for an image read from a device.
std::vector<uint8_t> bytesOf(const Conf& record) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&record),
                                reinterpret_cast<const uint8_t*>(&record) + sizeof(record));
}

// A show with one zone starting at `start` (a scene index or one of the marks).
struct OneZoneShow {
    explicit OneZoneShow(uint32_t start, ZonesMergeMode mode = ZonesMerge_Ltp) : show(4) {
        auto* zone = new Qor_NsaZone(&show, true);
        zone->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(start));
        show.addZone(zone);
        show.setZonesMergeMode(mode);
    }
    // The destructor body runs before the show member is destroyed, so the contents are released
    // while the show is still whole. The zone allocated in the constructor has no other cleanup
    // here.
    ~OneZoneShow() { show.deleteAndCleanContents(); }
    Qor_NsaShow show;
};

// The result of getSettingValue is dropped, so a uid that yields nothing is judged by an empty
// variant.
bool flag(Drune1BTestLeaf& device, uint32_t uid) {
    Qor_Variant value;
    device.getSettingValue(uid, value);
    return value.toBool();
}

}  // namespace

TEST(Drune1BModel, DefaultRecordMatchesTheDeviceLayout) {
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("record.bin"), bytesOf(Qor_Drune1B::DefaultConfiguration));
    // The leading '<' means little-endian without alignment, so each gap must be spelled out with
    // x. The format adds up to 104 bytes, and unpack raises on any other length, which makes a
    // resized record fail the run itself.
    const std::string script =
        "import struct\n"
        "b=open('" +
        dir.file("record.bin") +
        "','rb').read()\n"
        "f=struct.unpack('<III10s10sH2xI4BBB4B4B4B6xi4xdd4x6H',b)\n"
        "print(len(b),f[3].rstrip(b'\\0').decode(),f[7:11],f[12],'.'.join(map(str,f[13:17])),"
        "f[25],f[26],f[27],f[28:34])\n";
    bool ok = false;
    const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(
        "104 Drune_RV2 (25, 3, 30, 10) 1 192.168.1.20 -300 40.75 -73.95 "
        "(4224, 384, 0, 4224, 384, 0)\n",
        out);
}

TEST(Drune1BModel, RecordLoadsAndLineTiming) {
    Drune1BTestLeaf device;
    Conf record = device.getConfiguration();
    record.timeZone = 30;
    std::vector<uint8_t> image = bytesOf(record);
    // One byte short is refused, while the same image stretched to 200 bytes loads: bytes after
    // the record are ignored.
    EXPECT_FALSE(device.loadExternalConfiguration({image.begin(), image.end() - 1}));
    image.resize(200, 0xEE);
    ASSERT_TRUE(device.loadExternalConfiguration(image));
    EXPECT_EQ(30, +device.getConfiguration().timeZone);
    EXPECT_TRUE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));

    ASSERT_TRUE(device.setDmxSettings(1, Qor_OrbDevice::DMXConf{9, 100, 20, 3}));
    EXPECT_EQ(100, +device.getConfiguration().dmxConf[1].breakTime);
    EXPECT_EQ(20, +device.getConfiguration().dmxConf[1].mab);
    EXPECT_EQ(3, +device.getConfiguration().dmxConf[1].mbs);
    // Universe index 1 was accepted above and 2 is refused, so the index is zero-based with two
    // slots.
    EXPECT_FALSE(device.setDmxSettings(2, Qor_OrbDevice::DMXConf{9, 100, 20, 3}));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());

    // A conf.ini item alone leaves the record alone.
    ASSERT_TRUE(device.storeSettings(true));
    ASSERT_TRUE(device.getSettingItemByUID(58)->setValue(Qor_Variant(false)));
    ASSERT_TRUE(device.storeSettings(true));
    // The one write comes from the first store, made after the DMX timing had changed the record.
    // The second store changed only byte 10 of the conf.ini and added no record write.
    EXPECT_EQ(1u, device.writeSizes.size());
    EXPECT_EQ(0, device.storedConfIni()[10]);
    EXPECT_EQ(nullptr, device.getSettingItemByUID(1));
    EXPECT_EQ("Savedimmer/speed/color change", device.getSettingItemByUID(64)->getName());
}

TEST(Drune1BModel, LastSceneFollowsTheFirmware) {
    // Firmware 0x0120 is the last without item 35 and 0x0121 the first with it, so the older
    // device has to refuse a show that starts at 0xFFFF.
    Drune1BTestLeaf older(Qor_BusType_OrbUsb, 21001, 0x0120);
    EXPECT_EQ(nullptr, older.getSettingItemByUID(35));
    EXPECT_FALSE(older.canMemoriseLastPlayedScene());
    OneZoneShow last(0xFFFF);
    EXPECT_FALSE(older.writeSettingsForNsaShow(last.show));
    EXPECT_EQ(Qor_Error_Qor_InvalidShow, Qor_Object::getLastError());

    Drune1BTestLeaf device(Qor_BusType_OrbUsb, 21001, 0x0121);
    ASSERT_NE(nullptr, device.getSettingItemByUID(35));
    EXPECT_TRUE(device.canMemoriseLastPlayedScene());
    // Start scene is switched on first so that the show has something to clear: items 32, 33 and
    // 35 exclude one another, and only 35 may be left on.
    ASSERT_TRUE(device.getSettingItemByUID(33)->setValue(Qor_Variant(true)));
    ASSERT_TRUE(device.writeSettingsForNsaShow(last.show));
    EXPECT_TRUE(flag(device, 35));
    EXPECT_FALSE(flag(device, 33));
    EXPECT_FALSE(flag(device, 32));
    EXPECT_EQ(1, device.restarts);
}

// Refused shows change nothing: the merge mode, the current scene and a start scene the
// conf.ini cannot hold.
TEST(Drune1BModel, ShowsTheFileCannotSayAreRefusedBeforeAnyChange) {
    struct Case {
        uint32_t start;
        ZonesMergeMode mode;
    };
    // The first two cases pair a usable scene with a refused mode, the others a usable mode with a
    // refused start. 41 is just past 40, the highest number item 34 takes, and 300 would not fit
    // in one byte.
    const Case cases[] = {{7, ZonesMergeMode(3)}, {7, ZonesMergeMode(0)}, {0xFFFD, ZonesMerge_Ltp},
                          {41, ZonesMerge_Ltp},   {0, ZonesMerge_Ltp},    {300, ZonesMerge_Ltp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Drune1BTestLeaf device;
        // The comma operator makes the item read happen before the copy, so anything the read
        // loads is already part of the buffer that is compared later.
        const std::vector<uint8_t> before = (flag(device, 32), device.getConfIniBuffer());
        OneZoneShow show(c.start, c.mode);
        EXPECT_FALSE(device.writeSettingsForNsaShow(show.show));
        EXPECT_EQ(Qor_Error_Qor_InvalidShow, Qor_Object::getLastError());
        EXPECT_EQ(before, device.getConfIniBuffer());
        EXPECT_FALSE(device.isConfIniDirty());
    }
}

TEST(Drune1BModel, ShowSettingsStoredOnlyWhenTheyChange) {
    Drune1BTestLeaf device;
    OneZoneShow show(7, ZonesMerge_ZoneOrder);
    ASSERT_TRUE(device.writeSettingsForNsaShow(show.show));
    EXPECT_EQ(1, device.restarts);
    Qor_Variant number;
    device.getSettingValue(34, number);
    EXPECT_EQ(7, number.toInt());
    // Byte 29 holds the merge order, the same byte that item 47 writes; zone order stores 1 there.
    EXPECT_EQ(1, device.storedConfIni()[29]);
    EXPECT_TRUE(flag(device, 33));
    // The same show again: nothing to store.
    ASSERT_TRUE(device.writeSettingsForNsaShow(show.show));
    // The count staying at 1 is the proof that the repeated show was not stored again.
    EXPECT_EQ(1, device.restarts);

    // The black-out mark 0xFFFE replaces the start scene: item 32 goes on, 33 goes off, and the
    // change costs one more restart.
    OneZoneShow dark(0xFFFE);
    ASSERT_TRUE(device.writeSettingsForNsaShow(dark.show));
    EXPECT_TRUE(flag(device, 32));
    EXPECT_FALSE(flag(device, 33));
    EXPECT_EQ(2, device.restarts);
}

// A store that fails leaves the items as the device holds them: the same show written again
// stores its settings then, rather than finding nothing changed and telling success.
TEST(Drune1BModel, ShowSettingsAFailedStoreLeftOutAreStoredByTheNextWrite) {
    Drune1BTestLeaf device;
    // Both flags are read before the failure is switched on, to give the values that the items
    // must return to.
    const bool blackOut = flag(device, 32), startScene = flag(device, 33);
    OneZoneShow show(7, ZonesMerge_ZoneOrder);
    device.drive.failWrite = true;
    EXPECT_FALSE(device.writeSettingsForNsaShow(show.show));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(blackOut, flag(device, 32));
    EXPECT_EQ(startScene, flag(device, 33));
    device.drive.failWrite = false;
    ASSERT_TRUE(device.writeSettingsForNsaShow(show.show));
    // The size is asserted first because indexing byte 29 of an empty vector would be undefined
    // behaviour.
    ASSERT_GT(device.storedConfIni().size(), 29u) << "told success, nothing stored";
    EXPECT_EQ(1, device.storedConfIni()[29]);
    EXPECT_TRUE(flag(device, 33));
    EXPECT_EQ(1, device.restarts);
}

TEST(Drune1BModel, OverTheNetworkTheItemsAreReadOnlyAndShowsKeepTheFile) {
    Drune1BTestLeaf device(Qor_BusType_OrbNet);
    EXPECT_FALSE(device.getSettingItemByUID(0)->isEnabled());
    EXPECT_FALSE(device.getSettingItemByUID(65)->isEnabled());
    EXPECT_TRUE(device.getSettingItemByUID(2)->isEnabled());
    // Mode 3 and start 0xFFFD are each refused in the case table above. Over the network the call
    // succeeds without a restart, because the show's settings are not applied to the file.
    OneZoneShow show(0xFFFD, ZonesMergeMode(3));
    EXPECT_TRUE(device.writeSettingsForNsaShow(show.show));
    EXPECT_EQ(0, device.restarts);
    // The "x" is a marker: it survives only if getSettingValue leaves its output alone for uid 7.
    Qor_Variant untouched(std::string("x"));
    device.getSettingValue(7, untouched);
    EXPECT_EQ("x", untouched.toString());
    // Storing first gives a clean starting point, so the later out-of-date result can only come
    // from setting uid 16.
    ASSERT_TRUE(device.storeSettings(true));
    ASSERT_TRUE(device.setSettingValue(16, Qor_Variant(1)));
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
}
