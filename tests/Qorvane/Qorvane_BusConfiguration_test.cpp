/*
 * Checks the ArtNet bus configuration object, first with its bus disabled and then with one
 * virtual node added. Without the bus the object exists but has no handle, so counts read 0 and
 * device calls give the shared wrapper for a missing device. With the bus enabled, a node and a
 * port are addressed by an index too large for 32 bits, which must leave both untouched.
 */
#include <gtest/gtest.h>

#include "Qorvane/Interfaces/Qor_HostAddress.h"
#include "Qorvane/Interfaces/Qor_Network.h"
#include "Qorvane/Interfaces/Qor_VirtualArtNetInterface.h"
#include "QorvaneLibraryFixture.h"

namespace Qorvane {
namespace {

using QorvaneBusConfiguration = QorvaneLibraryFixture;

TEST_F(QorvaneBusConfiguration, OnlyTheArtNetBusHasOneAndWithoutTheBusItNamesNothing) {
    for (Qor_BusType bus : {Qor_BusType::OrbUsb, Qor_BusType::OrbUsbSecondary, Qor_BusType::OrbNet})
        EXPECT_EQ(qor->getBusConfiguration<Qor_BusConfiguration>(bus), nullptr) << toRaw(bus);
    EXPECT_NE(qor->getBusConfiguration<Qor_BusConfiguration>(Qor_BusType::ArtNet), nullptr);
    // The checks below hold only while the bus is off, so the test stops here if it is already
    // enabled.
    ASSERT_FALSE(qor->isBusEnabled(Qor_BusType::ArtNet));
    const auto artNet = qor->getBusConfiguration<Qor_ArtNetBusConfiguration>(Qor_BusType::ArtNet);
    ASSERT_NE(artNet, nullptr);
    EXPECT_EQ(artNet->handle, QOR_NO_HANDLE);
    EXPECT_EQ(artNet->getVirtualDeviceCount(), 0u);
    EXPECT_EQ(artNet->getEnumerationDelayTime(), 0u);

    // Every device it gives is the one cached wrapper of the all-ones handle, the
    // library's 0 for an unknown configuration included.
    const auto none = qor->getDevice(100000);
    EXPECT_EQ(artNet->getVirtualDevice(0), none);
    Qor_HostAddress address(192, 168, 1, 50), mask(255, 255, 255, 0);
    EXPECT_EQ(artNet->addVirtualDevice(address, mask), none);
    const auto networks = Qor_Network::getLocalNetworks();
    ASSERT_FALSE(networks.empty());
    // Adding through a configuration without a handle yields no null pointer but the same
    // missing-device wrapper, so callers must look at its handle or at the last error, here 68.
    EXPECT_EQ(artNet->addController(*networks.front(), "Ctrl", "", 1, 2, true), none);
    EXPECT_EQ(artNet->addVirtualBrodcastNode(*networks.front()), none);
    EXPECT_EQ(qor->getLastError(), 68);
    artNet->removeVirtualDevice(*none);
    artNet->removeAllVirtualDevice();
    EXPECT_EQ(artNet->getVirtualDeviceCount(), 0u);
}

// An index past 32 bits names no node, neither the first one nor any other, and no port of a
// node: removing or readdressing it leaves the first port as it was.
TEST_F(QorvaneBusConfiguration, AnIndexPastThirtyTwoBitsNamesNoNodeNorPort) {
    ASSERT_TRUE(qor->enableBus(Qor_BusType::ArtNet)) << qor->getLastError();
    const auto artNet = qor->getBusConfiguration<Qor_ArtNetBusConfiguration>(Qor_BusType::ArtNet);
    ASSERT_NE(artNet, nullptr);
    Qor_HostAddress address(10, 1, 0, 60), mask(255, 255, 255, 0);
    const auto node = artNet->addVirtualDevice(address, mask);
    ASSERT_EQ(artNet->getVirtualDeviceCount(), 1u);
    // The value is 4294967296, whose low 32 bits are all zero: cut to 32 bits, it would become
    // index 0 and hit the first node. The shift needs the 64-bit type, since shifting a 32-bit 1
    // by 32 is undefined.
    const uint64_t past = uint64_t(1) << 32;
    EXPECT_NE(artNet->getVirtualDevice(past), node);
    artNet->removeVirtualDevice(past);
    EXPECT_EQ(artNet->getVirtualDeviceCount(), 1u);
    EXPECT_EQ(artNet->getVirtualDevice(0), node);

    const auto ports =
        node->getInterface<Qor_VirtualArtNetInterface>(Qor_InterfaceType::VirtualArtNet);
    ASSERT_NE(ports, nullptr);
    using Type = Qor_ArtNetInterface::PortType;
    ports->addNewPort(Type::DMX512, true, 0x13, true, 0x14);
    ASSERT_EQ(ports->getPortCount(), 1u);
    ports->setPortAddress(past, Type::DMX512, true, 0x07, true, 0x08);
    // The port was made with 0x13 in and 0x14 out. Had the large index wrapped to 0, these would
    // now read 0x07 and 0x08.
    EXPECT_EQ(ports->getCompletPortInAddress(0), 0x13);
    EXPECT_EQ(ports->getCompletPortOutAddress(0), 0x14);
    ports->removePort(past);
    EXPECT_EQ(ports->getPortCount(), 1u);
    artNet->removeAllVirtualDevice();
    qor->disableBus(Qor_BusType::ArtNet);
}

}  // namespace
}  // namespace Qorvane
