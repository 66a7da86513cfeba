#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

// The computed-show face of devices that keep the binary show in their own memory: the
// whole-image operations go to the device's binary show primitives, and the show's first
// byte tells its format version.
class Qor_CsaForCsaDevices : public virtual Qor_DmxComputedStandAloneInterface {
public:
    Qor_CsaForCsaDevices();
    ~Qor_CsaForCsaDevices() override;

    virtual bool writeBinaryShow(const std::vector<unsigned char>& image) = 0;
    virtual bool readBinaryShow(std::vector<unsigned char>& image) = 0;
    virtual bool readBinaryShow(uint64_t address, void* buffer, size_t length) = 0;

    bool writeShow(const std::vector<unsigned char>& image) override;
    bool readShow(std::vector<unsigned char>& image) override;
    using Qor_DmxComputedStandAloneInterface::readShow;
    using Qor_DmxComputedStandAloneInterface::writeShow;
    // 258, 259, 506 or 511 from the stored first byte; 0 with error 19 for any other.
    int32_t getShowVersionIntoDevice() override;
};
