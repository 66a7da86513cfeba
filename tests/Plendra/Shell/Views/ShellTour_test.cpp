#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../RunCommand.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

namespace fs = std::filesystem;
using Qor_ToolRunner::randomBytes;

// The tour of the app under Xvfb in a namespace of the test's own, beside an emulated
// device: the project list, the menu listing the device, and the device opened.
TEST(ShellTour, OpenedDeviceRowIsGreyWithItsGreenDot) {
    const std::string reason = TestNetNamespace::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string tour = QOR_BUILD_DIR "/tools/plendra-tour/plendra-tour";
    ASSERT_TRUE(fs::exists(tour)) << "build the plendra-tour target";
    // Debian's python3, which has python3-pil, whatever python3 the PATH finds first.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no python3-pil";

    TestNetNamespace ns;
    ASSERT_TRUE(ns.isReady());
    ASSERT_TRUE(ns.addVethPair({"10.77.0.1/24", "10.77.0.5/24"}, true));
    TestSecretsFile secrets;
    auto ecc = randomBytes(32, 21);
    ecc[0] &= 0x7F;
    const auto iv = randomBytes(16, 22), aes = randomBytes(32, 23);
    secrets.set("login_key_prefix", randomBytes(15, 24));
    secrets.set("orbnet_emulator.ecc_private", ecc);
    secrets.set("orbnet_emulator.link_iv", iv);
    secrets.set("orbnet_emulator.aes_key", aes);
    secrets.write();
    // A Varn 1A: reached on its record's port with the login "software".
    OrbNetEmulatorProcess device({{"address", "10.77.0.5"},
                                  {"family", "Varn__1A"},
                                  {"cipher", "ecc-aes128"},
                                  {"login", "software"},
                                  {"tcp-port", "2431"},
                                  {"firmware", "200"},
                                  {"broadcast", "255.255.255.255"},
                                  {"broadcast", "10.77.0.255"},
                                  {"peer-net", "10.77.0.0/24"},
                                  {"secrets", secrets.path()},
                                  {"serial", "470005"},
                                  {"time-limit", "120"}},
                                 ns.name());
    ASSERT_TRUE(device.waitReady()) << device.errors();
    const std::string ready = device.readyLine();
    const size_t key = ready.find("public-key=");
    ASSERT_NE(key, std::string::npos);
    secrets.set("varn1a.ecc_qf", Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
    secrets.set("varn1a.link_iv", iv);
    secrets.write();

    Qor_ToolRunner::TempDir home;
    const std::string shots = home.file("shots");
    const std::string command =
        "timeout 150 ip netns exec " + ns.name() +
        " env -u DISPLAY -u QT_QPA_PLATFORM HOME=" + home.path() +
        " XDG_DATA_HOME=" + home.file("data") + " XDG_STATE_HOME=" + home.file("state") +
        " QOR_SECRETS_FILE=" + secrets.path() + " xvfb-run -a -s '-screen 0 1280x800x24' " + tour +
        " " + shots + " > " + home.file("tour.log") + " 2>&1";
    const int status = std::system(command.c_str());
    std::string log;
    for (const auto b : Qor_ToolRunner::readFile(home.file("tour.log"))) log += char(b);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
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
    Qor_ToolRunner::writeFile(home.file("check.py"),
                              Qor_ToolRunner::Bytes(script.begin(), script.end()));
    const std::string found = ShellTest::runCommand(python + " " + home.file("check.py") + " 2>&1");
    EXPECT_EQ(found.substr(0, 10), "True True\n") << found;
}
