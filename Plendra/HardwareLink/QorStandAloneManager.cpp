/*
 * Builds a stand-alone show from areas and their generated scenes, writes it into the user's
 * current device and tells an outcome object how it went. The show is built on the caller's
 * thread; the device is written on a serial queue. If the card has room only once the old show is
 * erased, the write pauses after one queue job and goes on in another, started by
 * answerEraseFirst. The endings, finish and cancelled, delete the show, bring progress to 100,
 * release held notices and end the generation. Both halves of the progress pass through send,
 * where the percent only rises until resetProgress.
 */
#include "HardwareLink/QorStandAloneManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Ground/LocalizedTexts.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/LinkLog.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/SceneRules.h"
#include "HardwareLink/WriteFailureReason.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/StandAlone/CallBackOnProgress.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaShow.h"
#include "Qorvane/StandAlone/Qor_NsaStep.h"
#include "Qorvane/StandAlone/Qor_NsaSunriseCode.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Qorvane/StandAlone/Qor_NsaTcaActionStartScene.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionNsaState.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionPort.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionTime.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"

namespace Plendra {

namespace Q = Qorvane;

// Passes the library's writing progress on to the manager and ignores reading progress. It holds a
// plain reference, so it may be called only while the manager lives.
class QorStandAloneManager::ProgressListener : public Q::CallBackOnProgress {
public:
    explicit ProgressListener(QorStandAloneManager& writer) : m_writer(writer) {}
    void OnStandAloneWritingProgress(const std::shared_ptr<Q::Qor_Device>&, uint32_t done,
                                     uint32_t total, const std::string&) override {
        m_writer.onWritingProgress(done, total);
    }
    void OnStandAloneReadingProgress(const std::shared_ptr<Q::Qor_Device>&, uint32_t, uint32_t,
                                     const std::string&) override {}

private:
    QorStandAloneManager& m_writer;
};

// `notices` may be null. m_held becomes true only when there is a slot to hold, so code that finds
// m_held set uses m_notices without a further check.
QorStandAloneManager::QorStandAloneManager(Lazy<const DeviceChoice> target,
                                           OutputNoticeSlot* notices)
    : m_target(target),
      m_notices(notices),
      m_listener(std::make_shared<ProgressListener>(*this)),
      m_writeQueue(Platform::DispatchQueue::makeSerial("nsaWrite")) {}

// Queued jobs capture `this`, so they have to end before the members go.
QorStandAloneManager::~QorStandAloneManager() { waitForWrite(); }

QorStandAloneManager& QorStandAloneManager::shared() {
    return ProcessWide<QorStandAloneManager>::get("QorStandAloneManager");
}

// Has to run before createShow, which copies this array; channels it does not cover get the
// settings of an unused channel there.
void QorStandAloneManager::buildSettingChannelArray(const std::vector<TessaroFixture*>& fixtures) {
    settingChannelArray =
        NSAChannelCreator::showSettings(fixtures, NSAChannelCreator::showChannelCount(fixtures));
}

void QorStandAloneManager::log(const std::string& line) const { linkLog(logSink, line); }

void QorStandAloneManager::abandon(const std::string& why) { finish(false, why); }

// An empty job on the serial queue returns once the jobs queued before it are done. A write paused
// on the erase question has no job there, so this does not wait for its answer.
void QorStandAloneManager::waitForWrite() {
    m_writeQueue->sync([] {});
}

// The last sent percent starts at -1, not 0, so that a first report of 0 counts as a rise and is
// sent. Without this reset the 100 of the previous write would hold back the reports of the next
// one.
void QorStandAloneManager::resetProgress() {
    m_progress = 0;
    m_sent = -1;
}

void QorStandAloneManager::send(int64_t percent) {
    // The bar shows whole percents: a report that does not move it is not sent, which spares
    // the main queue a call for each step and each sector (thousands a Write All). Nor is one
    // below the last: the bar of one write never falls back.
    int64_t last = m_sent.load();
    // A failed exchange reloads `last` with what another thread stored, and the test runs again.
    // With 42 to send over 41, if another thread stores 43 first, the second round sees 42 <= 43
    // and drops it.
    do {
        if (percent <= last) return;
    } while (!m_sent.compare_exchange_weak(last, percent));
    // Reached only by the thread whose exchange succeeded, so a percent is told at most once
    // between two resets.
    m_progressShown.tell(
        [percent](Progress& shown) { shown.sendWritingProgressionPerCent(percent); });
}

// The cast cuts the fraction, so 49.9 is sent as 49. An infinite or NaN value is skipped, since
// converting one to an integer is undefined.
void QorStandAloneManager::report() {
    const double value = m_progress.load();
    if (std::isfinite(value)) send(int64_t(value));
}

void QorStandAloneManager::addProgress(double points) {
    // Generating and building fill the first half, the library's writing the second. Each
    // scene's closing tick adds a step's share beyond its time, so short scenes would pass
    // the half (and the popover's 99, before anything is written).
    double now = m_progress.load();
    // Recomputed from the reloaded `now` after each failed exchange, so points added by another
    // thread are not lost. A non-finite increment is stored without the cap and keeps report
    // silent until the progress is set anew, as finish does with 100.
    double next = 0;
    do {
        next = now + points;
        if (std::isfinite(next)) next = std::min(next, kBuiltShare);
    } while (!m_progress.compare_exchange_weak(now, next));
    report();
}

// Maps the library's count onto the upper half and sends it without touching m_progress. The last
// report, done equal to total, is dropped too, so this gives 50 to 99 and the 100 is left to
// finish.
void QorStandAloneManager::onWritingProgress(uint32_t done, uint32_t total) {
    // A report past its total is not progress.
    if (total == 0 || done >= total) return;
    // Done 1 of 3 gives 66.67, sent as 66; 512 of 1024 gives 75. The division is in double, as
    // integers would give 0 for every report that passes the test above.
    send(int64_t(double(done) / double(total) * 50 + 50));
}

// Expects the scenes' step data to be generated already. Returns once the write is queued, not
// once it is done; the result comes through the outcome. `progressIncrement` is the points added
// for each step built.
void QorStandAloneManager::buildAndWriteShow(const std::string& name,
                                             const std::vector<NSAArea::Ref>& areas,
                                             int64_t channelCount, double progressIncrement) {
    log("writing show");
    createShow(name, channelCount);
    log("writing areas");
    for (const auto& area : areas)
        if (area) addArea(*area, progressIncrement);
    writeCurrentShow();
}

// Starts from a clean state: the first-scene flag, the list of left-out rules and the previous
// show are reset. The queued write reads currentShow itself, so this must not run until the
// previous write has ended.
void QorStandAloneManager::createShow(const std::string& name, int64_t channelCount) {
    m_isFirstScene = true;
    m_leftOut.clear();
    log("number of steps: " + std::to_string(int64_t(totalShowSteps)));
    if (currentShow) currentShow->deleteShow();
    const uint32_t count =
        uint32_t(std::clamp<int64_t>(channelCount, 0, Q::Qor_NsaShow::kMaxChannelCount));
    // Every show channel has its five numbers, whatever was built before.
    std::vector<uint32_t> settings = settingChannelArray;
    // The settings of a channel that nothing uses, the filler for channels without any of their
    // own.
    const auto unused = NSAChannelCreator::channelSettings({"O"});
    settings.resize(
        std::min(settings.size(), size_t(count) * NSAChannelCreator::kValuesPerChannel));
    // Cut first, then filled, so the array fits `count` exactly when it holds whole channels. At
    // five values a channel and a count of 4, an array of 30 is cut to 20, and one of 10 gets two
    // fillers.
    while (settings.size() < size_t(count) * NSAChannelCreator::kValuesPerChannel)
        settings.insert(settings.end(), unused.begin(), unused.end());
    currentShow = std::make_shared<Q::Qor_NsaShow>();
    currentShow->setMergeZoneMode(1);
    currentShow->setName(name);
    currentShow->setChannelCount(count);
    currentShow->setAllChannelsSettings(settings, count);
}

// Works in two passes: all scenes are placed before any settings are applied, because a scene may
// jump to a later one of its area, which must exist by then. The passes pair scenes by position,
// so the zone's list has to keep the order in which they were added.
void QorStandAloneManager::addArea(const NSAArea& area, double progressIncrement) {
    log("adding zone");
    auto zone = std::make_shared<Q::Qor_NsaZone>(*currentShow, area.affectedChannels);
    zone->setName(area.name);
    currentShow->addZone(zone);
    for (const auto& scene : area.scenes) addScene(*scene, zone, progressIncrement);
    const auto& placed = zone->nsaSceneList;
    for (size_t i = 0; i < area.scenes.size() && i < placed.size(); ++i)
        applySceneSettings(placed[i], *area.scenes[i], area, placed);
}

// Turns each generated set of values into one library step, counting progress as it goes, then
// names the scene and places it in the zone.
void QorStandAloneManager::addScene(const NSAScene& scene,
                                    const std::shared_ptr<Q::Qor_NsaZone>& zone,
                                    double progressIncrement) {
    log("creating scene: " + scene.name);
    auto nsaScene = std::make_shared<Q::Qor_NsaScene>(*currentShow);
    std::vector<std::shared_ptr<Q::Qor_NsaStep>> steps;
    steps.reserve(scene.generatedSceneData.size());
    for (const auto& values : scene.generatedSceneData) {
        auto step = std::make_shared<Q::Qor_NsaStep>(*currentShow);
        step->setValues(values);
        steps.push_back(step);
        addProgress(progressIncrement);
    }
    log("adding nsa steps: " + std::to_string(steps.size()));
    nsaScene->addNsaSteps(steps);
    log("adding scene in zone: " + scene.name);
    nsaScene->setName(scene.name);
    // The flag is true for the first scene of the whole show, not of each area; createShow sets it
    // again for the next show.
    currentShow->addSceneInZone(nsaScene, zone, m_isFirstScene);
    m_isFirstScene = false;
}

namespace {

// Picks the library's condition class for the rule's kind. In the repeated kinds only the start
// follows the rule's sunrise code; the end is passed as a plain clock time.
std::shared_ptr<Q::Qor_NsaTcaCondition> timeCondition(const Q::Qor_NsaTca& tca, const TimeRule& r) {
    using K = TimeRule::Kind;
    // The code is used as an index into the library's list, so the rule must hold a valid position
    // there, not an enum value.
    const auto code = Q::Qor_NsaSunriseCode_allValues[r.sunriseCode];
    const auto clock = Q::Qor_NsaSunriseCode::Time;
    switch (r.kind) {
        case K::EveryDayAtHour:
            return std::make_shared<Q::Qor_NsaTcaConditionTimeEveryDaySpecificHour>(tca, r.minutes,
                                                                                    code);
        case K::SpecificDayAtHour:
            return std::make_shared<Q::Qor_NsaTcaConditionTimeSpecificDaySpecificHour>(
                tca, r.startMonth, r.startDay, r.minutes, code);
        case K::Between2DaysAtHour:
            return std::make_shared<Q::Qor_NsaTcaConditionTimeBetween2DaysSpecificHour>(
                tca, r.startMonth, r.startDay, r.endMonth, r.endDay, r.minutes, code);
        case K::EveryDayRepeated:
            return std::make_shared<Q::Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatdly>(
                tca, r.minutes, code, r.endMinutes, clock, r.every);
        case K::SpecificDayRepeated:
            return std::make_shared<Q::Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatdly>(
                tca, r.startMonth, r.startDay, r.minutes, code, r.endMinutes, clock, r.every);
        case K::Between2DaysRepeated:
            return std::make_shared<Q::Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatdly>(
                tca, r.startMonth, r.startDay, r.endMonth, r.endDay, r.minutes, code, r.endMinutes,
                clock, r.every);
    }
    // A Kind without a case above ends here. A new Kind needs its own case, since the caller hands
    // the result straight to addTrigger.
    return nullptr;
}

}  // namespace

// A rule with handle 0 counts as a failure just as a null one does. `why` is written only on
// failure, from the library's last error, which is read right after the call and on the same
// thread.
std::shared_ptr<Q::Qor_NsaTca> QorStandAloneManager::newRule(std::string& why) {
    auto tca = currentShow->addNewTca();
    if (tca && tca->handle != 0) return tca;
    why = "the rule could not be made: " + Q::Qor::getLastErrorDescription();
    return nullptr;
}

// Applies the loop, the jump, the port rule and the calendar rules independently: one that fails
// is left out and noted in m_leftOut, while the scene and its other rules stay. finish later turns
// a non-empty m_leftOut into a warning.
void QorStandAloneManager::applySceneSettings(
    const std::shared_ptr<Q::Qor_NsaScene>& nsaScene, const NSAScene& scene, const NSAArea& area,
    const std::vector<std::shared_ptr<Q::Qor_NsaScene>>& zoneScenes) {
    const SceneSettings& s = scene.settings;
    std::string why;
    // Uses up `why` and clears it. The loop and port checks read a non-empty `why` as a failure,
    // so without the clear a bad loop would also report a port rule on a scene that has none.
    auto skipped = [&](const std::string& what) {
        log("scene " + scene.name + ": " + what + " skipped, " + why);
        m_leftOut.push_back(scene.name + ": " + what + " (" + why + ")");
        why.clear();
    };
    // No value with an empty `why` means the setting is not used; no value with a text means it
    // could not be applied. The port rule below follows the same convention.
    if (auto loop = SceneRuleBuilder::loopCount(s.loop, &why)) {
        nsaScene->setLoopCount(*loop);
        nsaScene->setStopAtEnd(true);
    } else if (!why.empty()) {
        skipped("loop");
    }
    auto startThis = [&](const std::shared_ptr<Q::Qor_NsaTca>& tca) {
        tca->addAction(std::make_shared<Q::Qor_NsaTcaActionStartScene>(*tca, *nsaScene, true));
    };
    if (s.jumpTo) {
        bool placed = false;
        // jumpTo is compared with sceneIndex, and the position found then picks the library's
        // scene. With scene indexes 4, 7 and 9 and a jump to 7, k is 1 and zoneScenes[1] is
        // started. Only scenes of the same area are searched.
        for (size_t k = 0; k < area.scenes.size() && k < zoneScenes.size(); ++k) {
            if (area.scenes[k]->sceneIndex != *s.jumpTo) continue;
            // Set before the rule is made, so a rule that fails is reported once with its own
            // reason and not again as a missing scene.
            placed = true;
            auto tca = newRule(why);
            if (!tca) {
                skipped("jump");
                break;
            }
            // The trigger watches this scene and the action starts the target, so the target takes
            // over as this one is about to stop.
            tca->addTrigger(
                std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsAboutToStop>(*tca, *nsaScene));
            tca->addAction(
                std::make_shared<Q::Qor_NsaTcaActionStartScene>(*tca, *zoneScenes[k], true));
            break;
        }
        // The device cannot start a scene it is not given.
        if (!placed) {
            why = "the scene it jumps to is not written";
            skipped("jump");
        }
    }
    if (auto port = SceneRuleBuilder::portValue(s.port, &why)) {
        if (auto tca = newRule(why)) {
            tca->addTrigger(std::make_shared<Q::Qor_NsaTcaConditionPortRiseDown>(
                *tca, *port, 255, isPortMaskAvailable.load()));
            startThis(tca);
        } else {
            skipped("port rule");
        }
    } else if (!why.empty()) {
        skipped("port rule");
    }
    // Each trigger gets a rule of its own, so one that fails does not take the others with it. A
    // listed trigger is always wanted, so unlike the loop and the port, a missing rule counts as
    // left out even when `why` is empty.
    for (const auto& trigger : s.triggers) {
        auto rule = SceneRuleBuilder::timeRule(trigger, &why);
        if (!rule) {
            skipped("calendar rule");
            continue;
        }
        if (auto tca = newRule(why)) {
            tca->addTrigger(timeCondition(*tca, *rule));
            startThis(tca);
        } else {
            skipped("calendar rule");
        }
    }
}

// Checks the device on the caller's thread and queues either the write or its failure.
void QorStandAloneManager::writeCurrentShow() {
    const char* debug = std::getenv("PLENDRA_DEBUG");
    if (currentShow && debug && std::strcmp(debug, "1") == 0) currentShow->showXML("");
    auto device = m_target->currentDevice();
    // A write that cannot start ends on the write queue as every other does, so whoever waits
    // for the write (waitForWrite) also waits for its generation's end.
    if (!device || !device->isOpen()) {
        log("no device connected, can't write ");
        m_writeQueue->async([this] {
            // Lost while the show was generated: this alert is the one that tells it.
            const bool lost = m_notices && m_notices->lostWhileHeld();
            finish(false, lost ? localizedText("The device was lost during the write") : "", lost);
        });
        return;
    }
    auto nsa = device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa);
    if (!nsa) {
        log("the device writes no stand-alone show");
        // The checks let such a device through: the alert says why nothing was written.
        m_writeQueue->async([this] {
            finish(false, localizedText("The app writes no show into this kind of device"));
        });
        return;
    }
    // Set before the job is queued, so it already holds when this returns. It stays set while the
    // erase question is open and falls at the end of write or cancelled.
    m_writing = true;
    // The job holds the device and its interface, so the write goes to the device chosen at this
    // moment even if the user picks another meanwhile.
    m_writeQueue->async([this, device, nsa] { performWrite(device, nsa); });
}

// The exchange takes the hold once however often this is called, and finish or cancelled gives it
// back once.
void QorStandAloneManager::holdNotices() {
    if (m_notices && !m_held.exchange(true)) m_notices->holdForWrite();
}

// Adds the progress listener to an interface the first time it is written through, not at every
// write. The weak pointers do not keep an interface alive, and the expired ones are dropped first
// so the list does not grow with each reconnection.
void QorStandAloneManager::registerOnce(const std::shared_ptr<Q::Qor_NsaInterface>& nsa) {
    std::lock_guard<std::mutex> lock(m_registeredMutex);
    std::erase_if(m_registered, [](const auto& w) { return w.expired(); });
    for (const auto& w : m_registered)
        if (w.lock() == nsa) return;
    nsa->addCallBackOnProgress(m_listener);
    m_registered.push_back(nsa);
}

// Only the answer OnlyOnceErased leads to the question; every other one goes straight to a write
// that does not erase first.
void QorStandAloneManager::performWrite(const std::shared_ptr<Q::Qor_Device>& device,
                                        const std::shared_ptr<Q::Qor_NsaInterface>& nsa) {
    registerOnce(nsa);
    currentShow->reIndexScenes(*nsa);
    holdNotices();
    if (nsa->showRoom(*currentShow) != Q::Qor_NsaInterface::ShowRoom::OnlyOnceErased) {
        write(device, nsa, false);
        return;
    }
    log("the card has room for the new show only once the previous one is erased");
    Outcome* outcome = m_outcome.get();
    // Nobody to ask: the previous show is not given up unasked.
    if (!outcome) {
        cancelled();
        return;
    }
    m_askedDevice = device;
    m_askedNsa = nsa;
    // Set after the device and interface are stored, because an answer reads them once it sees
    // this flag, and before the question is asked, because an answer given during that call would
    // otherwise be ignored.
    m_asking = true;
    const auto [title, message] = eraseFirstTexts();
    outcome->askEraseFirst(title, message);
}

// The exchange lets the first answer through and ignores a second one or one nobody asked for. The
// write then runs on the queue, so the answering thread does not wait for it.
void QorStandAloneManager::answerEraseFirst(bool write) {
    if (!m_asking.exchange(false)) return;
    m_writeQueue->async([this, write] {
        // Moved out of the members, so the manager does not keep the device once this job ends.
        const auto device = std::move(m_askedDevice);
        const auto nsa = std::move(m_askedNsa);
        if (write && nsa)
            this->write(device, nsa, true);
        else
            cancelled();
    });
}

void QorStandAloneManager::write(const std::shared_ptr<Q::Qor_Device>& device,
                                 const std::shared_ptr<Q::Qor_NsaInterface>& nsa, bool eraseFirst) {
    // Read before the write: only a device open now and closed afterwards counts as lost by this
    // test. It is also false for a null device, which keeps the later isOpen call from reaching
    // one.
    const bool wasOpen = device && device->isOpen();
    const bool ok = nsa->writeShow(*currentShow, eraseFirst);
    log(ok ? "**** Write Succeful *****" : "***** Write Fail *****");
    std::string reason;
    bool lost = false;
    if (!ok) {
        // Read on this thread, the one the library failed on.
        const int64_t code = Q::Qor::getLastError();
        const std::string description = Q::Qor::getLastErrorDescription();
        lost = (wasOpen && !device->isOpen()) || (m_notices && m_notices->lostWhileHeld());
        reason = lost ? localizedText("The device was lost during the write")
                      : WriteFailureReason::of(code, description);
        // What the card holds after the failure goes on a line of its own below the reason, or
        // stands alone when there is no reason.
        const std::string left = leftText(int(nsa->lastWriteLeft()));
        if (!left.empty()) reason += (reason.empty() ? "" : "\n") + left;
    }
    if (!reason.empty()) log("write failure: " + reason);
    finish(ok, reason, lost);
    m_writing = false;
}

// Ends a write given up before it touched the card. It cleans up as finish does but tells no
// result, and it releases the notices with false, as no alert here has told a loss.
void QorStandAloneManager::cancelled() {
    log("write cancelled, the card is unchanged");
    if (currentShow) currentShow->deleteShow();
    m_progress = 100;
    report();
    if (m_held.exchange(false)) m_notices->releaseAfterWrite(false);
    if (Outcome* outcome = m_outcome.get()) outcome->endGeneration();
    m_writing = false;
}

std::pair<std::string, std::string> QorStandAloneManager::eraseFirstTexts() {
    return {localizedText("Previous Show Erased First"),
            localizedText("The device's card has room for the new show only once the previous "
                          "show is erased. The previous show goes first: if the write is cut, "
                          "the device is left without a show.")};
}

// An empty text means there is nothing to add; NotTold and values outside the enum both give it.
std::string QorStandAloneManager::leftText(int left) {
    switch (Q::Qor_NsaInterface::WriteLeft(left)) {
        case Q::Qor_NsaInterface::WriteLeft::PreviousShow:
            return localizedText("The device keeps its previous show, which plays.");
        case Q::Qor_NsaInterface::WriteLeft::NewShow:
            return localizedText("The new show is on the card and plays.");
        case Q::Qor_NsaInterface::WriteLeft::EitherShow:
            return localizedText(
                "The card holds the previous show or the new one, whole: write again to be "
                "sure which plays.");
        case Q::Qor_NsaInterface::WriteLeft::NoShow:
            return localizedText("The device has no show until a write succeeds.");
        case Q::Qor_NsaInterface::WriteLeft::NotTold:
            break;
    }
    return {};
}

// `reason` is used only on failure. `lostTold` says that this alert already tells the loss of the
// device, and it is passed on when the held notices are released.
void QorStandAloneManager::finish(bool ok, const std::string& reason, bool lostTold) {
    if (currentShow) currentShow->deleteShow();
    // The library's reports stop at 99, so this is what fills the bar, after a failure too.
    m_progress = 100;
    report();
    Outcome* outcome = m_outcome.get();
    // The result is told before generation ends, so whoever waits for the end
    // has seen it.
    if (outcome && ok && m_leftOut.empty()) {
        outcome->writeResult("Success", "Show was written successfully!");
    } else if (outcome && ok) {
        // Written, but not as designed: the rules left out are named, never a plain success.
        std::string text = localizedText("The show was written without these scene rules:");
        for (const auto& line : m_leftOut) text += "\n" + line;
        outcome->writeResult("Warning", text);
    } else if (outcome) {
        // The text stays the one the designer knows; the library's reason follows it.
        outcome->writeResult(
            "Warning", reason.empty() ? "Writing show has failed"
                                      : localizedText("Writing show has failed") + "\n" + reason);
    }
    // A device lost during the write: its alert was this one.
    if (m_held.exchange(false)) m_notices->releaseAfterWrite(lostTold);
    // Comes last, after the result is told and the notices are released.
    if (outcome) outcome->endGeneration();
}

}  // namespace Plendra
