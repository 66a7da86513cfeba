#pragma once

#include "Production/Producers/Qor_Drune2Producer.h"

class Qor_Drune2CProducer : public Qor_Drune2Producer<Qor_DeviceType_Drune2C, 454001, 470000> {
public:
    Qor_Drune2CProducer() : Qor_Object("Qor_Drune2CProducer") {}
};
