#include "Qorvane/Interfaces/Qor_Network.h"

#include "Qorvane/Interfaces/Qor_CHandle.h"
#include "Qorvane/Interfaces/Qor_HostAddress.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
std::shared_ptr<Qor_HostAddress> adopt(uint64_t handle) {
    return std::make_shared<Qor_HostAddress>(Qor_HostAddress::NewHandle{handle});
}
}  // namespace

Qor_Network::~Qor_Network() { Qor_CHandle::release(ownedHandle); }

std::vector<std::shared_ptr<Qor_Network>> Qor_Network::getLocalNetworks() {
    int32_t count = 0;
    uint64_t* list = Qor_NetworksManager_getLocalNetworks(&count);
    std::vector<std::shared_ptr<Qor_Network>> networks;
    if (!list) return networks;
    for (int32_t i = 0; i < count; ++i) {
        auto network = std::make_shared<Qor_Network>();
        network->handle = network->ownedHandle = list[i];
        networks.push_back(std::move(network));
    }
    Qor_releaseCharBuffer(reinterpret_cast<char*>(list));
    return networks;
}

std::shared_ptr<Qor_HostAddress> Qor_Network::getAddress() const {
    return adopt(Qor_Network_getAddress(handle));
}

std::shared_ptr<Qor_HostAddress> Qor_Network::getNetworkMask() const {
    return adopt(Qor_Network_getNetworkMask(handle));
}

std::string Qor_Network::getName() const {
    return Qor_Text::takeBuffer(Qor_Network_getName(handle));
}

std::shared_ptr<Qor_HostAddress> Qor_Network::getNetworkBroadcastAddress() const {
    return adopt(Qor_Network_getNetworkBroadcastAddress(handle));
}

bool Qor_Network::isReachable(const Qor_HostAddress& aTarget) const {
    return Qor_Network_isReachable(handle, aTarget.getHandle()) != 0;
}

bool Qor_Network::isLoopBack() const { return Qor_Network_isLoopBack(handle) != 0; }

}  // namespace Qorvane
