#include "ObjectModel/Qor_DeviceTypeNames.h"

#include <gtest/gtest.h>

#include <set>

TEST(Qor_DeviceTypeNames, NamesOfChosenIds) {
    const struct {
        Qor_DeviceTypeId id;
        const char* name;
    } cases[] = {
        {Qor_DeviceType_Unknown, "Unknown"},
        {Qor_DeviceType_Parvo1Bis, "PARVO1BIS-NOT SUPORTED"},
        {Qor_DeviceType_Ek1, "EK1"},
        {Qor_DeviceType_Parvo6D, "PARVO6D"},
        {Qor_DeviceType_NotUsed15, "not used"},
        {Qor_DeviceType_NotUsed16, "not used"},
        {Qor_DeviceType_Parvo9A, "PARVO9A"},
        {Qor_DeviceType_Parvo9A_BL, "PARVO9A_BL"},
        {Qor_DeviceType_Drune1A, "DRUNE1"},
        {Qor_DeviceType_ArtNetDevice, "ART NET DEVICE"},
        {Qor_DeviceType_Belvo1ATransition, "BELVO1A"},
        {Qor_DeviceType_Belvo1A, "BELVO1A"},
        {Qor_DeviceType_DaliMaster1A, "Dali Master"},
        {Qor_DeviceType_Drune5A, "DRUNE5A"},
        {Qor_DeviceType_Parvo11A, "PARVO11A"},
        {Qor_DeviceType_Varn2A_BL, "VARN2_BL"},
        {Qor_DeviceType_Varn2A, "VARN2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(c.id), c.name) << c.id;
}

// Every bootloader id's name is its model's name plus "_BL"; a shifted row in
// the table breaks this for a whole run of ids at once.
TEST(Qor_DeviceTypeNames, BootloaderNamesFollowTheirModels) {
    const std::pair<int, int> modelAndBootloader[] = {
        {12, 11}, {14, 13}, {18, 17}, {20, 19}, {21, 22}, {23, 24}, {25, 26}, {27, 28}, {29, 30},
        {31, 32}, {33, 34}, {35, 36}, {37, 38}, {39, 40}, {41, 42}, {46, 44}, {49, 48}, {51, 50},
        {53, 52}, {55, 54}, {57, 56}, {59, 58}, {61, 60}, {63, 62}, {65, 64}, {67, 66}, {69, 68}};
    for (const auto& [model, bootloader] : modelAndBootloader) {
        const std::string& name =
            Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(static_cast<Qor_DeviceTypeId>(model));
        EXPECT_EQ(Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(
                      static_cast<Qor_DeviceTypeId>(bootloader)),
                  name + "_BL")
            << model;
    }
}

TEST(Qor_DeviceTypeNames, EveryIdHasANameAndOutsideIdsGiveEmptyText) {
    std::set<const std::string*> entries;
    for (int id = 0; id < Qor_DeviceType_Count; ++id) {
        const std::string& name =
            Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(static_cast<Qor_DeviceTypeId>(id));
        EXPECT_FALSE(name.empty()) << id;
        entries.insert(&name);
    }
    EXPECT_EQ(entries.size(), 70u);
    EXPECT_EQ(Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(static_cast<Qor_DeviceTypeId>(70)),
              "");
    EXPECT_EQ(Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(static_cast<Qor_DeviceTypeId>(-1)),
              "");
}

TEST(Qor_DeviceTypeNames, Uid) {
    EXPECT_EQ(Qor_DeviceTypeNames::generateUID(Qor_DeviceType_Parvo11A, 1234), "ORB:PARVO11A:1234");
    EXPECT_EQ(Qor_DeviceTypeNames::generateUID(Qor_DeviceType_Unknown, 0), "ORB:Unknown:0");
}
