/*
 * Turns one 16-bit level or one preset into channel bytes and passes the results to the fixture.
 * Channels and presets sit in two maps keyed by library type, both guarded by m_listChannelsLock;
 * setValue and applyPreset copy the channels they need under that lock and write to them after
 * releasing it. updateFixture then reads back the address and value of every channel in the
 * channel map and sends them in one call. With needToUpdate false that last step is left out.
 */
#include "Tarnwick/GenericController.h"

#include <algorithm>

#include "Tarnwick/Fixture.h"

namespace Tarnwick {

GenericController::GenericController(const std::shared_ptr<Fixture>& fixture,
                                     ControllerType::Ref controllerType, LibraryType fyxType)
    : m_associatedType(std::move(fyxType)), m_fixture(fixture) {
    if (!controllerType) controllerType = ControllerType::CONTROLLER_NO_TYPE();
    // An aliasing pointer: it points at the name inside controllerType and shares ownership of the
    // type, so no string is copied and the name cannot outlive its owner. It has to be made before
    // the move on the next line empties controllerType.
    m_name = std::shared_ptr<const std::string>(controllerType, &controllerType->getName());
    m_controllerType = std::move(controllerType);
}

std::string GenericController::getName() const {
    std::shared_ptr<const std::string> name;
    {
        std::lock_guard<std::mutex> lock(m_nameLock);
        // Only the pointer is copied under the lock. It keeps the string alive for the copy made
        // afterwards, even if setName swaps in another name meanwhile.
        name = m_name;
    }
    return *name;
}

void GenericController::setName(const std::string& name) {
    auto renamed = std::make_shared<const std::string>(name);
    // The old name is let go outside the lock.
    std::lock_guard<std::mutex> lock(m_nameLock);
    m_name.swap(renamed);
}

// Takes the high byte plus one, so the result runs from 1 to 255: 0 gives 1, and 32768 gives 128 +
// 1 = 129.
int64_t GenericController::coarseByte(int64_t value) {
    // From 65280 up the plain rule would give 256, which no slot takes.
    return std::min<int64_t>(((value >> 8) & 255) + 1, 255);
}

void GenericController::writeBytes(const std::vector<Channel::Ref>& channels, int64_t coarse,
                                   int64_t fine) {
    for (const auto& channel : channels) {
        if (!channel) continue;
        channel->setValue(channel->getFYXChannel()->getIsLSB() ? fine : coarse, false, false);
    }
}

std::vector<Channel::Ref> GenericController::presetChannels(const LibraryType& type) const {
    std::vector<Channel::Ref> channels;
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    if (const auto* presets = m_listPreset.find(type)) {
        for (const auto& preset : *presets) {
            if (!preset) continue;
            if (auto channel = preset->getChannel()) channels.push_back(std::move(channel));
        }
    }
    return channels;
}

void GenericController::setValue(int64_t value, bool needToUpdate) {
    m_valueController = value;
    int64_t coarse = coarseByte(value), fine = fineByte(value);
    writeBytes(getChannel(m_associatedType), coarse, fine);
    writeBytes(presetChannels(m_associatedType), coarse, fine);
    // Made from a preset, the controller reached only the channels bound to presets: a half of
    // a 16-bit pair without presets of its own (the fine one most often) never moved.
    if (!hasChannelsOf(m_associatedType)) writeBytes(presetlessPairHalves(), coarse, fine);
    if (needToUpdate) updateFixture();
}

// Searches every type in m_listChannel, not just the associated one, because setValue calls this
// when the associated type has no entry there.
std::vector<Channel::Ref> GenericController::presetlessPairHalves() const {
    std::vector<Channel::Ref> halves;
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    for (const auto& [type, channels] : m_listChannel) {
        for (const auto& channel : channels) {
            const auto& library = channel ? channel->getFYXChannel() : nullptr;
            if (library && (library->getIsLSB() || library->getIsMSB()) &&
                library->getPresets().empty())
                halves.push_back(channel);
        }
    }
    return halves;
}

void GenericController::applyPreset(const FYXPresetRef& preset, bool needToUpdate) {
    if (!preset) return;
    // The preset's own DMX value, not a level whose coarse byte would differ.
    int64_t dmx = std::clamp<int64_t>(preset->getDmxDefaultValue(), 0, 255);
    // coarseByte turns this level back into the same DMX value for 1 to 255: 128 is stored as
    // 32640, whose high byte 127 plus 1 is 128. For 0 it would give 1, so the byte is written
    // directly below instead of through setValue.
    m_valueController = dmx * 255;
    writeBytes(getChannel(m_associatedType), dmx, 0);
    writeBytes(presetChannels(m_associatedType), dmx, 0);
    if (needToUpdate) updateFixture();
}

// Scales one byte of value into the preset's DMX range. On a coarse channel with start 10, end
// 110, a minimum of 0 and a maximum of 255, the value 16384 has high byte 64, so c is 65 and r is
// 10 + 65 * 100 / 255 = 35. If the preset's parameter runs downwards, r is mirrored to 110 - 35 +
// 10 = 85.
int64_t GenericController::rotationValue(const PresetRef& binding, int64_t value) const {
    auto channel = binding ? binding->getChannel() : nullptr;
    if (!channel) return 0;
    const auto& preset = binding->getFyxPreset();
    int64_t start = preset->getDMXStart(), end = preset->getDMXEnd();
    int64_t low = getMinValue(), high = getMaxValue();
    bool fine = channel->getFYXChannel()->getIsLSB();
    int64_t c = fine ? (value & 255) - 1 : ((value >> 8) & 255) + 1;
    // Equal limits would divide by zero. Multiplying first matters in integer arithmetic, as 65 /
    // 255 alone would be 0.
    int64_t r = high == low ? start : start + c * (end - start) / (high - low);
    // c reaches -1 for a fine byte of 0 and 256 for a coarse byte of 255, so r can overshoot. The
    // bounds are sorted because std::clamp needs the lower one first and a preset's end may lie
    // below its start.
    r = std::clamp(r, std::min(start, end), std::max(start, end));
    return preset->getParamMax() < preset->getParamMin() ? end - r + start : r;
}

void GenericController::appendChannelValues(
    std::vector<std::pair<int64_t, int64_t>>& values) const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    for (const auto& [type, channels] : m_listChannel)
        for (const auto& channel : channels)
            values.emplace_back(channel->getAddress(), channel->getValue());
}

void GenericController::appendPartAddresses(std::vector<const void*>& addresses,
                                            size_t objectSize) const {
    // From its shared count, made in the same block just before it.
    const auto self = reinterpret_cast<intptr_t>(this) - 16;
    // Steps of 64 bytes over the object and the 16 bytes before it: with an objectSize of 200, at
    // takes 0, 64, 128 and 192. The addresses are only collected here, not read through.
    for (size_t at = 0; at < objectSize + 16; at += 64)
        addresses.push_back(reinterpret_cast<const void*>(self + intptr_t(at)));
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    if (!m_listChannel.empty()) addresses.push_back(m_listChannel.data());
    for (const auto& [type, channels] : m_listChannel)
        if (!channels.empty()) addresses.push_back(channels.data());
    if (!m_listChannels.empty()) addresses.push_back(m_listChannels.data());
}

// Sends all channels of the channel map, not only those just written. The channel lock is released
// before the fixture is called.
void GenericController::updateFixture() {
    std::vector<std::pair<int64_t, int64_t>> values;
    appendChannelValues(values);
    if (auto fixture = getFixture()) fixture->setChannelValues(values);
}

void GenericController::setChannelList(const ChannelMap& channels) {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    m_listChannel = channels;
}

void GenericController::addChannel(const LibraryType& type, const Channel::Ref& channel) {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    auto& list = m_listChannel[type];
    if (!containsItem(list, channel)) list.push_back(channel);
}

void GenericController::setPresetList(const PresetMap& presets) {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    m_listPreset = presets;
}

void GenericController::addPreset(const LibraryType& type, const PresetRef& preset) {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    auto& list = m_listPreset[type];
    if (!containsItem(list, preset)) list.push_back(preset);
}

std::vector<Channel::Ref> GenericController::getChannel(const LibraryType& type) const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    const auto* list = m_listChannel.find(type);
    return list ? *list : std::vector<Channel::Ref>{};
}

bool GenericController::hasChannelsOf(const LibraryType& type) const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    return m_listChannel.contains(type);
}

// Looks up several types under a single lock, so no change to the map can fall between them.
// Appends to out without clearing it, in the order of types, and pairs each channel with the
// number given for its type.
void GenericController::gatherChannels(const std::pair<const FYXType*, int64_t>* types,
                                       size_t count,
                                       std::vector<std::pair<Channel::Ref, int64_t>>& out) const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    for (size_t t = 0; t < count; ++t)
        if (const auto* list = m_listChannel.findAt(types[t].first))
            for (const auto& channel : *list) out.emplace_back(channel, types[t].second);
}

std::vector<Channel::Ref> GenericController::getChannels() {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    std::vector<Channel::Ref> all;
    for (const auto& [type, channels] : m_listChannel)
        all.insert(all.end(), channels.begin(), channels.end());
    // Refreshes the list that getListChannels returns; a channel added later does not show up
    // there until this runs again.
    m_listChannels = all;
    return all;
}

std::vector<GenericController::PresetRef> GenericController::getListPreset() const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    std::vector<PresetRef> all;
    for (const auto& [type, presets] : m_listPreset)
        all.insert(all.end(), presets.begin(), presets.end());
    return all;
}

std::vector<GenericController::PresetRef> GenericController::getListPresetByChannel(
    const Channel::Ref& channel) const {
    std::vector<PresetRef> found;
    // getListPreset returns a copy, so the presets are questioned with the lock released. A null
    // channel finds the presets that have none.
    for (const auto& preset : getListPreset())
        if (preset && preset->getChannel() == channel) found.push_back(preset);
    return found;
}

GenericController::ChannelMap GenericController::getChannelMap() const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    return m_listChannel;
}

GenericController::PresetMap GenericController::getPresetMap() const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    return m_listPreset;
}

std::vector<Channel::Ref> GenericController::getListChannels() const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    return m_listChannels;
}

std::vector<Channel::Ref> GenericController::getLockedChannels() const {
    std::lock_guard<std::mutex> lock(m_listChannelsLock);
    return m_lockedChannels;
}

}  // namespace Tarnwick
