#pragma once

#include "Production/Producers/Qor_Drune2Producer.h"

class Qor_Drune2BProducer : public Qor_Drune2Producer<Qor_DeviceType_Drune2B, 550001, 555000> {
public:
    Qor_Drune2BProducer() : Qor_Object("Qor_Drune2BProducer") {}
};
