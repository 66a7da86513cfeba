#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorvane {

class Qor_Interface;
class Qor_NsaScene;
class Qor_NsaTca;
class Qor_NsaZone;

// An NSA show under construction in the library. The library show does not own its
// zones, scenes and rules, so this object remembers what was added and deleteShow()
// deletes the whole tree; releasing the object itself never touches the library.
class Qor_NsaShow {
public:
    // Zone merge modes, the index of setMergeZoneMode().
    enum class MergeZoneMode : uint32_t { Na = 0, Ltp = 1, ZoneOrder = 2, Htp = 3 };
    // The library refuses larger channel counts and keeps the one it had.
    static constexpr uint32_t kMaxChannelCount = 65535;
    static constexpr uint32_t kNewShowChannelCount = 512;

    Qor_NsaShow();
    Qor_NsaShow(const Qor_NsaShow&) = delete;
    Qor_NsaShow& operator=(const Qor_NsaShow&) = delete;

    void setName(const std::string& name);
    void addScene(const Qor_NsaScene& nsaScene);
    void setScene(uint32_t index, const Qor_NsaScene& nsaScene);
    void addSceneInZone(const std::shared_ptr<Qor_NsaScene>& nsaScene,
                        const std::shared_ptr<Qor_NsaZone>& nsaZone, bool isStartScene);
    void addZone(const std::shared_ptr<Qor_NsaZone>& nsaZone);
    void insertZone(uint32_t position, const std::shared_ptr<Qor_NsaZone>& nsaZone);
    void setMergeZoneMode(uint32_t index);
    void setChannelCount(uint32_t count);
    // Five values per channel: type, fade flag, dimmer flag, colour minimum, colour maximum.
    void setAllChannelsSettings(const std::vector<uint32_t>& channelsSettings,
                                int64_t channelNumber);
    void setChannelSettings(uint32_t indexChannel, uint32_t channelType, bool fadeFlag,
                            bool dimmerFlag, uint32_t colorMin, uint32_t colorMax);
    void setChannelType(uint32_t indexChannel, uint32_t channelType);
    void setChannelFadeFlag(uint32_t indexChannel, bool fadeFlag);
    void setChannelDimmerFlag(uint32_t indexChannel, bool dimmerFlag);
    void setChannelColorMin(uint32_t indexChannel, uint32_t colorMin);
    void setChannelColorMax(uint32_t indexChannel, uint32_t colorMax);
    void addTca(const std::shared_ptr<Qor_NsaTca>& nsaTca);
    std::shared_ptr<Qor_NsaTca> addNewTca();
    void reIndexScenes(const Qor_Interface& nsaInterface);
    // Empty path: the XML to the standard output; otherwise into that file.
    void showXML(const std::string& path);
    void deleteShow();

    uint64_t getHandle() const { return _handle; }
    // The channel count the library show holds, as far as this object set it.
    uint32_t getChannelCount() const { return *_channelCount; }
    // Shared with the zones and steps made for the show, so that the lists they hand
    // the library always cover the show's channels.
    std::shared_ptr<const uint32_t> getChannelCountKeeper() const { return _channelCount; }
    const std::vector<std::shared_ptr<Qor_NsaZone>>& getNsaZoneList() const { return _nsaZoneList; }
    const std::vector<std::shared_ptr<Qor_NsaTca>>& getNsaTcaList() const { return _nsaTcaList; }

private:
    uint64_t _handle = 0;
    std::shared_ptr<uint32_t> _channelCount;
    std::vector<std::shared_ptr<Qor_NsaZone>> _nsaZoneList;
    std::vector<std::shared_ptr<Qor_NsaTca>> _nsaTcaList;
};

}  // namespace Qorvane
