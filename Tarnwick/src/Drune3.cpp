#include "Tarnwick/Drune3.h"

namespace Tarnwick {

Drune3::Drune3(std::string name_, std::string ipAddress_)
    : NetworkDevice(std::move(name_), std::move(ipAddress_)) {
    iconName = "drune3Icon";
}

}  // namespace Tarnwick
