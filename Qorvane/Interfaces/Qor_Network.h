#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorvane {

class Qor_HostAddress;

// One local network of the computer. `handle` is the caller's to set; a network from
// getLocalNetworks() also hands its own handle back when released.
class Qor_Network {
public:
    Qor_Network() = default;
    ~Qor_Network();
    Qor_Network(const Qor_Network&) = delete;
    Qor_Network& operator=(const Qor_Network&) = delete;

    // The machine's networks as the library sees them, the loopback among them.
    static std::vector<std::shared_ptr<Qor_Network>> getLocalNetworks();

    std::shared_ptr<Qor_HostAddress> getAddress() const;
    std::shared_ptr<Qor_HostAddress> getNetworkMask() const;
    std::string getName() const;
    std::shared_ptr<Qor_HostAddress> getNetworkBroadcastAddress() const;
    // True when the target lies in this network.
    bool isReachable(const Qor_HostAddress& aTarget) const;
    bool isLoopBack() const;

    uint64_t handle = 0;

private:
    uint64_t ownedHandle = 0;
};

}  // namespace Qorvane
