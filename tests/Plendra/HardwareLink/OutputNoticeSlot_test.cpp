#include "HardwareLink/OutputNoticeSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Plendra {
namespace {

struct Heard : OutputNoticeSlot::Listener {
    void outputDeviceLost(const std::string& name, bool told,
                          const std::shared_ptr<Qorvane::Qor_Device>&) override {
        said.push_back("lost " + name + (told ? " told" : ""));
    }
    void outputDeviceBack() override { said.push_back("back"); }
    void outputDeviceNotBack(const std::string& name, int64_t code,
                             const std::shared_ptr<Qorvane::Qor_Device>&) override {
        said.push_back("not back " + name + " " + std::to_string(code));
    }
    std::vector<std::string> said;
};

// The notices reach the menu in the order the device went and came: a device lost during a
// write and open again before it ends must end shown as connected, not as reconnecting.
TEST(OutputNoticeSlot, NoticesHeldByAWriteKeepTheirOrder) {
    struct Case {
        bool lostDuringWrite, backDuringWrite, lossTold;
        std::vector<std::string> during, after;
        // The search ended without the device (refused) instead of its return.
        bool notBackDuringWrite = false;
    };
    const std::vector<Case> cases = {
        {true, false, true, {}, {"lost Varn told"}},
        {true, true, true, {}, {"lost Varn told", "back"}},
        {true, true, false, {}, {"lost Varn", "back"}},
        // Back with no loss held (lost before the write began) goes straight on.
        {false, true, false, {"back"}, {}},
        {true, false, true, {}, {"lost Varn told", "not back Varn 16"}, true},
        {false, false, false, {"not back Varn 16"}, {}, true},
    };
    for (const auto& c : cases) {
        OutputNoticeSlot slot;
        Heard heard;
        OutputNoticeSlot::Registration r(slot, heard);
        slot.holdForWrite();
        if (c.lostDuringWrite) slot.outputDeviceLost("Varn");
        if (c.backDuringWrite) slot.outputDeviceBack();
        if (c.notBackDuringWrite) slot.outputDeviceNotBack("Varn", 16, nullptr);
        EXPECT_EQ(heard.said, c.during);
        EXPECT_EQ(slot.lostWhileHeld(), c.lostDuringWrite);
        slot.releaseAfterWrite(c.lossTold);
        std::vector<std::string> all = c.during;
        all.insert(all.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(heard.said, all);
        // Nothing waits any more: the next notices go straight on.
        heard.said.clear();
        slot.outputDeviceBack();
        EXPECT_EQ(heard.said, std::vector<std::string>{"back"});
    }
}

}  // namespace
}  // namespace Plendra
