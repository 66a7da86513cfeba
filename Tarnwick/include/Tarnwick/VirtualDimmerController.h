#pragma once

#include <memory>

#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/SoftwareStrobe.h"

namespace Tarnwick {

// A software dimmer for a colour beam without dimmer or shutter: it dims by
// scaling the brightness of the colour controller it is linked to, and on LED
// fixtures it strobes by flashing that brightness on the clock's ticks.
class VirtualDimmerController : public DimmerController {
public:
    VirtualDimmerController(const std::shared_ptr<Fixture>& fixture,
                            ControllerType::Ref controllerType, LibraryType fyxType,
                            const FYXLibraryRef& library,
                            const std::shared_ptr<ColorController>& colorController);

    // A sibling of the same fixture, so not owned.
    std::shared_ptr<ColorController> getColorController() const { return m_colorController.lock(); }
    bool getIsLEDLampType() const { return isLEDLampType; }
    SoftwareStrobe& getStrobe() { return m_strobe; }

    // The level to the colour controller, held back while an LED fixture
    // strobes; kept as the colour controller's value in any case.
    void setVirtualDimmerValue(int64_t value, bool needToUpdate);
    void applyDimmer(int64_t value, bool needToUpdate, bool lock) override;
    int64_t getDimmer() const override;
    void open(bool needToUpdate, bool full);
    void close(bool needToUpdate);
    void strobe(int64_t strobeSpeed, bool needToUpdate);
    // One strobe tick for this controller alone.
    void strobing(double period);
    void flashOn();
    void flashOff();

private:
    std::weak_ptr<ColorController> m_colorController;
    bool isLEDLampType = false;
    SoftwareStrobe m_strobe;
};

}  // namespace Tarnwick
