#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class DispatchQueue;
}

namespace Plendra {

// Whether the internet answers: one plain HTTP request to the configured probe
// address. The request runs off the caller's thread and the answer comes back on
// the given queue within the bound, so no screen ever waits on the network.
class InternetProbe {
public:
    static constexpr std::chrono::milliseconds kBound{2000};

    // host must be numeric; "" (the default setting) answers false at once, sending nothing.
    InternetProbe(std::string host, std::string port);
    static InternetProbe fromSettings();

    const std::string& url() const { return m_url; }

    // Answers on `answerQueue` (the main queue by default) exactly once.
    void isInternetReachable(std::function<void(bool)> answer,
                             std::shared_ptr<Platform::DispatchQueue> answerQueue = nullptr) const;
    // Blocks for at most the bound; for callers off the main thread.
    bool isInternetReachableNow() const;

private:
    std::string m_url;
};

}  // namespace Plendra
