#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Ground/Lazy.h"
#include "Ground/ListenerSlot.h"
#include "Ground/LockedListenerSlot.h"
#include "HardwareLink/DeviceChoice.h"
#include "HardwareLink/NSAArea.h"
#include "HardwareLink/OutputNoticeSlot.h"

namespace Platform {
class DispatchQueue;
}
namespace Qorvane {
class CallBackOnProgress;
class Qor_Device;
class Qor_NsaInterface;
class Qor_NsaScene;
class Qor_NsaShow;
class Qor_NsaStep;
class Qor_NsaTca;
class Qor_NsaZone;
}  // namespace Qorvane

namespace Plendra {

class TessaroFixture;

// Turns the generated show data into an NSA show of the hardware library and
// writes it into the device the user opened: zones per area, scenes of 40 ms
// steps, the channel settings, and one rule per jump, port and calendar
// trigger. Progress in percent to a callback; the result as an alert; the
// generation is ended on every path.
class QorStandAloneManager {
public:
    // Who hears how a write attempt ended, on the thread it ended on: the result, then the end
    // of generation (which restarts live output). The show generator, attached for its life.
    class Outcome {
    public:
        virtual void writeResult(const std::string& title, const std::string& message) = 0;
        virtual void endGeneration() = 0;
        // The card has room for the new show only once the previous one is erased: nothing
        // is touched until answerEraseFirst says Write or Cancel.
        virtual void askEraseFirst(const std::string& title, const std::string& message) = 0;

    protected:
        ~Outcome() = default;
    };

    // Only the device `target` chose is ever written. While a write runs, the lost notices
    // of `notices` (when given) wait: the write's alert tells a device lost during it.
    explicit QorStandAloneManager(Lazy<const DeviceChoice> target,
                                  OutputNoticeSlot* notices = nullptr);
    ~QorStandAloneManager();
    QorStandAloneManager(const QorStandAloneManager&) = delete;
    QorStandAloneManager& operator=(const QorStandAloneManager&) = delete;

    static QorStandAloneManager& shared();
    [[nodiscard]] ListenerSlot<Outcome>::Registration attach(Outcome& outcome) {
        return {m_outcome, outcome};
    }
    // Who is shown the write's progress in whole percents, on the writer's thread: the progress
    // popover of the write, attached while it shows.
    class Progress {
    public:
        virtual void sendWritingProgressionPerCent(int64_t percent) = 0;

    protected:
        ~Progress() = default;
    };
    LockedListenerSlot<Progress>& progress() { return m_progressShown; }

    // Builds the show of these areas (on the caller's queue), then writes it
    // on the writer's own thread.
    void buildAndWriteShow(const std::string& name, const std::vector<NSAArea::Ref>& areas,
                           int64_t channelCount, double progressIncrement);
    // Ends an attempt that never reached the device: the failure alert (saying `why` when
    // given), progress 100, generation ended.
    void abandon(const std::string& why = std::string());
    // A show's generation begins: the output's lost notices wait until its write ends.
    void holdNotices();
    // The answer to askEraseFirst: the write goes on, erasing the previous show first, or
    // ends with the card untouched (no alert). Only the first answer counts.
    void answerEraseFirst(bool write);
    // The texts of the question and of what a failed write left on the device.
    static std::pair<std::string, std::string> eraseFirstTexts();
    static std::string leftText(int left);
    // Waits until the write queued so far has ended.
    void waitForWrite();
    bool isWriteRunning() const { return m_writing.load(); }

    // Progress: the generator resets it and adds its increments, which fill at most the
    // first half of the bar.
    static constexpr double kBuiltShare = 50;
    void resetProgress();
    void addProgress(double points);
    double writeProgess() const { return m_progress.load(); }
    // A library report of done out of total: the second half of the bar.
    void onWritingProgress(uint32_t done, uint32_t total);

    // The show's channel settings of these fixtures, each at its patched address.
    void buildSettingChannelArray(const std::vector<TessaroFixture*>& fixtures);
    std::vector<uint32_t> settingChannelArray;
    std::atomic<bool> isPortMaskAvailable{false};
    double totalShowSteps = 0;
    std::function<void(const std::string&)> logSink;

    // What was built last, until the write attempt ends.
    std::shared_ptr<Qorvane::Qor_NsaShow> currentShow;

private:
    class ProgressListener;
    void log(const std::string& line) const;
    void report();
    void send(int64_t percent);
    void createShow(const std::string& name, int64_t channelCount);
    void addArea(const NSAArea& area, double progressIncrement);
    void addScene(const NSAScene& scene, const std::shared_ptr<Qorvane::Qor_NsaZone>& zone,
                  double progressIncrement);
    // A new rule of the show, or none with the library's reason in `why`.
    std::shared_ptr<Qorvane::Qor_NsaTca> newRule(std::string& why);
    void applySceneSettings(const std::shared_ptr<Qorvane::Qor_NsaScene>& nsaScene,
                            const NSAScene& scene, const NSAArea& area,
                            const std::vector<std::shared_ptr<Qorvane::Qor_NsaScene>>& zoneScenes);
    void writeCurrentShow();
    void performWrite(const std::shared_ptr<Qorvane::Qor_Device>& device,
                      const std::shared_ptr<Qorvane::Qor_NsaInterface>& nsa);
    void write(const std::shared_ptr<Qorvane::Qor_Device>& device,
               const std::shared_ptr<Qorvane::Qor_NsaInterface>& nsa, bool eraseFirst);
    // The write ended without touching the card: no alert, progress 100, generation ended.
    void cancelled();
    // The alert says `reason` after the failure text when there is one; `lostTold` when it
    // says the device was lost.
    void finish(bool ok, const std::string& reason = std::string(), bool lostTold = false);
    void registerOnce(const std::shared_ptr<Qorvane::Qor_NsaInterface>& nsa);

    Lazy<const DeviceChoice> m_target;
    OutputNoticeSlot* m_notices;
    // The write waiting for the designer's answer (writer's queue).
    std::shared_ptr<Qorvane::Qor_Device> m_askedDevice;
    std::shared_ptr<Qorvane::Qor_NsaInterface> m_askedNsa;
    std::atomic<bool> m_asking{false};
    std::atomic<bool> m_held{false};
    ListenerSlot<Outcome> m_outcome;
    LockedListenerSlot<Progress> m_progressShown;
    bool m_isFirstScene = true;
    // The scene rules the show being built could not have, each with its reason.
    std::vector<std::string> m_leftOut;
    std::atomic<double> m_progress{0};
    // The percent sent last (-1: none since the write began).
    std::atomic<int64_t> m_sent{-1};
    std::atomic<bool> m_writing{false};
    std::shared_ptr<ProgressListener> m_listener;
    std::mutex m_registeredMutex;
    std::vector<std::weak_ptr<Qorvane::Qor_NsaInterface>> m_registered;
    std::shared_ptr<Platform::DispatchQueue> m_writeQueue;
};

}  // namespace Plendra
