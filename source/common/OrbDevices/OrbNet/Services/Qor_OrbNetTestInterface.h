#pragma once

#include <cstdint>
#include <string>

#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "Runtime/Qor_ErrorCode.h"

class Qor_OrbNetDevice;

// The production-test side of a network device (interface 28), for the maker's test
// software only: three failure paths of the command channel, each expecting its error.
class Qor_OrbNetTestInterface : public Qor_Interface {
public:
    // No request carries this stamp: the tests' waiter ends by time-out or link error only.
    static constexpr uint64_t UnansweredStamp = 123456789;
    static constexpr uint64_t TimeOutTestMs = 5000;
    static constexpr uint64_t ConnectionTestMs = 50000;

    explicit Qor_OrbNetTestInterface(Qor_OrbNetDevice* device)
        : Qor_Interface(Qor_InterfaceType_OrbNetTest), _device(device) {}
    ~Qor_OrbNetTestInterface() override = default;
    std::string getInterfaceName() const override { return "Qor_OrbNetTestInterface"; }
    Qor_OrbNetDevice* getDevice() const { return _device; }

    // True when an unanswered wait ends in a time-out (17).
    virtual bool waiterTimeout();
    // Sends the quit frame; true when the wait ends with the peer's close (13).
    virtual bool deviceCloseHisSideOfConnection();
    // Closes the library's socket under a wait; true when it ends with 52.
    virtual bool closeMySideOfTheConnection();

private:
    bool pResult(bool received, Qor_ErrorCode expected) const;
    // Takes the channel, registers the never-answered waiter and waits for its end.
    bool pWaitOnTheChannel(bool sendQuit, uint64_t timeOutMs, Qor_ErrorCode expected);

    Qor_OrbNetDevice* _device;
};
