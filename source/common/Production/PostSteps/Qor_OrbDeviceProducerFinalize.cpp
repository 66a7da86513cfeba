// The end of a device's production: the log to the server, the DHCP lease, the close.
#include "Interfaces/Qor_EthernetInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Server/Qor_ProductionJson.h"

namespace {
std::string step(int id, const char* name, int32_t code, const Qor_WString& text) {
    const char* state = code == 0 ? "true" : "false";
    return std::string("{\"Id\":") + std::to_string(id) + ",\"Name\":\"" + name +
           "\",\"State\":" + state + ",\"ErrorCode\":" + std::to_string(code) +
           ",\"ErrorDescription\":\"" + Qor_ProductionJsonEscaped(text.toUtf8String()) + "\"}";
}
}  // namespace

Qor_WString Qor_OrbDeviceProducer::getJsonProductionLog() const {
    const bool passed = _testResultCode == 0 && _postProductionResultCode == 0;
    const std::string json =
        std::string("{\"ProductionProfile\":\"Old card production\",\"State\":") +
        (passed ? "true" : "false") + ",\"StepsStatus\":[" +
        step(0, "Post Production", _postProductionResultCode, _postProductionResultText) + "," +
        step(1, "Tests", _testResultCode, _testResultText) + "]}";
    Qor_WString text;
    text.fromUtf8String(json);
    return text;
}

void Qor_OrbDeviceProducer::finalize(Qor_Device* device) {
    if (!device) return;
    const bool ethernet = device->isInterfaceSupported(Qor_InterfaceType_Ethernet);
    const uint32_t total = ethernet ? 4 : 3;
    uint32_t done = 0;
    auto emit = [&](const wchar_t* text) {
        emitProducerProgress(this, done, total, Qor_WString(text), false);
        ++done;
    };
    emit(L"Finalizing production of Device");
    if (!device->isOpen() && !device->open(true)) {
        emit(L"Finalizing: ERROR during try to open device");
        return;
    }
    emit(sendProductionLogQuintrel(device) ? L"Finalizing: Send production log to Quintrel"
                                           : L"Finalizing: ERROR during send production log to "
                                             L"Quintrel");
    if (ethernet) {
        auto* interface =
            dynamic_cast<Qor_EthernetInterface*>(device->getInterface(Qor_InterfaceType_Ethernet));
        if (interface && interface->isDhcpReleaseSupported()) {
            emit(L"Finalizing: Releasing DHCP");
            interface->releaseDhcp();
        } else {
            emit(L"Finalizing: DHCP release not supported");
        }
    }
    emit(L"Finalizing: Closing Device");
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    emit(L"Finalizing: Done");
}
