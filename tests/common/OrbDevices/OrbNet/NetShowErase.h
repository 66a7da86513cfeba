#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Device.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"

// The network erase of an NSA device with its show on a FAT card: a written show is erased,
// the device gets one erase request (33) headed by its family, and after the close the card's
// "Show1" folder holds no show. framesOf gives the device's received frames of one opcode.
inline void expectNetShowErase(
    Qor_Device* device, OrbNetEmulatorProcess& emulator,
    const std::function<std::vector<Qor_ToolRunner::Bytes>(int)>& framesOf,
    const std::string& family, const std::string& card) {
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show = makeNsaShow(24, 3);
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(nsa->eraseShow()) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(emulator.waitForRecord("erase-show", {}, 2000));
    const std::vector<Qor_ToolRunner::Bytes> erases = framesOf(33);
    ASSERT_EQ(erases.size(), 1u);
    ASSERT_GE(erases[0].size(), 10u);
    EXPECT_EQ(std::string(erases[0].begin(), erases[0].begin() + 8), family);
    EXPECT_EQ(erases[0][8] | erases[0][9] << 8, 33);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    bool ok = false;
    const std::string listing = Qor_FatImage::mtools("mdir -b", card, "::/Show1", &ok);
    EXPECT_EQ(std::string::npos, listing.find("Show.nsa")) << listing;
}
