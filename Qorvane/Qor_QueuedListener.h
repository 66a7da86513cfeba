#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Qorvane {

// Where an adaptor posts its events: the app passes its main queue, e.g.
// [](std::function<void()> work) { Platform::DispatchQueue::main()->async(std::move(work)); }
// so the library itself links no platform code. Events are posted in the order they come.
using Qor_Executor = std::function<void(std::function<void()>)>;

// Base of the adaptors that move a listener's events to the app's queue: each event becomes
// one void work item calling the target there. A missing executor or target drops events.
template <typename Listener>
class Qor_QueuedListener {
public:
    Qor_QueuedListener(Qor_Executor executor, std::shared_ptr<Listener> target)
        : _executor(std::move(executor)), _target(std::move(target)) {}

protected:
    template <typename Call>
    void post(Call call) {
        if (!_executor || !_target) return;
        _executor([target = _target, call = std::move(call)] { call(*target); });
    }

private:
    const Qor_Executor _executor;
    const std::shared_ptr<Listener> _target;
};

}  // namespace Qorvane
