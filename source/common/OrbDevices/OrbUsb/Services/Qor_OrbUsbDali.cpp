#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbDali.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbUsbDali::Qor_OrbUsbDali(Qor_OrbHsUsbZuvDevice* device)
    : Qor_Object("Qor_OrbUsbDali"), _daliDevice(device) {}

Qor_OrbUsbDali::~Qor_OrbUsbDali() = default;

bool Qor_OrbUsbDali::sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                                        uint8_t& answer) {
    Qor_MutexLocker device(static_cast<Qor_Device&>(*_daliDevice));
    Qor_MutexLocker reply(_record.mutex());
    if (!_daliDevice->checkAll(false, false)) return false;
    HsUsbDaliPacket packet(line, deviceType, frame, 2);
    // Cleared before the send: the answer cannot come before the sender waits, since
    // the completion thread needs the reply mutex to record it.
    _record.clear();
    if (!_daliDevice->sendBulk(&packet, sizeof packet, _daliDevice->useAsyncBulk())) {
        QOR_ERROR_LINE(this, "[Qor_OrbUsbDali::sendAndgetToDevice]bulk transfer failed");
        _daliDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (!_record.waitReceived(AnswerTimeoutMs)) return false;
    // Another line's answer is not this request's: the caller's byte stays.
    if (_line != line) return false;
    answer = _answer;
    switch (_status) {
        case 0:
        case Qor_Error_DALI_NoAnswer:
            return true;
        case Qor_Error_DALI_AnswerTooEarly:
        case Qor_Error_DALI_BadAnswerFrame:
            QOR_SET_ERROR(static_cast<Qor_ErrorCode>(_status), std::string());
            return false;
        default:
            return false;
    }
}

void Qor_OrbUsbDali::daliReceiver(uint16_t answer, uint8_t line, uint32_t status) {
    Qor_MutexLocker reply(_record.mutex());
    _answer = static_cast<uint8_t>(answer & 0xFF);
    _line = line;
    _status = status;
    _record.signal();
}

bool Qor_OrbUsbDali::sendLedToggle(bool on) {
    Qor_MutexLocker device(static_cast<Qor_Device&>(*_daliDevice));
    if (!_daliDevice->checkAll(false, false)) return false;
    if (!_daliDevice->writeVendorRequest(RequestLed, on ? 1 : 0, 0, nullptr, 0, nullptr,
                                         AnswerTimeoutMs)) {
        _daliDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}
