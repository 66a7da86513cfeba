// A second library instance for the announcer tests: a program of its own, so that two
// processes meet on the announcement port. It registers its software, holds one open
// test device on an OrbNet test bus, tells on its error output what happens, and ends
// on SIGTERM (destroying the library, which says goodbye to the others) or by itself.
//
// Arguments: port, software code, software name, device uid, and "exit" to return from
// main once the device is open, leaving the library to the exit-time destruction.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_BusCreatorRegistry.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_Thread.h"
#include "TestBus.h"
#include "TestDevice.h"

namespace {

volatile std::sig_atomic_t stopAsked = 0;
TestBus* orbNetBus = nullptr;

void onTerm(int) { stopAsked = 1; }

Qor_Bus* makeBus() {
    orbNetBus = new TestBus(Qor_BusType_OrbNet);
    return orbNetBus;
}

void say(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace

int main(int argc, char** argv) {
    const bool leaveAtOnce = argc == 6 && std::string(argv[5]) == "exit";
    if (argc != 5 && !leaveAtOnce) {
        say("usage: qor-intercom-instance PORT CODE NAME UID [exit]");
        return 2;
    }
    std::signal(SIGTERM, onTerm);
    Qor_InterCom::setPort(static_cast<uint16_t>(std::atoi(argv[1])));
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_OrbNet, &makeBus);
    Qor_Qorstack* library = Qor_Qorstack::getInstance();
    library->setSoftware(static_cast<Qor_SoftwareCode>(std::atoi(argv[2])), argv[3],
                         Qor_Qorstack::StandardSoftwareProfile());
    Qor_InterCom* announcer = library->getInterCom();
    for (int waited = 0; announcer && !announcer->isRunning() && waited < 400; ++waited)
        Qor_Thread::msleep(5);
    if (!orbNetBus || !announcer || !announcer->isRunning()) {
        say("failed to start");
        return 1;
    }
    // Bounded: the test stops the program well before (and "timeout" bounds it too).
    int waited = 0;
    while (!stopAsked && announcer->getQorInstanceCount() == 0 && waited++ < 2000)
        Qor_Thread::msleep(5);
    say("instance id " + std::to_string(announcer->getInstanceID()) + ", others " +
        std::to_string(announcer->getQorInstanceCount()));
    auto* device = new TestDevice(argv[4]);
    orbNetBus->addDevice(device);
    // Open here: the others hear of it and mark it busy.
    device->setDeviceState(Qor_DeviceState_Open);
    say("device open");
    if (leaveAtOnce) {
        say("leaving without destroying the library");
        return 0;
    }
    bool closedTold = false;
    for (int tick = 0; !stopAsked && tick < 6000; ++tick) {
        if (!closedTold && device->getDeviceState() == Qor_DeviceState_Closed) {
            say("device closed on request");
            closedTold = true;
        }
        Qor_Thread::msleep(5);
    }
    Qor_Qorstack::destroyInstance();
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_OrbNet, nullptr);
    say("ended");
    return 0;
}
