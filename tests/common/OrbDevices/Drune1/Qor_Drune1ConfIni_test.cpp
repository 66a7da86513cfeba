/*
 * Exercises the conf.ini handling of a Drune1 test leaf: items are set by uid, the change lands in
 * a byte buffer held in memory, and storeSettings carries that buffer to a simulated drive. The
 * tests compare the buffer, the stored file and the dirty mark at each stage, because a value can
 * be accepted in the buffer and still fail to reach the drive. Scripted read and write failures
 * show which copy survives. Expected bytes are mostly the default file with single offsets
 * changed.
 */
#include <gtest/gtest.h>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_PendleSettings.h"
#include "common/OrbDevices/Drune1/Drune1TestLeaf.h"
#include "support/OrbDevices/TestIrTable.h"

namespace {

std::vector<uint8_t> defaults() { return Qor_Drune1::defaultConfIni(); }

// Returns an empty variant when the leaf fills in nothing, so a failed read is not reported apart
// from the value.
Qor_Variant value(Drune1TestLeaf& leaf, uint32_t uid) {
    Qor_Variant result;
    leaf.getSettingValue(uid, result);
    return result;
}

// Goes through the item rather than the leaf, so false means either that the uid has no item or
// that the item refused the value.
bool set(Drune1TestLeaf& leaf, uint32_t uid, const Qor_Variant& v) {
    Qor_SettingItem* item = leaf.getSettingItemByUID(uid);
    return item && item->setValue(v);
}

}  // namespace

TEST(Drune1ConfIni, MissingFileGivesDefaultsAndOneChangeStoresThemAll) {
    Drune1TestLeaf leaf;
    EXPECT_EQ(value(leaf, 58).toBool(), true);
    EXPECT_EQ(leaf.getConfIniBuffer(), defaults());
    EXPECT_FALSE(leaf.isConfIniDirty());
    // Nothing changed: nothing written, no restart.
    EXPECT_TRUE(leaf.storeSettings(false));
    EXPECT_EQ(leaf.drive.writes, 0);
    EXPECT_EQ(leaf.restarts, 0);

    ASSERT_TRUE(set(leaf, 58, Qor_Variant(false)));
    EXPECT_TRUE(leaf.storeSettings(false));
    std::vector<uint8_t> expected = defaults();
    // Item 58 lives in byte 10. The whole default file is written with just this byte changed, so
    // the drive never ends up with a partial file.
    expected[10] = 0;
    EXPECT_EQ(leaf.storedConfIni(), expected);
    EXPECT_EQ(leaf.restarts, 1);
    EXPECT_FALSE(leaf.isConfIniDirty());
}

TEST(Drune1ConfIni, ShortFileKeepsItsBytesAndIsPaddedFromTheDefaults) {
    Drune1TestLeaf leaf;
    // Twenty bytes cover offsets 0 to 19; everything from offset 20 on has to come from the
    // defaults.
    std::vector<uint8_t> file(20, 0);
    file[3] = 7;  // pause delay
    leaf.storedConfIni() = file;
    ASSERT_TRUE(leaf.reloadSettings());
    EXPECT_EQ(value(leaf, 50).toInt(), 7);
    // Byte 10 is zero in the short file, and that wins over the default of true: padding fills
    // only what the file does not reach.
    EXPECT_EQ(value(leaf, 58).toBool(), false);
    std::vector<uint8_t> expected = file;
    const std::vector<uint8_t> d = defaults();
    expected.insert(expected.end(), d.begin() + 20, d.end());
    EXPECT_EQ(leaf.getConfIniBuffer(), expected);
    // Padding alone does not count as a change, so a later store has no reason to rewrite the
    // file.
    EXPECT_FALSE(leaf.isConfIniDirty());
}

TEST(Drune1ConfIni, UnreadableFileIsNeverOverwrittenByTheDefaults) {
    Drune1TestLeaf leaf;
    std::vector<uint8_t> file = defaults();
    file[0] = 1;
    leaf.storedConfIni() = file;
    leaf.drive.failRead = true;
    // The item still accepts a value while the drive cannot be read; it is the store that must
    // refuse, or the defaults plus this change would replace the file.
    ASSERT_TRUE(set(leaf, 58, Qor_Variant(false)));
    EXPECT_FALSE(leaf.storeSettings(true));
    EXPECT_EQ(leaf.storedConfIni(), file);
    // Once it reads, the store goes through.
    leaf.drive.failRead = false;
    ASSERT_TRUE(leaf.reloadSettings());
    // The change is made again on top of the bytes just reloaded, which is why byte 0 keeps its 1
    // while byte 10 becomes 0.
    ASSERT_TRUE(set(leaf, 58, Qor_Variant(false)));
    EXPECT_TRUE(leaf.storeSettings(true));
    EXPECT_EQ(leaf.storedConfIni()[0], 1);
    EXPECT_EQ(leaf.storedConfIni()[10], 0);
}

TEST(Drune1ConfIni, NumbersOutsideTheirRangeAreRefusedAndTheStoredValueKept) {
    struct Case {
        uint32_t uid;
        int good;
        int bad;
    };
    // Each row pairs an accepted value with a refused one, several right at the limit. Item 57 is
    // stored times 25 in 16 bits: 2621 gives 65525, which fits, while 2622 would give 65550, above
    // 65535.
    const Case cases[] = {{34, 12, 300}, {34, 40, 0},        {50, 9, 41},
                          {52, 1, 256},  {54, 3, -1},        {57, 2621, 2622},
                          {57, 1, 0},    {46, 65535, 65536}, {46, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        Drune1TestLeaf leaf;
        ASSERT_TRUE(set(leaf, c.uid, Qor_Variant(c.good)));
        EXPECT_EQ(value(leaf, c.uid).toInt(), c.good);
        // Taken after the good value is in, so the refused one is compared with a buffer that
        // already differs by a known setting.
        const std::vector<uint8_t> before = leaf.getConfIniBuffer();
        EXPECT_FALSE(set(leaf, c.uid, Qor_Variant(c.bad)));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
        EXPECT_EQ(leaf.getConfIniBuffer(), before);
        EXPECT_EQ(value(leaf, c.uid).toInt(), c.good);
    }
    Drune1TestLeaf leaf;
    ASSERT_TRUE(set(leaf, 57, Qor_Variant(2621)));
    // The low byte comes first: 65525 is 0xFFF5, so byte 20 holds 0xF5 and byte 21 holds 0xFF.
    EXPECT_EQ(leaf.getConfIniBuffer()[20] | (leaf.getConfIniBuffer()[21] << 8), 65525);
    ASSERT_TRUE(set(leaf, 46, Qor_Variant(0x1234)));
    EXPECT_EQ(leaf.getConfIniBuffer()[22], 0x34);
    EXPECT_EQ(leaf.getConfIniBuffer()[23], 0x12);
}

TEST(Drune1ConfIni, StartSceneKeepsAChosenNumber) {
    Drune1TestLeaf leaf;
    ASSERT_TRUE(set(leaf, 33, Qor_Variant(true)));
    // Switching the start scene on without a number picks 1; switching it on again further down
    // must not reset the 12 chosen in between.
    EXPECT_EQ(value(leaf, 34).toInt(), 1);
    ASSERT_TRUE(set(leaf, 34, Qor_Variant(12)));
    ASSERT_TRUE(set(leaf, 33, Qor_Variant(true)));
    EXPECT_EQ(value(leaf, 34).toInt(), 12);
    ASSERT_TRUE(set(leaf, 33, Qor_Variant(false)));
    // Switching off puts 0 in byte 1, a number that item 34 itself refuses.
    EXPECT_EQ(leaf.getConfIniBuffer()[1], 0);
    EXPECT_FALSE(value(leaf, 33).toBool());
}

TEST(Drune1ConfIni, ForcedFadeTimeResetsToOneSecondAndEnablesItsDuration) {
    Drune1TestLeaf leaf;
    Qor_SettingItem* duration = leaf.getSettingItemByUID(57);
    ASSERT_NE(duration, nullptr);
    // A duration other than 1 is set beforehand, otherwise the reset done by item 56 could not be
    // seen.
    ASSERT_TRUE(set(leaf, 57, Qor_Variant(10)));
    ASSERT_TRUE(set(leaf, 56, Qor_Variant(true)));
    EXPECT_EQ(value(leaf, 57).toInt(), 1);
    // One second is stored as 1 times 25.
    EXPECT_EQ(leaf.getConfIniBuffer()[20], 25);
    EXPECT_TRUE(duration->isEnabled());
    ASSERT_TRUE(set(leaf, 56, Qor_Variant(false)));
    EXPECT_FALSE(value(leaf, 56).toBool());
    EXPECT_FALSE(duration->isEnabled());
    EXPECT_TRUE(leaf.isConfIniDirty());
}

TEST(Drune1ConfIni, InfraredChoiceWritesTheBuiltInTableOnlyForTheDefault) {
    // With this object in place the default table can be chosen; the next test does without it and
    // gets a refusal.
    TestIrTable ir;
    Drune1TestLeaf leaf;
    ASSERT_TRUE(leaf.storeSettings(true));
    ASSERT_TRUE(set(leaf, 38, Qor_PendleSettings::irTriggeringWithName(2)));
    ASSERT_TRUE(leaf.storeSettings(false));
    // Looked up with count, since operator[] on the map would create the very entry that must be
    // absent.
    EXPECT_EQ(leaf.drive.files.count(Qor_PendleSettings::IrFileName), 0u);
    // Choices 1 and 2 both leave 1 in byte 14. What sets choice 1 apart is that its store also
    // writes the table file.
    EXPECT_EQ(leaf.getConfIniBuffer()[14], 1);
    EXPECT_EQ(value(leaf, 38).toInt(), 2);

    ASSERT_TRUE(set(leaf, 38, Qor_PendleSettings::irTriggeringWithName(1)));
    // Earlier stores may have restarted the leaf already, so only the difference is checked.
    const int restarts = leaf.restarts;
    ASSERT_TRUE(leaf.storeSettings(false));
    EXPECT_EQ(leaf.drive.files[Qor_PendleSettings::IrFileName], ir.table());
    EXPECT_EQ(leaf.restarts, restarts + 1);
    EXPECT_FALSE(set(leaf, 38, Qor_Variant(3)));
    EXPECT_EQ(leaf.getConfIniBuffer()[14], 1);
}

// Without a provisioned table the default choice is refused and the file keeps its byte.
TEST(Drune1ConfIni, DefaultInfraredTableRefusedUntilProvisioned) {
    Drune1TestLeaf leaf;
    ASSERT_TRUE(set(leaf, 38, Qor_PendleSettings::irTriggeringWithName(0)));
    EXPECT_FALSE(set(leaf, 38, Qor_PendleSettings::irTriggeringWithName(1)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(leaf.getConfIniBuffer()[14], 0);
    ASSERT_TRUE(leaf.storeSettings(false));
    EXPECT_EQ(leaf.drive.files.count(Qor_PendleSettings::IrFileName), 0u);
}

TEST(Drune1ConfIni, FlagsLandInTheirBytes) {
    Drune1TestLeaf leaf;
    ASSERT_TRUE(set(leaf, 59, Qor_Variant(true)));
    // Item 59 is stored inverted: true gives 0 and false gives 1.
    EXPECT_EQ(leaf.getConfIniBuffer()[25], 0);
    ASSERT_TRUE(set(leaf, 59, Qor_Variant(false)));
    EXPECT_EQ(leaf.getConfIniBuffer()[25], 1);
    ASSERT_TRUE(set(leaf, 47, Qor_PendleSettings::pagesPriorityWithName(1)));
    EXPECT_EQ(leaf.getConfIniBuffer()[29], 1);
    EXPECT_FALSE(set(leaf, 47, Qor_Variant(2)));

    // The black-out function has its own byte: switching it off leaves the scene stop alone
    // and switches the start black-out off and out of reach.
    ASSERT_TRUE(set(leaf, 32, Qor_Variant(true)));
    ASSERT_TRUE(set(leaf, 48, Qor_Variant(false)));
    EXPECT_EQ(leaf.getConfIniBuffer()[2], 0);
    EXPECT_EQ(leaf.getConfIniBuffer()[6], 1);
    EXPECT_FALSE(value(leaf, 32).toBool());
    EXPECT_FALSE(leaf.getSettingItemByUID(32)->isEnabled());
    ASSERT_TRUE(set(leaf, 51, Qor_Variant(false)));
    EXPECT_EQ(leaf.getConfIniBuffer()[6], 0);
    EXPECT_FALSE(leaf.getSettingItemByUID(52)->isEnabled());
    EXPECT_FALSE(value(leaf, 51).toBool());
    EXPECT_FALSE(value(leaf, 48).toBool());
}

TEST(Drune1ConfIni, NameAndPasswordFitTheRecordAndMarkItDirty) {
    Drune1TestLeaf leaf;
    ASSERT_TRUE(set(leaf, 0, Qor_Variant(std::string("Hall-West-12"))));
    // A name that is too long is cut to nine characters, not refused.
    EXPECT_EQ(value(leaf, 0).toString(), "Hall-West");
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(leaf).isConfigUpToDate(false));
    ASSERT_TRUE(set(leaf, 1, Qor_Variant(std::string("1234"))));
    EXPECT_EQ(value(leaf, 1).toString(), "1234");
}

TEST(Drune1ConfIni, OnOrbNetOnlyThePasswordIsEditable) {
    Drune1TestLeaf leaf(Qor_BusType_OrbNet);
    EXPECT_TRUE(leaf.getSettingItemByUID(1)->isEnabled());
    EXPECT_FALSE(leaf.getSettingItemByUID(0)->isEnabled());
    for (uint32_t uid = 32; uid <= 65; ++uid) {
        // The assertion comes before the dereference, so a missing item ends the test with its uid
        // instead of crashing.
        ASSERT_NE(leaf.getSettingItemByUID(uid), nullptr) << uid;
        EXPECT_FALSE(leaf.getSettingItemByUID(uid)->isEnabled()) << uid;
    }
}

TEST(Drune1ConfIni, RestoreWritesTheDefaultFileAndAFailedWriteKeepsTheCopyDirty) {
    Drune1TestLeaf leaf;
    ASSERT_TRUE(set(leaf, 58, Qor_Variant(false)));
    leaf.drive.failWrite = true;
    EXPECT_FALSE(leaf.storeSettings(true));
    // The copy must stay dirty after a failed write, or the next store would find nothing to do
    // and the change would be lost.
    EXPECT_TRUE(leaf.isConfIniDirty());
    leaf.drive.failWrite = false;
    ASSERT_TRUE(leaf.restoreDefaultSettings(true));
    EXPECT_EQ(leaf.storedConfIni(), Qor_Drune1::defaultConfIni());
    EXPECT_EQ(leaf.restarts, 0);
    // Without a file interface the defaults have nowhere to go, and the restore has to report
    // that.
    leaf.withDrive = false;
    EXPECT_FALSE(leaf.restoreDefaultSettings(true));
}
