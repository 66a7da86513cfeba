// Switching a fixture's controllers off in one pass.
#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/ExtraColorController.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/VirtualDimmerController.h"

namespace Tarnwick {

namespace {

// What a controller is, for the switch-off: the four classes a fixture is built with told by
// their exact class, in place of a cast for each (four casts an RGB fixture, a first frame's
// thousands of fixtures); a class derived from one of them goes through the casts.
struct ControllerKinds {
    ColorController* colour = nullptr;
    DimmerController* dimmer = nullptr;
    VirtualDimmerController* virtualDimmer = nullptr;
    ExtraColorController* extra = nullptr;
};

ControllerKinds kindsOf(GenericController* controller) {
    ControllerKinds kinds;
    const std::type_info& exact = typeid(*controller);
    if (exact == typeid(ColorController)) {
        kinds.colour = static_cast<ColorController*>(controller);
    } else if (exact == typeid(VirtualDimmerController)) {
        kinds.virtualDimmer = static_cast<VirtualDimmerController*>(controller);
        kinds.dimmer = kinds.virtualDimmer;
    } else if (exact == typeid(DimmerController)) {
        kinds.dimmer = static_cast<DimmerController*>(controller);
    } else if (exact == typeid(ExtraColorController)) {
        kinds.extra = static_cast<ExtraColorController*>(controller);
    } else {
        kinds.colour = dynamic_cast<ColorController*>(controller);
        if (!kinds.colour) kinds.dimmer = dynamic_cast<DimmerController*>(controller);
        if (kinds.dimmer)
            kinds.virtualDimmer = dynamic_cast<VirtualDimmerController*>(kinds.dimmer);
        else if (!kinds.colour)
            kinds.extra = dynamic_cast<ExtraColorController*>(controller);
    }
    return kinds;
}

}  // namespace

void Fixture::switchControllersOff() {
    // Each setter runs without its push; the controllers whose channels it would have pushed
    // are pushed after the last of them, which leaves the records and the clock's bytes as
    // the pushes one by one would: each push carries every record of the fixture.
    struct Pushed {
        GenericController::Ref controller;
        // A colour controller black by its mixing channels in this pass.
        bool mixedBlack = false;
    };
    const auto controllers = getControllers();
    std::vector<Pushed> pushed;
    pushed.reserve(controllers.size() + 1);
    const auto find = [&pushed](const GenericController* controller) {
        return std::find_if(pushed.begin(), pushed.end(),
                            [&](const Pushed& p) { return p.controller.get() == controller; });
    };
    const auto push = [&](GenericController::Ref controller, bool mixedBlack = false) {
        if (auto it = find(controller.get()); it != pushed.end())
            it->mixedBlack = it->mixedBlack || mixedBlack;
        else
            pushed.push_back({std::move(controller), mixedBlack});
    };
    for (const auto& controller : controllers) {
        const ControllerKinds kinds = kindsOf(controller.get());
        if (auto* colour = kinds.colour) {
            const bool mixed = colour->switchOff();
            push(controller, mixed);
        } else if (auto* dimmer = kinds.dimmer) {
            auto* virtualDimmer = kinds.virtualDimmer;
            if (!virtualDimmer) {
                dimmer->setDimmer(0, false, false);
                push(controller);
                continue;
            }
            auto linked = virtualDimmer->getColorController();
            // A level on black mixing channels writes the bytes they hold again: only the
            // level is kept.
            if (const auto it = linked ? find(linked.get()) : pushed.end();
                it != pushed.end() && it->mixedBlack)
                virtualDimmer->setValueController(0);
            else
                virtualDimmer->setDimmer(0, false, false);
            // It pushes its colour controller's channels, when it has one.
            if (linked) push(std::move(linked));
        } else if (auto* extra = kinds.extra) {
            extra->setExtraColours(0, 0, 0, 0, 0, false);
            push(controller);
        }
    }
    if (pushed.empty()) return;
    std::vector<std::pair<int64_t, int64_t>> values;
    values.reserve(16);
    for (const Pushed& each : pushed) {
        // A controller of another fixture pushes to that one, as it would on its own.
        if (each.controller->getFixture().get() != this)
            each.controller->updateFixture();
        else
            each.controller->appendChannelValues(values);
    }
    setChannelValues(values);
}

void Fixture::refreshPartHints() {
    std::vector<const void*> addresses;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_DMXDatas.empty()) addresses.push_back(m_DMXDatas.data());
        for (const auto& record : m_DMXDatas) addresses.push_back(record.get());
    }
    ControllerList controllers;
    {
        std::lock_guard<std::mutex> lock(m_partsMutex);
        if (!m_listControllerByType.empty()) addresses.push_back(m_listControllerByType.data());
        for (const auto& [type, list] : m_listControllerByType) {
            if (!list.empty()) addresses.push_back(list.data());
            controllers.insert(controllers.end(), list.begin(), list.end());
        }
        if (!m_listChannel.empty()) addresses.push_back(m_listChannel.data());
        // A channel's shared count and the fields a write reads, in one line or two.
        for (const auto& channel : m_listChannel) {
            const auto at = reinterpret_cast<intptr_t>(channel.get());
            addresses.push_back(reinterpret_cast<const void*>(at - 16));
            addresses.push_back(reinterpret_cast<const void*>(at + 56));
        }
    }
    for (const auto& controller : controllers) {
        // The colour controller is the largest; the others fit in its size.
        controller->appendPartAddresses(addresses, sizeof(ColorController));
    }
    // As distances from the fixture, which its parts, made just after it, lie near; a part too
    // far is left out.
    const auto self = reinterpret_cast<intptr_t>(this);
    size_t kept = 0;
    for (const void* address : addresses) {
        if (kept == kPartHints) break;
        const intptr_t distance = reinterpret_cast<intptr_t>(address) - self;
        if (distance == 0 || distance < INT32_MIN || distance > INT32_MAX) continue;
        m_partHints[kept++].store(int32_t(distance), std::memory_order_relaxed);
    }
    while (kept < kPartHints) m_partHints[kept++].store(0, std::memory_order_relaxed);
}

void Fixture::prefetch() const {
    const auto* self = reinterpret_cast<const char*>(this);
    for (size_t at = 0; at < sizeof(Fixture); at += 64) __builtin_prefetch(self + at);
}

void Fixture::prefetchParts() const {
    const auto self = reinterpret_cast<intptr_t>(this);
    for (const auto& hint : m_partHints)
        if (const int32_t distance = hint.load(std::memory_order_relaxed))
            __builtin_prefetch(reinterpret_cast<const void*>(self + distance));
}

}  // namespace Tarnwick
