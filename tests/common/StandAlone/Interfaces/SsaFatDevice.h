/*
 * Runs the show code for file-manager devices against a FAT store that the test puts into the
 * store member. Until then the file manager interface counts as unsupported and requests for it go
 * on to TestDevice. Erasing is counted and passed to the FAT code, while stand-alone mode is a
 * plain flag.
 */
#pragma once

#include <memory>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"
#include "support/TestDevice.h"

// A Drune 1B-like sampled model whose show store is a FAT volume over a disk image.
class SsaFatDevice : public TestDevice,
                     public Qor_SsaForFileManagerDevices,
                     public Qor_SsaSpecificationTemplate<Qor_Drune1B> {
public:
    SsaFatDevice()
        : TestDevice("ssa-1"),
          Qor_SsaForFileManagerDevices(this),
          Qor_SsaSpecificationTemplate<Qor_Drune1B>(Qor_ProductCode(0)) {}
    using TestDevice::getInterface;

    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_FileManager && store;
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        // The device keeps ownership; the caller gets a borrowed pointer.
        if (type == Qor_InterfaceType_FileManager && store) return store.get();
        return TestDevice::getInterface(type);
    }
    bool eraseShow() override {
        ++erases;
        return eraseShowFatFs();
    }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    bool enterStandAloneMode() override { return standAlone = true; }
    // The assignment yields false, so the negation reports success.
    bool leaveStandAloneMode() override { return !(standAlone = false); }
    bool isInStandAloneMode() override { return standAlone; }

    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
    bool standAlone = false;
    int erases = 0;
};
