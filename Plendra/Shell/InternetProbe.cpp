/*
 * Asks a configured address over HTTP whether the internet answers. The constructor turns host and
 * port into a URL once, and both queries read only that URL; an empty one means no, with no
 * request sent.
 */
#include "Shell/InternetProbe.h"

#include "Ground/ShellSettings.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor_NetworksManager_isWanAvailable.h"

namespace Plendra {

InternetProbe::InternetProbe(std::string host, std::string port) {
    const std::string numeric = ShellSettings::numericHost(host);
    if (!numeric.empty()) m_url = Qorvane::wanProbeUrl(numeric.c_str(), port.c_str());
}

InternetProbe InternetProbe::fromSettings() {
    const ShellSettings settings = ShellSettings::fromEnvironment();
    return InternetProbe(settings.probeHost, settings.probePort);
}

bool InternetProbe::isInternetReachableNow() const {
    // The request carries the 2 s bound itself (connection and transfer together).
    return !m_url.empty() && Qorvane::probeWanUrl(m_url);
}

void InternetProbe::isInternetReachable(
    std::function<void(bool)> answer, std::shared_ptr<Platform::DispatchQueue> answerQueue) const {
    if (!answerQueue) answerQueue = Platform::DispatchQueue::main();
    if (m_url.empty()) {
        answerQueue->async([answer] { answer(false); });
        return;
    }
    // The task gets its own copy of the URL and not this object, so the probe may be destroyed
    // while the request is still waiting.
    const std::string url = m_url;
    Platform::DispatchQueue::globalBackground()->async([url, answer, answerQueue] {
        const bool reachable = Qorvane::probeWanUrl(url);
        answerQueue->async([answer, reachable] { answer(reachable); });
    });
}

}  // namespace Plendra
