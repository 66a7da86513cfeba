/*
 * Drives the USB disk interface and the USB file manager against a scripted transfer, and checks
 * both what the calls return and which control requests went out. A fixture opens a test device on
 * the transfer, a peer answers the vendor requests from a card image or a set of named files, and
 * the interface under test is built on that device. The transfer's log is shared by the fixture
 * and the tests, so tests that count requests clear it once the device is open, or use a fresh
 * device. Failures come from switches on the peer, scripted replies or queued stalls, which have
 * to be set before the call they are meant for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbIoDiskInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/TestUsbModel.h"
#include "support/Usb/UsbStoragePeers.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Control = ScriptedUsbTransfert::Control;

// The test model whose memory size a test sets.
class SizedUsbModel : public TestUsbModel {
public:
    using Qor_OrbUsbDevice::setDeviceMemorySize;
    using TestUsbModel::TestUsbModel;
};

// An open USB device of the test model.
struct VrDevice {
    // The member initialisers have already run here, so the transfer exists when the device is
    // built on it. The result of open is kept for the test to assert, because the ASSERT macros
    // return from the enclosing function and cannot be used in a constructor.
    VrDevice() {
        device = new SizedUsbModel(transfer, nullptr);
        opened = device->open(true);
    }
    // Runs after the members of a derived fixture are destroyed, so a disk or store declared there
    // goes before the device it points to.
    ~VrDevice() { Qor_Device::DeleteDeviceAndNull(device); }
    // Filters the log by request number and keeps the order of sending. The result is a copy, so
    // later traffic or a clearLog does not change it.
    std::vector<Control> controls(uint8_t request) const {
        std::vector<Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == request) found.push_back(control);
        return found;
    }
    // Scripts the answer to request 0x09, which the interfaces use to ask the device for its own
    // last error after a failed request. The code goes out as four bytes in host order.
    void reportDeviceError(uint32_t code) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &code, 4);
        transfer->script(0x09, {ScriptedUsbTransfert::Reply{bytes}});
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer = TestUsbModel::scripted(0x1A2B, "3-1");
    SizedUsbModel* device = nullptr;
    bool opened = false;
};

// Copies the bytes in host order, which puts no alignment demand on the offset. There is no bounds
// check: at + 4 must not pass the end, so a test asserts the size first where it could differ.
uint32_t u32(const Bytes& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Single card by vendor requests

// A FAT card image behind an open device's vendor requests.
struct CardImage {
    CardImage() { made = Qor_FatImage::make(image, 4, 12, 512); }
    // Must stay ahead of the image path, which is made from it during member initialisation.
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("card.img");
    bool made = false;
};
// The order of the bases and members matters: the image file is made first, then the device is
// opened, then the peer takes both, and the disk comes last. Destruction runs the other way round.
struct VrCard : CardImage, VrDevice {
    VrCardPeer peer{*transfer, image};
    Qor_OrbUsbIoDiskInterface disk{device};
};

TEST(UsbBlockDisk, WritesInTwoStagesAndReadsEachSectorOnBulkIn) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools missing";
    VrCard vr;
    ASSERT_TRUE(vr.made);
    ASSERT_TRUE(vr.opened);
    Qor_OrbUsbIoDiskInterface& disk = vr.disk;
    const std::string& image = vr.image;
    Qor_ToolRunner::TempDir& temp = vr.temp;
    // Drops the traffic of opening, so the empty log below shows that the sector size is answered
    // without asking the device.
    vr.transfer->clearLog();
    EXPECT_EQ(disk.sectorSize(), 512u);
    EXPECT_TRUE(vr.transfer->controls().empty());

    const Bytes data = Qor_ToolRunner::randomBytes(2048, 4);
    EXPECT_EQ(disk.p_diskWrite(data.data(), 100, 4), RES_OK);
    // A write of four sectors takes two requests: value 0 carries the first sector and the count
    // as two 32-bit words, then value 1 carries the 2048 bytes in one piece.
    const auto writes = vr.controls(0x33);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].value, 0);
    ASSERT_EQ(writes[0].data.size(), 8u);
    EXPECT_EQ(u32(writes[0].data, 0), 100u);
    EXPECT_EQ(u32(writes[0].data, 4), 4u);
    EXPECT_EQ(writes[1].value, 1);
    EXPECT_EQ(writes[1].data, data);

    Bytes back(1024);
    EXPECT_EQ(disk.p_diskRead(back.data(), 101, 2), RES_OK);
    // The data was written from sector 100, so sectors 101 and 102 are its bytes 512 to 1535.
    EXPECT_EQ(back, Bytes(data.begin() + 512, data.begin() + 1536));
    // Unlike the write, a read sends one request per sector: the second one asks for sector 102
    // with a count of 1.
    const auto reads = vr.controls(0x34);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(u32(reads[1].data, 0), 102u);
    EXPECT_EQ(u32(reads[1].data, 4), 1u);
    EXPECT_EQ(disk.diskInit(), 0);

    // Through the FAT store of the device, checked by dosfstools and mtools.
    Qor_OrbFatFsFileManagerInterface store(vr.device, false);
    // 5000 bytes are nine whole sectors and 392 bytes, so the file ends inside a sector.
    const Bytes content = Qor_ToolRunner::randomBytes(5000, 9);
    ASSERT_TRUE(store.writeFile("/CARD.BIN", content));
    // The outside tools open the image file themselves, so the store is unmounted before they look
    // at it.
    ASSERT_TRUE(store.unmount());
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    const std::string out = temp.file("out.bin");
    bool ok = false;
    // The -n option makes mcopy overwrite without asking, so the run cannot wait for an answer.
    Qor_FatImage::mtools("mcopy -n", image, "::/CARD.BIN " + Qor_FatImage::quote(out), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Qor_ToolRunner::readFile(out), content);
}

TEST(UsbBlockDisk, FailuresReturnTheDevicesOwnErrorMapped) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools missing";
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("card.img");
    ASSERT_TRUE(Qor_FatImage::make(image, 4, 12, 512));
    struct Case {
        uint32_t deviceError;
        Qor_IoDiskInterface::DRESULT expected;
    };
    // Pairs a code reported by the device with the disk result expected for it. The first has to
    // come out as the number 8, hence the cast; two different codes both come out as RES_ERROR.
    const Case cases[] = {
        {Qor_Error_fatFS_Exist, Qor_IoDiskInterface::DRESULT(8)},
        {Qor_Error_fatFS_DiskError, RES_ERROR},
        {Qor_Error_FIRM_NoSdCard, RES_NOTRDY},
        {Qor_Error_Qor_TooManyPages, RES_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceError);
        // A new device for each case keeps a scripted error or a stall from reaching the next one.
        VrDevice vr;
        ASSERT_TRUE(vr.opened);
        VrCardPeer peer(*vr.transfer, image);
        Qor_OrbUsbIoDiskInterface disk(vr.device);
        // Set before the failing read, since the interface fetches the code while it handles the
        // failure.
        vr.reportDeviceError(c.deviceError);
        // The first sector fails, the second is still read.
        peer.failReads = 1;
        Bytes back(1024, 0xEE);
        EXPECT_EQ(disk.p_diskRead(back.data(), 0, 2), c.expected);
        // Two requests show that the loop goes on after the first sector fails, while the call
        // still returns that first failure.
        EXPECT_EQ(vr.controls(0x34).size(), 2u);
        // Reads sector 1 again by itself, as the reference for the second half of the earlier
        // buffer.
        Bytes second(512);
        ASSERT_EQ(disk.p_diskRead(second.data(), 1, 1), RES_OK);
        EXPECT_EQ(Bytes(back.begin() + 512, back.end()), second);

        // The stall meets the first of the two write requests, and the write must map the device's
        // code just as the read did.
        vr.transfer->stallNext(0x33);
        EXPECT_EQ(disk.p_diskWrite(back.data(), 0, 1), c.expected);
    }
    // With the device closed, the initialisation reports both flags, not initialised and no disk,
    // and a read fails with the plain error as there is no device to ask.
    VrDevice closed;
    Qor_OrbUsbIoDiskInterface disk(closed.device);
    closed.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    Bytes back(512);
    EXPECT_EQ(disk.diskInit(), STA_NOINIT | STA_NODISK);
    EXPECT_EQ(disk.p_diskRead(back.data(), 0, 1), RES_ERROR);
}

// A sector that comes back short is no sector: the call fails with 18, the caller's bytes for
// it stay, the device stays open, and the next sector is still read.
TEST(UsbBlockDisk, AShortSectorIsRefused) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools missing";
    VrCard card;
    ASSERT_TRUE(card.made && card.opened);
    // A good read of the same two sectors, taken before the fault is switched on, gives the bytes
    // to compare with.
    Bytes whole(1024);
    ASSERT_EQ(card.disk.p_diskRead(whole.data(), 0, 2), RES_OK);
    card.peer.shortReads = 1;
    Bytes back(1024, 0xEE);
    EXPECT_EQ(card.disk.p_diskRead(back.data(), 0, 2), RES_ERROR);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // The 0xEE filling is still there, so the part of the sector that did arrive was not copied to
    // the caller.
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 512), Bytes(512, 0xEE));
    EXPECT_EQ(Bytes(back.begin() + 512, back.end()), Bytes(whole.begin() + 512, whole.end()));
    EXPECT_TRUE(card.device->isOpen());
}

// A status or control answer shorter than its field is told as short (18), whatever an
// earlier call left on the thread: a stale "disconnected" does not close the device.
TEST(UsbBlockDisk, ShortAnswersAreToldAsShort) {
    // The two answers are scripted directly, so this test needs neither a card image nor the FAT
    // tools.
    VrDevice vr;
    ASSERT_TRUE(vr.opened);
    Qor_OrbUsbIoDiskInterface disk(vr.device);
    // The status request gets no bytes at all, and the sector count request gets two.
    vr.transfer->script(0x52, {ScriptedUsbTransfert::Reply{}});
    vr.transfer->script(0x35, {ScriptedUsbTransfert::Reply{{1, 2}}});
    // Plants the stale error by hand. If the short answer did not set its own error, this one
    // would still be read afterwards.
    Qor_Object::setErrorD(Qor_Error_Qor_DeviceDisconnected, std::string());
    EXPECT_EQ(disk.p_diskStatus(), STA_NOINIT | STA_NODISK);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // Planted again, because the status call has just replaced it.
    Qor_Object::setErrorD(Qor_Error_Qor_DeviceDisconnected, std::string());
    // The 7 is a marker: a failed call must leave the caller's value alone and not store part of
    // an answer in it.
    uint64_t count = 7;
    EXPECT_EQ(disk.diskIoCtl(GET_SECTOR_COUNT, &count), RES_ERROR);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(count, 7u);
    EXPECT_TRUE(vr.device->isOpen());
}

// A read request that stalls after the device took it: the sector it sends all the same is not
// taken for the next sector, in this call or the next.
TEST(UsbBlockDisk, ALateSectorIsNotTakenForTheNext) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools missing";
    VrCard card;
    ASSERT_TRUE(card.made && card.opened);
    // Gives the device a code that maps to RES_ERROR, the result expected from both failing reads
    // below.
    card.reportDeviceError(Qor_Error_fatFS_DiskError);
    Bytes whole(3 * 512);
    ASSERT_EQ(card.disk.p_diskRead(whole.data(), 0, 3), RES_OK);
    // The first round reads sectors 0 and 1 and loses the acknowledgement of sector 0, so a mix-up
    // would show within the same call. The second round reads sector 2 alone, so its late data
    // could be met by the following call.
    for (uint64_t first : {uint64_t(0), uint64_t(2)}) {
        SCOPED_TRACE(first);
        card.peer.lostReadAcks = 1;
        Bytes back(2 * 512, 0xEE);
        EXPECT_EQ(card.disk.p_diskRead(back.data(), first, first == 0 ? 2 : 1), RES_ERROR);
        ASSERT_TRUE(card.device->isOpen());
        if (first == 0) {
            // The second half must hold sector 1, not the late data of sector 0.
            EXPECT_EQ(Bytes(back.begin() + 512, back.end()),
                      Bytes(whole.begin() + 512, whole.begin() + 1024));
        }
        // In the second round a left-over sector 2 would arrive here in place of sector 0.
        Bytes next(512);
        ASSERT_EQ(card.disk.p_diskRead(next.data(), 0, 1), RES_OK);
        EXPECT_EQ(next, Bytes(whole.begin(), whole.begin() + 512));
    }
}

// Files by vendor requests

struct VrFiles : VrDevice {
    // The memory size is set to 1 MiB because reads are refused while it is 0 and are bounded by
    // it otherwise. The peer is declared ahead of the store, so it is attached before the store is
    // built.
    VrFiles() : store(true, device) { device->setDeviceMemorySize(1 << 20); }
    VrFileStorePeer peer{*transfer};
    Qor_OrbUsbVrFileManagerInterface store;
};

TEST(UsbVrFileManager, WritesInBlocksClosedByTheContentCrc) {
    Qor_ToolRunner::TempDir temp;
    const Bytes content = Qor_ToolRunner::randomBytes(1000, 1);
    struct Case {
        Bytes content;
        std::vector<size_t> blocks;
    };
    // Content and the block sizes it must be cut into: nothing gives no block, 1000 bytes give 512
    // and 488, and 1024 give two full blocks with no empty one after them.
    const Case cases[] = {{{}, {}}, {content, {512, 488}}, {Bytes(1024, 7), {512, 512}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.size());
        VrFiles vr;
        ASSERT_TRUE(vr.opened);
        vr.transfer->clearLog();
        ASSERT_TRUE(vr.store.writeFile("SHOW.BIN", c.content));
        const auto writes = vr.controls(0x03);
        // The two extra requests are the opening and the closing one, so 1000 bytes take four
        // requests and an empty file takes two.
        ASSERT_EQ(writes.size(), c.blocks.size() + 2);
        EXPECT_EQ(writes.front().value, 0);
        // The name travels in a field of fixed size, 32 bytes even for this short name.
        EXPECT_EQ(writes.front().data.size(), 32u);
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            EXPECT_EQ(writes[i + 1].value, 1);
            EXPECT_EQ(writes[i + 1].data.size(), c.blocks[i]);
        }
        const Control& close = writes.back();
        // Closing repeats the name field and carries the CRC of the content in the index.
        EXPECT_EQ(close.value, 0xFFFF);
        EXPECT_EQ(close.data, writes.front().data);
        EXPECT_EQ(vr.peer.files()["SHOW.BIN"], c.content);
        if (c.content.empty()) {
            // With no content the CRC keeps its starting value.
            EXPECT_EQ(close.index, 0xFFFF);
        }
        // The CRC as python's binascii computes it.
        if (Qor_ToolRunner::havePythonModule("binascii")) {
            Qor_ToolRunner::writeFile(temp.file("content.bin"), c.content);
            bool ok = false;
            // The second argument of crc_hqx is the starting value, the same 0xFFFF that an empty
            // file closes with.
            const std::string said = Qor_ToolRunner::runPython(
                temp.path(),
                "import binascii\nprint(binascii.crc_hqx(open('" + temp.file("content.bin") +
                    "','rb').read(), 0xFFFF))\n",
                &ok);
            ASSERT_TRUE(ok) << said;
            // Python's print ends the number with a newline, so one is added to the expected text.
            EXPECT_EQ(std::to_string(close.index) + "\n", said);
        }
    }
}

TEST(UsbVrFileManager, ReadsInBlocksUntilShortOrStalled) {
    for (size_t size : {size_t(130), size_t(128), size_t(0), size_t(64)}) {
        SCOPED_TRACE(size);
        VrFiles vr;
        ASSERT_TRUE(vr.opened);
        const Bytes content = Qor_ToolRunner::randomBytes(size, uint32_t(size));
        vr.peer.setFile("A.BIN", content);
        vr.transfer->clearLog();
        // Starts with old bytes, so the empty file also proves that a read replaces the buffer and
        // does not append to it.
        Bytes back{1, 2, 3};
        ASSERT_TRUE(vr.store.readFile("A.BIN", back, true));
        EXPECT_EQ(back, content);
        std::vector<size_t> answered;
        // The top bit of the request type marks a transfer from the device to the host, which
        // leaves out requests sent the other way.
        for (const auto& control : vr.controls(0x04))
            if (control.requestType & 0x80) answered.push_back(control.data.size());
        // Whole blocks, the rest, or a stall after a whole block.
        std::vector<size_t> expected(size / 64, 64);
        // 130 bytes are answered as 64, 64 and 2. For 128 the list is 64, 64 and 0, where the 0 is
        // the stalled request that ends the file; an empty file has just the 0.
        expected.push_back(size % 64);
        EXPECT_EQ(answered, expected);
        EXPECT_TRUE(vr.device->isOpen());
    }
}

class ProgressLog : public Qor_FileManagerInterface::CallBackOnProgress {
public:
    void onFileWritingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                               const Qor_WString& text) override {
        writing.push_back({value, maximum, text.toString()});
    }
    void onFileReadingProgress(const Qor_Device*, uint32_t value, uint32_t,
                               const Qor_WString& text) override {
        // The maximum given for a read is not recorded, so the expected reading steps carry 0
        // there.
        reading.push_back({value, 0, text.toString()});
    }
    struct Step {
        uint32_t value, maximum;
        std::string text;
        // Needed to compare whole vectors of steps with EXPECT_EQ.
        bool operator==(const Step& other) const {
            return value == other.value && maximum == other.maximum && text == other.text;
        }
    };
    std::vector<Step> writing, reading;
};

TEST(UsbVrFileManager, ProgressFollowsTheBlocks) {
    VrFiles vr;
    ASSERT_TRUE(vr.opened);
    ProgressLog log;
    vr.store.addFileCallBackProgress(&log);
    vr.peer.setFile("A.BIN", Bytes(130, 1));
    Bytes back;
    ASSERT_TRUE(vr.store.readFile("A.BIN", back, true));
    using Step = ProgressLog::Step;
    // The value runs one block ahead: after the first 64 bytes it is 128, and after the third
    // block it is 256, though the file has 130 bytes. Code that shows it must not take it for the
    // exact number of bytes read.
    const std::vector<Step> reading = {{0, 0, "Opening file A.BIN for reading"},
                                       {128, 0, "Reading file A.BIN"},
                                       {192, 0, "Reading file A.BIN"},
                                       {256, 0, "Reading file A.BIN"}};
    EXPECT_EQ(log.reading, reading);
    ASSERT_TRUE(vr.store.writeFile("B.BIN", Bytes(600, 2)));
    // 600 bytes give four steps: opening, 512, 600 and closing. Here the value is the true number
    // of bytes, and the last block reaches the maximum.
    ASSERT_EQ(log.writing.size(), 4u);
    EXPECT_EQ(log.writing.front().text, "Opening file for writing");
    EXPECT_EQ(log.writing[1].value, 512u);
    EXPECT_EQ(log.writing[2].value, 600u);
    EXPECT_EQ(log.writing[2].maximum, 600u);
    EXPECT_EQ(log.writing.back().text, "Closing file ");
    // The store was given a pointer to the log, and the log is destroyed before the store, so it
    // is taken out first.
    vr.store.removeFileCallBackProgress(&log);
}

TEST(UsbVrFileManager, RefusesBadNamesMissingFilesAndCards) {
    VrFiles vr;
    ASSERT_TRUE(vr.opened);
    // The longest name that is accepted; one more character is refused before any write request
    // leaves, as the cleared log shows.
    const std::string name31(31, 'N');
    EXPECT_TRUE(vr.store.writeFile(name31, Bytes{1}));
    vr.transfer->clearLog();
    EXPECT_FALSE(vr.store.writeFile(name31 + "N", Bytes{1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_NE(
        Qor_Object::getLastErrorDescription().find("file name size is limited to 31 characters"),
        std::string::npos);
    EXPECT_TRUE(vr.controls(0x03).empty());

    Bytes back;
    EXPECT_FALSE(vr.store.readFile("NONE.BIN", back, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);

    EXPECT_TRUE(vr.store.eraseFile(name31));
    EXPECT_FALSE(vr.peer.files().count(name31));
    EXPECT_FALSE(vr.store.eraseFile(std::string(64, 'E')));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // A second store on the same device, built with the flag false, refuses to erase because it
    // does not support it, not because of the name.
    Qor_OrbUsbVrFileManagerInterface noErase(false, vr.device);
    EXPECT_FALSE(noErase.eraseFile("A"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);

    EXPECT_TRUE(vr.store.formatMemory());
    EXPECT_EQ(vr.peer.formats(), 1u);
    bool ok = true;
    // A count of 0 alone could mean a full card, so the flag is what tells that the count is not
    // available.
    EXPECT_EQ(vr.store.getFreeBytesCount(&ok), 0u);
    EXPECT_FALSE(ok);

    // A content block the device refuses: its own error is raised.
    vr.reportDeviceError(Qor_Error_DEVICE_NoSpaceLeftOnDevice);
    // The file opens normally and the refusal comes with its content, so the error raised is the
    // one the device reports for itself.
    vr.peer.refuseContent = true;
    EXPECT_FALSE(vr.store.writeFile("B.BIN", Bytes(600, 1)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DEVICE_NoSpaceLeftOnDevice);

    // A device that answers more than its card holds is stopped at the card's size.
    vr.peer.setFile("BIG.BIN", Bytes(5000, 3));
    vr.device->setDeviceMemorySize(4096);
    EXPECT_FALSE(vr.store.readFile("BIG.BIN", back, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    // The part received before the limit was passed is dropped, not handed over as a shorter file.
    EXPECT_TRUE(back.empty());

    // No A.BIN is on the peer at this point, yet the error is about the memory size and not about
    // a missing file.
    vr.device->setDeviceMemorySize(0);
    EXPECT_FALSE(vr.store.readFile("A.BIN", back, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NullMemorySize);
}

// A device that answers a file past 16 MiB (on a card that could hold it) is stopped there,
// as the remote-control read is: error 34 naming the file, nothing kept, the device still open.
TEST(UsbVrFileManager, ReadsStopPastSixteenMebibytes) {
    VrFiles vr;
    ASSERT_TRUE(vr.opened);
    // A card of 64 MiB leaves the 16 MiB bound as the limit that stops the read.
    vr.device->setDeviceMemorySize(uint64_t(64) << 20);
    // The content never holds, nor reserves, more than the bound, a byte past it included.
    const size_t bound = size_t(16) << 20;
    size_t held = 0;
    Bytes back{1};
    // Samples the buffer's capacity before each block, so a reservation that is too large is
    // caught even if it is given back before the call returns.
    vr.peer.beforeReadBlock = [&] { held = std::max(held, back.capacity()); };
    vr.peer.setFile("EXACT.BIN", Bytes(bound, 5));
    ASSERT_TRUE(vr.store.readFile("EXACT.BIN", back, false));
    EXPECT_EQ(back, Bytes(bound, 5));
    EXPECT_LE(std::max(held, back.capacity()), bound);
    held = 0;
    // One byte past the bound is enough to be refused, while the file of exactly 16777216 bytes
    // above was read whole.
    vr.peer.setFile("HUGE.BIN", Bytes(bound + 1, 7));
    EXPECT_FALSE(vr.store.readFile("HUGE.BIN", back, false));
    EXPECT_LE(held, bound);
    // The hook refers to variables of this test that are destroyed before the peer, so it is taken
    // out.
    vr.peer.beforeReadBlock = nullptr;
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("HUGE.BIN is larger than 16 MiB"),
              std::string::npos)
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(vr.device->isOpen());
    // Drops the log of the long reads: in blocks of 64 bytes, 16 MiB alone take 262144 requests.
    vr.transfer->clearLog();
    vr.peer.setFile("A.BIN", Bytes(100, 1));
    EXPECT_TRUE(vr.store.readFile("A.BIN", back, false));
    EXPECT_EQ(back, Bytes(100, 1));
}

// A content block refused while the device has no error of its own (its last error reads
// 0, as after a reply lost on the way) still fails with the pipe error; the file stays the
// old one, and the next write replaces it whole.
TEST(UsbVrFileManager, ARefusalWithoutADeviceErrorKeepsThePipeError) {
    VrFiles vr;
    ASSERT_TRUE(vr.opened);
    const Bytes old(100, 1), next(600, 2);
    vr.peer.setFile("A.BIN", old);
    vr.peer.refuseContent = true;
    EXPECT_FALSE(vr.store.writeFile("A.BIN", next));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbPipeError);
    // The device was asked for its own error; having none to report, it leaves the pipe error in
    // place.
    EXPECT_FALSE(vr.controls(0x09).empty());
    EXPECT_EQ(vr.peer.files()["A.BIN"], old);
    vr.peer.refuseContent = false;
    EXPECT_TRUE(vr.store.writeFile("A.BIN", next));
    EXPECT_EQ(vr.peer.files()["A.BIN"], next);
}

TEST(UsbVrFileManager, OpenForWritingRetriesOnlyPipeErrors) {
    VrFiles vr;
    ASSERT_TRUE(vr.opened);
    vr.reportDeviceError(Qor_Error_fatFS_Locked);
    // One stall more than the three tries expected, so a fourth try would also fail and would show
    // up in the count.
    for (int i = 0; i < 4; ++i) vr.transfer->stallNext(0x03);
    vr.transfer->clearLog();
    EXPECT_FALSE(vr.store.writeFile("C.BIN", Bytes{1}));
    EXPECT_EQ(vr.controls(0x03).size(), 3u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_Locked);
}

}  // namespace
