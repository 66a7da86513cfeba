/*
 * Walks a shortened first start up to live DMX output, then checks that the program reports a lost
 * device and sends light again after a restart and after a cut link. The faults are caused by a
 * test outside this program, and both sides keep in step through files in a shared folder:
 * signal() creates one, waitForSignal() polls for one. The order is playing, lost-told, restarted,
 * back, link-up, done. Whether output is back is read from the emulator's record, not from the
 * screen.
 */
#include "RoadRecovery.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace PlendraRoad {

namespace {

// The alert is found by a part of its text among all visible message boxes, as no object name is
// used; null means that none is showing.
QMessageBox* lostAlert() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && box->text().contains("No Longer Available"))
            return box;
    return nullptr;
}

}  // namespace

RecoveryRoad::RecoveryRoad(QWidget* window, RoadSettings settings)
    : Road(window, std::move(settings), kProject) {
    const char* folder = std::getenv("PLENDRA_ROAD_SIGNALS");
    // getenv() gives null for an unset variable, from which no std::string may be built. An empty
    // folder turns signal() into a no-op and makes waitForSignal() fail at once.
    m_signals = folder ? folder : "";
}

bool RecoveryRoad::walkFirstStart() {
    static const Stage stages[] = {
        {"project-list", &RecoveryRoad::projectList, "r01-projects"},
        {"device-listed", &RecoveryRoad::deviceListed, nullptr},
        {"device-opened", &RecoveryRoad::deviceOpened, "r02-device-opened"},
        {"project-added", &RecoveryRoad::projectAdded, nullptr},
        {"project-opened", &RecoveryRoad::projectOpened, nullptr},
        {"rgb-fixtures-added", &RecoveryRoad::colourFixturesAdded, nullptr},
        {"matrix-added", &RecoveryRoad::matrixAdded, nullptr},
        {"fixtures-selected", &RecoveryRoad::fixturesSelected, nullptr},
        {"patched-on-universe-0", &RecoveryRoad::patched, nullptr},
        {"effects-chosen", &RecoveryRoad::effectsChosen, nullptr},
        {"playing", &RecoveryRoad::playing, "r03-playing"},
        {"live-dmx", &RecoveryRoad::liveDmx, nullptr}};
    walk(stages);
    stepNamed(
        "device-lost-told", [this] { return deviceLostTold(); }, "r04-device-lost");
    stepNamed(
        "output-back-after-restart", [this] { return backAfterRestart(); }, "r05-back");
    stepNamed(
        "output-back-after-link-cut", [this] { return backAfterLinkCut(); }, "r06-back-after-cut");
    // Sent whatever the result was, so the other side is not left waiting after a failed step.
    signal("done");
    return m_allPassed;
}

void RecoveryRoad::signal(const char* name) const {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // method returns.
    if (!m_signals.empty()) std::ofstream(m_signals + "/" + name) << "1\n";
}

bool RecoveryRoad::waitForSignal(const char* name, int ms) const {
    const std::string path = m_signals + "/" + name;
    return !m_signals.empty() && m_ui.waitFor([&] { return std::filesystem::exists(path); }, ms);
}

bool RecoveryRoad::dismissLostAlert() {
    QMessageBox* box = lostAlert();
    if (!box) return false;
    if (!box->buttons().isEmpty()) m_ui.click(box->buttons().front());
    m_ui.pause(300);
    return true;
}

std::string RecoveryRoad::litFrameArrives(int ms) {
    if (!m_witness.hasRecord()) return "no emulator record given (PLENDRA_ROAD_RECORD)";
    // A new device's record starts empty: frames past the count seen, or any once it is shorter.
    size_t before = m_witness.frames().size();
    bool lit = false;
    m_ui.waitFor(
        [&] {
            const auto frames = m_witness.frames();
            if (frames.size() < before) before = 0;
            for (size_t i = before; i < frames.size() && !lit; ++i)
                lit = frames[i].universe == 0 && frames[i].anyLit();
            return lit;
        },
        ms);
    return lit ? std::string()
               : "no lit frame reached the device within " + std::to_string(ms / 1000) + " s";
}

std::string RecoveryRoad::deviceLostTold() {
    if (m_signals.empty()) return "no signal folder given (PLENDRA_ROAD_SIGNALS)";
    // Must come before the wait, because the device is taken away only on this signal.
    signal("playing");
    // The test kills the device now: the window says it is gone.
    const bool told = m_ui.waitFor([] { return lostAlert() != nullptr; }, 20000);
    m_ui.save("r04-device-lost");
    dismissLostAlert();
    // Sent even if no alert came, so that the test can go on to restart the device.
    signal("lost-told");
    return told ? std::string() : failure("no \"Device No Longer Available\" within 20 s");
}

std::string RecoveryRoad::backAfterRestart() {
    if (!waitForSignal("restarted", 60000)) return "the device was not started again";
    std::string seen = litFrameArrives(20000);
    if (QWidget* play = m_ui.find("playButton"); !play)
        seen += std::string(seen.empty() ? "" : "; ") + "the canvas left the screen";
    // Given after the frames were looked for, lit or not, so the restart check is over before the
    // other side moves on.
    signal("back");
    return seen;
}

std::string RecoveryRoad::backAfterLinkCut() {
    if (!waitForSignal("link-up", 60000)) return "the link did not come back";
    std::string seen = litFrameArrives(25000);
    // A loss the cut caused is told; it is closed as the designer would.
    dismissLostAlert();
    return seen;
}

}  // namespace PlendraRoad
