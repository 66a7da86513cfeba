#include "Tarnwick/PanTiltController.h"

#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/PanTiltManager.h"
#include "Tarnwick/RollerController.h"
#include "Tarnwick/RollerManager.h"

namespace Tarnwick {

void PanTiltController::writeAxis(const std::vector<Channel::Ref>& channels, int64_t value) {
    for (const auto& channel : channels) {
        bool fine = channel->getFYXChannel()->getIsLSB();
        channel->setValue(fine ? value & 255 : (value >> 8) & 255, false, false);
    }
}

void PanTiltController::setPanTilt(int64_t pan, int64_t tilt, bool needToUpdate) {
    writeAxis(getChannel(FYXChannelType::FYX_CH_PAN()), pan);
    writeAxis(getChannel(FYXChannelType::FYX_CH_TILT()), tilt);
    if (needToUpdate) updateFixture();
}

const std::shared_ptr<Calibration>& PanTiltController::getCalibration() {
    if (!mCalibration) mCalibration = std::make_shared<Calibration>();
    return mCalibration;
}

void RollerController::setRollerPan(int64_t value, bool needToUpdate) {
    writeAxis(getChannel(FYXChannelType::FYX_CH_ROLLER_Y()), value);
    if (needToUpdate) updateFixture();
}

void RollerController::setRoller(int64_t value, bool needToUpdate) {
    setValueController(value);
    auto map = getPresetMap();
    if (const auto* bindings = map.find(FYXPresetType::FYX_PR_ROLLER_ROT())) {
        m_pair.reset();
        for (const auto& binding : *bindings) {
            if (!binding || binding->getFyxPreset()->getEffectType()) continue;
            auto channel = binding->getChannel();
            if (!m_pair.takes(channel)) continue;
            int64_t d = calculateValueRotation(binding, value);
            if (channel) channel->setValue(d, false, false);
            if (!m_pair.next(channel)) break;
        }
    }
    if (needToUpdate) updateFixture();
}

int64_t RollerController::calculateValueRotation(const PresetRef& binding, int64_t value) const {
    return rotationValue(binding, value);
}

void RollerController::setValue(const PresetRef& target, int64_t value, bool needToUpdate) {
    auto targetChannel = target ? target->getChannel() : nullptr;
    if (targetChannel) {
        for (const auto& binding : getListPreset()) {
            auto channel = binding ? binding->getChannel() : nullptr;
            if (!channel || channel->getName() != targetChannel->getName()) continue;
            bool fine = channel->getFYXChannel()->getIsLSB();
            channel->setValue(fine ? fineByte(value) : coarseByte(value), false, false);
        }
    }
    if (needToUpdate) updateFixture();
}

void RollerController::noRotation(bool needToUpdate) {
    if (getType() == ControllerType::CONTROLLER_ROLLER_CHANNELS()) {
        for (const auto& channel : getChannel(FYXChannelType::FYX_CH_ROLLER_X())) {
            m_pair.reset();
            for (const auto& preset : channel->getFYXChannel()->getPresets()) {
                if (preset->getType() != FYXPresetType::FYX_PR_ROT_OFF()) continue;
                if (!m_pair.takes(channel)) break;
                channel->setPresetValue(preset);
                if (!m_pair.next(channel)) break;
            }
        }
    }
    if (needToUpdate) updateFixture();
}

void PanTiltManager::setPanTilt(int64_t pan, int64_t tilt, bool needToUpdate) {
    for (const auto& controller : controllersOf<PanTiltController>())
        controller->setPanTilt(pan, tilt, needToUpdate);
}

void RollerManager::setRoller(int64_t value, bool needToUpdate) {
    for (const auto& roller : controllersOf<RollerController>())
        roller->setRoller(value, needToUpdate);
}

void RollerManager::noRotation() {
    for (const auto& roller : controllersOf<RollerController>()) roller->noRotation();
}

}  // namespace Tarnwick
