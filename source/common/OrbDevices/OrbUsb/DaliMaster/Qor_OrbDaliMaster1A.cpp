#include "OrbDevices/OrbUsb/DaliMaster/Qor_OrbDaliMaster1A.h"

#include "Dali/Qor_DaliOut.h"

Qor_OrbDaliMaster1A::Qor_OrbDaliMaster1A(std::shared_ptr<Qor_UsbTransfert> transfer,
                                         Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_OrbDaliMaster1A"),
      Qor_OrbHsUsbZuvDevice(std::move(transfer), bus),
      Qor_OrbUsbDali(this) {}

Qor_OrbDaliMaster1A::~Qor_OrbDaliMaster1A() = default;

const auto& Qor_OrbDaliMaster1A::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::fromBase(Qor_InterfaceType_DmxIo, &Table::never),
        Table::fromBase(Qor_InterfaceType_FirmwareManagement, &Table::never),
        Table::fromBase(Qor_InterfaceType_OrbSettings, &Table::never),
        Table::as<Qor_Dali>(Qor_InterfaceType_Dali),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_OrbDaliMaster1A, Qor_OrbHsUsbZuvDevice, get);

Qor_DaliOut* Qor_OrbDaliMaster1A::getDalioutUniverse(uint32_t index) {
    if (index >= _daliOuts.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    return _daliOuts[index].get();
}

bool Qor_OrbDaliMaster1A::storeSettings(bool) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbDaliMaster1A::restoreDefaultSettings(bool) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbDaliMaster1A::initialize(bool first) {
    if (!Qor_OrbHsUsbZuvDevice::initialize(first)) return false;
    if (first && _daliOuts.empty()) {
        // The line needs the DMX mode; a refusal shows on the line's first request.
        pSetMode(Mode_DmxInOut);
        _daliOuts.emplace_back(new Qor_DaliOut(0, this));
    }
    pSetSerialNumber(0);
    return true;
}
