#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Tarnwick/Channel.h"
#include "Tarnwick/ControllerType.h"
#include "Tarnwick/FYXType.h"
#include "Tarnwick/IdentityMap.h"
#include "Tarnwick/PresetEquatable.h"

namespace Tarnwick {

class Fixture;

// The base of every controller: one control of a fixture (colour, dimmer,
// zoom ...) spread over the fixture's channels. Values are levels from 0 to
// 65025 (255 × 255), written as a coarse byte to plain channels and to the
// coarse half of a 16-bit pair, and as a fine byte to the fine half.
//
// Concrete controllers derive from it and add the operations of their kind;
// they use the protected helpers to write bytes and push values.
class GenericController : public std::enable_shared_from_this<GenericController> {
public:
    using Ref = std::shared_ptr<GenericController>;
    using LibraryType = std::shared_ptr<const FYXType>;
    using PresetRef = std::shared_ptr<PresetEquatable>;
    using ChannelMap = IdentityMap<LibraryType, std::vector<Channel::Ref>>;
    using PresetMap = IdentityMap<LibraryType, std::vector<PresetRef>>;

    static constexpr int64_t FULL = 65025;

    GenericController(const std::shared_ptr<Fixture>& fixture, ControllerType::Ref controllerType,
                      LibraryType fyxType);
    virtual ~GenericController() = default;
    GenericController(const GenericController&) = delete;
    GenericController& operator=(const GenericController&) = delete;

    // The kind this class stands for.
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_NO_TYPE();
    }

    // Pushes the values of every channel of the channel map to the fixture.
    void updateFixture();
    // What updateFixture pushes: each channel's (address, value), appended in the map's order.
    void appendChannelValues(std::vector<std::pair<int64_t, int64_t>>& values) const;
    // Where the controller and its map and lists lie, a line apart, for a caller that asks
    // for them ahead of a pass over thousands of fixtures.
    void appendPartAddresses(std::vector<const void*>& addresses, size_t objectSize) const;
    void notifyDataSetChanged() { updateFixture(); }
    // Called once the fixture has built all its controllers.
    virtual void onParseFinished() {}

    // A copy: a rename (on another thread too) never pulls the name from under its reader.
    std::string getName() const;
    void setName(const std::string& name);
    void setChannelList(const ChannelMap& channels);
    // Appends unless already listed under that type.
    void addChannel(const LibraryType& type, const Channel::Ref& channel);
    void setPresetList(const PresetMap& presets);
    void addPreset(const LibraryType& type, const PresetRef& preset);
    std::shared_ptr<Fixture> getFixture() const { return m_fixture.lock(); }
    std::vector<Channel::Ref> getChannel(const LibraryType& type) const;
    // Every list of the channel map joined in the map's order.
    std::vector<Channel::Ref> getChannels();
    std::vector<PresetRef> getListPreset() const;
    std::vector<PresetRef> getListPresetByChannel(const Channel::Ref& channel) const;
    ChannelMap getChannelMap() const;
    PresetMap getPresetMap() const;
    int64_t getBeam() const { return m_beam.load(); }
    void setBeam(int64_t beam) { m_beam = beam; }
    const ControllerType::Ref& getType() const { return m_controllerType; }
    void setType(ControllerType::Ref type) { m_controllerType = std::move(type); }
    const LibraryType& getAssociatedType() const { return m_associatedType; }

    // Writes the preset's DMX value to the channels of the associated type:
    // the coarse byte is that value, the fine byte 0.
    virtual void applyPreset(const FYXPresetRef& preset) { applyPreset(preset, true); }
    virtual void applyPreset(const FYXPresetRef& preset, bool needToUpdate);
    virtual void setValue(int64_t value) { setValue(value, true); }
    virtual void setValue(int64_t value, bool needToUpdate);
    int64_t getValueController() const { return m_valueController.load(); }
    void setValueController(int64_t value) { m_valueController = value; }

    int64_t getMinValue() const { return m_minValue.load(); }
    void setMinValue(int64_t value) { m_minValue = value; }
    int64_t getMaxValue() const { return m_maxValue.load(); }
    void setMaxValue(int64_t value) { m_maxValue = value; }
    std::vector<Channel::Ref> getListChannels() const;
    std::vector<Channel::Ref> getLockedChannels() const;

    // The bytes of a level: coarse ((value >> 8) & 255) + 1, capped at 255,
    // so 0 to 255 give 1 and 65025 gives 255; fine value & 255.
    static int64_t coarseByte(int64_t value);
    static int64_t fineByte(int64_t value) { return value & 255; }

protected:
    // Sets each channel, without update or lock, to the fine byte when it is
    // the fine half of a pair and to the coarse byte otherwise.
    static void writeBytes(const std::vector<Channel::Ref>& channels, int64_t coarse, int64_t fine);
    // The channels of the presets listed under `type`, once per preset.
    std::vector<Channel::Ref> presetChannels(const LibraryType& type) const;
    // The channels of the map that are a half of a 16-bit pair and have no presets.
    std::vector<Channel::Ref> presetlessPairHalves() const;
    void storeValueController(int64_t value) { m_valueController = value; }
    // A rotation value mapped into the binding's preset range over this
    // controller's bounds: c = fine byte − 1 for a fine half, coarse byte + 1
    // otherwise. Held inside the range; an empty range of bounds gives the
    // preset start; 0 without a channel.
    int64_t rotationValue(const PresetRef& binding, int64_t value) const;

    // What getChannels() does to the kept flat list, without handing a copy out, then what
    // `read` makes of the flat list and the map (run under the lock: it must not take it).
    template <class Read>
    bool refreshChannelsAndRead(Read read) {
        std::lock_guard<std::mutex> lock(m_listChannelsLock);
        m_listChannels.clear();
        // Room made once: the first refresh of each of thousands of fixtures grew it a type
        // at a time.
        size_t count = 0;
        for (const auto& entry : m_listChannel) count += entry.second.size();
        m_listChannels.reserve(count);
        for (const auto& entry : m_listChannel)
            m_listChannels.insert(m_listChannels.end(), entry.second.begin(), entry.second.end());
        return read(std::as_const(m_listChannels), std::as_const(m_listChannel));
    }
    bool hasChannelsOf(const LibraryType& type) const;
    // The channels of each type in turn, in their lists' order, each with the value its type
    // is given, gathered under one hold of the lock.
    // The types by their address, not a shared count each: a first frame gathers seven for
    // each of thousands of fixtures.
    void gatherChannels(const std::pair<const FYXType*, int64_t>* types, size_t count,
                        std::vector<std::pair<Channel::Ref, int64_t>>& out) const;

    // "com.hemburyworks.listChannels-lock": guards the maps and the lists.
    mutable std::mutex m_listChannelsLock;

private:
    LibraryType m_associatedType;
    ChannelMap m_listChannel;
    PresetMap m_listPreset;
    std::weak_ptr<Fixture> m_fixture;  // the fixture owns its controllers
    // The name of the type the controller was made with, shared with that type until set:
    // thousands of fixtures' controllers then keep no copy of it.
    std::shared_ptr<const std::string> m_name;
    mutable std::mutex m_nameLock;
    ControllerType::Ref m_controllerType = ControllerType::CONTROLLER_NO_TYPE();
    std::atomic<int64_t> m_beam{-1};
    std::atomic<int64_t> m_valueController{FULL};
    std::vector<Channel::Ref> m_listChannels;
    std::vector<Channel::Ref> m_lockedChannels;
    std::atomic<int64_t> m_minValue{0};
    std::atomic<int64_t> m_maxValue{255};
};

// The controller of kinds that need nothing beyond the base (zoom, focus,
// frost, speed).
class BaseController : public GenericController {
public:
    using GenericController::GenericController;
};

}  // namespace Tarnwick
