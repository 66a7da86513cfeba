#pragma once

#include <cstdint>
#include <memory>

class Qor_Device;
class Qor_OrbUsbBus;
class Qor_UsbTransfert;

// The product-id table of the maker's USB devices. Each model class registers the
// function that builds it; a row whose model is not part of this build builds nothing.
class Qor_OrbUsbDeviceFactory {
public:
    using Creator = Qor_Device* (*)(std::shared_ptr<Qor_UsbTransfert>, Qor_OrbUsbBus*);
    // The second build of a product id: the Belvo 1A of older release numbers.
    enum Variant : int { Variant_Main = 0, Variant_Transition = 1 };

    static void registerModel(uint16_t pid, Creator creator, Variant variant = Variant_Main);
    static void unregisterModel(uint16_t pid, Variant variant = Variant_Main);
    // A row of the table (bootloader and application ids), the ignored ids excluded.
    static bool isTablePid(unsigned pid);
    static bool isIgnoredPid(unsigned pid);
    static Qor_Device* create(const std::shared_ptr<Qor_UsbTransfert>& transfer,
                              Qor_OrbUsbBus* bus);
};
