/*
 * Exercises the screen service of a high-speed USB device over a scripted transfer. Outgoing
 * pictures and backlight levels are checked packet by packet in the bulk log, which is complete
 * once the transfer has been drained. Incoming backlight and touch reports are queued on endpoint
 * 0x81 and must reach a registered listener, malformed ones being dropped. The last test holds
 * back a transfer completion to check that none reaches a device whose destructor is running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbScreenInterface.h"
#include "support/Usb/TestHsFeatureModel.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct ScreenDevice {
    ScreenDevice() {
        device = new TestHsFeatureModel(transfer, {});
        opened = device->open(true);
        transfer->clearLog();
    }
    // A hook set by a test captures this fixture by reference, so it is removed before the fixture
    // is gone, and after the device's deletion.
    ~ScreenDevice() {
        Qor_Device::DeleteDeviceAndNull(device);
        transfer->setBulkOutHook(nullptr);
    }
    // An asynchronous send is logged when the transfer thread completes it.
    std::vector<Bytes> sent() const {
        EXPECT_TRUE(transfer->drain());
        std::vector<Bytes> found;
        for (const auto& bulk : transfer->bulks())
            if (bulk.endpoint == 0x01) found.push_back(bulk.data);
        return found;
    }
    Qor_OrbUsbScreenInterface& screen() { return device->screen(); }

    std::shared_ptr<ScriptedUsbTransfert> transfer = scriptedHsDevice();
    TestHsFeatureModel* device = nullptr;
    bool opened = false;
};

uint32_t u32(const Bytes& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
// Low byte first; the shift binds tighter than the or.
uint16_t u16(const Bytes& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

TEST(UsbScreen, PicturesGoOutInChunksThenTheSwap) {
    ScreenDevice sd;
    ASSERT_TRUE(sd.opened);
    // 2000 bytes: a 40 x 16 rectangle of three-byte pixels, and 80 bytes more.
    Bytes pixels(2000);
    // The pattern repeats after 256 bytes, and the chunk offsets 936 and 1872 are no multiples of
    // that, so a chunk cut at a wrong offset shows.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13);
    // Corners are inclusive: columns 10 to 49 are 40 pixels and rows 20 to 35 are 16, which needs
    // 1920 bytes.
    ASSERT_TRUE(sd.screen().sendVideoBuffer(pixels, 10, 20, 49, 35, true));
    const auto sent = sd.sent();
    struct Chunk {
        uint32_t offset, size;
    };
    // 936 data bytes behind a 24-byte header fill a 960-byte packet: 2000 is 936 + 936 + 128.
    const Chunk chunks[] = {{0, 936}, {936, 936}, {1872, 128}};
    ASSERT_EQ(sent.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const Bytes& p = sent[i];
        ASSERT_EQ(p.size(), 24 + chunks[i].size);
        EXPECT_EQ(p[0], 1);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(u16(p, 6), 12);
        EXPECT_EQ(u16(p, 8), 10);
        EXPECT_EQ(u16(p, 10), 20);
        EXPECT_EQ(u16(p, 12), 49);
        EXPECT_EQ(u16(p, 14), 35);
        // The total is the buffer's size, not the 1920 bytes the rectangle needs.
        EXPECT_EQ(u32(p, 16), 2000u);
        EXPECT_EQ(u32(p, 20), chunks[i].offset);
        EXPECT_TRUE(std::equal(p.begin() + 24, p.end(), pixels.begin() + chunks[i].offset));
    }
    // The swap is a bare header of type 13, sent after the last chunk because the final argument
    // is true.
    EXPECT_EQ(sent[3].size(), 8u);
    EXPECT_EQ(u16(sent[3], 6), 13);
}

TEST(UsbScreen, ARefusedChunkEndsThePicture) {
    ScreenDevice sd;
    ASSERT_TRUE(sd.opened);
    // The device goes away while it takes the first chunk.
    sd.transfer->setBulkOutHook([&sd](uint8_t, const uint8_t*, size_t) { sd.transfer->unplug(); });
    // A whole run would send three chunks and the swap; one logged packet shows that nothing
    // followed the failure.
    EXPECT_FALSE(sd.screen().sendVideoBuffer(Bytes(2000, 1), 0, 0, 39, 15, true));
    EXPECT_EQ(sd.sent().size(), 1u);
}

TEST(UsbScreen, RectanglesAndBacklightLevelsAreChecked) {
    ScreenDevice sd;
    ASSERT_TRUE(sd.opened);
    // The full screen needs 391680 bytes and the buffer has 10.
    EXPECT_FALSE(sd.screen().sendVideoBuffer(Bytes(10), 0, 0, 479, 271, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    // Column 480 is one past the last. The 3000 bytes would cover the 481 pixels (1443 bytes), so
    // the rectangle alone is at fault, hence the other error code.
    EXPECT_FALSE(sd.screen().sendVideoBuffer(Bytes(3000), 0, 0, 480, 0, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_FALSE(sd.screen().setBacklight(100));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(sd.sent().empty());
    EXPECT_TRUE(sd.screen().setBacklight(99));
    const auto sent = sd.sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 10u);
    EXPECT_EQ(u16(sent[0], 6), 14);
    EXPECT_EQ(u16(sent[0], 8), 99);
    // The whole screen: 480 x 272 three-byte pixels.
    sd.transfer->clearLog();
    EXPECT_TRUE(sd.screen().sendVideoBuffer(Bytes(480 * 272 * 3), false));
    // Rounded up, 391680 / 936 is 419 chunks; with the swap argument false, no packet is added.
    EXPECT_EQ(sd.sent().size(), (480u * 272 * 3 + 935) / 936);
}

class ScreenEvents : public Qor_ScreenInterface::ScreenListener {
public:
    // The lock is there because reports may come from the transfer's thread; the test reads the
    // lists after draining and unregistering.
    void onBacklightChange(uint16_t value) override {
        std::lock_guard<std::mutex> guard(lock);
        levels.push_back(value);
    }
    void onTouchPanelData(std::vector<Qor_ScreenInterface::TouchPoint> points) override {
        std::lock_guard<std::mutex> guard(lock);
        touches.push_back(points);
    }
    std::mutex lock;
    std::vector<uint16_t> levels;
    std::vector<std::vector<Qor_ScreenInterface::TouchPoint>> touches;
};

// A zeroed packet of the full size, payload included. The type's low byte is enough for the types
// used here, 14 and 15.
Bytes header(uint16_t type, size_t size) {
    Bytes bytes(size, 0);
    bytes[0] = 1;
    bytes[6] = uint8_t(type);
    return bytes;
}

TEST(UsbScreen, BacklightAndTouchReportsReachTheListeners) {
    ScreenDevice sd;
    ASSERT_TRUE(sd.opened);
    ScreenEvents events;
    sd.screen().addScreenListener(&events);
    Bytes level = header(14, 10);
    // The level is a 16-bit value at bytes 8 and 9, so the nine-byte packet below lacks its high
    // byte.
    level[8] = 40;
    sd.transfer->queueBulkIn(0x81, level);
    sd.transfer->queueBulkIn(0x81, header(14, 9));  // too short: ignored

    // Two points: finger, event, x, y, pressure.
    Bytes two = header(15, 9 + 16);
    two[8] = 2;
    // Eight bytes a point, low bytes first: 0x10, 0x01 is x = 0x0110. Event 1 is a press and 2 a
    // release.
    const uint8_t records[16] = {1, 1, 0x10, 0x01, 0x20, 0, 5, 0, 2, 2, 3, 0, 4, 0, 6, 0};
    std::memcpy(two.data() + 9, records, 16);
    sd.transfer->queueBulkIn(0x81, two);
    Bytes three = two;
    three[8] = 3;  // announces a record it lacks: ignored
    sd.transfer->queueBulkIn(0x81, three);
    sd.transfer->queueBulkIn(0x81, header(15, 8));  // no count: ignored
    ASSERT_TRUE(sd.transfer->drain());
    // events is destroyed before sd, so it must be unregistered here or the device would keep a
    // pointer to a dead listener.
    sd.screen().removeScreenListener(&events);

    EXPECT_EQ(events.levels, std::vector<uint16_t>{40});
    EXPECT_EQ(sd.screen().getBacklight(), 40);
    ASSERT_EQ(events.touches.size(), 1u);
    const auto& points = events.touches[0];
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].id, 1);
    EXPECT_EQ(points[0].event, Qor_IoEventType_Press);
    EXPECT_EQ(points[0].x, 0x0110);
    EXPECT_EQ(points[0].y, 0x20);
    EXPECT_EQ(points[0].pressure, 5);
    EXPECT_EQ(points[1].id, 2);
    EXPECT_EQ(points[1].event, Qor_IoEventType_Release);
    EXPECT_EQ(points[1].x, 3);
    EXPECT_EQ(points[1].y, 4);
    EXPECT_EQ(points[1].pressure, 6);
}

// Counts the completions that reach it once its own destruction has begun: the unplug's
// completion is let through from the destructor, as a transfer thread may at that moment.
class LateCompletionModel : public TestHsFeatureModel {
public:
    // Qor_Object is a virtual base, so this most derived class has to initialise it. The bases
    // take their copy of transfer before the member moves it away.
    LateCompletionModel(std::shared_ptr<ScriptedUsbTransfert> transfer, std::atomic<int>& late)
        : Qor_Object("LateCompletionModel"),
          TestHsFeatureModel(transfer, {}),
          _transfer(std::move(transfer)),
          _late(late) {}
    ~LateCompletionModel() override {
        // Set before the completions are released, so that one arriving from then on is counted;
        // the drain waits for it while this override can still be called.
        _destroying = true;
        _transfer->holdCompletions(false);
        EXPECT_TRUE(_transfer->drain());
    }
    void onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                        unsigned length) override {
        if (_destroying) ++_late;
        TestHsFeatureModel::onAsynchronousTransferFinished(endpoint, error, length);
    }

private:
    std::shared_ptr<ScriptedUsbTransfert> _transfer;
    // Refers to a counter outside the device, so that it can be read after the deletion.
    std::atomic<int>& _late;
    std::atomic<bool> _destroying{false};
};

// Past that point a completion called the base's pure virtuals (an unplug just before the
// deletion, under load).
TEST(UsbScreen, NoCompletionReachesADeviceBeingDeleted) {
    auto transfer = scriptedHsDevice();
    std::atomic<int> late{0};
    auto* device = new LateCompletionModel(transfer, late);
    ASSERT_TRUE(device->open(true));
    // Held before the unplug, so that its completion is still pending when the deletion starts.
    transfer->holdCompletions(true);
    transfer->unplug();
    Qor_Device::DeleteDeviceAndNull(device);
    // Zero requires the deletion to cut the device off from its transfer before the destructor
    // begins.
    EXPECT_EQ(late, 0);
}

}  // namespace
