#pragma once

#include "Production/Producers/Qor_Parvo9Producer.h"

class Qor_Parvo9BProducer : public Qor_Parvo9Producer<Qor_DeviceType_Parvo9B, 340001, 379000> {
public:
    Qor_Parvo9BProducer() : Qor_Object("Qor_Parvo9BProducer") {}
};
