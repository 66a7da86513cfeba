#pragma once

#include <memory>
#include <system_error>

namespace Tarnwick {

class NetworkDevice;

// What a discovery run reports.
class EnumeratorListener {
public:
    virtual ~EnumeratorListener() = default;
    virtual void onDeviceFound(std::shared_ptr<NetworkDevice> device) = 0;
    virtual void onEnumerationError(std::error_code error) = 0;
    virtual void onEndEnumerate() = 0;
};

}  // namespace Tarnwick
