/*
 * Sets up Parvo 7A and 7B devices on a scripted USB transfer for the tests of both models. The
 * device fixture provisions the secrets, fills a configuration record, scripts the replies and the
 * file store, and creates the device last; tests then open it and compare the logged requests and
 * stored files with that record. The device classes used are thin subclasses of the real models in
 * which a restart, and for the 7B the network lookup, is counted and answered locally. The
 * expected default record and the decrypted frames come from python3 and openssl, so the library
 * is not checked against itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7A.h"
#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7BUsb.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"
#include "support/Usb/UsbStoragePeers.h"

using Bytes = Qor_ToolRunner::Bytes;

// Copies the object as it lies in memory, padding included and in the host's byte order, so it
// suits plain record types and integers, not types that own memory.
template <class T>
Bytes bytesOf(const T& value) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(begin, begin + sizeof value);
}

// Restarts counted instead of going through the bootloader (not the point here).
struct RestartCounter {
    int restarts = 0;
    bool restartOk = true;
    // The configuration is marked dirty whether or not the restart succeeds. With restartOk false
    // the caller gets false and a communication error.
    bool restart(Qor_OrbDevice& device) {
        ++restarts;
        device.setConfigDirty();
        if (restartOk) return true;
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
};

class Parvo7ALeaf : public Qor_Parvo7A {
public:
    // Virtual bases are constructed by the most derived class, so this list must name them itself;
    // what Qor_Parvo7A passes to them is ignored here. Qor_Object gets the model's own name, not
    // that of this subclass.
    explicit Parvo7ALeaf(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("Qor_Parvo7A"),
          Qor_OrbUsbDevice(transfer, nullptr),
          Qor_OrbRtc(this),
          Qor_SsaForFileManagerDevices(this),
          Qor_SsaSpecificationTemplate<Qor_Parvo7A>(this),
          Qor_Parvo7A(transfer, nullptr) {}
    RestartCounter counter;

protected:
    bool pRestart(bool, bool) override { return counter.restart(*this); }
};

// The lookup on the network is answered here; the device's state during it is kept.
class Parvo7BLeaf : public Qor_Parvo7BUsb {
public:
    explicit Parvo7BLeaf(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("Qor_Parvo7BUsb"),
          Qor_SsaSpecificationTemplate<Qor_Parvo7B>(this),
          Qor_OrbUsbDevice(transfer, nullptr),
          Qor_OrbRtc(this),
          Qor_SsaForFileManagerDevices(this),
          Qor_UsbEthernetInterface(this),
          Qor_Parvo7BUsb(transfer, nullptr) {}
    RestartCounter counter;
    bool found = true;
    int lookUps = 0;
    bool openDuringLookUp = false;
    std::function<void()> duringLookUp;

protected:
    bool pRestart(bool, bool) override { return counter.restart(*this); }
    bool pLookUpOnNetwork(uint64_t* replyTimeUs) override {
        ++lookUps;
        // Taken before the hook runs, so a hook that opens or closes the device does not alter
        // what is recorded.
        openDuringLookUp = isOpen() || isCommunicationOpen();
        if (duringLookUp) duringLookUp();
        // The reply time is filled in even when found is false; the return value and the time-out
        // error decide the outcome.
        if (replyTimeUs) *replyTimeUs = 1500;
        if (!found) QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return found;
    }
};

// The library as the given software sees it (set once per instance, so a fresh instance);
// code -1 leaves it unset.
inline void useSoftware(int32_t code) {
    Qor_Qorstack::destroyInstance();
    Qor_Qorstack* library = Qor_Qorstack::getInstance();
    if (code != -1)
        library->setSoftware(static_cast<Qor_SoftwareCode>(code), "Test",
                             Qor_Qorstack::StandardSoftwareProfile());
}

// A scripted Parvo 7 (A: 96-byte record, firmware 1.20; B: 112 bytes, 1.24) with its record,
// its file store, the library's version accepted and the model's key and IV provisioned.
template <class Leaf>
struct Parvo7Device {
    // This one constant picks the record type, product id and secret names at compile time, so
    // both models share the code below.
    static constexpr bool IsA = std::is_base_of_v<Qor_Parvo7A, Leaf>;
    using Record = std::conditional_t<IsA, Qor_Parvo7A::Configuration, Qor_Parvo7B::Configuration>;
    static constexpr uint16_t Pid = IsA ? Qor_Parvo7A::Pid : Qor_Parvo7BUsb::Pid;
    static constexpr const char* Secret = IsA ? "parvo7a" : "parvo7b";

    // A descriptorSerial other than 0 makes the USB descriptor disagree with the serial in the
    // record; 0 uses the same serial for both. Without withKey the secrets file is still written,
    // but holds neither key nor IV for the model.
    explicit Parvo7Device(uint32_t serial = IsA ? 100500 : 110000, bool withKey = true,
                          uint32_t descriptorSerial = 0)
        : key(Qor_ToolRunner::randomBytes(32, serial)),
          iv(Qor_ToolRunner::randomBytes(16, serial + 1)) {
        if (withKey) {
            secrets.set(std::string(Secret) + ".aes_key", key);
            secrets.set(std::string(Secret) + ".aes_iv", iv);
        }
        secrets.write();
        // A software code chosen earlier is kept. A test that wants the code unset must call
        // useSoftware(-1) after building the device, or this line sets it to 10.
        if (IsA && Qor_Qorstack::getInstance()->getSoftware() == Qor_SoftwareCode_NotSet)
            useSoftware(10);
        record = Leaf::DefaultConfiguration;
        head().header.serialNumber = serial;
        head().header.productCode = 0x70;
        head().header.headerWord = 0xCAFE;
        // The default name is longer than the new one: without clearing, "Stage" written over
        // "Parvo_7B" would read "Stage_7B".
        std::memset(head().header.name, 0, sizeof head().header.name);
        std::memcpy(head().header.name, "Stage", 5);
        std::memcpy(head().header.password, "secret", 6);
        head().configurationWord = 0x1234;
        head().transportValue = 4096;
        transfer = std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(
            Pid, IsA ? 0x0120 : 0x0124, descriptorSerial ? descriptorSerial : serial));
        transfer->setAsyncSupported(false);
        scriptRecord();
        const uint32_t accepted = 1;
        transfer->script(0x31, {ScriptedUsbTransfert::Reply{bytesOf(accepted)}});
        store = std::make_unique<VrFileStorePeer>(*transfer);
        device = new Leaf(transfer);
    }
    ~Parvo7Device() {
        Qor_Device* raw = device;
        Qor_Device::DeleteDeviceAndNull(raw);
    }
    // The 7A's record is the common part itself, while the 7B's holds it in head. The branch must
    // be constexpr so that the one that does not fit the record type is not compiled.
    Qor_Parvo7Record& head() {
        if constexpr (IsA)
            return record;
        else
            return record.head;
    }
    // The record the device answers, in 64-byte pieces at byte offsets for the 7A.
    void scriptRecord() {
        // The bytes are copied into the script, so a test that changes record after construction
        // must call this again for the device to answer the new content.
        const Bytes bytes = bytesOf(record);
        if (IsA) {
            transfer->scriptAt(0x02, 0, 0, {{Bytes(bytes.begin(), bytes.begin() + 64)}});
            transfer->scriptAt(0x02, 64, 0, {{Bytes(bytes.begin() + 64, bytes.end())}});
        } else {
            transfer->script(0x02, {{bytes}});
        }
    }
    std::vector<ScriptedUsbTransfert::Control> recordReads() const {
        std::vector<ScriptedUsbTransfert::Control> found;
        // Bit 7 of a USB request type gives the direction: set means device to host, a read.
        // Request 0x02 serves both ways, so this bit is what separates reads from writes.
        for (const auto& control : requestsOf(*transfer, 0x02))
            if (control.requestType & 0x80) found.push_back(control);
        return found;
    }
    // What the device was given as its record, the pieces joined.
    std::vector<ScriptedUsbTransfert::Control> recordWrites() const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : requestsOf(*transfer, 0x02))
            if (!(control.requestType & 0x80)) found.push_back(control);
        return found;
    }
    // Pieces are joined in the order they were logged, without regard to their offsets; a test
    // that cares where each went must check the value field of recordWrites.
    Bytes writtenRecord() const {
        Bytes joined;
        for (const auto& control : recordWrites())
            joined.insert(joined.end(), control.data.begin(), control.data.end());
        return joined;
    }
    // A missing file and an empty one both come back as empty bytes, so this cannot tell them
    // apart.
    Bytes file(const std::string& name) const {
        const auto files = store->files();
        const auto found = files.find(name);
        return found == files.end() ? Bytes() : found->second;
    }

    Bytes key, iv;
    TestSecretsFile secrets;
    Record record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    // Built on the transfer and declared after it, so it is destroyed first. The device is deleted
    // earlier still, in the destructor's body, while both exist.
    std::unique_ptr<VrFileStorePeer> store;
    Leaf* device = nullptr;
};

using Parvo7ADevice = Parvo7Device<Parvo7ALeaf>;
using Parvo7BDevice = Parvo7Device<Parvo7BLeaf>;

// The model's default record as python3's struct packs it from the values alone, in hex.
inline std::string structDefaultRecord(bool withEthernet, const char* timing) {
    // The '<' format packs little-endian without alignment, so each gap is written out with x. The
    // first part takes 72 bytes and three timing groups of four 16-bit numbers add 24, giving 96;
    // the Ethernet part adds 16 for 112. timing must therefore hold exactly four numbers.
    Qor_ToolRunner::TempDir dir;
    std::string script =
        "import struct\n"
        "r=struct.pack('<III10s10sH2xI4B4xi4xdd',0xFFFFFFFF,0,0,b'Parvo_7B',b'',0,0,25,3,30,10,"
        "-300,40.75,-73.95)\n"
        "r+=struct.pack('<4H',";
    script += timing;
    script += ")*3\n";
    if (withEthernet)
        script += "r+=struct.pack('<2B4B4B4B2x',1,1,192,168,1,20,255,255,255,0,192,168,1,1)\n";
    script += "print(r.hex())\n";
    bool ok = false;
    std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    // An empty result means python3 could not run the script, which callers take as a reason to
    // skip and not as a mismatch.
    if (!ok) return std::string();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Each 64-byte block of a 576-byte frame opens with openssl from the IV: its block number,
// 57 channels (56 in the last) from byte 4, then zeros and the last block's end mark.
template <class Channel>
void expectBlocksOpen(const Bytes& frame, const Bytes& key, const Bytes& iv, Channel value) {
    ASSERT_EQ(frame.size(), 576u);
    Qor_ToolRunner::TempDir dir;
    // Runs on across blocks: eight of 57 channels and one of 56 make 512, and block 1 starts at
    // channel 57.
    uint32_t channel = 0;
    for (uint32_t block = 0; block < 9; ++block) {
        SCOPED_TRACE(block);
        // Each block is decrypted alone from the same IV. Were the frame one CBC chain, the first
        // 16 bytes of each block after the first would come out wrong.
        Qor_ToolRunner::writeFile(
            dir.file("cipher"), Bytes(frame.begin() + 64 * block, frame.begin() + 64 * block + 64));
        bool ok = false;
        const std::string out =
            runTool("openssl enc -d -aes-256-cbc -nopad -K " + Qor_ToolRunner::toHex(key) +
                        " -iv " + Qor_ToolRunner::toHex(iv) + " -in " + dir.file("cipher") +
                        " -out " + dir.file("plain") + " 2>&1",
                    &ok);
        // A fatal assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(ok) << out;
        const Bytes plain = Qor_ToolRunner::readFile(dir.file("plain"));
        ASSERT_EQ(plain.size(), 64u);
        EXPECT_EQ(plain[0], block);
        const uint32_t count = block < 8 ? 57 : 56;
        for (uint32_t i = 0; i < count; ++i, ++channel)
            ASSERT_EQ(plain[4 + i], value(channel)) << "channel " << channel;
        EXPECT_EQ(plain[63], block < 8 ? 0 : 0xFF);
    }
}
