/*
 * Exercises the Drune 1A model through the in-memory leaf: the byte layout of its defaults,
 * loading and storing, the XML settings export and the provisioned secrets. A typical test changes
 * a setting or the stored bytes, calls a store, restore or load, and then looks at both sides, the
 * model's own copy and what reached the device. Refusals are checked by the last error and by the
 * data having stayed as it was. The leaf's write and restart counters show side effects that the
 * return values do not.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Drune1/Drune1TestLeaf.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Conf = Qor_Drune1A::Configuration;

// Copies the record's memory as it lies, sizeof(Conf) bytes; the result is a separate vector that
// callers may cut or extend.
std::vector<uint8_t> bytesOf(const Conf& record) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&record),
                                reinterpret_cast<const uint8_t*>(&record) + sizeof(record));
}

}  // namespace

// The default record and the default conf.ini read back by python3's struct.
TEST(Drune1AModel, DefaultRecordAndFileMatchTheDeviceLayout) {
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("record.bin"), bytesOf(Qor_Drune1A::DefaultConfiguration));
    Qor_ToolRunner::writeFile(dir.file("conf.ini"), Qor_Drune1::defaultConfIni());
    // struct.unpack raises an error unless the data has exactly the format's length, so the sizes
    // 96 and 34 are enforced before anything is printed. Bytes marked x are skipped and not
    // compared. The script also leaves out g[21], the 16-bit word at offset 22 of conf.ini,
    // because that is the lock code, which has a test of its own.
    const std::string script =
        "import struct\n"
        "b=open('" +
        dir.file("record.bin") +
        "','rb').read()\n"
        "f=struct.unpack('<III10s10sH2xI4BBB4B4B4B6xi4xdd8x',b)\n"
        "print(len(b),hex(f[0]),f[3].rstrip(b'\\0').decode(),f[7:11],f[11],f[12],"
        "'.'.join(map(str,f[13:17])),'.'.join(map(str,f[17:21])),'.'.join(map(str,f[21:25])),"
        "f[25],f[26],f[27])\n"
        "c=open('" +
        dir.file("conf.ini") +
        "','rb').read()\n"
        "g=struct.unpack('<20BHHB9B',c)\n"
        "print(len(c),g[2],g[3],g[5],g[10],g[14],g[20],g[22],g[26])\n";
    bool ok = false;
    const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(
        "96 0xffffffff Drune_RV2 (25, 3, 30, 10) 1 1 192.168.1.20 255.255.255.0 192.168.1.1 "
        "-300 40.75 -73.95\n"
        "34 1 5 20 1 0 0 0 1\n",
        out);
}

TEST(Drune1AModel, ProvisionedLockCodeIsTheDefaultOne) {
    TestSecretsFile secrets;
    secrets.set("drune1.lock_code", {0x04, 0xD2});  // 1234
    secrets.write();
    const std::vector<uint8_t> file = Qor_Drune1::defaultConfIni();
    // The secret lists its high byte first, while conf.ini holds the low byte at offset 22 and the
    // high byte at 23. The secrets file has to be written before defaultConfIni() builds the
    // contents.
    EXPECT_EQ(file[22] | (file[23] << 8), 1234);
}

TEST(Drune1AModel, ExternalRecordOfThisDeviceOnly) {
    Drune1TestLeaf device;
    Conf record = device.getConfiguration();
    record.timeZone = 60;
    record.recordWord32 = 0x1234;
    std::vector<uint8_t> image = bytesOf(record);
    // One byte short, 95 instead of 96, is refused as an invalid argument, and the loaded time
    // zone stays at -300.
    EXPECT_FALSE(device.loadExternalConfiguration({image.begin(), image.end() - 1}));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ(-300, +device.getConfiguration().timeZone);
    // A longer image is accepted: the first 96 bytes are the record and the 0xEE filling after
    // them does no harm.
    image.resize(200, 0xEE);
    ASSERT_TRUE(device.loadExternalConfiguration(image));
    EXPECT_EQ(60, +device.getConfiguration().timeZone);
    EXPECT_EQ(0x1234, +device.getRecordWord32());
    Qor_Variant zone;
    device.getSettingValue(2, zone);
    EXPECT_EQ(60, zone.toInt());

    // The size is right this time, but serial 1002 is not this device's 1001, so the error is a
    // different one.
    record.header.serialNumber = 1002;
    EXPECT_FALSE(device.loadExternalConfiguration(bytesOf(record)));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_EQ(1001u, device.getSerialNumber());
}

TEST(Drune1AModel, StoreWritesOnlyWhatChangedAndRestartsUnlessAskedNot) {
    Drune1TestLeaf device;
    // Nothing has changed yet, so the store succeeds without a write, and without a restart even
    // though false would allow one.
    ASSERT_TRUE(device.storeSettings(false));
    EXPECT_TRUE(device.writeSizes.empty());
    EXPECT_EQ(0, device.restarts);

    // A conf.ini item marks the record dirty too.
    Qor_SettingItem* dimmer = device.getSettingItemByUID(58);
    ASSERT_NE(dimmer, nullptr);
    ASSERT_TRUE(dimmer->setValue(Qor_Variant(false)));
    ASSERT_TRUE(device.storeSettings(true));
    // One write of the whole 96-byte record, although the changed value lives in byte 10 of
    // conf.ini. The argument true holds back the restart.
    EXPECT_EQ(std::vector<uint32_t>{96}, device.writeSizes);
    EXPECT_EQ(0, device.storedConfIni()[10]);
    EXPECT_EQ(0, device.restarts);

    ASSERT_TRUE(device.getSettingItemByUID(12)->setValue(Qor_Variant(false)));
    ASSERT_TRUE(device.storeSettings(false));
    EXPECT_EQ(0, +device.storedRecord().dhcp);
    EXPECT_EQ(1, device.restarts);
    // Still the single write from the first store: changing a value of the record alone does not
    // write conf.ini again.
    EXPECT_EQ(1, device.drive.writes);
}

// The settings file written for the user masks the device password.
TEST(Drune1AModel, SettingsFileMasksThePassword) {
    Drune1TestLeaf device;
    Qor_SettingItem* password = device.getSettingItemByUID(Qor_Drune1::SUID_Password);
    ASSERT_NE(password, nullptr);
    ASSERT_TRUE(password->setValue(Qor_Variant(std::string("pw4321"))));
    // The device itself keeps the plain password; only the exported text is masked.
    ASSERT_EQ(device.getPassword(), "pw4321");
    Qor_ToolRunner::TempDir dir;
    ASSERT_TRUE(static_cast<Qor_OrbSettingsInterface&>(device).toXmlFile(dir.file("s.xml")));
    const std::vector<uint8_t> bytes = Qor_ToolRunner::readFile(dir.file("s.xml"));
    const std::string xml(bytes.begin(), bytes.end());
    EXPECT_EQ(xml.find("pw4321"), std::string::npos) << xml;
    const size_t name = xml.find("<name>Password</name>");
    ASSERT_NE(name, std::string::npos) << xml;
    // Within a setting the value stands before the name, hence the backward search from the name;
    // 7 is the length of "<value>".
    const size_t value = xml.rfind("<value>", name) + 7;
    EXPECT_EQ(xml.substr(value, xml.find("</value>", value) - value),
              Qor_OrbSettingsInterface::MaskedValueText);
}

// 8-bit values are written as numbers: as one raw character the file was no XML at all. The
// file passes xmllint and every 8-bit value reads back as it was.
TEST(Drune1AModel, SettingsFileIsXmlWithEightBitValuesAsNumbers) {
    Drune1TestLeaf device;
    Qor_ToolRunner::TempDir dir;
    const std::string path = dir.file("s.xml");
    ASSERT_TRUE(static_cast<Qor_OrbSettingsInterface&>(device).toXmlFile(path))
        << Qor_Object::getLastErrorDescription();
    // A non-zero exit fails the test, and that includes a shell that finds no xmllint.
    EXPECT_EQ(0, std::system(("xmllint --noout " + path).c_str()));
    bool ok = false;
    const std::string listing = Qor_ToolRunner::runPython(
        dir.path(),
        "import xml.etree.ElementTree as E\n"
        "for s in E.parse('" +
            path +
            "').getroot():\n"
            "    print(s.get('id') + '=' + (s.findtext('value') or ''))\n",
        &ok);
    ASSERT_TRUE(ok) << listing;
    int eightBit = 0;
    for (uint32_t i = 0; i < device.getSettingsCount(); ++i) {
        const Qor_SettingItem* item = device.getSettingItem(i);
        const Qor_Variant value = item->getValue();
        if (value.getInternalType() != Qor_Variant::VT_UINT8) continue;
        ++eightBit;
        const std::string line =
            std::to_string(item->getID()) + "=" + std::to_string(value.toUint64()) + "\n";
        EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
    }
    // Without a single 8-bit setting the loop above would compare nothing and still pass.
    EXPECT_GT(eightBit, 0);
}

// A name that the device gave with a character XML has not.
class ControlCharacterName : public Drune1TestLeaf {
public:
    // The leaf's virtual bases, as the leaf builds them.
    explicit ControlCharacterName(std::string name)
        : Qor_Object("ControlCharacterName"),
          Qor_SsaSpecificationTemplate<Qor_Drune1A>(static_cast<Qor_OrbDevice*>(this)),
          Qor_OrbRtc(this),
          Qor_OrbEthernetInterface(this),
          _name(std::move(name)) {}
    // Replaces only the name and leaves other ids to the leaf. The leaf's constructor cannot reach
    // this override, since virtual calls made during base construction stay in the base, so _name
    // is not read before it exists.
    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        if (id == Qor_Drune1::SUID_Name)
            value = Qor_Variant(_name);
        else
            Drune1TestLeaf::getSettingValue(id, value);
    }

private:
    std::string _name;
};

// Text that XML 1.0 cannot carry (a control character, U+FFFE or U+FFFF, bytes that are no
// UTF-8) fails the write with the reason, instead of a broken file.
TEST(Drune1AModel, SettingsFileRefusesControlCharacters) {
    // The literals are split because a hex escape takes in as many hex digits as follow: "\x05b"
    // would be the one character 0x5B. The last name ends in 0xC3, a UTF-8 lead byte without its
    // continuation byte.
    for (const char* name : {"a\x05"
                             "b",
                             "a\xEF\xBF\xBF"
                             "b",
                             "a\xEF\xBF\xBE", "a\xC3"}) {
        ControlCharacterName device(name);
        Qor_ToolRunner::TempDir dir;
        EXPECT_FALSE(static_cast<Qor_OrbSettingsInterface&>(device).toXmlFile(dir.file("s.xml")))
            << name;
        EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError()) << name;
    }
}

TEST(Drune1AModel, RecordOfAnotherDeviceIsNeverWritten) {
    Drune1TestLeaf device;
    // The serial is the record's first word, low byte first, so 1001 (0x3E9) becomes 0x377, which
    // is 887.
    device.stored[0] = 0x77;  // the device now reports another serial
    device.reload();
    std::vector<uint8_t> before = device.stored;
    // After reload() the model has taken over serial 887 as well. Setting its own copy back to
    // 1001 makes the two sides disagree, which is the case under test.
    Conf& mine = const_cast<Conf&>(device.getConfiguration());
    mine.header.serialNumber = 1001;
    // Without the dirty mark the store would have nothing to write and would return true before
    // the serials mattered.
    device.setConfigDirty();
    EXPECT_FALSE(device.storeSettings(true));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_EQ(before, device.stored);
}

TEST(Drune1AModel, RestoreWritesTheDefaultsAndTheNameFollowsTheNextLoad) {
    Drune1TestLeaf device;
    ASSERT_TRUE(device.setSettingValue(0, Qor_Variant(std::string("Lobby"))));
    ASSERT_TRUE(device.storeSettings(true));
    EXPECT_EQ("Lobby", device.getName());
    ASSERT_TRUE(device.restoreDefaultSettings(true));
    EXPECT_EQ(0, device.restarts);
    EXPECT_EQ(Qor_Drune1::defaultConfIni(), device.storedConfIni());
    // The serial survives the restore: the default record carries 0xFFFFFFFF there, and writing
    // that would cost the device its identity.
    EXPECT_EQ(1001u, +device.storedRecord().header.serialNumber);
    // The restore changes the stored record but not the name in memory, so "Lobby" remains until
    // reload() reads the default back.
    EXPECT_EQ("Lobby", device.getName());
    device.reload();
    EXPECT_EQ("Drune_RV2", device.getName());

    ASSERT_TRUE(device.restoreDefaultSettings(false));
    EXPECT_EQ(1, device.restarts);
}

TEST(Drune1AModel, ModelKeyIsAProvisionedSecret) {
    Drune1TestLeaf device;
    TestSecretsFile secrets;
    secrets.write();
    EXPECT_EQ(nullptr, device.aes256Secret());
    EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
    // The same device is asked again after this second file is written, so a failed lookup must
    // not be remembered.
    TestSecretsFile keyed;
    keyed.set("drune1a.aes_key", std::vector<unsigned char>(32, 0x5A));
    keyed.set("drune1a.aes_iv", std::vector<unsigned char>(16, 0xA5));
    keyed.write();
    ASSERT_NE(nullptr, device.aes256Secret());
    // The key is 32 bytes long, so index 31 checks that its last byte arrived too.
    EXPECT_EQ(0x5A, device.aes256Secret()[31]);
    ASSERT_NE(nullptr, device.aes256Iv());
    EXPECT_EQ(0xA5, device.aes256Iv()[0]);
}
