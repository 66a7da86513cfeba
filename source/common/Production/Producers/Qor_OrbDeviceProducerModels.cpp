#include "Production/Producers/Qor_OrbDeviceProducerModels.h"

#include <new>

#include "Production/Producers/Qor_Belvo1AProducer.h"
#include "Production/Producers/Qor_Drune1AProducer.h"
#include "Production/Producers/Qor_Drune1BProducer.h"
#include "Production/Producers/Qor_Drune2AProducer.h"
#include "Production/Producers/Qor_Drune2BProducer.h"
#include "Production/Producers/Qor_Drune2CProducer.h"
#include "Production/Producers/Qor_Drune3AProducer.h"
#include "Production/Producers/Qor_Drune4AProducer.h"
#include "Production/Producers/Qor_Drune5AProducer.h"
#include "Production/Producers/Qor_GrendleW1Producer.h"
#include "Production/Producers/Qor_Parvo10AProducer.h"
#include "Production/Producers/Qor_Parvo11AProducer.h"
#include "Production/Producers/Qor_Parvo11BProducer.h"
#include "Production/Producers/Qor_Parvo11DProducer.h"
#include "Production/Producers/Qor_Parvo7AProducer.h"
#include "Production/Producers/Qor_Parvo7BProducer.h"
#include "Production/Producers/Qor_Parvo8AProducer.h"
#include "Production/Producers/Qor_Parvo8CProducer.h"
#include "Production/Producers/Qor_Parvo9AProducer.h"
#include "Production/Producers/Qor_Parvo9BProducer.h"
#include "Production/Producers/Qor_Parvo9CProducer.h"
#include "Production/Producers/Qor_Parvo9MProducer.h"
#include "Production/Producers/Qor_Parvo9SProducer.h"
#include "Production/Producers/Qor_Varn1AProducer.h"
#include "Production/Producers/Qor_Varn2AProducer.h"

namespace {
template <class T>
Qor_OrbDeviceProducer* make() {
    return new (std::nothrow) T;
}
}  // namespace

Qor_OrbDeviceProducer* Qor_OrbDeviceProducerModels::create(Qor_DeviceTypeId id) {
    const int value = static_cast<int>(id);
    if (value >= 0 && value <= 12) return make<Qor_Parvo7AProducer>();
    switch (value) {
        case 31:
        case 32:
            return make<Qor_Drune1AProducer>();
        case 13:
        case 14:
            return make<Qor_Parvo7BProducer>();
        case 17:
        case 18:
            return make<Qor_Parvo8AProducer>();
        case 19:
        case 20:
            return make<Qor_Parvo8CProducer>();
        case 21:
        case 22:
            return make<Qor_Parvo9AProducer>();
        case 23:
        case 24:
            return make<Qor_Parvo9BProducer>();
        case 25:
        case 26:
            return make<Qor_Parvo9CProducer>();
        case 33:
        case 34:
            return make<Qor_Drune1BProducer>();
        case 35:
        case 36:
            return make<Qor_Drune2AProducer>();
        case 37:
        case 38:
            return make<Qor_Drune2BProducer>();
        case 39:
        case 40:
            return make<Qor_Drune2CProducer>();
        case 41:
        case 42:
            return make<Qor_Drune3AProducer>();
        case 44:
        case 45:
        case 46:
            return make<Qor_Belvo1AProducer>();
        case 48:
        case 49:
            return make<Qor_Drune4AProducer>();
        case 50:
        case 51:
            return make<Qor_Parvo9SProducer>();
        case 52:
        case 53:
            return make<Qor_Parvo9MProducer>();
        case 54:
        case 55:
            return make<Qor_Drune5AProducer>();
        case 56:
        case 57:
            return make<Qor_Parvo10AProducer>();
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
