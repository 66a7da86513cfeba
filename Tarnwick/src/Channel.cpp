#include "Tarnwick/Channel.h"

#include "Tarnwick/Fixture.h"
#include "Tarnwick/Triplet.h"

namespace Tarnwick {

Channel::Channel(FYXChannelRef fyxChannel, const std::shared_ptr<Fixture>& fixture)
    : m_fyxChannel(std::move(fyxChannel)), m_fixture(fixture) {}

void Channel::setValue(int64_t value, bool) { setValue(value, true, false); }

void Channel::setValue(int64_t value, bool needToUpdate, bool lock) {
    if (!m_fyxChannel->getAllowChannel()) return;
    write(value, needToUpdate, lock);
}

void Channel::setAdmittedValue(int64_t value) { write(value, true, false); }

void Channel::write(int64_t value, bool needToUpdate, bool lock) {
    m_tempValue = value;
    if (isLock()) return;
    if (lock) {
        this->lock();
        forceValue(value);
    } else if (needToUpdate) {
        forceValue(value);
    } else {
        m_value = value;
    }
}

void Channel::forceValue(int64_t value) {
    m_value = value;
    if (auto fixture = getFixture())
        fixture->setDatas({std::make_shared<DMXTriplet>(0, getAddress(), value)});
}

void Channel::unlock() {
    m_isLocked = false;
    forceValue(0);
}

void Channel::add(std::shared_ptr<PresetEquatable> preset) {
    std::lock_guard<std::mutex> lock(m_presetsMutex);
    m_listPreset.push_back(std::move(preset));
}

std::vector<std::shared_ptr<PresetEquatable>> Channel::getPresets() const {
    std::lock_guard<std::mutex> lock(m_presetsMutex);
    return m_listPreset;
}

void Channel::setPresetValue(const FYXPresetRef& preset) { setPresetValue(preset, true, false); }

void Channel::setPresetValue(const FYXPresetRef& preset, bool needToUpdate, bool lock) {
    if (!preset) return;
    setValue(preset->getDmxDefaultValue(), needToUpdate, lock);
}

void UndefinedChannel::setValue(int64_t value, bool setUndefined) {
    if (!setUndefined || !getFYXChannel()->getAllowChannel()) return;
    storeTempValue(value);
    if (!isLock()) storeValue(value);
}

void UndefinedChannel::setValue(int64_t, bool, bool) {}

void UndefinedChannel::unlock() {
    Channel::unlock();
    storeValue(getTempValue());
}

}  // namespace Tarnwick
