#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/Cryptography/TestSecretsFile.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

// The app's tour program (tools/plendra-tour) run as scripts/run.sh runs it: under xvfb-run
// in a namespace of the test's own, beside an emulated Varn 1A at 10.77.0.5 reached on its
// record's port with the login "software", with secrets made for the run and empty
// documents and settings.
class TourRun {
public:
    // Empty when the tour can run here, else the reason to skip.
    static std::string unavailableReason();

    // `seed` varies the generated secrets; `drives` are FAT image paths for the device.
    explicit TourRun(unsigned seed, const std::vector<std::string>& drives = {});
    bool isReady() const { return _ready; }
    std::string errors() const;
    OrbNetEmulatorProcess& device() { return *_device; }
    const Qor_ToolRunner::TempDir& home() const { return _home; }
    const std::string& pictures() const { return _pictures; }

    // Runs the tour to its end (at most `seconds`) with the extra "NAME=value" settings on a
    // display of `screen` ("WIDTHxHEIGHT"); its exit status, its output in `log`.
    int run(const std::vector<std::string>& settings, unsigned seconds, std::string& log,
            const std::string& screen = "1280x800");
    // The steps a tour's output reports ("road: step NAME: what"), what each said by name.
    static std::map<std::string, std::string> steps(const std::string& output);
    // The tour's output file while it runs.
    std::string logPath() const { return _home.file("tour.log"); }

    // The device started again with the same identity after it ended (killed): the record
    // the tour reads then holds what the new one receives; false when it did not start.
    bool restartDevice();
    // The link between the app and the device cut (every packet between them lost) or back:
    // both have their addresses in the one namespace, so their packets cross its loopback,
    // whose queue then keeps none.
    bool cutLink(bool cut) const;

private:
    TestNetNamespace _ns;
    TestSecretsFile _secrets;
    Qor_ToolRunner::TempDir _home;
    std::unique_ptr<OrbNetEmulatorProcess> _device;
    // Ended devices, kept for their folder (the first one's record is the tour's).
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> _ended;
    // The first device's record, which the tour reads: set before any thread of the test's.
    std::string _record;
    OrbNetEmulatorProcess::Settings _settings;
    std::string _pictures;
    bool _ready = false;
};
