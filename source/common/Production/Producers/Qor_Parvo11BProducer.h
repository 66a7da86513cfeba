#pragma once

#include "Production/Producers/Qor_Parvo11Producer.h"

class Qor_Parvo11BProducer : public Qor_Parvo11Producer<Qor_DeviceType_Parvo11B, 1006999> {
public:
    Qor_Parvo11BProducer() : Qor_Object("Qor_Parvo11BProducer") {}
};
