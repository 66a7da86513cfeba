#pragma once

#include <cstdint>
#include <memory>

#include "Tarnwick/FYXPreset.h"

namespace Tarnwick {

class Channel;  // a channel of a patched fixture (fixture control model)

// A preset bound to a fixture's channel; equal only to itself. The channel
// owns its bound presets, so the preset refers back to it weakly.
class PresetEquatable {
public:
    PresetEquatable(FYXPresetRef fyxPreset, const std::shared_ptr<Channel>& channel, int64_t id)
        : m_fyxPreset(std::move(fyxPreset)), m_id(id), m_channel(channel) {}
    PresetEquatable(const PresetEquatable&) = delete;
    PresetEquatable& operator=(const PresetEquatable&) = delete;

    const FYXPresetRef& getFyxPreset() const { return m_fyxPreset; }
    std::shared_ptr<Channel> getChannel() const { return m_channel.lock(); }
    int64_t getID() const { return m_id; }
    void setID(int64_t id) { m_id = id; }

    bool operator==(const PresetEquatable& other) const { return this == &other; }

private:
    FYXPresetRef m_fyxPreset;
    int64_t m_id;
    std::weak_ptr<Channel> m_channel;
};

}  // namespace Tarnwick
