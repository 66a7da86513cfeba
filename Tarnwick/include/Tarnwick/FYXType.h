#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Tarnwick/ControllerType.h"

namespace Tarnwick {

// A numbered channel or preset type with the controller kind it leads to.
// Types are compared by identity (shared_ptr equality) and hash by number,
// so two objects with one number share a bucket but stay two keys.
class FYXType {
public:
    FYXType(int64_t value, ControllerType::Ref controllerType)
        : m_value(value), m_controllerType(std::move(controllerType)) {}
    virtual ~FYXType() = default;

    const ControllerType::Ref& getController() const { return m_controllerType; }
    int64_t hashValue() const { return m_value; }

    struct Hash {
        size_t operator()(const std::shared_ptr<const FYXType>& type) const {
            return type ? std::hash<int64_t>()(type->hashValue()) : 0;
        }
    };

private:
    int64_t m_value;
    ControllerType::Ref m_controllerType;
};

}  // namespace Tarnwick
