#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArtNet/Qor_ArtNetBus.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Network.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Network/TestNetNamespace.h"

namespace {

std::string take(char* text) {
    std::string copy = text ? text : "<null>";
    Qor_releaseCharBuffer(text);
    return copy;
}

void clearError() { CWrapperFixture::clearError(); }
int32_t lastError() { return Qor_getLastError(); }

int changes = 0;
uint64_t changedDevice = 0;

// A bus that is not started and a virtual node of it, in a namespace of the test's own so
// that nothing a node might send leaves it; reached through the exported functions.
class QorCWrapperArtNet : public NetNamespaceTest {
protected:
    void inNamespace(const std::function<void()>& body) {
        ASSERT_TRUE(ns->run([&] {
            Qor_initCWrapper();
            {
                Qor_ArtNetBus bus;
                node = new Qor_VirtualArtNetDevice(&bus, Qor_HostAddress(10, 1, 0, 50),
                                                   Qor_HostAddress(255, 255, 255, 0), false);
                device = Qor_CWrapper::handleFor(node);
                artNet = Qor_Device_getInterface(device, Qor_InterfaceType_ArtNet);
                virtualNode = Qor_Device_getInterface(device, Qor_InterfaceType_VirtualArtNet);
                configuration = Qor_CWrapper::handleFor(bus.getBusConfiguration());
                body();
                Qor_Device::DeleteDeviceAndNull(node);
                bus.pAboutToBeDestroyed();
            }
            Qor_finalizeCWrapper();
        }));
    }
    Qor_VirtualArtNetDevice* node = nullptr;
    uint64_t device = 0, artNet = 0, virtualNode = 0, configuration = 0;
};

TEST_F(QorCWrapperArtNet, NodeAddressesPortsAndTexts) {
    inNamespace([&] {
        EXPECT_EQ(Qor_VirtualArtNetInterface_addNewPort(virtualNode, 0, 1, 0x10003, 0, 0), 0u);
        EXPECT_EQ(Qor_VirtualArtNetInterface_addNewPort(virtualNode, 0, 0, 0, 1, 5), 1u);
        EXPECT_EQ(Qor_ArtNetInterface_getPortCount(artNet), 2u);
        uint8_t inputs[4] = {3, 0, 0, 0}, outputs[4] = {5, 0, 0, 0};
        EXPECT_EQ(Qor_ArtNetInterface_setAddress(artNet, 1, 2, inputs, outputs), 1);
        EXPECT_EQ(Qor_ArtNetInterface_getNetSwitch(artNet), 1);
        EXPECT_EQ(Qor_ArtNetInterface_getSubSwitch(artNet), 2);
        EXPECT_EQ(Qor_ArtNetInterface_getCommonPortAddress(artNet), 0x0120);
        EXPECT_EQ(Qor_ArtNetInterface_getCompletPortInAddress(artNet, 0), 0x0123);
        EXPECT_EQ(Qor_ArtNetInterface_canInputDataOntoArtNet(artNet, 0), 1);
        EXPECT_EQ(Qor_ArtNetInterface_canOuputDataFromArtNet(artNet, 0), 0);
        EXPECT_EQ(Qor_ArtNetInterface_getPortInAddress(artNet, 9), 0);

        Qor_VirtualArtNetInterface_setEstaName(virtualNode, "ABCDE");
        EXPECT_EQ(take(Qor_ArtNetInterface_getEstaName(artNet)), "AB");
        EXPECT_EQ(Qor_ArtNetInterface_setShortName(artNet, "Stage left"), 1);
        EXPECT_EQ(take(Qor_ArtNetInterface_getShortName(artNet)), "Stage left");
        Qor_VirtualArtNetInterface_setStyle(virtualNode, 1);
        EXPECT_EQ(Qor_ArtNetInterface_getStyleCode(artNet), 1);
        EXPECT_EQ(take(Qor_ArtNetInterface_getStyleName(artNet)).rfind("Controller", 0), 0u);
        EXPECT_EQ(Qor_ArtNetInterface_getUdpPort(artNet), 6454);

        // A port past the node's is refused, not handed to it.
        clearError();
        Qor_VirtualArtNetInterface_setPortAddress(virtualNode, 2, 0, 1, 7, 0, 0);
        EXPECT_EQ(lastError(), 23);
        Qor_VirtualArtNetInterface_removePort(virtualNode, 7);
        EXPECT_EQ(Qor_ArtNetInterface_getPortCount(artNet), 2u);
        // The bus configuration is no node, and a node no configuration.
        clearError();
        EXPECT_EQ(Qor_ArtNetInterface_getPortCount(configuration), 0u);
        EXPECT_EQ(lastError(), 68);
        clearError();
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getVirtualDeviceCount(artNet), 0u);
        EXPECT_EQ(lastError(), 68);
    });
}

// The configuration record is copied; its function hears the node's changes with the
// device's handle until it is removed; the removed bridge stays, so a second removal raises
// nothing (it set 68 before).
TEST_F(QorCWrapperArtNet, ConfigurationChangesUntilRemoved) {
    inNamespace([&] {
        changes = 0;
        Qor_C_ConfigurationChangedListener record{};
        record.onConfigurationChanged = [](void*, uint64_t changed) {
            ++changes;
            changedDevice = changed;
        };
        Qor_ArtNetInterface_addConfigurationChangedListener(artNet, &record, nullptr);
        EXPECT_GE(record._cbind, 2u);
        Qor_ArtNetInterface_setLongName(artNet, "A longer name");
        EXPECT_GE(changes, 1);
        EXPECT_EQ(changedDevice, device);
        const int heard = changes;
        Qor_ArtNetInterface_removeConfigurationChangedListener(artNet, &record);
        Qor_ArtNetInterface_setLongName(artNet, "Another name");
        EXPECT_EQ(changes, heard);
        clearError();
        Qor_ArtNetInterface_removeConfigurationChangedListener(artNet, &record);
        EXPECT_EQ(lastError(), 0);
        Qor_ArtNetInterface_setLongName(artNet, "A third name");
        EXPECT_EQ(changes, heard);
    });
}

// Nodes made through the configuration are lasting devices of the bus; bad second handles
// give 67 and make nothing; an index past the list is refused.
TEST_F(QorCWrapperArtNet, VirtualNodesThroughTheConfiguration) {
    inNamespace([&] {
        Qor_HostAddress address(10, 1, 0, 60), mask(255, 255, 255, 0);
        Qor_Network network("n", address, mask, {});
        const uint64_t addressHandle = Qor_CWrapper::handleFor(&address);
        const uint64_t maskHandle = Qor_CWrapper::handleFor(&mask);
        const uint64_t networkHandle = Qor_CWrapper::handleFor(&network);
        const std::vector<std::pair<uint64_t, uint64_t>> refused = {
            {addressHandle, networkHandle}, {artNet, maskHandle}, {addressHandle, QOR_NO_HANDLE}};
        for (const auto& [first, second] : refused) {
            clearError();
            EXPECT_EQ(Qor_ArtNetBusConfiguration_addVirtualDevice(configuration, first, second),
                      QOR_NO_HANDLE);
            EXPECT_EQ(lastError(), 67);
        }
        clearError();
        EXPECT_EQ(Qor_ArtNetBusConfiguration_addController(configuration, addressHandle, "s", "l",
                                                           0, 0, 1),
                  QOR_NO_HANDLE);
        EXPECT_EQ(lastError(), 67);
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getVirtualDeviceCount(configuration), 0u);

        const uint64_t made =
            Qor_ArtNetBusConfiguration_addVirtualDevice(configuration, addressHandle, maskHandle);
        ASSERT_NE(made, QOR_NO_HANDLE);
        EXPECT_EQ(take(Qor_ArtNetInterface_getShortName(Qor_Device_getInterface(made, 2))),
                  "Virtual Device");
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getVirtualDeviceCount(configuration), 1u);
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getVirtualDevice(configuration, 0), made);
        clearError();
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getVirtualDevice(configuration, 1), QOR_NO_HANDLE);
        EXPECT_EQ(lastError(), 23);
        Qor_ArtNetBusConfiguration_setEnumerationDelayTime(configuration, 700);
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getEnumerationDelayTime(configuration), 700u);
        Qor_ArtNetBusConfiguration_removeAllVirtualDevice(configuration);
        EXPECT_EQ(Qor_ArtNetBusConfiguration_getVirtualDeviceCount(configuration), 0u);
        clearError();
        EXPECT_EQ(Qor_Device_getInterface(made, 2), QOR_NO_HANDLE);
        EXPECT_EQ(lastError(), 68);
    });
}

// Found with valgrind from outside: a virtual node added through the configuration, then
// Qor_destroyInstance (or a plain exit), crashed in 21 of 21 runs: the pool ran the node's
// poll job in the freed node, whose stop had found no pool once the library was unpublished.
// Here under AddressSanitizer, the library built and destroyed in a namespace of its own.
class QorCWrapperArtNetLibrary : public NetNamespaceTest {};

TEST_F(QorCWrapperArtNetLibrary, VirtualNodeThenDestroyInstance) {
    ASSERT_TRUE(ns->run([&] {
        Qor_destroyInstance();
        for (int round = 0; round < 3; ++round) {
            Qor_initCWrapper();
            ASSERT_EQ(Qor_enableBus(3), 1);
            const uint64_t configuration = Qor_getBusConfiguration(3);
            const uint64_t address = Qor_HostAddress_Init_DividedIP(10, 1, 0, 70);
            const uint64_t mask = Qor_HostAddress_Init_DividedIP(255, 255, 255, 0);
            const uint64_t node =
                Qor_ArtNetBusConfiguration_addVirtualDevice(configuration, address, mask);
            EXPECT_NE(node, QOR_NO_HANDLE);
            EXPECT_EQ(Qor_ArtNetInterface_getPerformPeriodicPool(Qor_Device_getInterface(node, 2)),
                      1);
            Qor_dereferenceHandle(address);
            Qor_dereferenceHandle(mask);
            Qor_destroyInstance();
            clearError();
            EXPECT_EQ(Qor_isValidDevice(node), 0);
            EXPECT_EQ(lastError(), 68);
            Qor_finalizeCWrapper();
        }
    }));
}

}  // namespace
