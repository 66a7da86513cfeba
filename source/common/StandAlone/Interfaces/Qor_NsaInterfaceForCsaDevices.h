#pragma once

#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"

// A computed-generation device driven through the NSA interface: NSA shows are completed and
// checked against what the binary image can say, converted and written through the device's
// computed interface; everything else goes to the device unchanged. The device's progress
// reaches this interface's listeners.
class Qor_NsaInterfaceForCsaDevices
    : public Qor_NsaInterface,
      public virtual Qor_NsaSpecificationForCsa,
      public virtual Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
public:
    // The device's interface must carry its computed limits.
    explicit Qor_NsaInterfaceForCsaDevices(Qor_DmxComputedStandAloneInterface* csa);
    ~Qor_NsaInterfaceForCsaDevices() override;

    void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step, uint32_t stepCount,
                                     const Qor_WString& text) override;
    bool writeShow(Qor_NsaShow& show, const std::string& directory, bool keepConf) override;
    // Sampled shows have no place in a computed device: 24.
    bool writeShow(const Qor_SsaShow& show, const std::string& directory, bool keepConf) override;
    bool writeShow(const Qor_CsaShow& show, const std::string& directory, bool keepConf) override;
    using Qor_NsaInterface::writeShow;
    bool readProjectFile(const std::string& fileName, std::vector<unsigned char>& content,
                         const std::string& directory) override;
    // A computed device keeps no show map: 19.
    bool readShowMap(std::vector<unsigned char>& content) override;
    bool eraseShow() override;
    bool enterStandAloneMode() override;
    bool leaveStandAloneMode() override;
    bool isInStandAloneMode() override;
    uint64_t getHwMemorySize() override;

private:
    Qor_DmxComputedStandAloneInterface* _csa;
};
