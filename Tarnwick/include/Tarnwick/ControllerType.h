/*
 * Gives controllers an immutable tag made of a name, a manager type and an integer. A controller
 * class names its kind by returning one of the constants, as ColorController::getClassType does
 * with CONTROLLER_COLOR_CHANNELS. The tags travel as shared pointers to const, so holders share
 * one object, and Hash lets them key an unordered container.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Tarnwick/ManagerType.h"

namespace Tarnwick {

// A kind of fixture controller. Only the constants below exist; each is made
// on first use, never destroyed, and compared by identity.
class ControllerType {
public:
    using Ref = std::shared_ptr<const ControllerType>;

    ControllerType(int64_t value, std::string name, ManagerType managerType)
        : m_name(std::move(name)), m_managerType(managerType), m_value(value) {}

    const std::string& getName() const { return m_name; }
    ManagerType getManager() const { return m_managerType; }
    int64_t hashValue() const { return m_value; }

    // Hashes by value while shared_ptr equality compares addresses, so two objects with the same
    // value would land in one bucket yet stay separate keys. A null Ref hashes to 0 instead of
    // being dereferenced.
    struct Hash {
        size_t operator()(const Ref& type) const {
            return type ? std::hash<int64_t>()(type->hashValue()) : 0;
        }
    };

    // Being functions, these can be called from another file's static initialisers whatever the
    // initialisation order.
    static const Ref& CONTROLLER_NO_TYPE();
    static const Ref& CONTROLLER_COLOR_CHANNELS();
    static const Ref& CONTROLLER_PAN_TILT_CHANNELS();
    static const Ref& CONTROLLER_BLADE_CHANNELS();
    static const Ref& CONTROLLER_DIMMER_CHANNELS();
    static const Ref& CONTROLLER_IRIS_CHANNELS();
    static const Ref& CONTROLLER_ZOOM_CHANNELS();
    static const Ref& CONTROLLER_SHUTTER_CHANNELS();
    static const Ref& CONTROLLER_FOCUS_CHANNELS();
    static const Ref& CONTROLLER_FROST_CHANNELS();
    static const Ref& CONTROLLER_SPEED_CHANNELS();
    static const Ref& CONTROLLER_SMOKE_CHANNELS();
    static const Ref& CONTROLLER_GOBO();
    static const Ref& CONTROLLER_GOBO_ROT();
    static const Ref& CONTROLLER_GOBO_INDEX();
    static const Ref& CONTROLLER_GOBO_SHAKE();
    static const Ref& CONTROLLER_GOBO_WHEEL_ROT();
    static const Ref& CONTROLLER_GOBO_BOUNCE();
    static const Ref& CONTROLLER_PRISM();
    static const Ref& CONTROLLER_PRISM_ROT();
    static const Ref& CONTROLLER_PRISM_INDEX();
    static const Ref& VIRTUAL_CONTROLLER_DIMMER_CHANNELS();
    static const Ref& VIRTUAL_CONTROLLER_SHUTTER_CHANNELS();
    static const Ref& CONTROLLER_ROLLER_CHANNELS();
    static const Ref& CONTROLLER_EXTRA_COLOR_CHANNELS();

private:
    std::string m_name;
    ManagerType m_managerType;
    int64_t m_value;
};

}  // namespace Tarnwick
