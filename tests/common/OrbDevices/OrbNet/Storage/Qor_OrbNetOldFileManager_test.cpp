/*
 * Runs the packet-by-packet file store against an emulated device and judges it from both ends: by
 * what each call returns and leaves as the last error, and by the packets and files the emulator
 * recorded. A test takes a store from files(), which ties it to the open device and to the
 * fixture's progress recorder, then writes, reads, erases or formats. Faults are armed in the
 * emulator by a text command just before the call they are meant to hit. Emulator records pile up
 * through a test, so later checks count from a remembered position.
 */
#include <chrono>
#include <sstream>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "OrbNetStorageFixture.h"

namespace {

// Keeps each progress call in order, so a test can check the sequence as well as the values. The
// pairs and the texts are separate vectors filled together; clearing one alone, as a test below
// does with writingTexts, ends the match between their indexes.
struct Progress : Qor_FileManagerInterface::CallBackOnProgress {
    void onFileWritingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                               const Qor_WString& text) override {
        writing.push_back({value, maximum});
        writingTexts.push_back(text);
    }
    void onFileReadingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                               const Qor_WString& text) override {
        reading.push_back({value, maximum});
        readingTexts.push_back(text);
    }
    std::vector<std::pair<uint32_t, uint32_t>> writing, reading;
    std::vector<std::wstring> writingTexts, readingTexts;
};

using Packets = std::vector<std::pair<long, long>>;

// (sequence, length) of the file packets the device received, closing ones included.
Packets packets(const OrbNetEmulatorProcess& emulator) {
    // Takes the whole record list afresh at each call. A caller that wants the packets of one
    // write notes the size before it and slices from there.
    Packets found;
    for (const auto& record : emulator.records())
        if (record.kind == "file-write" || record.kind == "file-close")
            found.push_back({record.number("seq"), record.number("len")});
    return found;
}

}  // namespace

// Holds one emulated device and one open model for a single test. The emulator must be running
// before openModel() is called, since the model connects to it.
class OrbNetOldFiles : public OrbNetStorageFixture {
protected:
    void SetUp() override {
        OrbNetStorageFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before a device is started.
        if (IsSkipped() || HasFatalFailure()) return;
        // The 16 MiB read takes half a minute alone and over two under the full parallel
        // run: the emulator's own end stays beyond it, within the run's time-out.
        emulator = startDevice(5, {{"family", "Drune_3A"}, {"time-limit", "290"}});
        device = openModel();
        ASSERT_NE(device, nullptr) << errorLines();
    }
    Qor_OrbNetOldFileManagerInterface* files(bool oldFirmware) {
        // One argument picks the whole setup: the last two flags are the opposite of the first. A
        // store made with files(true) answers erase and format with error 19, while one made with
        // files(false) carries them out.
        auto* store = device->addOldFiles(oldFirmware, !oldFirmware, !oldFirmware);
        // Registered by address: progress is a fixture member, so it is still there for each call
        // a test body makes.
        store->addFileCallBackProgress(&progress);
        return store;
    }
    void TearDown() override {
        // The emulator goes first, before the base class takes down what its own SetUp made.
        emulator.reset();
        OrbNetStorageFixture::TearDown();
    }

    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetDiskModel* device = nullptr;
    Progress progress;
};

TEST_F(OrbNetOldFiles, AFileGoesInAcknowledgedPackets) {
    Qor_OrbNetOldFileManagerInterface* store = files(false);
    EXPECT_EQ(64u * 1024, store->getMemorySize());
    const Bytes content = pattern(1000, 3);
    ASSERT_TRUE(store->writeFile("show.bin", content)) << Qor_Object::getLastErrorDescription();
    // 1000 bytes make one full packet of 512 and one of 488. Sequence numbers start at 0 and go on
    // with 3, and the closing packet has number 255 and no data.
    EXPECT_EQ((Packets{{0, 512}, {3, 488}, {255, 0}}), packets(*emulator));
    EXPECT_EQ("ok " + Qor_ToolRunner::toHex(content), emulator->command("file show.bin"));
    EXPECT_EQ((std::vector<std::wstring>{L"Opening file show.bin for writing", L"  51 %", L" 100 %",
                                         L"Closing file show.bin"}),
              progress.writingTexts);
    // Entry 0 belongs to the opening text, so entry 1 is the first data packet: 512 of 1000 bytes,
    // told as 51 % because the fraction of 51.2 is dropped.
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{512, 1000}), progress.writing[1]);
    // The connection is given up at the end of each file operation, after success and after
    // failure alike; the tests below ask this again after errors.
    EXPECT_FALSE(device->isTcpCommunicating());

    // Unknown size: the byte counts; an empty stream: the opening and the closing packet.
    progress.writingTexts.clear();
    // The same 1000 bytes with a size of 0. No percentage can be worked out, so the texts give
    // running byte counts instead.
    std::istringstream unsized(std::string(content.begin(), content.end()));
    ASSERT_TRUE(store->writeFile("unsized.bin", unsized, 0));
    EXPECT_EQ(L"512 bytes written", progress.writingTexts[1]);
    EXPECT_EQ(L"1000 bytes written", progress.writingTexts[2]);
    ASSERT_TRUE(emulator->commandOk("clear"));
    // Taken just before the write, so that the slice below holds the packets of empty.bin alone.
    const size_t before = packets(*emulator).size();
    ASSERT_TRUE(store->writeFile("empty.bin", Bytes()));
    const auto empty = packets(*emulator);
    EXPECT_EQ((Packets{{0, 0}, {255, 0}}), Packets(empty.begin() + long(before), empty.end()));

    // The sequence runs 3, 5 ... 127, then 1, 3 again.
    const size_t wrapFrom = packets(*emulator).size();
    // 66 packets are just enough to pass the wrap. Packet k after the first has number 2k + 1, so
    // packet 63 has 127, packet 64 starts over at 1 and packet 65 has 3. Number 0 is not used
    // again.
    const Bytes big = pattern(66 * 512, 6);
    ASSERT_TRUE(store->writeFile("big.bin", big));
    const auto wrap = packets(*emulator);
    EXPECT_EQ(127, wrap[wrapFrom + 63].first);
    EXPECT_EQ(1, wrap[wrapFrom + 64].first);
    EXPECT_EQ(3, wrap[wrapFrom + 65].first);

    // Reading: packet by packet while the device's flag says more.
    std::vector<unsigned char> back;
    ASSERT_TRUE(store->readFile("big.bin", back, true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(big, Bytes(back.begin(), back.end()));
    // The size is an exact multiple of 512, yet no 67th read is sent to find the end: the flag in
    // the last full packet already says there is no more.
    EXPECT_EQ(66u, emulator->records("file-read").size());
    EXPECT_EQ(L"Opening file big.bin for reading", progress.readingTexts.front());
    // The total is not known while reading, so the maximum stays 0 and only the byte count, here
    // 33792, means something.
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{66 * 512, 0}), progress.reading.back());
    ASSERT_TRUE(store->readFile("show.bin", back, false));
    EXPECT_EQ(content, Bytes(back.begin(), back.end()));
    // Put into the device directly, so this read does not depend on the write path.
    ASSERT_TRUE(emulator->commandOk("file-put short.bin 0102030405"));
    ASSERT_TRUE(store->readFile("short.bin", back, false));
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 5}), back);
}

TEST_F(OrbNetOldFiles, NamesErrorsEraseAndFormat) {
    Qor_OrbNetOldFileManagerInterface* store = files(false);
    const std::string name32(32, 'n'), name63(63, 'e');
    std::vector<unsigned char> back{9};
    // The name limits differ by operation: a write takes 32 characters, a read refuses the same 32
    // with error 24, and an erase takes 63.
    ASSERT_TRUE(store->writeFile(name32, Bytes{1, 2}));
    EXPECT_FALSE(store->readFile(name32, back, false));
    EXPECT_EQ(24, Qor_Object::getLastError());
    EXPECT_FALSE(store->writeFile(name32 + "x", Bytes{1}));
    EXPECT_EQ(24, Qor_Object::getLastError());
    // A file the device does not have: 33 from the read; a refused erase: the device's status.
    EXPECT_FALSE(store->readFile("none.bin", back, false));
    EXPECT_EQ(33, Qor_Object::getLastError());
    // The vector came in holding a 9: a failed read empties it rather than leaving the old
    // content.
    EXPECT_TRUE(back.empty());
    ASSERT_TRUE(emulator->commandOk("fault status op=29 param=33 count=1"));
    EXPECT_FALSE(store->eraseFile(name63));
    EXPECT_EQ(33, Qor_Object::getLastError());
    ASSERT_EQ(1u, emulator->records("file-erase").size());
    EXPECT_EQ(name63, emulator->records("file-erase")[0].get("name"));
    // 64 characters are refused before anything is sent, which is why the count of erase records
    // is still 1 two lines below.
    EXPECT_FALSE(store->eraseFile(name63 + "x"));
    EXPECT_EQ(24, Qor_Object::getLastError());
    EXPECT_EQ(1u, emulator->records("file-erase").size());
    EXPECT_TRUE(store->eraseFile(name32));
    ASSERT_TRUE(store->writeFile("a.bin", Bytes{1}));
    EXPECT_TRUE(store->formatMemory());
    // A bare "ok" is an empty file list: the format also removed a.bin, written just before.
    EXPECT_EQ("ok", emulator->command("files"));
    ASSERT_TRUE(emulator->commandOk("fault status op=28 param=149 count=1"));
    EXPECT_FALSE(store->formatMemory());
    EXPECT_EQ(149, Qor_Object::getLastError());
    // Starts as true, so the check shows that the call itself writes false.
    bool ok = true;
    EXPECT_EQ(0u, store->getFreeBytesCount(&ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(19, Qor_Object::getLastError());

    // A closing packet the device should acknowledge but does not: the write failed.
    ASSERT_TRUE(emulator->commandOk("set file-close-ack 0"));
    EXPECT_FALSE(store->writeFile("open.bin", Bytes{1, 2, 3}));
    EXPECT_EQ(34, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
    // A device that acknowledges no closing packet is not waited for.
    device->closeAck = false;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(store->writeFile("closed.bin", Bytes{1, 2, 3}));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(2000));

    // A reply of another family is no answer.
    ASSERT_TRUE(emulator->commandOk("fault wrong-family op=31 count=1"));
    EXPECT_FALSE(store->readFile("closed.bin", back, false));
    EXPECT_EQ(34, Qor_Object::getLastError());
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(device->isTcpCommunicating());
}

// A device that keeps sending a file past 16 MiB is stopped there, as the remote-control read
// is: error 34 naming the file, nothing kept; the next file reads whole.
TEST_F(OrbNetOldFiles, ReadsStopPastSixteenMebibytes) {
    Qor_OrbNetOldFileManagerInterface* store = files(false);
    // One packet of 512 bytes more than the cap: 16777216 bytes fill exactly 32768 packets, and
    // the next one goes over.
    ASSERT_TRUE(emulator->commandOk("file-fill huge.bin " + std::to_string((16u << 20) + 512)));
    std::vector<unsigned char> back{1};
    EXPECT_FALSE(store->readFile("huge.bin", back, false));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("huge.bin is larger than 16 MiB"))
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(device->isTcpCommunicating());
    ASSERT_TRUE(emulator->commandOk("file-put short.bin 0102"));
    ASSERT_TRUE(store->readFile("short.bin", back, false)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ((std::vector<unsigned char>{1, 2}), back);
}

TEST_F(OrbNetOldFiles, OlderFirmwareLayoutAndResends) {
    Qor_OrbNetOldFileManagerInterface* store = files(true);
    // Set before the first write, as the resend cases below have to sit through this wait for each
    // lost answer.
    store->setOldFirmwareAckTimeOut(300);
    const Bytes content = pattern(1000, 5);
    ASSERT_TRUE(store->writeFile("old.bin", content)) << Qor_Object::getLastErrorDescription();
    // The packet sequence is the same as with the current layout; only the inside of the packets
    // differs, which the layout field of the records shows.
    EXPECT_EQ((Packets{{0, 512}, {3, 488}, {255, 0}}), packets(*emulator));
    for (const auto& record : emulator->records("file-write"))
        EXPECT_EQ("old", record.get("layout"));
    EXPECT_EQ("ok " + Qor_ToolRunner::toHex(content), emulator->command("file old.bin"));
    std::vector<unsigned char> back;
    ASSERT_TRUE(store->readFile("old.bin", back, false)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(content, Bytes(back.begin(), back.end()));

    // An empty stream: only the closing packet.
    size_t before = packets(*emulator).size();
    ASSERT_TRUE(store->writeFile("none.bin", Bytes()));
    EXPECT_EQ(before + 1, packets(*emulator).size());
    EXPECT_EQ(255, packets(*emulator).back().first);

    // One lost acknowledgement: the same packet again, the file whole.
    ASSERT_TRUE(emulator->commandOk("fault silence op=30 count=1"));
    before = packets(*emulator).size();
    ASSERT_TRUE(store->writeFile("again.bin", content));
    const auto sent = packets(*emulator);
    // The repeated packet keeps its number 0, and the sequence moves on to 3 only after the
    // answer. The file read back below shows that the device did not store the repeated data
    // twice.
    EXPECT_EQ((Packets{{0, 512}, {0, 512}, {3, 488}, {255, 0}}),
              Packets(sent.begin() + long(before), sent.end()));
    EXPECT_EQ("ok " + Qor_ToolRunner::toHex(content), emulator->command("file again.bin"));

    // Four sends without an answer: 34.
    ASSERT_TRUE(emulator->commandOk("fault silence op=30 count=4"));
    before = packets(*emulator).size();
    EXPECT_FALSE(store->writeFile("lost.bin", content));
    EXPECT_EQ(34, Qor_Object::getLastError());
    // The count covers data and closing packets, so exactly 4 means the first packet was sent four
    // times and neither the second packet nor a closing one followed.
    EXPECT_EQ(before + 4, packets(*emulator).size());
    EXPECT_FALSE(device->isTcpCommunicating());

    EXPECT_FALSE(store->eraseFile("old.bin"));
    EXPECT_EQ(19, Qor_Object::getLastError());
    EXPECT_FALSE(store->formatMemory());
    EXPECT_EQ(19, Qor_Object::getLastError());
}
