#pragma once

#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"

// A sampled-generation device driven through the NSA interface: NSA shows are completed and
// checked against what a sampled show can say, converted at 25 Hz and written through the
// device's sampled interface, then the show's device settings go to the model; everything
// else goes to the device unchanged. The device's progress reaches this interface's
// listeners.
class Qor_NsaInterfaceForSsaDevices
    : public Qor_NsaInterface,
      public virtual Qor_NsaSpecificationForSsa,
      public virtual Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
public:
    static constexpr unsigned ConversionFrequency = 25;

    explicit Qor_NsaInterfaceForSsaDevices(Qor_DmxSampledStandAloneInterface* ssa);
    ~Qor_NsaInterfaceForSsaDevices() override;

    void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    bool writeShow(Qor_NsaShow& show, const std::string& directory, bool keepConf) override;
    bool writeShow(Qor_SsaShow& show, const std::string& directory, bool keepConf) override;
    // Computed shows are not written through this interface: 24.
    bool writeShow(const Qor_CsaShow& show, const std::string& directory, bool keepConf) override;
    using Qor_NsaInterface::writeShow;
    bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                         const std::string& directory) override;
    bool readShowMap(std::vector<unsigned char>& content) override;
    // What the last write left, as the device's sampled writer tells it; the previous show
    // when the show was refused before it reached the device.
    WriteLeft lastWriteLeft() const override;
    bool eraseShow() override;
    bool enterStandAloneMode() override;
    bool leaveStandAloneMode() override;
    bool isInStandAloneMode() override;
    uint64_t getHwMemorySize() override;

    Qor_DmxSampledStandAloneInterface* getSampledInterface() const { return _ssa; }

private:
    Qor_DmxSampledStandAloneInterface* _ssa;
    // Set when the last write was refused before the device's writer was asked.
    bool _refusedHere = false;
};
