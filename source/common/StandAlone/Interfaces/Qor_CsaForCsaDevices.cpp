#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"

#include "Qor_Object.h"

Qor_CsaForCsaDevices::Qor_CsaForCsaDevices() = default;

Qor_CsaForCsaDevices::~Qor_CsaForCsaDevices() = default;

bool Qor_CsaForCsaDevices::writeShow(const std::vector<unsigned char>& image) {
    return writeBinaryShow(image);
}

bool Qor_CsaForCsaDevices::readShow(std::vector<unsigned char>& image) {
    return readBinaryShow(image);
}

int32_t Qor_CsaForCsaDevices::getShowVersionIntoDevice() {
    uint8_t first = 0;
    if (!readBinaryShow(0, &first, 1)) return 0;
    if (first == 2 || first == 3 || first == 250 || first == 255) return 256 + first;
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}
