#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_WString.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"

class Qor_CsaShow;
class Qor_Device;
class Qor_SceneIndex;

// The stand-alone show interface every generation shares: show progress listeners, the
// default project folder and the show operations a device answers. Its limits class
// (Qor_CsaSpecification) is a virtual base, shared with the model's template, so the interface
// answers the limits.
class Qor_DmxComputedStandAloneInterface : public virtual Qor_CsaSpecification,
                                           public Qor_ApiObject,
                                           public Qor_Interface {
public:
    // Progress of a show write or read, on the working thread; a stage is step 0 of 0.
    class CallBackOnProgress : public Qor_Listener {
    public:
        virtual void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step,
                                                 uint32_t stepCount, const Qor_WString& text) = 0;
        virtual void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step,
                                                 uint32_t stepCount, const Qor_WString& text) = 0;
    };

    Qor_DmxComputedStandAloneInterface();
    ~Qor_DmxComputedStandAloneInterface() override;

    std::string getInterfaceName() const override { return "DMX512 Computed Stand-Alone"; }

    // RGBW fixtures' choice: 0 "Optimize Color Quality", 1 "Optimize Lumen Output".
    enum RgbWMode : int32_t { RgbW_OptimizeColorQuality = 0, RgbW_OptimizeLumenOutput = 1 };
    // The named value of a mode; an empty value for any other mode.
    static Qor_Variant rgbWModeWithName(int32_t mode);
    static std::list<Qor_Variant> RgbWModeValues();

    // The folder every show write passes: "Show1".
    static const std::string& DefaultProjectDirectory();

    virtual uint64_t getHwMemorySize() = 0;
    virtual bool writeShow(const std::vector<unsigned char>& image) = 0;
    virtual bool writeShow(const Qor_CsaShow& show, const std::string& directory,
                           bool keepConf) = 0;
    virtual bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                                 const std::string& directory) = 0;
    virtual bool readShow(std::vector<unsigned char>& image) = 0;
    virtual bool readShow(Qor_CsaShow& show) = 0;
    virtual bool eraseShow() = 0;
    virtual bool writeEmptyShow() = 0;
    virtual bool writeDemoShow() = 0;
    virtual bool enterStandAloneMode() = 0;
    virtual bool leaveStandAloneMode() = 0;
    virtual bool isInStandAloneMode() = 0;
    virtual int32_t getShowVersionIntoDevice() = 0;

    // The demonstration shows of the device's limits, written into "Show1".
    bool writeDemoShow_8_Scenes();
    bool writeDemoShow_6_Scenes();

    // The device's computed-show limits: the interface itself.
    const Qor_CsaSpecification* getCsaSpecification() const { return this; }
    // Steps that fit the show memory for a show of that many channels and scenes; 0 for
    // non-computed versions (error 19 for sampled ones).
    uint64_t getMaxStepCount(uint32_t channelCount, uint32_t sceneCount);

    // Null is ignored; listeners are called in the order they were added.
    void addCallBackOnProgress(CallBackOnProgress* listener);
    void removeCallBackOnProgress(CallBackOnProgress* listener);
    void emitWritingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                             const Qor_WString& text);
    void emitReadingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                             const Qor_WString& text);

    // Whether the last show write sent bytes into the device's show memory, which takes them
    // over the show it held: a write that failed after that leaves no whole show. Writers
    // that tell begin each write with beginShowWrite; their transports call
    // noteShowMemoryReached before the first bytes go.
    enum class MemoryReached : uint8_t { NotTold, No, Yes };
    MemoryReached lastWriteReachedMemory() const { return _memoryReached; }
    void beginShowWrite() { _memoryReached = MemoryReached::No; }
    void noteShowMemoryReached() {
        if (_memoryReached == MemoryReached::No) _memoryReached = MemoryReached::Yes;
    }

private:
    bool pWriteDemoShow(Qor_CsaShow* (*build)(Qor_SceneIndex&, uint32_t));

    Qor_ListenerManager<CallBackOnProgress> _progressListeners;
    MemoryReached _memoryReached = MemoryReached::NotTold;
};
