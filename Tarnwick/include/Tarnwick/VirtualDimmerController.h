#pragma once

#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/FYXLibrary.h"

namespace Tarnwick {

// A software dimmer for a colour beam without dimmer or shutter: it dims by
// scaling the colour controller it is linked to.
class VirtualDimmerController : public DimmerController {
public:
    VirtualDimmerController(const std::shared_ptr<Fixture>& fixture,
                            ControllerType::Ref controllerType, LibraryType fyxType,
                            FYXLibraryRef library,
                            const std::shared_ptr<ColorController>& colorController)
        : DimmerController(fixture, std::move(controllerType), std::move(fyxType)),
          m_library(std::move(library)),
          m_colorController(colorController) {}

    const FYXLibraryRef& getLibrary() const { return m_library; }
    // A sibling of the same fixture, so not owned.
    std::shared_ptr<ColorController> getColorController() const { return m_colorController.lock(); }

private:
    FYXLibraryRef m_library;
    std::weak_ptr<ColorController> m_colorController;
};

}  // namespace Tarnwick
