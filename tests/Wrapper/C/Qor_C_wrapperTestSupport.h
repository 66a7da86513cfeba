#pragma once

#include <string>

#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_Object.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "support/TestDevice.h"

// An interface of a type whose library class is not built yet, for the forwards that
// check such a handle and then answer 19.
class TestClasslessInterface : public Qor_Interface {
public:
    explicit TestClasslessInterface(Qor_InterfaceType type) : Qor_Interface(type) {}
    std::string getInterfaceName() const override { return "Test"; }
};

// A started interface with one test device registered as the library would.
class CWrapperFixture {
public:
    CWrapperFixture() {
        Qor_initCWrapper();
        device->setDmxIoSupported(true);
    }
    ~CWrapperFixture() {
        Qor_finalizeCWrapper();
        Qor_Device::DeleteDeviceAndNull(device);
    }
    static void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, std::string()); }
    static int32_t lastError() { return Qor_getLastError(); }

    TestDevice* device = new TestDevice("ORB:Parvo11A:41");
};
