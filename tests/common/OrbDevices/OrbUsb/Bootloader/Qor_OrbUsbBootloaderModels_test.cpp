#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "Runtime/Qor_MasterObject.h"
#include "support/Usb/ScriptedUsbTransfert.h"

namespace {

struct Row {
    std::string name;
    int type;
    std::string typeName;
    uint16_t pid;
    int keyOld, keyNew;
    uint32_t channels;  // 3 or 4
    bool backup;
    bool flashUid;
    std::string factoryName;  // the object the factory builds for the product id
};

// Builds one object of T and reads what the rest of the library sees of it.
template <typename T>
Row read() {
    ScriptedUsbIdentity identity;
    identity.pid = T::Facts.pid;
    auto transfer = std::make_shared<ScriptedUsbTransfert>(identity);
    T* device = new T(transfer, nullptr);
    Row row{T::Facts.className,
            device->getDeviceTypeId(),
            device->getDeviceTypeName(),
            device->getPid(),
            device->getProductionKey(0x01FF),
            device->getProductionKey(0x0200),
            3,
            device->isBackupFirmwareSupported(),
            device->isGetFlashUIDSupported(),
            {}};
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    if (device->getLibraryFirmwareVersion(Qor_FirmwareChannel_OldKeys) != 0)
        row.channels = 4;
    else
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << row.name;
    EXPECT_EQ(device->getUserFirmwareChannelName(Qor_FirmwareChannel_OldKeys), "OLD KEYS");
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(device->getUserFirmwareChannelName(static_cast<Qor_FirmwareChannel>(4)), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(device->getFirmware(static_cast<Qor_FirmwareChannel>(4)), nullptr);
    Qor_Device::DeleteDeviceAndNull(device);
    if (Qor_Device* built = Qor_OrbUsbDeviceFactory::create(transfer, nullptr)) {
        row.factoryName = built->getClassName();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    return row;
}

template <typename... T>
std::vector<Row> readAll() {
    return {read<T>()...};
}

}  // namespace

TEST(OrbUsbBootloaderModels, IdentityChannelsAndProductionKeys) {
    Qor_MasterObject::instance();
    const std::vector<Row> rows =
        readAll<Qor_Parvo7A_BL, Qor_Parvo7B_BL, Qor_Parvo8A_BL, Qor_Parvo8C_BL, Qor_Parvo9A_BL,
                Qor_Parvo9B_BL, Qor_Parvo9C_BL, Qor_Parvo9S_BL, Qor_Parvo9M_BL, Qor_Parvo10A_BL,
                Qor_Parvo11A_BL, Qor_Parvo11B_BL, Qor_Parvo11D_BL, Qor_Drune1A_BL, Qor_Drune1B_BL,
                Qor_Drune2A_BL, Qor_Drune2B_BL, Qor_Drune2C_BL, Qor_Drune3A_BL, Qor_Drune4A_BL,
                Qor_Drune5A_BL, Qor_Belvo1A_BL, Qor_GrendleW1_BL, Qor_Varn1A_BL, Qor_Varn2A_BL>();
    // name, type id, type name, product id, production keys below and from 2.00, channels
    const std::vector<std::tuple<std::string, int, std::string, uint16_t, int, int, uint32_t>>
        expected = {
            {"Qor_Parvo7A_BL", 11, "PARVO7A_BL", 0x410, -1, -1, 3},
            {"Qor_Parvo7B_BL", 13, "PARVO7B_BL", 0x530, 8, 8, 3},
            {"Qor_Parvo8A_BL", 17, "PARVO8A_BL", 0x420, 0, 0, 3},
            {"Qor_Parvo8C_BL", 19, "PARVO8C_BL", 0x430, 0, 0, 3},
            {"Qor_Parvo9A_BL", 22, "PARVO9A_BL", 0x440, 1, 1, 3},
            {"Qor_Parvo9B_BL", 24, "PARVO9B_BL", 0x510, 2, 2, 3},
            {"Qor_Parvo9C_BL", 26, "PARVO9C_BL", 0x450, 1, 1, 3},
            {"Qor_Parvo9S_BL", 50, "PARVO9S_BL", 0x590, 12, 12, 3},
            {"Qor_Parvo9M_BL", 52, "PARVO9M_BL", 0x600, 13, 13, 3},
            {"Qor_Parvo10A_BL", 56, "PARVO10A_BL", 0x610, 14, 15, 4},
            {"Qor_Parvo11A_BL", 60, "PARVO11A_BL", 0x640, 18, 21, 4},
            {"Qor_Parvo11B_BL", 62, "PARVO11B_BL", 0x641, 19, 22, 4},
            {"Qor_Parvo11D_BL", 64, "PARVO11D_BL", 0x643, 20, 23, 4},
            {"Qor_Drune1A_BL", 32, "DRUNE1_BL", 0x400, -1, -1, 3},
            {"Qor_Drune1B_BL", 34, "DRUNE1B_BL", 0x470, 3, 3, 3},
            {"Qor_Drune2A_BL", 36, "DRUNE2_BL", 0x460, 4, 4, 3},
            {"Qor_Drune2B_BL", 38, "DRUNE2B_BL", 0x500, 5, 5, 3},
            {"Qor_Drune2C_BL", 40, "DRUNE2C_BL", 0x520, 6, 6, 3},
            {"Qor_Drune3A_BL", 42, "DRUNE3_BL", 0x480, 7, 7, 3},
            {"Qor_Drune4A_BL", 48, "DRUNE4A_BL", 0x570, 10, 10, 3},
            {"Qor_Drune5A_BL", 54, "DRUNE5A_BL", 0x580, 11, 11, 3},
            {"Qor_Belvo1A_BL", 44, "BELVO1A_BL", 0x540, 9, 9, 3},
            {"Qor_GrendleW1_BL", 66, "GRENDLEW1_BL", 0x620, 24, 25, 3},
            {"Qor_Varn1A_BL", 58, "VARN1_BL", 0x630, 16, 17, 4},
            {"Qor_Varn2A_BL", 68, "VARN2_BL", 0x670, 26, 27, 4},
        };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const auto& [name, type, typeName, pid, keyOld, keyNew, channels] = expected[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(r.type, type);
        EXPECT_EQ(r.typeName, typeName);
        EXPECT_EQ(r.pid, pid);
        EXPECT_EQ(r.keyOld, keyOld);
        EXPECT_EQ(r.keyNew, keyNew);
        EXPECT_EQ(r.channels, channels);
        EXPECT_EQ(r.backup, name == "Qor_GrendleW1_BL");
        EXPECT_EQ(r.flashUid, name == "Qor_GrendleW1_BL" || name == "Qor_Varn1A_BL");
        // The bus builds the class for its product id.
        EXPECT_EQ(r.factoryName, Qor_BootloaderModelTable[i].objectName);
    }
}
