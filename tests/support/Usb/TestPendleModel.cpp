#include "support/Usb/TestPendleModel.h"

const Qor_DmxUniverse::DongleInfo TestPendleModel::Info{512, true, true, true};

TestPendleModel::TestPendleModel(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus,
                                 bool parvo7Universes)
    : Qor_Object("TestPendleModel"),
      Qor_OrbUsbDevice(transfer, bus),
      Qor_OrbRtc(this),
      TestUsbModelFacts(transfer, bus),
      Qor_PendleFixedKeyCryptography("testpendle"),
      _parvo7Universes(parvo7Universes) {}

TestPendleModel::~TestPendleModel() { deleteDmxUniverses(); }

Qor_DmxUniverse* TestPendleModel::buildDmxUniverse(uint32_t index) {
    const int universe = static_cast<int>(index);
    if (_parvo7Universes) return new Qor_Parvo7UsbDmxUniverse(universe, this, &Info);
    return new Qor_OrbPendleNxpDmxUniverse(universe, this, &Info);
}
