#pragma once

#include "Production/Producers/Qor_Parvo9Producer.h"

class Qor_Parvo9AProducer : public Qor_Parvo9Producer<Qor_DeviceType_Parvo9A, 350001, 357974> {
public:
    Qor_Parvo9AProducer() : Qor_Object("Qor_Parvo9AProducer") {}
};
