// Gobo, iris and prism controllers and their managers.
#include <algorithm>
#include <cmath>

#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/GoboController.h"
#include "Tarnwick/GoboManager.h"
#include "Tarnwick/IrisController.h"
#include "Tarnwick/PrismController.h"
#include "Tarnwick/PrismManager.h"

namespace Tarnwick {
namespace {

using PresetRef = GenericController::PresetRef;

bool isLSB(const Channel::Ref& channel) { return channel && channel->getFYXChannel()->getIsLSB(); }

bool inverted(const FYXPresetRef& preset) { return preset->getParamMax() < preset->getParamMin(); }

int64_t insideRange(int64_t value, const FYXPresetRef& preset) {
    int64_t start = preset->getDMXStart(), end = preset->getDMXEnd();
    return std::clamp(value, std::min(start, end), std::max(start, end));
}

// The byte b of a value mapped into the preset's range over the controller's
// bounds, in 32-bit floating point and rounded; an empty range of bounds
// writes the preset start.
int64_t mapOn16Bits(const PresetRef& binding, int64_t value, int64_t low, int64_t high) {
    auto channel = binding ? binding->getChannel() : nullptr;
    if (!channel) return 0;
    const auto& preset = binding->getFyxPreset();
    if (high == low) return preset->getDMXStart();
    float start = static_cast<float>(preset->getDMXStart());
    float end = static_cast<float>(preset->getDMXEnd());
    float b = static_cast<float>(isLSB(channel) ? value & 255 : (value >> 8) & 255);
    float x = start + b * (end - start) / static_cast<float>(high - low);
    if (inverted(preset)) x = start + (end - x);
    return insideRange(static_cast<int64_t>(std::lround(x)), preset);
}

const std::vector<PresetRef>* bindingsOf(const GenericController::PresetMap& map,
                                         const FYXPresetType::Ref& type) {
    return map.find(type);
}

}  // namespace

int64_t GoboController::calculateValueRotation(const PresetRef& binding, int64_t value) const {
    return rotationValue(binding, value);
}

void GoboController::rotate(bool effectType, int64_t speed, bool needToUpdate) {
    setValueController(speed);
    auto map = getPresetMap();
    if (const auto* bindings = bindingsOf(map, FYXPresetType::FYX_PR_GOBO_ROT())) {
        m_pair.reset();
        for (const auto& binding : *bindings) {
            if (!binding || binding->getFyxPreset()->getEffectType() != effectType) continue;
            auto channel = binding->getChannel();
            if (!m_pair.takes(channel)) continue;
            if (channel) channel->setValue(calculateValueRotation(binding, speed), false, false);
            if (!m_pair.next(channel)) break;
        }
    }
    if (needToUpdate) updateFixture();
}

void GoboController::leftRotation(int64_t speed, int64_t, int64_t, bool needToUpdate) {
    rotate(true, speed, needToUpdate);
}

void GoboController::rightRotation(int64_t speed, int64_t, int64_t, bool needToUpdate) {
    rotate(false, speed, needToUpdate);
}

void GoboController::setValue(const PresetRef& target, int64_t value, bool needToUpdate) {
    auto targetChannel = target ? target->getChannel() : nullptr;
    if (targetChannel) {
        for (const auto& binding : getListPreset()) {
            auto channel = binding ? binding->getChannel() : nullptr;
            if (!channel || channel->getAddress() != targetChannel->getAddress()) continue;
            channel->setValue(isLSB(channel) ? fineByte(value) : coarseByte(value), false, false);
        }
    }
    if (needToUpdate) updateFixture();
}

void GoboController::noRotation(bool needToUpdate) {
    if (getType() == ControllerType::CONTROLLER_GOBO_ROT()) {
        for (const auto& channel : getChannel(FYXChannelType::FYX_CH_GOBO_ROT())) {
            m_pair.reset();
            for (const auto& preset : channel->getFYXChannel()->getPresets()) {
                if (!m_pair.takes(channel)) break;
                auto type = preset->getType();
                if (type == FYXPresetType::FYX_PR_ROT_OFF()) {
                    channel->setPresetValue(preset);
                } else if (type == FYXPresetType::FYX_PR_GOBO_INDEX()) {
                    int64_t v = preset->getDmxDefaultValue();
                    channel->setValue(isLSB(channel) ? v & 255 : (v >> 8) & 255, needToUpdate,
                                      false);
                } else {
                    continue;
                }
                if (!m_pair.next(channel)) break;
            }
        }
    }
    if (needToUpdate) updateFixture();
}

int64_t IrisController::calculateValueOn16Bits(const PresetRef& binding, int64_t value) const {
    return mapOn16Bits(binding, value, getMinValue(), getMaxValue());
}

template <class Keep>
void IrisController::write(int64_t value, bool needToUpdate, Keep keep) {
    setValueController(value);
    m_pair.reset();
    for (const auto& binding : getListPreset()) {
        if (!binding || !keep(*binding->getFyxPreset())) continue;
        auto channel = binding->getChannel();
        if (!channel || !m_pair.takes(channel)) continue;
        channel->setValue(calculateValueOn16Bits(binding, value), false, false);
        if (!m_pair.next(channel)) break;
    }
    if (needToUpdate) updateFixture();
}

void IrisController::open(int64_t value, bool needToUpdate) {
    write(value, needToUpdate,
          [](const FYXPreset& p) { return p.getType() != FYXPresetType::FYX_PR_IRIS_PULSE(); });
}

void IrisController::pulseOpen(int64_t value, bool needToUpdate) {
    write(value, needToUpdate, [](const FYXPreset& p) {
        return p.getType() == FYXPresetType::FYX_PR_IRIS_PULSE() && !p.getEffectType() &&
               !p.getRandom();
    });
}

void IrisController::pulseClose(int64_t value, bool needToUpdate) {
    write(value, needToUpdate, [](const FYXPreset& p) {
        return p.getType() == FYXPresetType::FYX_PR_IRIS_PULSE() && p.getEffectType() &&
               !p.getRandom();
    });
}

void IrisController::pulseRandom(int64_t value, bool needToUpdate) {
    write(value, needToUpdate, [](const FYXPreset& p) {
        return p.getType() == FYXPresetType::FYX_PR_IRIS_PULSE() && p.getRandom();
    });
}

int64_t PrismController::calculateValueOn16Bits(const PresetRef& binding, int64_t value) const {
    return mapOn16Bits(binding, value, getMinValue(), getMaxValue());
}

bool PrismController::onSamePrism(const PresetRef& binding) {
    auto channel = binding ? binding->getChannel() : nullptr;
    if (!channel) return false;
    auto current = channel->getFYXChannel()->getFYXPresetForValue(channel->getValue());
    return current && current->getPrismType() == binding->getFyxPreset()->getPrismType();
}

void PrismController::rotate(bool effectType, int64_t speed, bool needToUpdate) {
    auto map = getPresetMap();
    if (const auto* bindings = bindingsOf(map, FYXPresetType::FYX_PR_PRISM_ROT())) {
        setValueController(speed);
        m_pair.reset();
        for (const auto& binding : *bindings) {
            if (!binding || binding->getFyxPreset()->getEffectType() != effectType) continue;
            auto channel = binding->getChannel();
            if (!channel || !m_pair.takes(channel)) continue;
            channel->setValue(calculateValueOn16Bits(binding, speed), false, false);
            if (!m_pair.next(channel)) break;
        }
    } else if (effectType) {
        setValueController(speed);  // left turns keep the speed in any case
    }
    if (const auto* bindings = bindingsOf(map, FYXPresetType::FYX_PR_PRISM())) {
        m_pair.reset();
        for (const auto& binding : *bindings) {
            if (!binding) continue;
            const auto& preset = binding->getFyxPreset();
            if (preset->getEffectType() != effectType || !preset->getSelfRotary() ||
                !onSamePrism(binding))
                continue;
            auto channel = binding->getChannel();
            if (!m_pair.takes(channel)) continue;
            channel->setValue(calculateValueOn16Bits(binding, speed), false, false);
            if (!m_pair.next(channel)) break;
        }
    }
    if (needToUpdate) updateFixture();
}

void PrismController::leftRotation(int64_t speed, int64_t, int64_t, bool needToUpdate) {
    rotate(true, speed, needToUpdate);
}

void PrismController::rightRotation(int64_t speed, int64_t, int64_t, bool needToUpdate) {
    rotate(false, speed, needToUpdate);
}

void PrismController::noRotation(bool needToUpdate) {
    if (getType() == ControllerType::CONTROLLER_PRISM_ROT()) {
        m_pair.reset();
        for (const auto& channel : getChannel(FYXChannelType::FYX_CH_PRISM_ROT())) {
            for (const auto& preset : channel->getFYXChannel()->getPresets()) {
                if (preset->getType() != FYXPresetType::FYX_PR_ROT_OFF()) continue;
                if (!m_pair.takes(channel)) break;
                channel->setValue(preset->getDmxDefaultValue(), false, false);
                if (!m_pair.next(channel)) break;
            }
        }
    }
    auto map = getPresetMap();
    if (const auto* bindings = bindingsOf(map, FYXPresetType::FYX_PR_PRISM())) {
        m_pair.reset();
        for (const auto& binding : *bindings) {
            if (!binding || binding->getFyxPreset()->getSelfRotary() || !onSamePrism(binding))
                continue;
            auto channel = binding->getChannel();
            if (!m_pair.takes(channel)) continue;
            channel->setValue(
                calculateValueOn16Bits(binding, binding->getFyxPreset()->getDmxDefaultValue()),
                false, false);
            if (!m_pair.next(channel)) break;
        }
    }
    if (needToUpdate) updateFixture();
}

void PrismController::setPrism(FYXPrismType, bool needToUpdate) {
    auto writeDefault = [this](const PresetRef& binding) {
        auto channel = binding->getChannel();
        if (!m_pair.takes(channel)) return true;
        channel->setValue(
            calculateValueOn16Bits(binding, binding->getFyxPreset()->getDmxDefaultValue()), false,
            false);
        return m_pair.next(channel);
    };
    auto map = getPresetMap();
    if (const auto* bindings = bindingsOf(map, FYXPresetType::FYX_PR_PRISM())) {
        m_pair.reset();
        for (const auto& binding : *bindings) {
            if (!binding || !binding->getFyxPreset()->isDefaultPreset() || !binding->getChannel())
                continue;
            if (!writeDefault(binding)) break;
        }
    }
    m_pair.reset();
    for (const auto& channel : getChannel(FYXChannelType::FYX_CH_PRISM())) {
        for (const auto& binding : channel->getPresets()) {
            if (!binding || !binding->getFyxPreset()->isDefaultPreset() || !binding->getChannel())
                continue;
            if (!writeDefault(binding)) break;
        }
    }
    if (needToUpdate) updateFixture();
}

void GoboManager::leftRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
    for (const auto& gobo : controllersOf<GoboController>())
        gobo->leftRotation(speed, minValue, maxValue);
}

void GoboManager::rightRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
    for (const auto& gobo : controllersOf<GoboController>())
        gobo->rightRotation(speed, minValue, maxValue);
}

void GoboManager::noRotation() {
    for (const auto& gobo : controllersOf<GoboController>()) gobo->noRotation();
}

void PrismManager::leftRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
    for (const auto& prism : controllersOf<PrismController>())
        prism->leftRotation(speed, minValue, maxValue);
}

void PrismManager::rightRotation(int64_t speed, int64_t minValue, int64_t maxValue) {
    for (const auto& prism : controllersOf<PrismController>())
        prism->rightRotation(speed, minValue, maxValue);
}

void PrismManager::noRotation() {
    for (const auto& prism : controllersOf<PrismController>()) prism->noRotation();
}

void PrismManager::noPrism() { setPrism(FYXPrismType::NO_PRISM); }

void PrismManager::setPrism(FYXPrismType prismType) {
    for (const auto& prism : controllersOf<PrismController>()) prism->setPrism(prismType);
}

}  // namespace Tarnwick
