#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Ground/Required.h"
#include "Qorvane/Qor_ErrorCode.h"

namespace Platform {
class DispatchQueue;
class DispatchTimer;
}  // namespace Platform
namespace Qorvane {
class Qor_Device;
}

namespace Plendra {

// The live output's device while the library reports it gone: the designer is told, the
// library's list is looked at every second for the same device (family and serial) answering
// again, and that device is opened again, after which the link's output resumes. A device the
// user closed, or another one the user chose, ends it; so does the device answering again but
// refusing the open for a reason no retry cures, which the designer is told. A reopen the
// designer's choice overtook ends it without a word.
class OutputRecovery {
public:
    using Device = std::shared_ptr<Qorvane::Qor_Device>;

    // What a reopen came to: the device open, refused by the library (its last error on the
    // calling thread says why), or not tried since the designer chose another device (or none).
    enum class Reopened { Open, Refused, NotTried };

    struct Links {
        // The library's devices as they stand.
        Required<std::function<std::vector<Device>()>> listed;
        // Opens the device found again in place of the lost one.
        Required<std::function<Reopened(const Device& found, const Device& lost)>> reopen;
        // The library's last error on this thread, read after a reopen it refused.
        Required<std::function<int64_t()>> lastError;
        // The designer's side: the device is gone (with the device lost), it is back, the search
        // ended without it (with the library's error code and the device it ended on: the one
        // that refused).
        Required<std::function<void(const std::string& name, const Device& device)>> lost;
        Required<std::function<void()>> back;
        Required<std::function<void(const std::string& name, int64_t code, const Device& device)>>
            notBack;
    };

    static constexpr int kBeatMs = 1000;
    // Ten minutes of looking; then the designer is told to refresh the list.
    static constexpr int kMaxBeats = 600;
    // Told when the search ends without the device.
    static constexpr int64_t kNotFound =
        Qorvane::Qor_ErrorCode::Qor_Error_System_Network_is_unreachable;

    explicit OutputRecovery(Links links);
    ~OutputRecovery();
    OutputRecovery(const OutputRecovery&) = delete;
    OutputRecovery& operator=(const OutputRecovery&) = delete;

    // The output device (the one the user opened) was lost while open, with what identifies it
    // in the library's list and the name the designer knows it by.
    void deviceLost(const Device& device, const std::string& uid, const std::string& name);
    // The user chose a device (or none): the search for another one ends.
    void userChose(const Device& device);
    bool isSearching() const { return m_searching.load(); }
    // One look at the library's list (the timer's beat).
    void beat();
    // Whether a device that answered and refused the open with this error may open at a later
    // beat: one still starting may time out, one in use elsewhere, needing a password or
    // other firmware does not open until the designer acts.
    static bool retryMayCure(int64_t code);

private:
    void stop();

    Links m_links;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    std::unique_ptr<Platform::DispatchTimer> m_timer;
    mutable std::mutex m_mutex;
    Device m_lost;
    std::string m_uid;
    std::string m_name;
    int m_beats = 0;
    std::atomic<bool> m_searching{false};
};

}  // namespace Plendra
