// Enumeration and hot-plug listeners of the library.

#include "ObjectModel/Qor_Qorstack.h"
#include "Wrapper/C/Qor_CBind_CallBackEnumerate.h"
#include "Wrapper/C/Qor_CBind_CallBackHotPlug.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

// Takes the bridge out of the library's list. The bridge itself stays, with its handle,
// until the table goes: a second removal through the same record finds it and changes
// nothing.
template <typename Bridge, typename Remove>
void removeBridge(uint64_t cbind, Remove remove) {
    QOR_CW_OBJECT(bridge, Bridge, cbind)
    QOR_CW_LIBRARY(stack)
    bridge->markRemoved();
    if (Qor_Listener* port = bridge->getPort()) remove(stack, port);
}

}  // namespace

extern "C" {

void Qor_addCallBackEnumerate(void* user, Qor_C_CallBackEnumerate* record) {
    QOR_CW_POINTER(record)
    QOR_CW_LIBRARY(stack)
    if (auto* port = Qor_CBind_CallBackEnumerate::create(*record, user, &record->_cbind))
        stack->addCallBackEnumerate(port);
}

void Qor_removeCallBackEnumerate(const Qor_C_CallBackEnumerate* record) {
    QOR_CW_POINTER(record)
    removeBridge<Qor_CBind_CallBackEnumerate>(
        record->_cbind, [](Qor_Qorstack* stack, Qor_Listener* port) {
            stack->removeCallBackEnumerate(static_cast<Qor_CBind_CallBackEnumerate::Port*>(port));
        });
}

void Qor_addCallBackHotPlug(void* user, Qor_C_CallBackHotPlug* record) {
    QOR_CW_POINTER(record)
    QOR_CW_LIBRARY(stack)
    if (auto* port = Qor_CBind_CallBackHotPlug::create(*record, user, &record->_cbind))
        stack->addCallBackHotPlug(port);
}

void Qor_removeCallBackHotPlug(const Qor_C_CallBackHotPlug* record) {
    QOR_CW_POINTER(record)
    removeBridge<Qor_CBind_CallBackHotPlug>(
        record->_cbind, [](Qor_Qorstack* stack, Qor_Listener* port) {
            stack->removeCallBackHotPlug(static_cast<Qor_CBind_CallBackHotPlug::Port*>(port));
        });
}

}  // extern "C"

uint8_t Qor_addCallBackHotPlug(uint64_t handle) {
    QOR_CW_OBJECT(listener, Qor_Bus::CallBackHotPlug, handle, 0)
    QOR_CW_LIBRARY(stack, 0)
    stack->addCallBackHotPlug(listener.get());
    return 1;
}

void Qor_removeCallBackHotPlug(uint64_t handle) {
    QOR_CW_OBJECT(listener, Qor_Bus::CallBackHotPlug, handle)
    if (Qor_Qorstack* stack = Qor_CWrapper::library()) stack->removeCallBackHotPlug(listener.get());
}

uint8_t Qor_hasCallBackHotPlug(uint64_t handle) {
    QOR_CW_OBJECT(listener, Qor_Bus::CallBackHotPlug, handle, 0)
    Qor_Qorstack* stack = Qor_CWrapper::library();
    return stack && stack->hasCallBackHotPlug(listener.get()) ? 1 : 0;
}
