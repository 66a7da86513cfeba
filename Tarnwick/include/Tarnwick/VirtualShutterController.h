#pragma once

#include "Tarnwick/DimmerController.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/ShutterController.h"

namespace Tarnwick {

// A software shutter and strobe for a fixture with dimmers but no shutter: it
// strobes through the dimmer controller it is linked to.
class VirtualShutterController : public ShutterController {
public:
    VirtualShutterController(const std::shared_ptr<Fixture>& fixture,
                             ControllerType::Ref controllerType, LibraryType fyxType,
                             FYXLibraryRef library,
                             const std::shared_ptr<DimmerController>& dimmerController)
        : ShutterController(fixture, std::move(controllerType), std::move(fyxType)),
          m_library(std::move(library)),
          m_dimmerController(dimmerController) {}

    const FYXLibraryRef& getLibrary() const { return m_library; }
    // A sibling of the same fixture, so not owned.
    std::shared_ptr<DimmerController> getDimmerController() const {
        return m_dimmerController.lock();
    }

private:
    FYXLibraryRef m_library;
    std::weak_ptr<DimmerController> m_dimmerController;
};

}  // namespace Tarnwick
