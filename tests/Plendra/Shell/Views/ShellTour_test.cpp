#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../RunCommand.h"
#include "support/Qor_ToolRunner.h"
#include "support/Tour/TourRun.h"

namespace fs = std::filesystem;

// The tour of the app under Xvfb in a namespace of the test's own, beside an emulated
// device: the project list, the menu listing the device, and the device opened.
TEST(ShellTour, OpenedDeviceRowIsGreyWithItsGreenDot) {
    const std::string reason = TourRun::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    // Debian's python3, which has python3-pil, whatever python3 the PATH finds first.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no python3-pil";

    TourRun tour(21);
    ASSERT_TRUE(tour.isReady()) << tour.errors();
    std::string log;
    // The road's first three steps: the tour's rest is the road test's.
    ASSERT_EQ(tour.run({"PLENDRA_ROAD_UNTIL=device-opened"}, 150, log), 0) << log;
    const std::string shots = tour.pictures();
    for (const char* name : {"01-projects", "02-menu", "03-device-opened"})
        EXPECT_TRUE(fs::exists(shots + "/" + name + ".png")) << name;

    // The opened row: a band of (51, 51, 51) holding the green dot, in no other picture.
    const std::string script = R"(
from PIL import Image
def opened_rows(path):
    im = Image.open(path).convert('RGB')
    px = im.load()
    return [y for y in range(im.size[1]) if px[5, y] == (51, 51, 51) and
            any(px[x, y] == (65, 191, 27) for x in range(320))]
shots = ')" + shots + R"('
print(len(opened_rows(shots + '/03-device-opened.png')) > 0,
      len(opened_rows(shots + '/02-menu.png')) == 0)
)";
    const std::string check = tour.home().file("check.py");
    Qor_ToolRunner::writeFile(check, Qor_ToolRunner::Bytes(script.begin(), script.end()));
    const std::string found = ShellTest::runCommand(python + " " + check + " 2>&1");
    EXPECT_EQ(found.substr(0, 10), "True True\n") << found;
}
