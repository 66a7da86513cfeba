#pragma once

#include "Production/Producers/Qor_Drune2Producer.h"

class Qor_Drune2AProducer : public Qor_Drune2Producer<Qor_DeviceType_Drune2A, 450001, 454000> {
public:
    Qor_Drune2AProducer() : Qor_Object("Qor_Drune2AProducer") {}
};
