/*
 * Runs the computed-show code against a byte vector: writing an image replaces the vector, and
 * reading returns all of it or a range. Limits come from the inherited specification fields, which
 * a test may change at any time.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "common/StandAlone/CsaTestSpecification.h"

// A computed-show device whose show memory is a byte vector.
class MemoryCsaDevice : public Qor_CsaForCsaDevices, public TestCsaSpecification {
public:
    // Qor_Object is a virtual base, so this most derived class has to construct it itself.
    MemoryCsaDevice() : Qor_Object("MemoryCsaDevice") {}
    uint64_t getHwMemorySize() override { return memory; }
    bool writeBinaryShow(const std::vector<unsigned char>& image) override {
        ++writes;
        stored = image;
        return true;
    }
    bool readBinaryShow(std::vector<unsigned char>& image) override {
        image = stored;
        return true;
    }
    bool readBinaryShow(uint64_t address, void* buffer, size_t length) override {
        // The address is tested first so that the subtraction cannot wrap, and no sum is formed
        // that could overflow. With 10 bytes stored, address 8 allows length 2 but not 3.
        if (address > stored.size() || length > stored.size() - address) {
            Qor_Object::setErrorD(Qor_Error_Qor_ShowLoadFailed, std::string());
            return false;
        }
        std::memcpy(buffer, stored.data() + address, length);
        return true;
    }
    bool enterStandAloneMode() override { return standAlone = true; }
    // The assignment yields false and the negation turns it into true, so leaving reports success
    // just as entering does.
    bool leaveStandAloneMode() override { return !(standAlone = false); }
    bool isInStandAloneMode() override { return standAlone; }
    std::string getInterfaceName() const override { return "DMX512 Computed Stand-Alone"; }

    std::vector<unsigned char> stored;
    int writes = 0;
    bool standAlone = false;
};
