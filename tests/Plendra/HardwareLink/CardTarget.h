#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestBus.h"
#include "support/ToolRun.h"

namespace Plendra::PlayWriteTest {

// An NSA device whose show lives on a FAT card image ("Show1/conf.ini" on it), on a test
// bus and reached only through the app-facing objects: the device a writer writes into.
struct CardTarget {
    inline static const std::string kConf = "[Show]\nStartup=1\n";

    // A fatal failure when the card cannot be made or the device not opened.
    void insertCard() {
        Qor_initCWrapper();
        started = true;
        image = dir.file("card.img");
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        const std::string conf = dir.file("conf.ini");
        Qor_ToolRunner::writeFile(conf, Qor_ToolRunner::Bytes(kConf.begin(), kConf.end()));
        bool ok = false;
        Qor_FatImage::mtools("mmd", image, "::/Show1", &ok);
        ASSERT_TRUE(ok);
        Qor_FatImage::mtools("mcopy", image, Qor_FatImage::quote(conf) + " ::/Show1/conf.ini", &ok);
        ASSERT_TRUE(ok);
        card = new NsaFatDevice;
        disk = new Qor_FileDisk(image, 512);
        card->store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
        bus.addDevice(card);
        device = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(card)));
        ASSERT_TRUE(device->open(true));
    }
    void removeCard() {
        if (device) device->destroyDevice();
        device.reset();
        Qorvane::Qor_DeviceCache::takeAll();
        if (started) Qor_finalizeCWrapper();
        started = false;
    }
    // Fills the card with a file of its own until `bytes` are left free.
    void leaveFree(uint64_t bytes) {
        bool counted = false;
        const uint64_t free = card->store->getFreeBytesCount(&counted);
        ASSERT_TRUE(counted);
        ASSERT_GT(free, bytes);
        card->store->unmount();
        const std::string filler = dir.file("filler.bin");
        runTool("truncate -s " + std::to_string(free - bytes) + " " + Qor_FatImage::quote(filler));
        bool ok = false;
        Qor_FatImage::mtools("mcopy", image, Qor_FatImage::quote(filler) + " ::/filler.bin", &ok);
        ASSERT_TRUE(ok);
    }
    void emptyCard() {
        card->store->unmount();
        Qor_FatImage::mtools("mdel", image, "::/filler.bin");
    }

    bool started = false;
    Qor_ToolRunner::TempDir dir;
    std::string image;
    TestBus bus;
    NsaFatDevice* card = nullptr;  // owned by the bus
    Qor_FileDisk* disk = nullptr;  // owned by the card's store
    std::shared_ptr<Qorvane::Qor_Device> device;
};

}  // namespace Plendra::PlayWriteTest
