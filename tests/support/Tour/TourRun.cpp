/*
 * Builds a throwaway world for one tour and runs the tour in it through a shell command. The
 * constructor goes from network namespace to secrets to emulated device, and leaves `_ready` false
 * at the first step that fails. The secrets file links the two sides: the device starts from it,
 * then the public key the device reports is added for the app. run() may follow only once the
 * object is ready; restartDevice() swaps the device behind a record path that stays the same.
 */
#include "support/Tour/TourRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Where this build puts the tour program.
std::string tourProgram() { return QOR_PLENDRA_TOUR; }

// PLENDRA_ROAD_PICTURES keeps a run's pictures in that folder, for looking at them after.
std::string keptPictures() {
    const char* folder = std::getenv("PLENDRA_ROAD_PICTURES");
    // getenv gives null for an unset variable, which std::string can't be built from. An unset and
    // an empty variable end alike: the constructor falls back to the "shots" folder in `_home`.
    return folder ? folder : "";
}

}  // namespace

std::string TourRun::unavailableReason() {
    std::string reason = TestNetNamespace::unavailableReason();
    if (!reason.empty()) return reason;
    if (std::system("command -v xvfb-run >/dev/null") != 0) return "no xvfb-run";
    if (!std::filesystem::exists(tourProgram())) return "build the plendra-tour target";
    return {};
}

TourRun::TourRun(unsigned seed, const std::vector<std::string>& drives)
    : _pictures(keptPictures().empty() ? _home.file("shots") : keptPictures()) {
    using Qor_ToolRunner::randomBytes;
    if (!_ns.isReady() || !_ns.addVethPair({"10.77.0.1/24", "10.77.0.5/24"}, true)) return;
    // Each generated value has a seed of its own: for seed 7 they are 7, 8, 9 and 10.
    auto ecc = randomBytes(32, seed);
    // Clears the top bit of the first byte: 0xC3 becomes 0x43.
    ecc[0] &= 0x7F;
    const auto iv = randomBytes(16, seed + 1);
    _secrets.set("login_key_prefix", randomBytes(15, seed + 2));
    _secrets.set("orbnet_emulator.ecc_private", ecc);
    _secrets.set("orbnet_emulator.link_iv", iv);
    _secrets.set("orbnet_emulator.aes_key", randomBytes(32, seed + 3));
    // The device is given this file's path as its "secrets" setting, so the file must be written
    // before the process starts.
    _secrets.write();
    OrbNetEmulatorProcess::Settings settings{{"address", "10.77.0.5"},
                                             {"family", "Varn__1A"},
                                             {"cipher", "ecc-aes128"},
                                             {"login", "software"},
                                             {"tcp-port", "2431"},
                                             {"firmware", "200"},
                                             {"broadcast", "255.255.255.255"},
                                             {"broadcast", "10.77.0.255"},
                                             {"peer-net", "10.77.0.0/24"},
                                             {"secrets", _secrets.path()},
                                             {"serial", "470005"},
                                             {"time-limit", "900"}};
    std::string images;
    // Joins the paths with commas, "a.img,b.img" for two; `images` is still empty at the first,
    // which so gets no comma before it.
    for (const std::string& drive : drives) images += (images.empty() ? "" : ",") + drive;
    if (!images.empty()) settings.push_back({"disk-image", images});
    // Kept for restartDevice(), which must start the next device with the same identity and
    // images.
    _settings = settings;
    _device = std::make_unique<OrbNetEmulatorProcess>(settings, _ns.name());
    if (!_device->waitReady()) return;
    _record = _device->folder() + "/record.log";
    // The model's own link settings: the device's public key and the IV.
    const std::string ready = _device->readyLine();
    const size_t key = ready.find("public-key=");
    if (key == std::string::npos) return;
    // The tag "public-key=" is 11 characters long; the 66 hex digits behind it make 33 bytes.
    _secrets.set("varn1a.ecc_qf", Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
    _secrets.set("varn1a.link_iv", iv);
    // Written a second time because the key is known only after the device has started; run()
    // passes this file on in QOR_SECRETS_FILE.
    _secrets.write();
    _ready = true;
}

bool TourRun::restartDevice() {
    _device->stop(9);
    // The ended device moves to `_ended` and isn't destroyed, since `_record` points into its
    // folder and the link below is made there.
    _ended.push_back(std::move(_device));
    _device = std::make_unique<OrbNetEmulatorProcess>(_settings, _ns.name());
    if (!_device->waitReady()) return false;
    // The tour reads the first device's record path: it now leads to the new record.
    std::error_code ec;
    // On a second restart `_record` is already a link, and remove() takes away the link, not the
    // record it leads to. A failed removal still shows: create_symlink then finds the name taken
    // and sets `ec`.
    std::filesystem::remove(_record, ec);
    std::filesystem::create_symlink(_device->folder() + "/record.log", _record, ec);
    return !ec;
}

// False when tc refuses, as for a second cut with no restore between, since "add" wants no such
// root queue there yet.
bool TourRun::cutLink(bool cut) const {
    const std::string command = "ip netns exec " + _ns.name() + " tc qdisc " +
                                (cut ? "add dev lo root pfifo limit 0" : "del dev lo root") +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// "road: step menu: opened" gives seen["menu"] = "opened". Other lines are passed over, and a step
// reported twice keeps its last text.
std::map<std::string, std::string> TourRun::steps(const std::string& output) {
    std::map<std::string, std::string> seen;
    std::istringstream lines(output);
    const std::string tag = "road: step ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(tag, 0) != 0) continue;
        // The search starts behind the tag, which has a colon of its own.
        const size_t colon = line.find(':', tag.size());
        if (colon != std::string::npos)
            seen[line.substr(tag.size(), colon - tag.size())] = line.substr(colon + 2);
    }
    return seen;
}

std::string TourRun::errors() const { return _device ? _device->errors() : "no device started"; }

int TourRun::run(const std::vector<std::string>& settings, unsigned seconds, std::string& log,
                 const std::string& screen) {
    const std::string out = _home.file("tour.log");
    // `timeout` stands outermost, so a tour that runs out of time gives its status 124. A
    // QT_QPA_PLATFORM inherited from the test, such as offscreen, would keep the tour off the X
    // display, so it is unset.
    std::string command =
        "timeout " + std::to_string(seconds) + " ip netns exec " + _ns.name() +
        " env -u DISPLAY -u QT_QPA_PLATFORM HOME=" + _home.path() +
        " XDG_DATA_HOME=" + _home.file("data") + " XDG_STATE_HOME=" + _home.file("state") +
        " XDG_CONFIG_HOME=" + _home.file("config") + " QOR_SECRETS_FILE=" + _secrets.path() +
        " PLENDRA_ROAD_RECORD=" + _record;
    // These come after the fixed variables, so a setting of the same name wins. They go into the
    // shell line unquoted: a value must hold no spaces or shell characters.
    for (const std::string& setting : settings) command += " " + setting;
    command += " xvfb-run -a -s '-screen 0 " + screen + "x24' " + tourProgram() + " " + _pictures +
               " > " + out + " 2>&1";
    const int status = std::system(command.c_str());
    log.clear();
    for (const auto b : Qor_ToolRunner::readFile(out)) log += char(b);
    // -1 stands for a shell that didn't exit normally or couldn't be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
