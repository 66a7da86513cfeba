#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Plendra {

// Work on one device runs in the order it was asked, one piece at a time, on the workers
// given: an open asked after a close never starts beside it or before it. Different devices'
// work runs side by side, and work waiting in a lane holds no worker.
class DeviceLanes {
public:
    using Queue = std::function<void(std::function<void()>)>;

    explicit DeviceLanes(Queue workers);
    // `work` runs after every piece posted before it for the device named `device`.
    void post(const std::string& device, std::function<void()> work);

private:
    struct Lanes {
        Queue workers;
        std::mutex mutex;
        // The piece running first, then those waiting; a device without work has no lane.
        std::map<std::string, std::deque<std::function<void()>>> waiting;
    };
    static void runFront(const std::shared_ptr<Lanes>& lanes, const std::string& device);

    std::shared_ptr<Lanes> m_lanes;
};

}  // namespace Plendra
