/*
 * Provides a device that keeps its shows in a FAT file store, a log of writing progress, and a
 * builder for small shows. A test puts a file manager into store; until then the device reports
 * that interface as unsupported. Erasing goes through the FAT code unless the test asks for a
 * failure, and the mode calls only switch a flag.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "OrbDevices/Qor_NsaForFileManagerDevices.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplateForZuv.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "support/TestDevice.h"

// A Parvo 11A-like model whose show store is a FAT volume over a disk image.
class NsaFatDevice : public TestDevice,
                     public Qor_NsaForFileManagerDevices,
                     public Qor_NsaSpecificationTemplateForZuv<Qor_Parvo11A> {
public:
    // Bases are constructed before members, so store does not exist yet while the base
    // constructors run; they may keep the device pointer but must not ask for the file manager.
    NsaFatDevice()
        : TestDevice("nsa-1"),
          Qor_NsaForFileManagerDevices(this),
          Qor_NsaSpecificationTemplateForZuv<Qor_Parvo11A>(nullptr) {}
    using TestDevice::getInterface;

    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return (type == Qor_InterfaceType_FileManager && store) || type == Qor_InterfaceType_Nsa;
    }
    // Has to agree with isInterfaceSupported: both offer the file manager only while store is set.
    // The returned pointer remains owned by store, so replacing store invalidates it. The cast
    // selects the show interface's part of this object, which has several bases.
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_FileManager && store) return store.get();
        if (type == Qor_InterfaceType_Nsa) return static_cast<Qor_NsaInterface*>(this);
        return TestDevice::getInterface(type);
    }
    bool eraseShow() override {
        // Counted before the outcome is chosen, so a forced failure counts too, although it leaves
        // the stored files untouched.
        ++erases;
        return failErase ? false : eraseShowFatFs();
    }
    bool enterStandAloneMode() override { return standAlone = true; }
    bool leaveStandAloneMode() override { return !(standAlone = false); }
    bool isInStandAloneMode() override { return standAlone; }

    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
    bool standAlone = false;
    bool failErase = false;
    int erases = 0;
};

// Every show progress notice as (value, maximum, text).
struct ProgressLog : Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
    void OnStandAloneWritingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                                     const Qor_WString& text) override {
        // The text is copied, so the log does not depend on the caller's string after the notice.
        // Reading notices are ignored below.
        notices.emplace_back(value, maximum, std::wstring(text));
    }
    void OnStandAloneReadingProgress(const Qor_Device*, uint32_t, uint32_t,
                                     const Qor_WString&) override {}
    std::vector<std::wstring> texts() const {
        std::vector<std::wstring> all;
        for (const auto& notice : notices) all.push_back(std::get<2>(notice));
        return all;
    }
    std::vector<std::tuple<uint32_t, uint32_t, std::wstring>> notices;
};

struct NsaShowDeleter {
    // Contents are released before the show that holds them, and the pointer type below makes this
    // happen on every exit from a test.
    void operator()(Qor_NsaShow* show) const {
        show->deleteAndCleanContents();
        delete show;
    }
};
using NsaShowPtr = std::unique_ptr<Qor_NsaShow, NsaShowDeleter>;

// A show of `scenes` one-step scenes (index 0 upwards) over `channels` channels.
inline NsaShowPtr makeNsaShow(unsigned channels, unsigned scenes, uint32_t waitMs = 40) {
    NsaShowPtr show(new Qor_NsaShow(channels));
    show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp);
    for (unsigned i = 0; i < scenes; ++i) {
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(waitMs);
        // Only channel 0 is set here, to a value that identifies the scene: scene 2 gets 12. The
        // cast wraps from scene 246 on, where 256 becomes 0. At least one channel is needed, as
        // this write happens whatever the count.
        step->setValue(0, static_cast<unsigned char>(10 + i));
        scene->addNsaStep(step);
        show->setScene(i, scene);
    }
    return show;
}
