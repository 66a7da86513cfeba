#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"

// What the program does next with a computed show it read, for the fuzz entries that read one.

// A computed-generation device of either layout and byte order, numbering its scenes from 1.
struct CsaFuzzDevice : Qor_CsaSpecification {
    StandAloneType getStandAloneType() const override { return StandAloneCsa; }
    uint64_t getMaxShowSize() const override { return memory; }
    uint32_t getMaxSceneCount() const override { return 2000; }
    uint32_t getMaxTimeTriggerCount() const override { return 255; }
    uint32_t getMaxChannelCount() const override { return 1024; }
    uint32_t getMaxPortTriggerCount() const override { return 0xFF; }
    Endianness getEndianness() const override { return order; }
    Qor_SceneIndex* createSceneIndex() const override { return new Qor_SimpleSceneIndex(2000); }
    bool supportEraseShow() const override { return true; }
    uint32_t getCsaVersion() const override { return version; }
    ShowVersion getShowVersionNeedByDevice() const override { return ShowVersion(256 + version); }
    bool hasBlackOutScene() const override { return blackout; }
    bool canMemoriseLastPlayedScene() const override { return true; }
    Endianness order = Qor_LittleEndian;
    uint32_t version = 3;
    uint64_t memory = 1u << 20;
    bool blackout = true;
};

// A show of any kind owns its scenes only through deleteAndCleanContents.
struct CsaFuzzShowDeleter {
    void operator()(Qor_Show* show) const {
        show->deleteAndCleanContents();
        delete show;
    }
};
using CsaFuzzShowPtr = std::unique_ptr<Qor_CsaShow, CsaFuzzShowDeleter>;

// A computed show's scenes, sampled in ticks from the start and across a loop, as a preview plays
// them.
inline void csaFuzzSample(const Qor_CsaShow& show) {
    std::vector<unsigned char> values(show.getChannelsCount());
    for (const auto& [number, scene] : show) {
        if (!scene || scene->getStepsCount() == 0) continue;
        const uint64_t cycle = scene->getDurationCycle();
        for (uint64_t t : {uint64_t(0), cycle / 3, cycle, cycle + 40, 2 * cycle + 7}) {
            scene->getValuesAt(values.data(), t);
            if (!values.empty()) scene->getValueAt(values.size() - 1, t);
        }
        scene->getDurationInTick();
        scene->getFirstAffectedChannel();
        scene->getLastAffectedChannel();
    }
}

// An image written for a device, read back as the device reads it: it must read, and what it
// reads is sampled.
inline void csaFuzzReadBack(const std::vector<unsigned char>& image, const CsaFuzzDevice& device) {
    CsaFuzzShowPtr back(new Qor_CsaShow(1, 1));
    if (!back->loadFromByteArray(image, device, 0)) __builtin_trap();
    csaFuzzSample(*back);
}

// The show written as a device image in both layouts and both byte orders, as a device is
// written, within a small memory; each image a device took reads back. The layout-2 export widens
// an odd channel count, as for a device.
inline void csaFuzzWriteImages(Qor_CsaShow& show) {
    for (uint32_t version : {3u, 2u})
        for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
            CsaFuzzDevice device;
            device.version = version;
            device.order = order;
            device.memory = 1u << 16;
            if (!device.checkShow(show) || show.getMemorySize(device) > device.memory) continue;
            std::vector<unsigned char> image;
            if (!show.exportToByteArray(image, device) || image.size() > device.memory) continue;
            csaFuzzReadBack(image, device);
        }
}
