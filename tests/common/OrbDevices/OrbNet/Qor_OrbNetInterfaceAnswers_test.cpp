#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1BNet.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1Net.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"
#include "OrbDevices/OrbNet/Drune5/Qor_Drune5ANet.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "OrbDevices/OrbNet/Parvo10/Qor_Parvo10ANet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11BNet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11DNet.h"
#include "OrbDevices/OrbNet/Parvo7/Qor_Parvo7BNet.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn2ANet.h"

namespace {

using Constant = Qor_OrbNetConstant;
using Discovered = Qor_OrbNetDevice* (*)(Constant::NetDeviceType, const Qor_HostAddress&,
                                         const Qor_HostAddress&, Qor_OrbNetBus*,
                                         const Constant::DeviceInfo4&);
using Manual = Qor_OrbNetDevice* (*)(Constant::NetDeviceType,
                                     const Qor_OrbNetBusConfiguration::ManualDeviceReference&,
                                     Qor_OrbNetBus*, const Constant::DeviceInfo4&);

struct Model {
    const char* name;
    Constant::NetDeviceType type;
    Discovered discovered;
    Manual manual;  // null where the model is only discovered
    uint32_t serial;
    std::vector<uint16_t> firmwares;
    size_t size;  // of the model's class  // in decimal, as a discovery record gives them
};

// Each type answered as "type:SG": S whether it is supported, G what getInterface gives (-
// nothing, @ the device itself, x another object). Types with neither are left out.
std::string answers(Qor_OrbNetDevice* device, size_t size) {
    const auto* start = static_cast<const char*>(dynamic_cast<const void*>(device));
    const auto* end = start + size;
    std::string text;
    for (int32_t value = 0; value <= Qor_InterfaceType_Screen; ++value) {
        const auto type = static_cast<Qor_InterfaceType>(value);
        const bool supported = device->isInterfaceSupported(type);
        const auto* got = reinterpret_cast<const char*>(device->getInterface(type));
        if (!supported && !got) continue;
        text += std::to_string(value) + ":" + (supported ? "1" : "0");
        if (!got)
            text += "-";
        else if (got >= start && got < end)
            text += "@";
        else
            text += "x";
        text += " ";
    }
    return text;
}

// What every model answered before its interfaces became one table, for each firmware side of
// its gates, closed, open and waiting for a firmware upgrade, discovered and added by hand.
// No test here has a command channel, so the rows gated on it are seen closed only.
const std::vector<std::string> kExpected = {
#include "OrbNetInterfaceAnswers.inc"
};

}  // namespace

TEST(OrbNetInterfaceAnswers, EveryTypeAnswersAsBefore) {
    const std::vector<Model> models = {
        {"Drune1A",
         Constant::NetDevice_Drune1,
         &Qor_Drune1Net::createDiscovered,
         nullptr,
         1500,
         {100, 200},
         sizeof(Qor_Drune1ANet)},
        {"Drune1B",
         Constant::NetDevice_Drune1,
         &Qor_Drune1Net::createDiscovered,
         nullptr,
         30000,
         {100, 200},
         sizeof(Qor_Drune1BNet)},
        {"Drune3A",
         Constant::NetDevice_Drune3A,
         &Qor_Drune3ANet::createDiscovered,
         &Qor_Drune3ANet::createManual,
         650101,
         {98, 100, 200, 210, 220, 300},
         sizeof(Qor_Drune3ANet)},
        {"Drune5A",
         Constant::NetDevice_Drune5A,
         &Qor_Drune5ANet::createDiscovered,
         &Qor_Drune5ANet::createManual,
         601500,
         {9, 10, 20, 30, 100},
         sizeof(Qor_Drune5ANet)},
        {"Ek1",
         Constant::NetDevice_Ek1,
         &Qor_Ek1::createDiscovered,
         nullptr,
         5000,
         {100},
         sizeof(Qor_Ek1)},
        {"Parvo10A",
         Constant::NetDevice_Parvo10A,
         &Qor_Parvo10ANet::createDiscovered,
         &Qor_Parvo10ANet::createManual,
         700100,
         {1, 2, 10, 20, 100},
         sizeof(Qor_Parvo10ANet)},
        {"Parvo11A",
         Constant::NetDevice_Parvo11A,
         &Qor_Parvo11ANet::createDiscovered,
         &Qor_Parvo11ANet::createManual,
         800100,
         {100, 200},
         sizeof(Qor_Parvo11ANet)},
        {"Parvo11B",
         Constant::NetDevice_Parvo11B,
         &Qor_Parvo11BNet::createDiscovered,
         &Qor_Parvo11BNet::createManual,
         800200,
         {100, 200},
         sizeof(Qor_Parvo11BNet)},
        {"Parvo11D",
         Constant::NetDevice_Parvo11D,
         &Qor_Parvo11DNet::createDiscovered,
         &Qor_Parvo11DNet::createManual,
         800300,
         {100, 200},
         sizeof(Qor_Parvo11DNet)},
        {"Parvo7B",
         Constant::NetDevice_Parvo7B,
         &Qor_Parvo7BNet::createDiscovered,
         nullptr,
         900100,
         {100, 200},
         sizeof(Qor_Parvo7BNet)},
        {"Varn1A",
         Constant::NetDevice_Varn1A,
         &Qor_Varn1ANet::createDiscovered,
         &Qor_Varn1ANet::createManual,
         910100,
         {100, 200},
         sizeof(Qor_Varn1ANet)},
        {"Varn2A",
         Constant::NetDevice_Varn2A,
         &Qor_Varn2ANet::createDiscovered,
         &Qor_Varn2ANet::createManual,
         920100,
         {100, 200},
         sizeof(Qor_Varn2ANet)},
    };
    const Qor_DeviceState states[] = {Qor_DeviceState_Closed, Qor_DeviceState_Open,
                                      Qor_DeviceState_NeedFirmwareUpgrade};
    std::vector<std::string> seen;
    for (const Model& model : models) {
        for (const uint16_t firmware : model.firmwares) {
            Constant::DeviceInfo4 record{};
            record.serialNumber = model.serial;
            record.firmwareVersion = firmware;
            record.directPort = 2430;
            const Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
                Qor_HostAddress(10, 0, 0, 8), 24310, "admin", "kept");
            for (const bool manual : {false, true}) {
                if (manual && !model.manual) continue;
                Qor_OrbNetDevice* device =
                    manual
                        ? model.manual(model.type, reference, Qor_OrbNetBus::getInstance(), record)
                        : model.discovered(model.type, Qor_HostAddress(10, 0, 0, 9),
                                           Qor_HostAddress(255, 255, 255, 0),
                                           Qor_OrbNetBus::getInstance(), record);
                ASSERT_NE(device, nullptr) << model.name;
                // Where the device is, as each constructor was given it.
                EXPECT_EQ(manual, device->isReachedOverWan()) << model.name;
                if (manual) {
                    EXPECT_TRUE(device->isManual()) << model.name;
                    EXPECT_EQ(24310, device->getDirectConnectionPort()) << model.name;
                    EXPECT_EQ("admin", device->getManualDeviceReference().login) << model.name;
                } else {
                    // The models only ever found keep no direct port.
                    EXPECT_EQ(model.manual ? 2430 : 0, device->getDirectConnectionPort())
                        << model.name;
                }
                device->setEmitStateChange(false);
                for (const Qor_DeviceState state : states) {
                    device->setDeviceState(state);
                    seen.push_back(std::string(model.name) + (manual ? " manual " : " found ") +
                                   std::to_string(firmware) + " " + device->getDeviceStateName() +
                                   " | " + answers(device, model.size));
                }
                device->setDeviceState(Qor_DeviceState_Closed);
                Qor_Device* owned = device;
                Qor_Device::DeleteDeviceAndNull(owned);
            }
        }
    }
    Qor_OrbNetBus::destroyInstance();
    if (kExpected.size() != seen.size()) {
        std::string all;
        for (const std::string& line : seen) all += "\"" + line + "\",\n";
        FAIL() << "answers:\n" << all;
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(kExpected[i], seen[i]);
}
