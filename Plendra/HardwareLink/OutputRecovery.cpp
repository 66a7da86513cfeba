#include "HardwareLink/OutputRecovery.h"

#include <chrono>
#include <optional>

#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_ErrorCode.h"

namespace Plendra {

OutputRecovery::OutputRecovery(Links links)
    : m_links(std::move(links)), m_queue(Platform::DispatchQueue::makeSerial("reopen")) {
    m_timer = std::make_unique<Platform::DispatchTimer>(m_queue, [this] { beat(); });
}

OutputRecovery::~OutputRecovery() {
    m_timer->cancel();
    m_queue->sync([] {});
}

void OutputRecovery::deviceLost(const Device& device, const std::string& uid,
                                const std::string& name) {
    if (!device || uid.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_searching && m_lost == device) return;
        m_lost = device;
        m_uid = uid;
        m_name = name;
        m_beats = 0;
        m_searching = true;
    }
    if (m_links.lost) m_links.lost(name, device);
    m_timer->scheduleRepeating(std::chrono::milliseconds(kBeatMs));
}

void OutputRecovery::userChose(const Device& device) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_searching && device != m_lost) stop();
}

void OutputRecovery::stop() {
    m_searching = false;
    m_lost.reset();
    m_timer->cancel();
}

void OutputRecovery::beat() {
    Device lost;
    std::string uid;
    std::optional<std::string> gaveUp;
    Device searched;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_searching) return;
        if (++m_beats > kMaxBeats) {
            gaveUp = m_name;
            searched = m_lost;
            stop();
        } else {
            lost = m_lost;
            uid = m_uid;
        }
    }
    // Its row would show it reconnecting for good: the designer refreshes the list now.
    if (gaveUp) {
        if (m_links.notBack) m_links.notBack(*gaveUp, kNotFound, searched);
        return;
    }
    Device found;
    if (m_links.listed)
        for (const Device& device : m_links.listed())
            if (device && device->getUID() == uid) found = device;
    // Listed again once it answered discovery (a new entry), or still listed and closed when
    // the library kept it: either is opened; one that does not open is tried at the next beat.
    if (!found || !m_links.reopen) return;
    const Reopened outcome = m_links.reopen(found, lost);
    if (outcome == Reopened::Refused) {
        // Read only after the library's own refusal: a reopen not tried leaves on this thread
        // whatever an earlier call failed with.
        const int64_t code = m_links.lastError ? m_links.lastError() : 0;
        if (retryMayCure(code)) return;
        std::string name;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_searching || m_lost != lost) return;
            name = m_name;
            stop();
        }
        // The one that refused, which the designer's answer (a password) is for.
        if (m_links.notBack) m_links.notBack(name, code, found);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_searching || m_lost != lost) return;
        stop();
    }
    // Not tried: the designer's choice, whose own open or close tells what it comes to.
    if (outcome == Reopened::Open && m_links.back) m_links.back();
}

bool OutputRecovery::retryMayCure(int64_t code) {
    // A command channel still busy frees itself; these wait for the designer.
    using E = Qorvane::Qor_ErrorCode;
    switch (code) {
        case E::Qor_Error_Qor_DeviceAlreadyInUse:
        case E::Qor_Error_Qor_FirmwareTooOld:
        case E::Qor_Error_Qor_FirmwareTooRecent:
        case E::Qor_Error_InvalidLoginPassword:
            return false;
        default:
            return true;
    }
}

}  // namespace Plendra
