#include "support/Cryptography/UsbCryptoPeer.h"

#include <cstring>

#include "Runtime/Qor_Object.h"

// The real base with the stack readiness and the error handling observed.
class UsbCryptoPeer::Leaf : public TestUsbModel {
public:
    Leaf(std::shared_ptr<Qor_UsbTransfert> transfer, UsbCryptoPeer* peer)
        : Qor_Object("UsbCryptoPeer::Leaf"),
          TestUsbModel(std::move(transfer), nullptr),
          _peer(peer) {}
    bool isUsbStackReady() override { return _peer->stackReady; }
    void catchUsbError(Qor_ErrorCode code, bool expected) override {
        _peer->caught.push_back(code == Qor_Error_NotSet ? Qor_Object::getLastError() : code);
        if (_peer->baseHandling) TestUsbModel::catchUsbError(code, expected);
    }

private:
    UsbCryptoPeer* _peer;
};

UsbCryptoPeer::UsbCryptoPeer(std::shared_ptr<ScriptedUsbTransfert> transfer)
    : _transfer(std::move(transfer)) {
    _transfer->setResponder(
        [this](const ScriptedUsbTransfert::Control& control, ScriptedUsbTransfert::Reply& reply) {
            return pAnswer(control, reply);
        });
}

UsbCryptoPeer::UsbCryptoPeer() : UsbCryptoPeer(TestUsbModel::scripted(0x1A2B, "21-1")) {
    _leaf = new Leaf(_transfer, this);
    _leaf->open(true);
}

UsbCryptoPeer::~UsbCryptoPeer() {
    _transfer->drain();
    if (!_leaf) return;
    Qor_Device* plain = _leaf;
    Qor_Device::DeleteDeviceAndNull(plain);
}

Qor_OrbUsbDevice* UsbCryptoPeer::device() { return _leaf; }

void UsbCryptoPeer::close() { _leaf->close(Qor_DeviceState_Closed, Qor_Error_NoError); }

void UsbCryptoPeer::dropTransfer() { _leaf->pSetUsbTransfer(nullptr); }

bool UsbCryptoPeer::pAnswer(const ScriptedUsbTransfert::Control& control,
                            ScriptedUsbTransfert::Reply& reply) {
    if (control.request != 0x21) return false;
    const bool in = (control.requestType & 0x80) != 0;
    log.push_back(std::string(in ? "in " : "out ") + std::to_string(control.index) + " " +
                  std::to_string(control.length));
    const auto refuse = [&reply](Qor_ErrorCode code) {
        reply.error = code;
        return true;
    };
    if (control.index == 1) {
        if (in) {
            if (control.value != 0 || control.length != 1 || failStateRead)
                return refuse(Qor_Error_Qor_InternalUsbError);
            if (!emptyStateRead) reply.data = {uint8_t(state.read())};
            return true;
        }
        if (control.value != 0 || control.data != std::vector<uint8_t>{0})
            return refuse(Qor_Error_Qor_InternalUsbError);
        if (switchFailure != Qor_Error_NoError) return refuse(switchFailure);
        return state.askSwitch() ? true : refuse(Qor_Error_Qor_InternalUsbError);
    }
    if (control.index != 0) return refuse(Qor_Error_Qor_InternalUsbError);
    if (in) {
        if (failValueRead) return refuse(Qor_Error_Qor_InternalUsbError);
        // The whole value is offered once, at its first block.
        if (control.value == 0) _offered = offer ? offer() : std::vector<uint8_t>();
        const size_t from = size_t(control.value) * 64;
        if (from + control.length > _offered.size()) return refuse(Qor_Error_Qor_InternalUsbError);
        reply.data.assign(_offered.begin() + long(from),
                          _offered.begin() + long(from + control.length));
        return true;
    }
    if (receive) receive(control.data.data(), static_cast<uint32_t>(control.data.size()));
    return true;
}
