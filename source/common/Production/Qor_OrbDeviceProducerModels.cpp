#include "Production/Qor_OrbDeviceProducerModels.h"

#include <new>

#include "Production/Qor_GrendleW1Producer.h"
#include "Production/Qor_Parvo11AProducer.h"
#include "Production/Qor_Parvo11BProducer.h"
#include "Production/Qor_Parvo11DProducer.h"
#include "Production/Qor_Varn1AProducer.h"
#include "Production/Qor_Varn2AProducer.h"

namespace {
template <class T>
Qor_OrbDeviceProducer* make() {
    return new (std::nothrow) T;
}
}  // namespace

Qor_OrbDeviceProducer* Qor_OrbDeviceProducerModels::create(Qor_DeviceTypeId id) {
    switch (static_cast<int>(id)) {
        case 58:
        case 59:
            return make<Qor_Varn1AProducer>();
        case 60:
        case 61:
            return make<Qor_Parvo11AProducer>();
        case 62:
        case 63:
            return make<Qor_Parvo11BProducer>();
        case 64:
        case 65:
            return make<Qor_Parvo11DProducer>();
        case 66:
        case 67:
            return make<Qor_GrendleW1Producer>();
        case 68:
        case 69:
            return make<Qor_Varn2AProducer>();
    }
    return nullptr;
}
