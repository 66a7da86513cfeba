/*
 * Checks the tables that turn numbers into shared type objects, and how those objects compare and
 * hash. Channel and preset lookups treat an unknown number differently: the first gives null, the
 * second an undefined type. Types compare by identity while their hashes come from the number, so
 * distinct types may share a hash and must still stay apart in a table.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"

using namespace Tarnwick;

TEST(FYXTypes, ChannelLookup) {
    // Read by name first: the lookup must hand out the very same object.
    const auto& red = FYXChannelType::FYX_CH_RED();
    auto found = FYXChannelType::getFYXChannelTypeFromInt(25);
    EXPECT_EQ(found, red);
    EXPECT_EQ(found->getController(), ControllerType::CONTROLLER_COLOR_CHANNELS());
    EXPECT_EQ(FYXChannelType::getFYXChannelTypeFromInt(43), FYXChannelType::FYX_VIRTUAL_STROBE());
    EXPECT_EQ(FYXChannelType::FYX_VIRTUAL_STROBE()->getController(),
              ControllerType::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS());
    EXPECT_EQ(FYXChannelType::getFYXChannelTypeFromInt(31)->getController()->getManager(),
              ManagerType::MANAGER_EXTRA_COLOR_CHANNELS);
    for (int64_t missing : {37, 38, 39, 44, -1}) {
        // Null is a real result here, so a caller must check it before use; 37 to 39 are gaps
        // inside the range.
        EXPECT_EQ(FYXChannelType::getFYXChannelTypeFromInt(missing), nullptr) << missing;
    }
    int count = 0;
    for (int64_t n = -5; n < 100; ++n)
        count += FYXChannelType::getFYXChannelTypeFromInt(n) != nullptr;
    // The numbers 0 to 43 are 44, less the three gaps 37, 38 and 39: 41. A type added to the table
    // changes this count.
    EXPECT_EQ(count, 41);
}

TEST(FYXTypes, PresetLookup) {
    EXPECT_EQ(FYXPresetType::getFYXPresetTypeFromInt(62), FYXPresetType::FYX_PR_ROLLER_TILT());
    EXPECT_EQ(FYXPresetType::getFYXPresetTypeFromInt(40)->getController(),
              ControllerType::CONTROLLER_GOBO_ROT());
    for (int64_t outside : {63, 64, -1}) {
        // Type 63 exists, as the check on its hash below shows, but lookup by number stops at 62
        // and gives the undefined type for it.
        EXPECT_EQ(FYXPresetType::getFYXPresetTypeFromInt(outside), FYXPresetType::FYX_PR_UNDEF())
            << outside;
    }
    EXPECT_EQ(FYXPresetType::FYX_PR_ROT_OFF_COLOR()->hashValue(), 63);
    for (int64_t n = 0; n <= 62; ++n) {
        EXPECT_EQ(FYXPresetType::getFYXPresetTypeFromInt(n)->hashValue(), n);
    }
}

TEST(FYXTypes, IdentityNotNumberDecidesEquality) {
    auto made = std::make_shared<FYXPresetType>(63, ControllerType::CONTROLLER_COLOR_CHANNELS());
    std::shared_ptr<const FYXType> constant = FYXPresetType::FYX_PR_ROT_OFF_COLOR();
    std::shared_ptr<const FYXType> copy = made;
    EXPECT_NE(copy, constant);
    EXPECT_EQ(FYXType::Hash()(copy), FYXType::Hash()(constant));

    std::unordered_map<std::shared_ptr<const FYXType>, int, FYXType::Hash> table;
    // The four keys form two pairs with equal hashes, 63 twice and 5 twice. Four entries remain
    // because the map compares the pointers after the hash.
    table[constant] = 1;
    table[copy] = 2;
    table[FYXChannelType::FYX_CH_COLOR()] = 3;  // number 5 in the other family
    table[FYXPresetType::FYX_PR_DIMMER_FIX()] = 4;
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table[constant], 1);
    EXPECT_EQ(FYXType::Hash()(FYXChannelType::FYX_CH_COLOR()),
              FYXType::Hash()(FYXPresetType::FYX_PR_DIMMER_FIX()));

    // Controller kinds hash alike (all 0) and differ by identity.
    EXPECT_EQ(ControllerType::Hash()(ControllerType::CONTROLLER_GOBO()),
              ControllerType::Hash()(ControllerType::CONTROLLER_PRISM()));
    EXPECT_NE(ControllerType::CONTROLLER_GOBO(), ControllerType::CONTROLLER_PRISM());
    EXPECT_EQ(ControllerType::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS()->getName(),
              "Virtual shutter Controller");
    EXPECT_EQ(rawValue(ManagerType::MANAGER_EXTRA_COLOR_CHANNELS), "Default Extra Color Manager");
    EXPECT_EQ(managerTypeFromRawValue("Roller manager"), ManagerType::MANAGER_ROLLER_CHANNELS);
    // The raw value has to match in case as well.
    EXPECT_FALSE(managerTypeFromRawValue("roller manager"));
    EXPECT_FALSE(managerTypeFromRawValue("Default Zoom Manager"));
    EXPECT_EQ(getName(ManagerType::MANAGER_ZOOM_CHANNELS), "Zoom manager");
}
