/*
 * Checks how computed shows are written to and read from a device's show memory over USB: block
 * sizes, addresses, progress steps, size detection and refusals. A test model joins the USB device
 * with the show interface, and a fixture opens it on a scripted transfer, puts it in DMX mode and
 * answers show reads from a byte array. Writes are checked through the transfer's log and are not
 * stored in that array, so a test that reads a show supplies its bytes beforehand. The log is
 * cleared at the end of the fixture's set-up, so request counts start with the test's own calls.
 */
#include "OrbDevices/OrbUsb/Device/Qor_UsbCsaDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Control = ScriptedUsbTransfert::Control;
using Bytes = std::vector<uint8_t>;
constexpr uint8_t Show = Qor_UsbCsaDevice::RequestShow;

// A USB model with computed shows (a Parvo 6A's limits); what the show format itself needs
// stays unanswered.
class CsaUsbModel : public TestUsbModel,
                    public Qor_UsbCsaDevice,
                    public Qor_CsaSpecificationTemplate<Qor_Parvo6A> {
public:
    // Qor_Object and Qor_XsaDevice are virtual bases, so this class, as the most derived one, has
    // to initialise them itself.
    explicit CsaUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("CsaUsbModel"),
          Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
          TestUsbModel(std::move(transfer), nullptr),
          Qor_UsbCsaDevice(this) {}
    using Qor_CsaForCsaDevices::readShow;
    using Qor_CsaForCsaDevices::writeShow;
    // Declaring writeShow and readShow here would hide the inherited overloads that take bytes,
    // which is why the using lines above bring those back. The overrides for a Qor_CsaShow just
    // report failure.
    bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
    bool readProjectFile(const std::string&, std::vector<unsigned char>&,
                         const std::string&) override {
        return false;
    }
    bool readShow(Qor_CsaShow&) override { return false; }
    bool eraseShow() override { return false; }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    std::string getInterfaceName() const override { return "CSA"; }
    // Gives the view of the model through which the progress callbacks are added and removed.
    Qor_DmxComputedStandAloneInterface& csa() { return *this; }
};

struct Progress : Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
    void OnStandAloneWritingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                     const Qor_WString&) override {
        // The lock guards the recording alone; tests read the lists without it, after the call
        // under test has returned.
        std::lock_guard<std::mutex> guard(lock);
        writing.emplace_back(step, count);
    }
    void OnStandAloneReadingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                     const Qor_WString&) override {
        std::lock_guard<std::mutex> guard(lock);
        reading.emplace_back(step, count);
    }
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint32_t>> writing, reading;
};

// A device whose show memory answers reads at their byte address.
struct CsaDevice {
    explicit CsaDevice(Bytes stored = {}, uint32_t memorySize = 1 << 20)
        : memory(std::move(stored)) {
        transfer = TestUsbModel::scripted(0x1A2B, "1-1");
        // The memory size is answered as a little-endian word: the default 1 << 20 goes out as 0,
        // 0, 0x10, 0.
        transfer->scriptAt(
            Qor_UsbCsaDevice::RequestMemory, 0, 4,
            {Reply{{static_cast<uint8_t>(memorySize), static_cast<uint8_t>(memorySize >> 8),
                    static_cast<uint8_t>(memorySize >> 16),
                    static_cast<uint8_t>(memorySize >> 24)}}});
        transfer->setResponder([this](const Control& control, Reply& reply) {
            // Takes vendor reads of the show memory and declines everything else, including show
            // writes, which have the request type 0x40.
            if (control.request != Show || control.requestType != 0xC0) return false;
            // The byte address is split over two 16-bit fields, low half in the value and high
            // half in the index: 70000 is value 4464 with index 1.
            const size_t at = control.value | (size_t(control.index) << 16);
            // Bytes beyond the stored array stay 0. Lowering answerLimit makes the answer shorter
            // than the request asked for.
            reply.data.assign(std::min<size_t>(control.length, answerLimit), 0);
            for (size_t i = 0; i < reply.data.size() && at + i < memory.size(); ++i)
                reply.data[i] = memory[at + i];
            return true;
        });
        device = new CsaUsbModel(transfer);
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        // Writing a show is refused in stand-alone mode, so the fixture leaves the device in DMX
        // mode.
        EXPECT_TRUE(device->setMode(Qor_OrbDevice::Mode_DmxInOut));
        device->csa().addCallBackOnProgress(&progress);
        transfer->clearLog();
    }
    ~CsaDevice() {
        device->csa().removeCallBackOnProgress(&progress);
        // The responder holds a pointer to this fixture, and the transfer is shared and may
        // outlive it, so the responder is removed before the fixture goes.
        transfer->setResponder(nullptr);
        Qor_Device* raw = device;
        Qor_Device::DeleteDeviceAndNull(raw);
    }
    // Collects reads and writes alike, since both use the same request number; the request type
    // tells them apart.
    std::vector<Control> shows() const {
        std::vector<Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == Show) found.push_back(control);
        return found;
    }
    static size_t address(const Control& control) {
        return control.value | (size_t(control.index) << 16);
    }

    Bytes memory;
    size_t answerLimit = SIZE_MAX;  // a device that answers fewer bytes than asked
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    CsaUsbModel* device = nullptr;
    Progress progress;
};

// The bytes are all different within a run of 256 and then start again, so bytes 0 and 256 are
// both 1. The order of whole 256-byte blocks is therefore told by their addresses, not by their
// content.
Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

TEST(UsbCsaDevice, ShowsAreWrittenInZeroPaddedBlocksOf256) {
    struct Case {
        size_t size;
        std::vector<size_t> addresses;
        std::vector<std::pair<uint32_t, uint32_t>> progress;
    };
    // The progress maximum is the size divided by 256, rounded down: 600 and 512 both give 2, and
    // 100 gives 0 with a single step. 512 bytes still report three steps for two blocks. An empty
    // list means that part is not compared.
    const std::vector<Case> cases = {
        {600, {0, 256, 512}, {{0, 2}, {1, 2}, {2, 2}}},
        {100, {0}, {{0, 0}}},
        {512, {0, 256}, {{0, 2}, {1, 2}, {2, 2}}},
        {70000, {}, {}},  // addresses past 65535 go in the index
    };
    for (const auto& c : cases) {
        CsaDevice csa;
        const Bytes show = pattern(c.size);
        ASSERT_TRUE(csa.device->writeShow(show)) << c.size;
        const auto writes = csa.shows();
        // Rounded up, so 600 bytes take 3 blocks and 70000 take 274, the last one at address
        // 69888.
        ASSERT_EQ(writes.size(), (c.size + 255) / 256);
        Bytes written;
        for (size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].requestType, 0x40);
            EXPECT_EQ(writes[i].data.size(), 256u);
            EXPECT_EQ(CsaDevice::address(writes[i]), 256 * i);
            if (!c.addresses.empty()) {
                EXPECT_EQ(CsaDevice::address(writes[i]), c.addresses[i]);
            }
            written.insert(written.end(), writes[i].data.begin(), writes[i].data.end());
        }
        Bytes expected = show;
        // The last block is filled with zeros: 600 bytes become 768, of which 168 are padding.
        expected.resize(writes.size() * 256, 0);
        EXPECT_EQ(written, expected);
        if (!c.progress.empty()) {
            EXPECT_EQ(csa.progress.writing, c.progress);
        }
    }
}

TEST(UsbCsaDevice, ReadsGoInBlocksOf64AndTheRest) {
    CsaDevice csa(pattern(200));
    Bytes buffer(130, 0);
    ASSERT_TRUE(csa.device->readFlashShow(130, buffer.data()));
    const auto reads = csa.shows();
    // 130 bytes are read as 64, 64 and 2. The last request asks for the rest alone, so nothing is
    // written past the end of the caller's buffer.
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(CsaDevice::address(reads[0]), 0u);
    EXPECT_EQ(reads[0].length, 64u);
    EXPECT_EQ(CsaDevice::address(reads[1]), 64u);
    EXPECT_EQ(reads[1].length, 64u);
    EXPECT_EQ(CsaDevice::address(reads[2]), 128u);
    EXPECT_EQ(reads[2].length, 2u);
    EXPECT_EQ(buffer, Bytes(csa.memory.begin(), csa.memory.begin() + 130));
    // As with writing, the maximum is rounded down, here 130 / 64 = 2.
    EXPECT_EQ(csa.progress.reading,
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST(UsbCsaDevice, StoredShowsAreReadBackByTheirVersionsSize) {
    {
        Bytes stored = pattern(9000);
        stored[0] = 2;  // version 258: (byte 4 + 1) KiB
        stored[4] = 7;
        CsaDevice csa(stored);
        // The version is 256 plus byte 0. Byte 1 holds 8 from the pattern and takes no part in it.
        EXPECT_EQ(csa.device->getShowVersionIntoDevice(), 258);
        Bytes show;
        ASSERT_TRUE(csa.device->readShow(show));
        // Byte 4 is 7, so the size is (7 + 1) * 1024 = 8192, and the rest of the 9000 stored bytes
        // is not returned.
        ASSERT_EQ(show.size(), 8192u);
        EXPECT_EQ(show, Bytes(stored.begin(), stored.begin() + 8192));
    }
    {
        Bytes stored = pattern(3000);
        stored[0] = 3;  // version 259: a 32-bit length at 4
        // 0xD0 and 0x07 make 0x07D0, which is 2000. The two upper bytes must be cleared, because
        // the pattern would leave 43 and 50 there and give a huge length.
        stored[4] = 0xD0;
        stored[5] = 0x07;
        stored[6] = stored[7] = 0;
        CsaDevice csa(stored);
        Bytes show;
        ASSERT_TRUE(csa.device->readShow(show));
        EXPECT_EQ(show, Bytes(stored.begin(), stored.begin() + 2000));
    }
}

TEST(UsbCsaDevice, ACorruptedOrUnknownShowIsNotRead) {
    {
        Bytes stored(64, 0);
        stored[0] = 3;
        stored[4] = 0x01;  // 0x1001 bytes in a 4096-byte memory
        stored[5] = 0x10;
        // The length is 4097, a single byte more than the memory holds.
        CsaDevice csa(stored, 4096);
        Bytes show = {1, 2};
        EXPECT_FALSE(csa.device->readShow(show));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
        EXPECT_NE(Qor_Object::getLastErrorDescription().find("Show seems corrupted"),
                  std::string::npos);
        EXPECT_EQ(csa.shows().size(), 2u);  // the version and the length only
    }
    {
        Bytes stored(64, 0);
        stored[0] = 3;
        stored[4] = stored[5] = stored[6] = stored[7] = 0xFF;  // no memory holds 4 GiB
        // The memory size equals the stored length here, so comparing the two would not refuse it;
        // the read must still fail and keep nothing.
        CsaDevice csa(stored, 0xFFFFFFFFu);
        Bytes show;
        EXPECT_FALSE(csa.device->readShow(show));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
        EXPECT_TRUE(show.empty());
    }
    {
        // Byte 0 gives version 265, which has no known size rule, so the version is the one thing
        // read.
        CsaDevice csa(Bytes{9, 0, 0, 0, 0});
        Bytes show;
        EXPECT_FALSE(csa.device->readShow(show));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        EXPECT_EQ(csa.shows().size(), 1u);
    }
}

// A read cut short is refused, the device kept open: the bytes after it are not the show's,
// and part of the memory size's word would be another size.
TEST(UsbCsaDevice, ShortReadsAreRefused) {
    CsaDevice csa(pattern(200));
    // Each read now gets at most 10 bytes, fewer than the 64 asked for in a block.
    csa.answerLimit = 10;
    Bytes buffer(130, 0);
    EXPECT_FALSE(csa.device->readFlashShow(130, buffer.data()));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // The read stops at the first short block and does not go on to the next address.
    EXPECT_EQ(csa.shows().size(), 1u);
    EXPECT_FALSE(static_cast<Qor_UsbCsaDevice&>(*csa.device).readBinaryShow(0, buffer.data(), 20));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // Three of the four bytes arrive. Taken as a number they would say 65536, so the call has to
    // give 0 and an error.
    csa.transfer->scriptAt(Qor_UsbCsaDevice::RequestMemory, 0, 4, {Reply{{0, 0, 1}}});
    EXPECT_EQ(csa.device->getHwMemorySize(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_TRUE(csa.device->isOpen());
}

TEST(UsbCsaDevice, TimedOutWritesAreTriedThreeTimesFromTheStart) {
    CsaDevice csa;
    // Show writes are declined by the responder, so they get this scripted time-out.
    csa.transfer->script(Show, {Reply{{}, Qor_Error_Qor_TimeOut}});
    // A steady clock is used because the wall clock can be set back or forward during the test.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(csa.device->writeShow(pattern(600)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    const auto writes = csa.shows();
    // 600 bytes would also make three blocks, so the count alone proves nothing. Address 0 in all
    // three shows that it is the first block tried again, and that later blocks are not sent.
    ASSERT_EQ(writes.size(), 3u);
    for (const auto& write : writes) EXPECT_EQ(CsaDevice::address(write), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
}

TEST(UsbCsaDevice, OnlyADeviceInDmxModeTakesAShow) {
    CsaDevice csa;
    ASSERT_TRUE(csa.device->enterStandAloneMode());
    EXPECT_TRUE(csa.device->isInStandAloneMode());
    // Removes the traffic of the mode change, so the empty list below shows that the refusal comes
    // before any show request.
    csa.transfer->clearLog();
    EXPECT_FALSE(csa.device->writeShow(pattern(10)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(csa.shows().empty());
    ASSERT_TRUE(csa.device->leaveStandAloneMode());
    EXPECT_FALSE(csa.device->isInStandAloneMode());
    // The same write passes once the device has left stand-alone mode, so the mode was what
    // refused it.
    EXPECT_TRUE(csa.device->writeShow(pattern(10)));
    // One request carries at most 65535 bytes.
    Bytes big(70000);
    // Cut down to 16 bits, 70000 would become 4464, so the call is refused and not sent with a
    // smaller length.
    EXPECT_FALSE(csa.device->readBinaryShow(0, big.data(), big.size()));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

}  // namespace
