#include "OrbDevices/Varn/Qor_Varn1A.h"

const char* const Qor_Varn1A::buttonNames[ButtonCount] = {"PREVIOUS", "ZONE-", "ZONE+", "NEXT",
                                                          "BEAT"};
const wchar_t* const Qor_Varn1A::DriveNames[DriveCount] = {L"Flash disk", L"SD card"};
const std::vector<Qor_IoPortInterface::OutputDescription> Qor_Varn1A::outputDescription = {
    {"Relay 1", Qor_IoPortInterface::OutputStyle_Relay},
    {"Relay 2", Qor_IoPortInterface::OutputStyle_Relay}};
const char* const Qor_Varn1A::RcProperties[4] = {"Version", "SceneName", "ZoneName",
                                                 "Authenticated"};

void Qor_Varn1ATraits::completeDefaults(Configuration& record) {
    const uint32_t words[14] = {15625, 18, 42, 72, 18, 6, 60, 60, 72, 12, 1, 3, 51, 9};
    uint32_t sum = 0;
    for (int i = 0; i < 14; ++i) {
        record.parameters[i] = words[i];
        sum += words[i];
    }
    record.parameterCheck = 255u - sum;
}

Qor_Varn1A::Qor_Varn1A() = default;

Qor_Varn1A::~Qor_Varn1A() = default;
