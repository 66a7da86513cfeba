#include <gtest/gtest.h>

#include <cstring>

#include "common/OrbDevices/Parvo11/Parvo11TestLeaf.h"
#include "support/Cryptography/TestSecretsFile.h"

namespace {

using LeafA = Parvo11TestLeaf<Qor_Parvo11A>;
using LeafB = Parvo11TestLeaf<Qor_Parvo11B>;
using LeafD = Parvo11TestLeaf<Qor_Parvo11D>;

std::vector<uint8_t> macTail(uint32_t serial) {
    uint8_t mac[6];
    Qor_Parvo11::getDefaultMacAddress(mac, serial);
    EXPECT_EQ((std::vector<uint8_t>{mac[0], mac[1], mac[2]}),
              (std::vector<uint8_t>{Qor_OrbDevice::MAC_OUI_0, Qor_OrbDevice::MAC_OUI_1,
                                    Qor_OrbDevice::MAC_OUI_2}));
    return std::vector<uint8_t>(mac + 3, mac + 6);
}

}  // namespace

TEST(Parvo11Models, DefaultMacFollowsTheSerial) {
    EXPECT_EQ(macTail(1000000), (std::vector<uint8_t>{0x03, 0x7A, 0x9F}));
    EXPECT_EQ(macTail(1006849), (std::vector<uint8_t>{0x03, 0x95, 0x60}));
    // The upper bits are dropped, never carried into the maker's prefix.
    EXPECT_EQ(macTail(1000000 - 227999 + 0x1000000), (std::vector<uint8_t>{0, 0, 0}));
    LeafD d(1000999);
    uint8_t mac[6];
    d.getDefaultMacAddress(mac);
    EXPECT_EQ(std::vector<uint8_t>(mac + 3, mac + 6), macTail(1000999));
}

TEST(Parvo11Models, ModelFacts) {
    LeafA a;
    LeafB b;
    LeafD d;
    EXPECT_EQ(a.getSerialMax(), 1006849u);
    EXPECT_EQ(b.getSerialMax(), 1006999u);
    EXPECT_EQ(d.getSerialMax(), 1000999u);
    for (Qor_Parvo11* model : {static_cast<Qor_Parvo11*>(&a), static_cast<Qor_Parvo11*>(&b),
                               static_cast<Qor_Parvo11*>(&d)}) {
        EXPECT_EQ(model->getSerialMin(), 1000000u);
        EXPECT_EQ(model->getSupportedFileVersion(), 4u);
        EXPECT_EQ(model->getMaxChannelCount(), 2048u);
        EXPECT_EQ(model->getAdvancedRtcSupport(), 2);
        EXPECT_TRUE(model->isFindMeQuerySupported());
        const auto patch = model->getDefaultPatchIo();
        ASSERT_EQ(patch.size(), 4u);
        for (uint8_t n = 0; n < 4; ++n) {
            EXPECT_EQ(patch[n].startChannel, n * 512);
            EXPECT_EQ(patch[n].ioUniverse, n);
        }
    }
    EXPECT_EQ(d.getMaxZoneCount(), 1);
    EXPECT_EQ(d.getPatchIoSpecification().front().universeCount, 8);
    EXPECT_EQ(a.getNsaButtonCount(), 10);

    const std::vector<uint16_t> base = b.Qor_NsaSpecification::getAvailableConditions();
    EXPECT_EQ(b.getAvailableConditions(), base);
    std::vector<uint16_t> withButtons = base;
    withButtons.insert(withButtons.end(), {16, 17, 18});
    EXPECT_EQ(a.getAvailableConditions(), withButtons);

    const Qor_DmxUniverse::DongleInfo info = Qor_Parvo11::getUniverseInfo(7);
    EXPECT_EQ(info.maxChannels, 512u);
    EXPECT_TRUE(info.inputSupported && info.outputSupported && info.rdmSupported);
    EXPECT_EQ(Qor_Parvo11A::buttonOutputMap.at(12), 9u);
    EXPECT_STREQ(Qor_Parvo11A::buttonNames[12], "10");
    EXPECT_STREQ(Qor_Parvo11D::buttonNames[2], "Zone");
}

TEST(Parvo11Models, FirmwareHolders) {
    struct Case {
        const Qor_Parvo11FirmwareEntry* stable;
        const Qor_Parvo11FirmwareEntry* oldKeys;
        uint64_t date;
        uint32_t size;
        uint32_t oldSize;
    };
    const Qor_FirmwareChannel stable = Qor_FirmwareChannel_Stable;
    const Qor_FirmwareChannel old = Qor_FirmwareChannel_OldKeys;
    for (const Case& c :
         {Case{Qor_Parvo11A::entry(stable), Qor_Parvo11A::entry(old), 1618413463, 243228, 275500},
          Case{Qor_Parvo11B::entry(stable), Qor_Parvo11B::entry(old), 1618413465, 241624, 273900},
          Case{Qor_Parvo11D::entry(stable), Qor_Parvo11D::entry(old), 1618413469, 242256,
               274660}}) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(c.stable->version, 0x0200u);
        EXPECT_EQ(c.stable->date, c.date);
        EXPECT_EQ(c.stable->size, c.size);
        EXPECT_EQ(c.oldKeys->version, 0x0114u);
        EXPECT_EQ(c.oldKeys->size, c.oldSize);
    }
    EXPECT_EQ(Qor_Parvo11A::entry(static_cast<Qor_FirmwareChannel>(4)), nullptr);
    EXPECT_STREQ(Qor_Parvo11B::channelName(old), "OLD KEYS");
    // No image is carried: nothing can be read behind one.
    EXPECT_EQ(Qor_Parvo11A::imageSize(stable), 0u);
}

TEST(Parvo11Models, NoGoingBackToTheOldKeysFirmware) {
    struct Case {
        uint16_t device;
        uint32_t library;
        bool refused;
    };
    for (const Case& c : {Case{0x0200, 0x0114, true}, Case{0x0115, 0x0100, true},
                          Case{0x0114, 0x0114, false}, Case{0x0200, 0x0115, false}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.device << " " << c.library);
        LeafA device(1000000, c.device);
        device.libraryVersion[Qor_FirmwareChannel_Beta] = c.library;
        EXPECT_FALSE(device.updateAllFirmwares(Qor_FirmwareChannel_Beta, false));
        // Either refused before anything reaches the device, or stopped for want of an image.
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        EXPECT_EQ(Qor_Object::getLastErrorDescription().find(
                      "You can't downgrade firmware for this version") != std::string::npos,
                  c.refused);
        EXPECT_EQ(device.updates, c.refused ? 0 : 1);
    }
}

TEST(Parvo11Models, LinkSecretsComeFromTheSecretsFile) {
    TestSecretsFile secrets;
    secrets.write();
    // Missing: null with the secret's error, and tried again once provided.
    EXPECT_EQ(Qor_Parvo11B::eccQf(), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
    secrets.set("parvo11b.ecc_qf", std::vector<unsigned char>(32, 0x11));
    secrets.write();
    EXPECT_EQ(Qor_Parvo11B::eccQf(), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);

    std::vector<unsigned char> qf(33), iv(16), cloud(33);
    for (size_t i = 0; i < qf.size(); ++i) qf[i] = static_cast<unsigned char>(0x40 + i);
    for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<unsigned char>(0x90 + i);
    for (size_t i = 0; i < cloud.size(); ++i) cloud[i] = static_cast<unsigned char>(0xC0 + i);
    secrets.set("parvo11b.ecc_qf", qf);
    secrets.set("parvo11b.link_iv", iv);
    secrets.set("parvo11b.ecc_cloud", cloud);
    secrets.write();
    const uint8_t* key = Qor_Parvo11B::eccQf();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(key, key + 33), qf);
    ASSERT_NE(Qor_Parvo11B::linkIv(), nullptr);
    EXPECT_EQ(std::memcmp(Qor_Parvo11B::linkIv(), iv.data(), 16), 0);
    ASSERT_NE(Qor_Parvo11B::eccCloud(), nullptr);
    EXPECT_EQ(std::memcmp(Qor_Parvo11B::eccCloud(), cloud.data(), 33), 0);
    EXPECT_EQ(Qor_Parvo11B::eccQf(), key);
    // Each model has its own names.
    EXPECT_EQ(Qor_Parvo11D::eccQf(), nullptr);
    for (const char* model : {"parvo11a", "parvo11d"})
        for (const auto& [what, length] :
             {std::pair<const char*, size_t>{"ecc_qf", 33}, {"link_iv", 16}, {"ecc_cloud", 33}})
            secrets.set(std::string(model) + "." + what,
                        std::vector<unsigned char>(length, static_cast<unsigned char>(model[7])));
    secrets.write();
    for (const uint8_t* value :
         {Qor_Parvo11A::eccQf(), Qor_Parvo11A::linkIv(), Qor_Parvo11A::eccCloud()}) {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value[0], 'a');
    }
    for (const uint8_t* value :
         {Qor_Parvo11D::eccQf(), Qor_Parvo11D::linkIv(), Qor_Parvo11D::eccCloud()}) {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value[0], 'd');
    }
}
