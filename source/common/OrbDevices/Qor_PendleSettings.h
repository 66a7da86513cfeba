#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_Variant.h"

class Qor_OrbDevice;

// The named choices of the older devices' page-priority and infrared-triggering settings,
// and whether the device's infrared configuration file is the built-in default one. A
// choice made in the settings stays pending until writeIR applies it.
class Qor_PendleSettings {
public:
    enum PagesPriority : int32_t { PagesPriority_Ltp = 0, PagesPriority_Alphabetic = 1 };
    enum IrTriggering : int32_t {
        IrTriggering_Disabled = 0,
        IrTriggering_DefaultConfiguration = 1,
        IrTriggering_CustomConfiguration = 2
    };
    static const char* const IrFileName;
    static constexpr uint32_t DefaultIrTabSize = 1353;
    // The maker's default table is device data nothing here carries: it is provisioned as a
    // file of exactly DefaultIrTabSize bytes named by this setting (environment).
    static constexpr const char* DefaultIrTableSetting = "QOR_DEFAULT_IR_FILE";
    // The provisioned table; false with 19 while none is set, 28 for a file of another size
    // or one that cannot be read.
    static bool defaultIrTable(std::vector<unsigned char>& table);

    explicit Qor_PendleSettings(Qor_OrbDevice* device) : _device(device) {}
    virtual ~Qor_PendleSettings() = default;

    // An empty named variant for a value outside the enumeration.
    static Qor_Variant pagesPriorityWithName(int32_t value);
    static Qor_Variant irTriggeringWithName(int32_t value);
    static std::vector<Qor_Variant> pagesPriorityValues();
    static std::vector<Qor_Variant> IrTriggeringValues();

    bool isDefaultIr();
    bool isDeviceDefaultIr();
    // The default table is refused (its error above) while it is not provisioned.
    bool setDefaultIr(bool value);
    // Applies a pending choice: the default table written (written then true) or the
    // device's own file kept. Error 54 without a file manager, the table's error while it is
    // not provisioned; the choice then stays.
    bool writeIR(bool& written);

private:
    Qor_OrbDevice* _device;
    bool _choiceMade = false;
    bool _defaultIr = false;
};
