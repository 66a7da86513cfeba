#pragma once

#include <set>
#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

// Ten scenes a page, numbered from 1.
class TenPerPage : public Qor_SimpleSceneIndex {
public:
    TenPerPage() : Qor_SimpleSceneIndex(1000) {}
    uint32_t getPageForScene(unsigned index) const override { return index / 10; }
};

// A sampled device whose limits the test sets; its show write goes to a memory writer.
class TestSampledDevice : public Qor_DmxSampledStandAloneInterface {
public:
    StandAloneType getStandAloneType() const override { return StandAloneSsa; }
    uint64_t getMaxShowSize() const override { return 1u << 20; }
    uint32_t getMaxSceneCount() const override { return scenes; }
    uint32_t getMaxTimeTriggerCount() const override { return timeTriggers; }
    uint32_t getMaxChannelCount() const override { return channels; }
    uint32_t getMaxPortTriggerCount() const override { return 0xFF; }
    Endianness getEndianness() const override { return Qor_LittleEndian; }
    Qor_SceneIndex* createSceneIndex() const override {
        return makesIndex ? new TenPerPage() : nullptr;
    }
    bool supportEraseShow() const override { return true; }
    bool hasBlackOutScene() const override { return false; }
    bool canMemoriseLastPlayedScene() const override { return false; }
    uint16_t getMaxSceneCountPerPage() const override { return 10; }
    uint16_t getMaxPageCount() const override { return pages; }
    uint16_t getMaxZoneCount() const override { return zones; }
    int getSupportedFileVersion() const override { return fileVersion; }
    std::set<uint32_t> getSupportedFrequencies() const override { return {25}; }
    bool isEmptyPageOrSceneAllowed() const override { return emptyAllowed; }
    int getMaxExtraColorCount() const override { return 0; }

    uint64_t getHwMemorySize() override { return 1u << 20; }
    bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
    bool readProjectFile(const std::string&, std::vector<unsigned char>&,
                         const std::string&) override {
        return false;
    }
    bool eraseShow() override { return true; }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    bool enterStandAloneMode() override { return true; }
    bool leaveStandAloneMode() override { return true; }
    bool isInStandAloneMode() override { return false; }
    bool writeShow(Qor_SsaShow& show, const std::string&, bool) override {
        return checkShow(show) && show.writeShow(writer, *this);
    }
    bool readShowMap(std::vector<unsigned char>& bytes) override {
        bytes.assign(showMap.begin(), showMap.end());
        return hasShowMap;
    }

    uint32_t scenes = 20, timeTriggers = 2, channels = 8;
    uint16_t pages = 3, zones = 2;
    int fileVersion = 3;
    bool makesIndex = true, emptyAllowed = false, hasShowMap = true;
    std::string showMap;
    Qor_MemoryWriter writer;
};
