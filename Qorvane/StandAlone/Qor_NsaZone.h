#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorvane {

class Qor_NsaScene;
class Qor_NsaShow;

// A zone of an NSA show: a subset of the show's channels playing its own scenes.
// It takes part in the show once added to it; deleteZone() also deletes its scenes.
class Qor_NsaZone {
public:
    // Unbound: holds no library zone.
    Qor_NsaZone() = default;
    // Every channel of the show affected, or none.
    Qor_NsaZone(const Qor_NsaShow& show, bool defaultState);
    // One flag per show channel, in channel order; a shorter list leaves the other
    // channels unaffected, a longer one is cut at the show's channel count.
    Qor_NsaZone(const Qor_NsaShow& show, const std::vector<bool>& affectedChannels);
    Qor_NsaZone(const Qor_NsaZone&) = delete;
    Qor_NsaZone& operator=(const Qor_NsaZone&) = delete;

    void setName(const std::string& name);
    void setStartScene(const Qor_NsaScene& nsaScene);
    void deleteZone();

    uint64_t getHandle() const { return _handle; }

    // The scenes placed in this zone, in placing order.
    std::vector<std::shared_ptr<Qor_NsaScene>> nsaSceneList;

private:
    uint64_t _handle = 0;
};

}  // namespace Qorvane
