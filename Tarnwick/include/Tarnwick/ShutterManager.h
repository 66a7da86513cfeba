#pragma once

#include <atomic>

#include "Tarnwick/DMXTimerProtocol.h"
#include "Tarnwick/GenericManager.h"

namespace Tarnwick {

// The shutter controllers (virtual shutters included) of every fixture; as a
// listener of the DMX clock it runs the software strobe of LED fixtures.
class ShutterManager : public GenericManager, public DMXTimerProtocol {
public:
    using GenericManager::GenericManager;

    // Set while a strobe command is in force; shared by every shutter manager.
    static std::atomic<bool> strobeOn;

    void strobe(int64_t speed, int64_t minStrobSpeed, int64_t maxStrobeSpeed, bool needToUpdate);
    void open(bool needToUpdate);
    void close(bool needToUpdate);

    void onTimerTick(double period) override;
    void onDataChange(int64_t, int64_t, uint8_t) override {}
    void onTimerStart() override {}
    void onTimerStop() override {}
};

}  // namespace Tarnwick
