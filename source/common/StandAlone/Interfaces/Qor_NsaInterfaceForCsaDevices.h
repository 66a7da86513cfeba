#pragma once

#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"

class Qor_CsaForCsaDevices;
class Qor_OrbSettingsInterface;

// A computed-generation device driven through the NSA interface: NSA shows are completed and
// checked against what the binary image can say, converted and written through the device's
// computed interface; everything else goes to the device unchanged. The device's progress
// reaches this interface's listeners.
class Qor_NsaInterfaceForCsaDevices
    : public Qor_NsaInterface,
      public virtual Qor_NsaSpecificationForCsa,
      public virtual Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
public:
    // The device's interface must carry its computed limits; the settings and the start-scene
    // part may be null (no settings are carried then).
    explicit Qor_NsaInterfaceForCsaDevices(Qor_DmxComputedStandAloneInterface* csa,
                                           Qor_OrbSettingsInterface* settings = nullptr,
                                           Qor_CsaForCsaDevices* startScenes = nullptr);
    ~Qor_NsaInterfaceForCsaDevices() override;

    void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    bool writeShow(Qor_NsaShow& show, const std::string& directory, bool keepConf) override;
    // Sampled shows have no place in a computed device: 24.
    bool writeShow(Qor_SsaShow& show, const std::string& directory, bool keepConf) override;
    bool writeShow(const Qor_CsaShow& show, const std::string& directory, bool keepConf) override;
    using Qor_NsaInterface::writeShow;
    bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                         const std::string& directory) override;
    // A computed device keeps no show map: 19.
    bool readShowMap(std::vector<unsigned char>& content) override;
    // What the last write left: the previous show when nothing reached the show memory, the
    // new one when it was written whole, no whole show when the memory took part of it.
    WriteLeft lastWriteLeft() const override;
    bool eraseShow() override;
    bool enterStandAloneMode() override;
    bool leaveStandAloneMode() override;
    bool isInStandAloneMode() override;
    uint64_t getHwMemorySize() override;

    // The show's start scene (version 258 only) and RGBW mode into settings 9 or 32 and 10,
    // each written only when it differs; stored when one changed.
    bool writeSettingsForNsaShow(const Qor_NsaShow& show, int32_t version);

    static constexpr uint32_t StartSceneItem = 9;
    static constexpr uint32_t RgbWItem = 10;
    static constexpr uint32_t StartSceneListItem = 32;

private:
    // What the settings step would refuse, found before the show is written.
    bool pCheckSettings(const Qor_NsaShow& show, int32_t version) const;
    // What the device's write left, from its result and whether it reached the memory.
    WriteLeft pLeftBy(bool written) const;

    Qor_DmxComputedStandAloneInterface* _csa;
    Qor_OrbSettingsInterface* _settings;
    Qor_CsaForCsaDevices* _startScenes;
    WriteLeft _left = WriteLeftNotTold;
};
