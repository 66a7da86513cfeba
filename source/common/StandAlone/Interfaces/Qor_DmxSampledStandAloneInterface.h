#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Runtime/Qor_System.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"

class Qor_SsaShow;
class Qor_NsaShow;

// The stand-alone interface of sampled-generation devices: SSA show checks and writing, the
// stored show map, and the hand-over of an NSA show's device settings.
class Qor_DmxSampledStandAloneInterface : public Qor_DmxComputedStandAloneInterface,
                                          public virtual Qor_SsaSpecification {
public:
    Qor_DmxSampledStandAloneInterface();
    ~Qor_DmxSampledStandAloneInterface() override;

    std::string getInterfaceName() const override { return "DMX512 Sampled Stand-Alone"; }
    bool writeShow(const std::vector<unsigned char>& image) override;
    using Qor_DmxComputedStandAloneInterface::writeShow;
    bool readShow(std::vector<unsigned char>& image) override;
    bool readShow(Qor_CsaShow& show) override;
    // Always 512 with error 24: sampled devices keep no show version to migrate from.
    int32_t getShowVersionIntoDevice() override;
    // The identifier of the stored show, from its show map; false without one.
    virtual bool getCurrentUuid(Qor_System::UuidRfc4122& uuid);
    // The identifier element of a show map; false without one (no error), 28 when unreadable.
    static bool uuidFromShowMap(const std::vector<unsigned char>& bytes,
                                Qor_System::UuidRfc4122& uuid);

    // Whether an SSA show fits the device; false with the first failing check's error.
    virtual bool checkShow(const Qor_SsaShow& show) const;
    // The computed-show check as sampled devices apply it.
    bool checkShow(const Qor_CsaShow& show) const override;
    virtual bool writeShow(Qor_SsaShow& show, const std::string& directory, bool keepConf) = 0;
    // Attach the content under the name unless the show already carries it, then write.
    virtual bool writeShowAndProjectFile(Qor_SsaShow& show, const std::string& fileName,
                                         std::istream& content, const std::string& directory,
                                         bool keepConf);
    virtual bool writeShowAndProjectFile(Qor_SsaShow& show, const std::string& fileName,
                                         const std::vector<unsigned char>& content,
                                         const std::string& directory, bool keepConf);
    virtual bool readShowMap(std::vector<unsigned char>& bytes) = 0;
    // Models that keep device-level settings of an NSA show write them; none here.
    virtual bool writeSettingsForNsaShow(const Qor_NsaShow& show);
    // Whether the model can take the show's device-level settings, asked before the show is
    // written so that a refusal leaves the stored show alone; true here.
    virtual bool checkSettingsForNsaShow(const Qor_NsaShow& show) const;
    // What the last writeShow left on the device, in the codes of the NSA interface's
    // WriteLeft (0: not told, here); writers that keep track answer it.
    virtual uint8_t showWriteLeft() const { return 0; }
};
