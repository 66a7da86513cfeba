#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "OlderDeviceTestSupport.h"
#include "Tarnwick/Parvo7B.h"

namespace OlderDeviceTest {

// A 24-byte Parvo7B status as the device sends it.
inline Bytes parvoStatus(std::uint16_t index, std::uint8_t state, std::uint16_t dimmer,
                         std::uint16_t speed, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue, std::uint8_t alpha) {
    Bytes d = bytes("Parvo_7B") + Bytes{109, 0};
    d.resize(24, 0);
    d[10] = index & 0xFF;
    d[11] = index >> 8;
    d[13] = state;
    d[14] = dimmer & 0xFF;
    d[15] = dimmer >> 8;
    d[16] = speed & 0xFF;
    d[17] = speed >> 8;
    d[20] = blue;
    d[21] = green;
    d[22] = red;
    d[23] = alpha;
    return d;
}

// What Parvo7B listeners were told, each line led by the listener's name.
class Parvo7BEvents : public std::enable_shared_from_this<Parvo7BEvents> {
public:
    // valid, opcode, zone, scene, state, dimmer, speed, red, green, blue, alpha
    static std::string describe(const std::string& who, const Tarnwick::RequestParvo7B& r) {
        std::string out = who.empty() ? "" : who + " ";
        for (long long value :
             {(long long)r.valid, (long long)r.opCode, (long long)r.currentZone,
              (long long)r.currentScene, (long long)r.stateScene, (long long)r.dimmerValue,
              (long long)r.speedValue, (long long)r.redValue, (long long)r.greenValue,
              (long long)r.blueValue, (long long)r.alphaValue})
            out += std::to_string(value) + " ";
        out.pop_back();
        return out;
    }

    class Listener : public Tarnwick::Parvo7BDelegate {
    public:
        Listener(std::shared_ptr<Parvo7BEvents> events, std::string who)
            : m_events(std::move(events)), m_who(std::move(who)) {}
        void onRequest(const Tarnwick::RequestParvo7B& request) override {
            m_events->add(describe(m_who, request));
        }
        void onError(std::error_code error) override {
            m_events->add(m_who + " error " + error.message());
        }

    private:
        std::shared_ptr<Parvo7BEvents> m_events;
        std::string m_who;
    };

    std::shared_ptr<Listener> listener(const std::string& who) {
        return std::make_shared<Listener>(shared_from_this(), who);
    }
    void add(const std::string& event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    bool waitForCount(std::size_t count, int seconds = 5) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(seconds),
                                  [&] { return m_events.size() >= count; });
    }
    bool waitFor(const std::string& event, int seconds = 5) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
            return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
        });
    }
    std::vector<std::string> all() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

}  // namespace OlderDeviceTest
