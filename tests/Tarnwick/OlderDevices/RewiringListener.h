#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OlderDeviceTest {

// A listener of an older device that, the first time it is told, adds eight listeners like
// itself to the device and lets go of the device's main listener (itself, for the one set
// there), then still writes its own record: what a telling must survive.
template <class Self, class Device, class Delegate>
class RewiringListener : public Delegate {
public:
    RewiringListener(std::weak_ptr<Device> device, std::vector<std::string>& heard, std::string who)
        : m_device(std::move(device)), m_heard(heard), m_who(std::move(who)) {}

protected:
    void told(const std::string& what) {
        if (auto device = m_device.lock(); device && !m_rewired) {
            m_rewired = true;
            for (int i = 0; i < 8; ++i)
                device->delegates.push_back(
                    std::make_shared<Self>(device, m_heard, "added" + std::to_string(i)));
            device->delegate.reset();
        }
        m_heard.push_back(m_who + " " + what);
    }

private:
    std::weak_ptr<Device> m_device;
    std::vector<std::string>& m_heard;
    std::string m_who;
    bool m_rewired = false;
};

}  // namespace OlderDeviceTest
