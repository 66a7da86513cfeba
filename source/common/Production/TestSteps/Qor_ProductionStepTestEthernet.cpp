/*
 * Checks the device's MAC address against the one derived from its serial number, then tries the
 * network connection. The address comes first because a wrong one that cannot be rewritten fails
 * the step before the network is used.
 */
#include "Production/TestSteps/Qor_ProductionStepTestEthernet.h"

#include "Interfaces/Qor_EthernetInterface.h"
#include "OrbDevices/Qor_OrbDevice.h"

namespace {
// The maker's prefix and the device number of the serial, written where it differs.
bool macMatchesSerial(Qor_Device* device, Qor_EthernetInterface* ethernet,
                      Qor_OrbDeviceProducerNewGeneration* producer) {
    auto* orb = dynamic_cast<Qor_OrbDevice*>(device);
    std::vector<uint8_t> read, expected;
    // Fails for a device that is not an orb device, as the serial number is read through that
    // type.
    if (!orb || !ethernet->getMac(read) || read.size() != 6) return false;
    if (!Qor_OrbDeviceProducer::getExpectedMac(orb->getSerialNumber(),
                                               producer->getDeviceMacOffset(),
                                               producer->getMinSerialNumber(), expected))
        return false;
    // The write is tried only when the address differs and slot 0 can be modified; its result then
    // decides.
    return read == expected || (ethernet->canModifyMac(0) && ethernet->setMac(0, expected));
}
}  // namespace

Qor_ProductionStepTestEthernet::Qor_ProductionStepTestEthernet()
    : Qor_ProductionStepCommon(L"Test Ethernet", Producer::ProductionStepType_Test, false, true) {}

bool Qor_ProductionStepTestEthernet::performStep(Qor_Device* device, Producer* producer) {
    auto* ethernet = interfaceOf<Qor_EthernetInterface>(device, Qor_InterfaceType_Ethernet);
    if (!ethernet || !macMatchesSerial(device, ethernet, producer))
        return fail(Qor_Error_Qor_TestFailed, "Wrong Mac Address");
    // Up to three tries, with a pause of 1000 ms after each failed one; an abort ends the loop and
    // reports the same failure.
    for (int attempt = 0; attempt < 3 && !isAborted(); ++attempt) {
        uint64_t replyUs = 0;
        if (ethernet->checkNetworkConnection(replyUs)) return true;
        pause(1000);
    }
    return fail(Qor_Error_Qor_TestFailed, "Test failed: could not check network connection");
}
