#include <mutex>

#include "DesignerPath.h"
#include "NsaCardDecoding.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

// Write All from the play and write screen into the emulated Varn's SD card, the card then
// read with mtools and the show files decoded by the test support's own decoder.
class DesignerShowWrite : public DesignerPath {
protected:
    void SetUp() override {
        DesignerPath::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        model.showMessageAlert = [this](const std::string& title, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.push_back(title + ": " + text);
        };
        model.showExceedCapacityAlert = [this](const std::string& what) {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.push_back("Too Many " + what);
        };
    }
    // The play and write screen opened, then its Write All; waits for the result.
    std::vector<std::string> writeAll() {
        main->sync([&] {
            model.openScreen();
            model.writeAll();
        });
        waitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return !alerts.empty();
            },
            60000);
        writer.waitForWrite();
        main->sync([] {});
        std::lock_guard<std::mutex> lock(mutex);
        return alerts;
    }
    // The card's show as the test support's decoder reads it, once the device let it go.
    std::string decodedShow() {
        device->close();
        return PlayWriteTest::decodedCardShow(card, dir.file("show"));
    }
    std::string query(const std::string& json, const std::string& expression) {
        return PlayWriteTest::querySummary(json, expression, dir.file("summary.json"));
    }

    std::mutex mutex;
    std::vector<std::string> alerts;
};

// Four RGB fixtures under a 5 s Basic layer (red): the written scene's 125 steps each carry
// the red of the four fixtures on channels 0 to 9.
TEST_F(DesignerShowWrite, WriteAllLandsTheGeneratedColoursInEveryStep) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    openDevice();
    if (HasFatalFailure()) return;
    playRedOnFourFixtures();
    if (HasFatalFailure()) return;

    EXPECT_EQ(writeAll(), std::vector<std::string>{"Success: Show was written successfully!"});
    const std::string json = decodedShow();
    ASSERT_EQ(json.rfind("{", 0), 0u) << json;
    ASSERT_EQ(query(json, "len(s['scenes'])"), "1\n") << json.substr(0, 400);
    EXPECT_EQ(query(json, "[(v['first'], v['range'], v['steps']) for v in s['scenes'].values()]"),
              "[(0, 10, 125)]\n");
    EXPECT_EQ(query(json, "set(x for v in s['scenes'].values() for x in v['values'])"),
              "{'ff0000ff0000ff0000ff'}\n");
}

}  // namespace
