#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CsaShowFuzzSteps.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetShowMap.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

// What the program does next with a network show it read, for a device of the sampled
// generation: the show is converted at 25 Hz, sampled into frames and written as the device's
// files, which are read back as the program reads them.

// A sampled device of model M whose card is memory; a file version other than 0 replaces the
// model's, for the layout no model of the library writes.
using SsaFuzzFiles = std::map<std::string, std::vector<unsigned char>>;

template <typename M>
class SsaFuzzDevice : public virtual Qor_DmxSampledStandAloneInterface,
                      public virtual Qor_SsaSpecificationTemplate<M> {
public:
    SsaFuzzDevice() : Qor_SsaSpecificationTemplate<M>(Qor_ProductCode(0)) {}

    int getSupportedFileVersion() const override {
        return fileVersion ? fileVersion
                           : Qor_SsaSpecificationTemplate<M>::getSupportedFileVersion();
    }
    using Qor_DmxSampledStandAloneInterface::writeShow;
    uint64_t getHwMemorySize() override { return this->getMaxShowSize(); }
    bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
    bool writeShow(Qor_SsaShow& show, const std::string&, bool) override {
        if (!checkShow(show)) return false;
        Qor_MemoryWriter written;
        if (!show.writeShow(written, *this)) return false;
        card = written.getFiles();
        return true;
    }
    bool readProjectFile(const std::string& name, std::vector<unsigned char>& content,
                         const std::string&) override {
        const auto found = card.find(name);
        if (found == card.end()) return false;
        content = found->second;
        return true;
    }
    bool readShowMap(std::vector<unsigned char>& bytes) override {
        return readProjectFile("show_map.xml", bytes, "Show1");
    }
    bool eraseShow() override {
        card.clear();
        return true;
    }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    bool enterStandAloneMode() override { return true; }
    bool leaveStandAloneMode() override { return true; }
    bool isInStandAloneMode() override { return false; }

    int fileVersion = 0;
    SsaFuzzFiles card;
};

using SsaFuzzShowPtr = std::unique_ptr<Qor_SsaShow, CsaFuzzShowDeleter>;

inline void ssaFuzzCheck(bool condition) {
    if (!condition) __builtin_trap();
}

inline uint32_t ssaFuzzAt(const std::vector<unsigned char>& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size && at + i < bytes.size(); ++i)
        value |= uint32_t(bytes[at + i]) << 8 * i;
    return value;
}

// A scene's value file read back: records of a 16-bit repeat and one frame of every channel,
// as many as its parameter file says, covering every sample the scene has; each frame holds the
// values the scene gives at its time without the writer's sampling cache.
inline void ssaFuzzReadScene(const SsaFuzzFiles& card, uint64_t number,
                             const Qor_AbstractSsaScene& scene, unsigned version, size_t channels) {
    const std::string base = "Scene_" + std::to_string(number);
    const auto valueFile = card.find(base + ".sdv");
    const auto parameterFile = card.find(base + (version <= 2 ? ".sdp" : ".sdp2"));
    ssaFuzzCheck(valueFile != card.end() && parameterFile != card.end());
    const std::vector<unsigned char>& values = valueFile->second;
    const std::vector<unsigned char>& header = parameterFile->second;
    const size_t record = channels + 2;
    ssaFuzzCheck(values.size() % record == 0);
    // The static blocks have a fixed size; the later files give the channels, the page and a
    // name of the length they announce.
    const size_t steps = version <= 2 ? (version == 1 ? 512 : 1024) : 4;
    if (version <= 2)
        ssaFuzzCheck(header.size() == (version == 1 ? 540u : 1056u));
    else
        ssaFuzzCheck(header.size() >= 20 && header.size() == 20 + ssaFuzzAt(header, 16, 2) &&
                     header.back() == 0 && ssaFuzzAt(header, 14, 2) == channels &&
                     int(ssaFuzzAt(header, 18, 2)) == scene._getAffectedPageIndex());
    ssaFuzzCheck(ssaFuzzAt(header, steps, 4) == values.size() / record);
    std::vector<unsigned char> expected(channels);
    uint64_t sample = 0;
    const uint32_t frequency = scene._frequency();
    // The plain walk looks for the step of every sample: some 64 samples a scene keep it quick.
    const uint64_t stride = scene.getSampleCount() / 64 + 1;
    for (size_t at = 0; at < values.size(); at += record) {
        const uint32_t repeat = ssaFuzzAt(values, at, 2);
        ssaFuzzCheck(repeat > 0);
        for (uint32_t r = 0; r < repeat; ++r, ++sample) {
            if (sample % stride != 0) continue;
            std::fill(expected.begin(), expected.end(), 0);
            if (!expected.empty()) scene.getValuesAt(expected.data(), sample * 1000 / frequency);
            ssaFuzzCheck(
                std::equal(expected.begin(), expected.end(), values.begin() + long(at + 2)));
        }
    }
    ssaFuzzCheck(sample == scene.getSampleCount());
}

// The page and zone files of the later versions: a page counts the scenes on it and names its
// zone, a zone gives one byte for every channel, each with a name of the length it announces.
inline void ssaFuzzReadPagesAndZones(const SsaFuzzFiles& card, const Qor_SsaShow& show,
                                     size_t channels) {
    for (unsigned p = 0; p < show.getPagesCount(); ++p) {
        const Qor_SsaPage* page = show.getPage(p);
        const auto file = card.find("page_" + std::to_string(p) + ".sdp2");
        ssaFuzzCheck((file != card.end()) == (page != nullptr));
        if (!page) continue;
        size_t scenes = 0;
        for (const auto& [number, scene] : show)
            scenes += scene && scene->getAffectedPage() == page;
        const std::vector<unsigned char>& bytes = file->second;
        ssaFuzzCheck(bytes.size() >= 12 && bytes.size() == 12 + ssaFuzzAt(bytes, 10, 2) &&
                     ssaFuzzAt(bytes, 6, 2) == scenes &&
                     ssaFuzzAt(bytes, 8, 2) == show.getIndexOfZone(page->getAffectedZone()));
    }
    for (unsigned z = 0; z < show.getZonesCount(); ++z) {
        const auto file = card.find("zone_" + std::to_string(z) + ".sdp2");
        ssaFuzzCheck((file != card.end()) == (show.getZone(z) != nullptr));
        if (file == card.end()) continue;
        const std::vector<unsigned char>& bytes = file->second;
        ssaFuzzCheck(bytes.size() >= 6 && bytes.size() == 6 + channels + ssaFuzzAt(bytes, 4, 2));
    }
}

// The files of a written show read back: the show map as the program finds the stored show's
// identifier and its zones, and every scene's frames.
inline void ssaFuzzReadBack(Qor_DmxSampledStandAloneInterface& device, const SsaFuzzFiles& card,
                            const Qor_SsaShow& show, unsigned version) {
    Qor_System::UuidRfc4122 uuid{};
    ssaFuzzCheck(device.getCurrentUuid(uuid));
    std::vector<unsigned char> map;
    ssaFuzzCheck(device.readShowMap(map));
    Qor_OrbNetShowMap::Zones zones;
    Qor_OrbNetShowMap::ZoneNames names;
    ssaFuzzCheck(Qor_OrbNetShowMap::parseSsa(map, zones, names));
    size_t listed = 0;
    for (const auto& [zone, scenes] : zones) listed += scenes.size();
    ssaFuzzCheck(listed == show.getSceneCount());
    // Version 1 plays an even channel count.
    const size_t channels =
        size_t(show.getChannelsCount() + (version == 1 ? show.getChannelsCount() % 2 : 0));
    const auto parameters = card.find(version <= 2 ? "Show.sdp" : "Show.sdp2");
    ssaFuzzCheck(parameters != card.end());
    if (version >= 3)
        ssaFuzzCheck(ssaFuzzAt(parameters->second, 6, 2) == channels &&
                     ssaFuzzAt(parameters->second, 8, 2) == show.getZonesCount() &&
                     ssaFuzzAt(parameters->second, 10, 2) == show.getPagesCount());
    for (const auto& [number, scene] : show)
        if (scene && scene->isValid()) ssaFuzzReadScene(card, number, *scene, version, channels);
    if (version >= 3) ssaFuzzReadPagesAndZones(card, show, channels);
}

// Frames a written show holds, channels included, against the bound of one input's sampling:
// sampling cost grows with a show's length.
inline bool ssaFuzzSmall(const Qor_SsaShow& show) {
    constexpr uint64_t MaxFrameBytes = uint64_t(1) << 16;
    uint64_t total = 0;
    for (const auto& [number, scene] : show)
        if (scene && scene->isValid()) {
            const uint64_t samples = scene->getSampleCount();
            if (samples > MaxFrameBytes) return false;
            total += samples * (show.getChannelsCount() + 3);
        }
    return total <= MaxFrameBytes;
}

// The network show written to a sampled device of model M, numbered as the device numbers
// scenes, through the device's network-show adapter as the program writes it; shows of more
// frames than the bound are left out. True when the device took the show.
template <typename M>
bool ssaFuzzWrite(Qor_NsaShow& show, int fileVersion = 0) {
    SsaFuzzDevice<M> device;
    device.fileVersion = fileVersion;
    Qor_NsaInterfaceForSsaDevices adapter(&device);
    std::unique_ptr<Qor_SceneIndex> index(adapter.createSceneIndex());
    if (!index || !show.reIndexScenes(index.get()) || !adapter.addDefault(show)) return false;
    SsaFuzzShowPtr expected(
        show.exportToSsaShow(*index, Qor_NsaInterfaceForSsaDevices::ConversionFrequency));
    if (!expected || !ssaFuzzSmall(*expected)) return false;
    if (!adapter.writeShow(show, "Show1", false)) return false;
    ssaFuzzReadBack(device, device.card, *expected, unsigned(device.getSupportedFileVersion()));
    return true;
}

// A computed show written to a sampled device of model M as the device converts one: each
// scene viewed on the page the device's index gives it, at 25 Hz.
template <typename M>
bool ssaFuzzWriteComputed(const Qor_CsaShow& show) {
    SsaFuzzDevice<M> device;
    std::unique_ptr<Qor_SceneIndex> index(device.createSceneIndex());
    if (!index) return false;
    SsaFuzzShowPtr converted(new Qor_SsaShow(show, *index, 25));
    index.reset();
    // The device refuses a show with scenes its index has no place for.
    if (converted->getScenesLeftOut() != 0 || !ssaFuzzSmall(*converted) ||
        !device.writeShow(*converted, "Show1", false))
        return false;
    ssaFuzzReadBack(device, device.card, *converted, unsigned(device.getSupportedFileVersion()));
    return true;
}
