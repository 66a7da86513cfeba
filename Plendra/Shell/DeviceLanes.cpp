#include "Shell/DeviceLanes.h"

#include <utility>

namespace Plendra {

DeviceLanes::DeviceLanes(Queue workers) : m_lanes(std::make_shared<Lanes>()) {
    m_lanes->workers = std::move(workers);
}

void DeviceLanes::post(const std::string& device, std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_lanes->mutex);
        auto& lane = m_lanes->waiting[device];
        lane.push_back(std::move(work));
        // The lane's runner is under way; it takes this piece in turn.
        if (lane.size() > 1) return;
    }
    m_lanes->workers([lanes = m_lanes, device] { runFront(lanes, device); });
}

void DeviceLanes::runFront(const std::shared_ptr<Lanes>& lanes, const std::string& device) {
    std::function<void()> work;
    {
        std::lock_guard<std::mutex> lock(lanes->mutex);
        work = std::move(lanes->waiting[device].front());
    }
    work();
    {
        std::lock_guard<std::mutex> lock(lanes->mutex);
        auto lane = lanes->waiting.find(device);
        lane->second.pop_front();
        if (lane->second.empty()) {
            lanes->waiting.erase(lane);
            return;
        }
    }
    // The next piece on a worker of its own turn, so one busy device does not keep a worker.
    lanes->workers([lanes, device] { runFront(lanes, device); });
}

}  // namespace Plendra
