#pragma once

#include <atomic>
#include <memory>

#include "Tarnwick/DimmerController.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/ShutterController.h"
#include "Tarnwick/SoftwareStrobe.h"

namespace Tarnwick {

// A software shutter for a fixture with dimmers but no shutter: it opens its
// dimmer to the dimmer's level, closes it to 0, and on LED fixtures strobes by
// flashing it on the clock's ticks.
class VirtualShutterController : public ShutterController {
public:
    VirtualShutterController(const std::shared_ptr<Fixture>& fixture,
                             ControllerType::Ref controllerType, LibraryType fyxType,
                             const FYXLibraryRef& library,
                             const std::shared_ptr<DimmerController>& dimmerController);

    // A sibling of the same fixture, so not owned.
    std::shared_ptr<DimmerController> getDimmerController() const {
        return m_dimmerController.lock();
    }
    bool getIsLEDLampType() const { return isLEDLampType; }
    SoftwareStrobe& getStrobe() { return m_strobe; }

    void open(bool needToUpdate, bool full) override;
    void close(bool needToUpdate) override;
    void strobe(int64_t strobeSpeed, bool needToUpdate) override;
    void setVirtualDimmerValue(bool needToUpdate, int64_t value);
    void strobing(double period);
    void flashOn();
    void flashOff();

private:
    // Sets the dimmer to a level for this moment only: a virtual dimmer would
    // keep it as its own level, and the next flash or open would read it.
    void drive(const std::shared_ptr<DimmerController>& dimmer, int64_t value, bool needToUpdate);

    std::weak_ptr<DimmerController> m_dimmerController;
    bool isLEDLampType = false;
    SoftwareStrobe m_strobe;
};

}  // namespace Tarnwick
