// A second library instance that holds a real OrbNet device: the emulated device at the
// given address, found by the library's own bus and opened, so that another program on
// the machine meets it through the announcer. It tells on its error output what happens
// and ends on SIGTERM (destroying the library) or by itself.
//
// Arguments: announcer port, software code, software name, device address.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "InterCom/Qor_InterCom.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "Runtime/Qor_Thread.h"
#include "support/Singleton/SharedRecordDevice.h"

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void onTerm(int) { stopAsked = 1; }

void say(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        say("usage: qor-orbnet-holder PORT CODE NAME ADDRESS");
        return 2;
    }
    std::signal(SIGTERM, onTerm);
    Qor_InterCom::setPort(static_cast<uint16_t>(std::atoi(argv[1])));
    SharedRecordDevice::registerFor(Qor_OrbNetConstant::NetDevice_Drune1);
    Qor_Qorstack* library = Qor_Qorstack::getInstance();
    library->getNetworksManager()->getUsedNetworks(true);
    library->setSoftware(static_cast<Qor_SoftwareCode>(std::atoi(argv[2])), argv[3],
                         Qor_Qorstack::StandardSoftwareProfile());
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    Qor_InterCom* announcer = library->getInterCom();
    if (!bus || !announcer) {
        say("failed to start");
        return 1;
    }
    bus->setEnumerationDelay(400);
    Qor_Device* device = nullptr;
    for (int attempt = 0; attempt < 5 && !device && !stopAsked; ++attempt) {
        bus->enumerate(false, false);
        device = bus->getDeviceWithIp(Qor_HostAddress::getHostByName(argv[4]));
    }
    if (!device || !dynamic_cast<SharedRecordDevice*>(device)) {
        say("device not found");
        return 1;
    }
    if (!device->open(true)) {
        say("device not opened: " + Qor_Object::getLastErrorDescription());
        return 1;
    }
    say("device open " + device->getUid());
    for (int tick = 0; !stopAsked && tick < 12000; ++tick) Qor_Thread::msleep(5);
    // Closed first: the library's destruction is then quick, well inside the time the
    // test's "timeout" allows after the signal.
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    // The library first: it still holds the bus it enabled.
    Qor_Qorstack::destroyInstance();
    Qor_OrbNetBus::destroyInstance();
    say("ended");
    return 0;
}
