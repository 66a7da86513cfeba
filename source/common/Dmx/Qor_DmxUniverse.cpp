/*
 * Keeps the transport-independent state of a DMX port and answers questions about it. Capabilities
 * come from the record, which is borrowed, shared between equal universes or owned, depending on
 * the constructor and on the room in the shared table. A mode change zeroes the frame counters,
 * and the mode then decides how getFramesStatistics relates them. Transports override the virtual
 * methods for what their hardware can do; the defaults here report tuning and self test as not
 * supported.
 */
#include "Dmx/Qor_DmxUniverse.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "Dmx/Qor_DmxTuning.h"

namespace {

// Every field is compared below: a field added to the record must be added there too.
static_assert(sizeof(Qor_DmxUniverse::DongleInfo) == sizeof(uint32_t) + 4);

bool sameRecord(const Qor_DmxUniverse::DongleInfo& a, const Qor_DmxUniverse::DongleInfo& b) {
    // Compared field by field because the three flags leave a padding byte, whose content a memcmp
    // would compare too.
    return a.maxChannels == b.maxChannels && a.inputSupported == b.inputSupported &&
           a.outputSupported == b.outputSupported && a.rdmSupported == b.rdmSupported;
}

// The universes of a model keep equal records: one copy shared by all of them stays near
// through a tick's frames, where an allocation each was one cold line read a frame. The
// copies are never changed nor freed; past a few distinct records each universe keeps its own.
const Qor_DmxUniverse::DongleInfo* sharedRecord(const Qor_DmxUniverse::DongleInfo& info) {
    static std::mutex mutex;
    static std::array<Qor_DmxUniverse::DongleInfo, 32> records;
    static size_t count = 0;
    // Held over both search and insertion, so two universes built at once cannot add the same
    // record twice.
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < count; ++i)
        if (sameRecord(records[i], info)) return &records[i];
    // A 33rd distinct record gets null, which tells the constructor to allocate a copy of its own.
    if (count == records.size()) return nullptr;
    records[count] = info;
    // The array never reallocates, so pointers handed out earlier stay valid as records are added.
    return &records[count++];
}

}  // namespace

// The record is only borrowed, so it must outlive the universe.
Qor_DmxUniverse::Qor_DmxUniverse(const DongleInfo* info, Qor_Device* owner, uint32_t universe,
                                 bool channelCountTuning)
    : Qor_Object("Qor_DmxUniverse"),
      _dongleInfo(info),
      _ownsDongleInfo(false),
      _ownerDevice(owner),
      _universeNumber(static_cast<uint16_t>(universe)),
      _channelCountTuning(channelCountTuning) {}

// _ownsDongleInfo is computed from _dongleInfo, which works because the class declares _dongleInfo
// first; with the declarations swapped it would read an uninitialised pointer.
Qor_DmxUniverse::Qor_DmxUniverse(const DongleInfo& info, Qor_Device* owner, uint32_t universe,
                                 bool channelCountTuning)
    : Qor_Object("Qor_DmxUniverse"),
      _dongleInfo(sharedRecord(info)),
      _ownsDongleInfo(_dongleInfo == nullptr),
      _ownerDevice(owner),
      _universeNumber(static_cast<uint16_t>(universe)),
      _channelCountTuning(channelCountTuning) {
    if (_ownsDongleInfo) _dongleInfo = new DongleInfo(info);
}

Qor_DmxUniverse::~Qor_DmxUniverse() {
    // A borrowed or shared record is left alone, since other universes may still point to it.
    if (_ownsDongleInfo) delete _dongleInfo;
}

bool Qor_DmxUniverse::pResetFramesStatistics() {
    _framesCount = 0;
    _droppedFramesCount = 0;
    return true;
}

bool Qor_DmxUniverse::tuneDmx(uint16_t channelCount) {
    // Nothing to adjust counts as success, so a caller need not ask about tuning first.
    if (!_channelCountTuning) return true;
    Qor_DmxTuning* tuning = getTuning();
    if (!tuning) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    uint16_t current = 0;
    if (!tuning->getChannelsCount(current)) return false;
    // Spares a write when the frame size has not changed: at 512, another frame of 512 stops here,
    // while one of 256 goes on to setChannelsCount.
    if (current == channelCount) return true;
    return tuning->setChannelsCount(channelCount);
}

bool Qor_DmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    if (!_dongleInfo) return false;
    switch (mode) {
        case IoMode_Input:
        case IoMode_EventInput:
            return _dongleInfo->inputSupported;
        case IoMode_Output:
            return _dongleInfo->outputSupported;
        case IoMode_Rdm:
            return _dongleInfo->rdmSupported;
        default:
            return false;
    }
}

bool Qor_DmxUniverse::setIoMode(Qor_IoMode mode) {
    _ioMode = mode;
    pResetFramesStatistics();
    return true;
}

Qor_DmxTuning* Qor_DmxUniverse::getTuning() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return nullptr;
}

uint32_t Qor_DmxUniverse::getChannelsCount() const {
    if (!_dongleInfo) return 0;
    // A 513-byte buffer with a maximum of 512 gives 512; a 256-byte buffer gives 256.
    return std::min(getHwDmxBufferSize(), _dongleInfo->maxChannels);
}

Qor_DmxUniverse::Qor_IoGender Qor_DmxUniverse::getIoGender() const {
    const std::set<Qor_IoGender> genders = getIoGenders();
    // No transport reports an empty set; unknown is the honest answer.
    if (genders.empty()) return IoGender_Unknown;
    const Qor_IoGender smallest = *genders.begin();
    // The set is sorted by enum value, so an XLR gender comes before the other connectors: XLR
    // male with RJ45 gives XLR male, RJ45 alone gives unknown.
    return smallest < IoGender_Header ? smallest : IoGender_Unknown;
}

bool Qor_DmxUniverse::getFramesStatistics(uint64_t& sent, uint64_t& dropped, float& ratio) {
    sent = getFramesCount();
    dropped = getDroppedFramesCount();
    ratio = 0.0f;
    float denominator = 0.0f;
    // With 900 sent and 100 dropped, input gives 100 / 1000 = 0.1 and output 100 / 900, about
    // 0.11.
    switch (getIoMode()) {
        case IoMode_Input:
        case IoMode_EventInput:
            denominator = static_cast<float>(sent) + static_cast<float>(dropped);
            break;
        case IoMode_Output:
            denominator = static_cast<float>(sent);
            break;
        default:
            // The two counts are still handed out, with the ratio left at 0.
            return true;
    }
    // Nothing counted yet is a ratio of 0, not NaN or infinity.
    if (denominator > 0.0f) ratio = static_cast<float>(dropped) / denominator;
    return true;
}

bool Qor_DmxUniverse::performDmxSelfTest(bool& passed) {
    // Cleared before the failure is reported, so a caller's old value cannot pass for a result.
    passed = false;
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

std::string Qor_DmxUniverse::ioModeToString(Qor_IoMode mode) {
    switch (mode) {
        case IoMode_NotSet:
            return "Not set";
        case IoMode_Input:
            return "Input";
        case IoMode_Output:
            return "Output";
        case IoMode_SelfTest:
            return "Self Test";
        case IoMode_EventInput:
            return "Event input";
        case IoMode_Rdm:
            return "Rdm";
        default:
            return "UNKNOWN";
    }
}

std::string Qor_DmxUniverse::ioGenderToString(Qor_IoGender gender) {
    switch (gender) {
        case IoGender_Unknown:
            return "Unknown";
        case IoGender_XlrMale:
            return "XLR Male";
        case IoGender_XlrFemale:
            return "XLR Female";
        case IoGender_Header:
            return "Header";
        case IoGender_TerminalBlock:
            return "TerminalBlock connector";
        case IoGender_Rj45:
            return "RJ45";
        case IoGender_Screwdriver:
            return "Screwdriver Connector";
        default:
            return "Unknown(default)";
    }
}

std::string Qor_DmxUniverse::ioGendersToString(const std::set<Qor_IoGender>& genders) {
    std::string text;
    // Names follow the enum order, whatever the order of insertion: both XLR genders give "XLR
    // Male / XLR Female". An empty set gives an empty string.
    for (Qor_IoGender gender : genders) {
        if (!text.empty()) text += " / ";
        text += ioGenderToString(gender);
    }
    return text;
}
