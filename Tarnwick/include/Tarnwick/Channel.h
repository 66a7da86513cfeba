#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Tarnwick/FYXChannel.h"
#include "Tarnwick/PresetEquatable.h"

namespace Tarnwick {

class Fixture;

// One DMX channel of a patched fixture: the value last set, the value last
// asked for, and a lock against regular updates. Setting a value sends it
// through the fixture to the DMX clock. Values are atomics because strobes set
// them from the clock's tick while controls set them from elsewhere.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    using Ref = std::shared_ptr<Channel>;

    Channel(FYXChannelRef fyxChannel, const std::shared_ptr<Fixture>& fixture);
    virtual ~Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // The address inside the mode; channels of two fixtures may hash alike.
    int64_t hashValue() const { return getAddress(); }

    int64_t getValue() const { return m_value.load(); }
    int64_t getTempValue() const { return m_tempValue.load(); }
    // Behaves as setValue(value, true, false); only undefined channels read the flag.
    virtual void setValue(int64_t value, bool setUndefined);
    virtual void setValue(int64_t value, bool needToUpdate, bool lock);
    // As setValue(value, true, false), for a controller whose own rules admit
    // the channel whatever its library channel allows.
    void setAdmittedValue(int64_t value);
    // Stores and sends, whatever the lock and the library channel say.
    void forceValue(int64_t value);
    bool isLock() const { return m_isLocked.load(); }
    void lock() { m_isLocked = true; }
    // Clears the lock and sends 0.
    virtual void unlock();

    void add(std::shared_ptr<PresetEquatable> preset);
    std::vector<std::shared_ptr<PresetEquatable>> getPresets() const;
    void setPresetValue(const FYXPresetRef& preset);
    void setPresetValue(const FYXPresetRef& preset, bool needToUpdate, bool lock);

    const std::string& getName() const { return m_fyxChannel->getName(); }
    int64_t getAddress() const { return m_fyxChannel->getAddress(); }
    const FYXChannelRef& getFYXChannel() const { return m_fyxChannel; }
    const FYXChannelType::Ref& getType() const { return m_fyxChannel->getType(); }
    std::shared_ptr<Fixture> getFixture() const { return m_fixture.lock(); }

protected:
    void storeValue(int64_t value) { m_value = value; }
    void storeTempValue(int64_t value) { m_tempValue = value; }

private:
    void write(int64_t value, bool needToUpdate, bool lock);

    FYXChannelRef m_fyxChannel;
    std::atomic<int64_t> m_value{0};
    std::atomic<int64_t> m_tempValue{0};
    std::atomic<bool> m_isLocked{false};
    std::weak_ptr<Fixture> m_fixture;  // the fixture owns its channels
    mutable std::mutex m_presetsMutex;
    std::vector<std::shared_ptr<PresetEquatable>> m_listPreset;
};

// A channel of the undefined type: regular updates are not sent; values go
// out when a controller pushes all its channels.
class UndefinedChannel : public Channel {
public:
    using Channel::Channel;
    void setValue(int64_t value, bool setUndefined) override;
    void setValue(int64_t value, bool needToUpdate, bool lock) override;
    void unlock() override;
};

}  // namespace Tarnwick
