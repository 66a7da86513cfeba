/*
 * Runs a DMX sender against outputs that record frames instead of transmitting them. Slots are
 * patched to devices, buildPatch turns the patch into one job per device, and sendAll hands the
 * jobs a frame. Job threads and the test share atomic counters and an order list under a mutex;
 * the test reads that list after waiting for the jobs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Dmx/Qor_DmxOut.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxSender.h"
#include "Runtime/Qor_Thread.h"
#include "support/TestDevice.h"

namespace {

// The order list and its mutex are borrowed and shared between outputs, so both must stay alive
// while frames are being sent.
class RecordingOut : public Qor_DmxOut {
public:
    explicit RecordingOut(std::vector<int>* order, std::mutex* mutex, int id)
        : _order(order), _mutex(mutex), _id(id) {}
    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override {
        // The delay comes before the counter, so a slow frame is counted once its wait is over,
        // not when it starts.
        if (slowMs) Qor_Thread::msleep(slowMs);
        // An empty buffer has no channel 0 to read, so it is recorded as -1, which no channel
        // value can be.
        lastFirst.store(buffer.getSize() ? buffer.getValue(0) : -1);
        ++frames;
        std::lock_guard<std::mutex> lock(*_mutex);
        _order->push_back(_id);
        return true;
    }
    std::atomic<int> frames{0};
    std::atomic<int> lastFirst{-1};
    uint64_t slowMs = 0;

private:
    std::vector<int>* _order;
    std::mutex* _mutex;
    int _id;
};

TEST(DmxSenderConcurrency, OneJobPerDeviceSendsItsSlotsInOrder) {
    Qor_DmxSender sender;
    TestDevice a("a"), b("b");
    std::vector<int> order;
    std::mutex mutex;
    RecordingOut a0(&order, &mutex, 0), b1(&order, &mutex, 1), a2(&order, &mutex, 2);
    sender.setOutputUniversesCount(4);
    EXPECT_EQ(sender.getOutputUniversesCount(), 4u);
    ASSERT_TRUE(sender.patchUniverse(0, &a, &a0));
    ASSERT_TRUE(sender.patchUniverse(1, &b, &b1));
    ASSERT_TRUE(sender.patchUniverse(2, &a, &a2));
    EXPECT_FALSE(sender.patchUniverse(4, &a, &a0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    ASSERT_TRUE(sender.buildPatch());
    // Three patched slots on two devices make two jobs; slot 3 has no output and adds none.
    EXPECT_EQ(sender.getJobsCount(), 2u);
    EXPECT_EQ(sender.getDmxBuffer(4), nullptr);

    for (uint32_t slot = 0; slot < 4; ++slot) {
        sender.getDmxBuffer(slot)->setSize(512);
        sender.getDmxBuffer(slot)->setValue(0, 10 + slot);
    }
    ASSERT_TRUE(sender.sendAll(false, true));
    ASSERT_TRUE(sender.sendAll(true, true));
    ASSERT_TRUE(sender.waitForAllJobsDone(5000));
    EXPECT_EQ(a0.frames, 2);
    EXPECT_EQ(b1.frames, 2);
    EXPECT_EQ(a2.frames, 2);
    // The second frame was the empty set: with copy, the next one starts from the values sent.
    EXPECT_EQ(sender.getDmxBuffer(2)->getSize(), 0u);
    // The job of device b runs beside that of a, so its place in the list can vary. Its id is
    // dropped and the order within a is compared.
    std::vector<int> aOrder;
    for (int id : order)
        if (id != 1) aOrder.push_back(id);
    EXPECT_EQ(aOrder, (std::vector<int>{0, 2, 0, 2}));
}

// Slot 0 a slow output of device a, slot 1 another output of the device given.
class DmxSenderConcurrencyWithASlowOutput : public ::testing::Test {
protected:
    void patch(TestDevice& second) {
        // slowMs is a plain integer that job threads read, so it is set before any frame is sent.
        slow.slowMs = 200;
        sender.setOutputUniversesCount(2);
        sender.patchUniverse(0, &a, &slow);
        sender.patchUniverse(1, &second, &other);
    }

    Qor_DmxSender sender;
    TestDevice a{"a"}, b{"b"};
    std::vector<int> order;
    std::mutex mutex;
    RecordingOut slow{&order, &mutex, 0}, other{&order, &mutex, 1};
};

TEST_F(DmxSenderConcurrencyWithASlowOutput, BusySendAndRemovedDevices) {
    patch(b);
    ASSERT_TRUE(sender.buildPatch());
    ASSERT_TRUE(sender.sendAll(false, false));
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    // The slow output takes 200 ms, so the first frame is still under way. With false as second
    // argument the send is refused at once; with true it waits and goes through.
    EXPECT_FALSE(sender.sendAll(false, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    EXPECT_TRUE(sender.sendAll(false, true));
    ASSERT_TRUE(sender.waitForAllJobsDone(5000));
    EXPECT_EQ(slow.frames, 2);

    sender.removeDevice(&a);
    ASSERT_TRUE(sender.sendAll(false, true));
    ASSERT_TRUE(sender.waitForAllJobsDone(5000));
    // Removal takes effect without a new patch: the slow output stays at 2 frames while the other
    // goes to 3. The job count is checked after the rebuild.
    EXPECT_EQ(slow.frames, 2);
    EXPECT_EQ(other.frames, 3);
    ASSERT_TRUE(sender.buildPatch());
    EXPECT_EQ(sender.getJobsCount(), 1u);
}

// A patch built while a frame is under way waits for it: the build held the write lock while
// it waited, so the job could not read its next slot's buffer and the build always timed out.
TEST_F(DmxSenderConcurrencyWithASlowOutput, APatchBuiltWhileAFrameIsUnderWayWaitsForIt) {
    patch(a);
    ASSERT_TRUE(sender.buildPatch());
    ASSERT_TRUE(sender.sendAll(false, false));
    // Both slots belong to device a, so one job sends them in turn. The counts are read with no
    // waitForAllJobsDone, so buildPatch itself must return after the second slot is sent.
    EXPECT_TRUE(sender.buildPatch()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(slow.frames, 1);
    EXPECT_EQ(other.frames, 1);
    EXPECT_EQ(sender.getJobsCount(), 1u);
}

}  // namespace
