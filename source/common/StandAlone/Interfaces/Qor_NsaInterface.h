#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"

class Qor_NsaShow;

// The interface through which an NSA show is written into a device. Its limits class
// (Qor_NsaSpecification) is a virtual base shared with the device's model template, so the
// interface also answers the device's limits. Writing, erasing and stand-alone mode are left to the
// implementations.
class Qor_NsaInterface : public Qor_DmxSampledStandAloneInterface,
                         public virtual Qor_NsaSpecification {
public:
    Qor_NsaInterface();
    ~Qor_NsaInterface() override;

    std::string getInterfaceName() const override { return "New Stand Alone"; }

    // Image and CSA-show transfers mean nothing to an NSA device: usage errors.
    bool writeShow(const std::vector<unsigned char>& image) override;
    bool readShow(std::vector<unsigned char>& image) override;
    bool readShow(Qor_CsaShow& show) override;
    // No show version is read from an NSA device: a usage error, and 512.
    int32_t getShowVersionIntoDevice() override;

    bool writeEmptyShow() override;
    bool writeDemoShow() override;

    using Qor_DmxSampledStandAloneInterface::writeShow;
    // Completes the show (addDefault), checks it (checkNsaShow) and writes it into the
    // folder; with keepConf the folder's "conf.ini" survives the erase of the old show.
    virtual bool writeShow(Qor_NsaShow& show, const std::string& directory, bool keepConf) = 0;

private:
    void pLogUsage(const char* method, const char* text) const;
};
