/*
 * Turns a scene into the bytes of its NSA file and writes them. exportToByteArray appends a header
 * of fixed size, then the names and reserved words, a table of time sums, and the step records.
 * Offsets known only later are patched into the header once the data before them is in place.
 * writeTo starts from an empty buffer, adds the scene's name to the error if the export fails, and
 * otherwise reports progress and writes the file.
 */
#include <iostream>
#include <limits>
#include <new>

#include "Runtime/Qor_String.h"
#include "StandAlone/Nsa/Qor_NsaNameField.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Qor_Writer.h"

namespace {
constexpr uint32_t kHeaderSize = 50;
constexpr uint32_t kStepsPerTableEntry = 64;
constexpr uint32_t kMax24 = 0xFFFFFF;
// The file's loop count has 16 bits, 0 being endless: a wrapped count would play another show.
constexpr uint32_t kMaxLoopCount = 0xFFFF;
// The device reads at most 255 reserved words: the count byte and the words written agree.
constexpr size_t kMaxReservedWords = 255;

// Overwrites two bytes already present, low byte first: 0x1234 is stored as 34 12. Higher bits are
// dropped, so range checks are the caller's task.
void set16(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

}  // namespace

// The number is padded with zeros to seven digits: 12 gives "s0000012.nsa".
std::string Qor_NsaScene::getExportFileName(unsigned number) const {
    return Qor_String_format("s%07i.nsa", int(number));
}

uint32_t Qor_NsaScene::getDmxByteArraySize() const {
    const long first = getFirstAffectedChannel();
    const long last = getLastAffectedChannel();
    uint32_t size = 0;
    for (size_t i = 0; i < getStepsCount(); ++i)
        size += getStep(i)->getMemorySize(ShowVersion_Nsa, uint32_t(first), uint32_t(last));
    return size;
}

uint32_t Qor_NsaScene::getMemorySize() const {
    const Qor_NsaNameField name(getName());
    uint32_t size = kHeaderSize + uint32_t(name.fullLatin1().size() + 1) +
                    2 * uint32_t(_reservedWords.size()) + uint32_t(name.utf8().size() + 1);
    size += size & 1;
    // Only full groups of 64 steps have a table entry: 130 steps give 130 / 64 = 2 entries, or 8
    // bytes, matching buildDmxStepFastOffsetTable.
    return size + 4 * uint32_t(getStepsCount() / kStepsPerTableEntry) + getDmxByteArraySize();
}

// Each entry is the summed duration from step 0 to the end of a full group of steps. With 130
// steps of 100 ms and an interval of 64 the entries are 6400 and 12800; the last two steps add
// none. An interval of 0 gives an empty table, which also keeps the modulo from dividing by zero.
std::vector<uint32_t> Qor_NsaScene::buildDmxStepFastOffsetTable(unsigned interval) const {
    std::vector<uint32_t> table;
    if (interval == 0) return table;
    uint32_t sum = 0;
    for (size_t k = 0; k < getStepsCount(); ++k) {
        sum += getStep(k)->getDuration();
        if (k % interval == interval - 1) table.push_back(sum);
    }
    return table;
}

bool Qor_NsaScene::exportDmxToByteArray(std::vector<unsigned char>& bytes) const {
    const long first = getFirstAffectedChannel();
    // The range becomes an inclusive pair of channels: first 5 and size 4 give 5 to 8. Without an
    // affected channel both ends are the step's NoChannel.
    const uint64_t range = getAffectedChannelRangeSize();
    const uint32_t from = first == NoChannel ? Qor_CsaStep::NoChannel : uint32_t(first);
    const uint32_t to =
        first == NoChannel ? Qor_CsaStep::NoChannel : uint32_t(first + long(range) - 1);
    for (size_t i = 0; i < getStepsCount(); ++i)
        if (!getStep(i)->exportToByteArray(bytes, ShowVersion_Nsa, Qor_LittleEndian, from, to))
            return false;
    return true;
}

// Appends to whatever bytes holds. The header stores offsets as positions in the whole buffer, so
// they are file offsets only when it starts empty, as in writeTo. On failure the bytes appended so
// far stay.
bool Qor_NsaScene::exportToByteArray(std::vector<unsigned char>& bytes) {
    using F = Qor_NsaNameField;
    const uint64_t reserve = uint64_t(bytes.size()) + getMemorySize();
    // Tested first because reserve throws length_error above max_size, which the handler for
    // bad_alloc below would not catch.
    if (reserve > bytes.max_size()) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    try {
        bytes.reserve(size_t(reserve));
    } catch (const std::bad_alloc& failure) {
        std::cout << "Allocation failed: " << failure.what() << "\n";
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    const size_t base = bytes.size();
    const size_t steps = getStepsCount();
    const long first = getFirstAffectedChannel();
    const uint64_t range = getAffectedChannelRangeSize();
    const F name(getName());
    const std::string latin1 = name.latin1();
    const std::string utf8 = name.utf8();
    bytes.resize(base + kHeaderSize, 0);
    // Used only before the names are appended: growing the vector may move its storage and leave h
    // dangling.
    unsigned char* h = bytes.data() + base;
    set16(bytes, base + 0, 48);
    set16(bytes, base + 2, 1);
    // The flags are combined bit by bit: a scene with a fade-in that stops at its end gives 0x10 |
    // 0x08 = 0x18.
    h[4] = static_cast<unsigned char>(
        (isUserSkipped() ? 0x02 : 0) | (_stopAtEnd ? 0x08 : 0) | (getFadeTransition() ? 0x10 : 0) |
        (_virtualStartTimeEnabled ? 0x20 : 0) | (_modifiersResetOnStart ? 0x40 : 0));
    set16(bytes, base + 6, getLoopCount());
    const uint32_t zone = _zone && _nsaShow ? _nsaShow->getIndexOfZone(_zone) : 0xFFFFFFFFu;
    set16(bytes, base + 8, zone & 0xFFFF);
    F::set32(bytes, base + 10, uint32_t(steps));
    F::set32(bytes, base + 14, getFadeIn());
    set16(bytes, base + 18, uint16_t(_virtualStartTime));
    set16(bytes, base + 20, first == NoChannel ? 0xFFFF : uint32_t(first) & 0xFFFF);
    set16(bytes, base + 22, uint32_t(range) & 0xFFFF);
    F::set32(bytes, base + 24, uint32_t(getDurationCycle()));
    set16(bytes, base + 28, kStepsPerTableEntry);
    // Fits one byte, since latin1 is cut to at most 254 bytes.
    bytes[base + 46] = static_cast<unsigned char>(latin1.size());
    // The header above is already filled, with the loop count cut to 16 bits. These checks make
    // the export fail when the step count, fade-in or loop count does not fit, so a cut value is
    // never reported as a success. The largest step count or fade-in accepted is 0xFFFFFE.
    if (steps >= kMax24) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "stepCount > UINT24_MAX");
        return false;
    }
    if (getFadeIn() >= kMax24) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "FadeInTime > UINT24_MAX");
        return false;
    }
    if (getLoopCount() > kMaxLoopCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "loopCount > UINT16_MAX");
        return false;
    }
    if (name.fullUtf8().size() >= 65536) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "utf8 name is bigger than 65535");
        return false;
    }
    // Keeps one word per character of the name: existing words stay, added ones are 0, and a
    // shorter name drops the surplus. This changes the scene itself, so the export cannot be
    // const.
    _reservedWords.resize(getName().size(), 0);
    const size_t words = std::min(_reservedWords.size(), kMaxReservedWords);
    bytes[base + 47] = static_cast<unsigned char>(words);
    set16(bytes, base + 48, uint32_t(utf8.size()));
    F::appendWithZero(bytes, latin1);
    for (size_t w = 0; w < words; ++w) F::put16(bytes, _reservedWords[w]);
    F::appendWithZero(bytes, utf8);
    // Evenness is counted from the start of this scene, not of the buffer: 59 bytes get one more
    // and become 60.
    if ((bytes.size() - base) & 1) bytes.push_back(ALIGN_DATA);
    const std::vector<uint32_t> table = buildDmxStepFastOffsetTable(kStepsPerTableEntry);
    // Below 64 steps there is no table, and the offset keeps the 0 that the resize put there.
    if (!table.empty()) F::set32(bytes, base + 30, uint32_t(bytes.size()));
    for (uint32_t entry : table) F::put32(bytes, entry);
    F::set32(bytes, base + 34, uint32_t(bytes.size()));
    if (!exportDmxToByteArray(bytes)) return false;
    if (!_daliSteps.empty()) {
        F::set32(bytes, base + 40, uint32_t(bytes.size()));
        return false;
    }
    return true;
}

bool Qor_NsaScene::writeTo(Qor_Writer& writer, unsigned sceneNumber, ShowVersion, unsigned& step,
                           unsigned maxStep) {
    // A scene without step still gets its file (no step record), so that the show map and
    // "Show.nsa" never name a scene the device cannot find.
    std::vector<unsigned char> bytes;
    if (!exportToByteArray(bytes)) {
        Qor_NsaNameField::nameInLastError("scene", getName());
        return false;
    }
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing scene " + getName()));
    return writer.writeFile(getExportFileName(sceneNumber), bytes);
}
