#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// The DMX in/out interface of an open device (interface type 3).
class Qor_DmxIoInterface : public Qor_Interface {
public:
    explicit Qor_DmxIoInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::DmxIo; }
    std::string getInterfaceName() const override;
    // Entries of the universe list, which no operation fills: universes are not cached.
    int64_t countUniverseList() const { return static_cast<int64_t>(listUniverse.size()); }
    int32_t getUniversesCount() const;
    bool areAllPortsFemale() const;
    // A new object each call; one holding the invalid handle when there is no such universe.
    std::shared_ptr<Qor_DmxUniverse> getDmxUniverse(int64_t index) const;
    // 1 when the interface is known; the index is not looked at.
    int32_t operatorr(int32_t index) const;
    bool setDmxIoMode();
    void backupDmxIoMode();
    void restoreDmxIoMode();
    void setDmxIoModeUnknow();
    bool saveDmxTuning();
    void addDmxIoConfigurationChangeListener();
    void removeDmxIoConfigurationChangeListener();

private:
    std::vector<std::shared_ptr<Qor_DmxUniverse>> listUniverse;
};

}  // namespace Qorvane
