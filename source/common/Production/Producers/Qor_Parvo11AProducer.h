#pragma once

#include "Production/Producers/Qor_Parvo11Producer.h"

class Qor_Parvo11AProducer : public Qor_Parvo11Producer<Qor_DeviceType_Parvo11A, 1006849> {
public:
    Qor_Parvo11AProducer() : Qor_Object("Qor_Parvo11AProducer") {}
};
