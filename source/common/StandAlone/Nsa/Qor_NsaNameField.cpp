/*
 * Prepares names for show files and offers the little-endian byte helpers that go with them. It
 * also adds the name of the affected part to the last recorded error.
 */
#include "Qor_NsaNameField.h"

#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_MasterObject.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

namespace {
constexpr size_t kNamedLength = 64;
}  // namespace

Qor_NsaNameField::Qor_NsaNameField(const Qor_WString& name)
    : _latin1(name.toLatin1String()), _utf8(name.toUtf8String()) {}

std::string Qor_NsaNameField::utf8() const {
    if (_utf8.size() <= MaxBytes) return _utf8;
    // _utf8[end] is the first byte dropped. If a three-byte character starts at MaxBytes - 1, its
    // second byte is here, so end moves back by one and the whole character goes.
    size_t end = MaxBytes;
    // Step back over continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(_utf8[end]) & 0xC0) == 0x80) --end;
    return _utf8.substr(0, end);
}

void Qor_NsaNameField::appendWithZero(std::vector<unsigned char>& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Low byte first: 0x1234 is stored as 34 12, and bits above the lowest 16 are dropped.
void Qor_NsaNameField::put16(std::vector<unsigned char>& bytes, uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void Qor_NsaNameField::put32(std::vector<unsigned char>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Overwrites in place without growing the vector, so at + 4 must not exceed its size.
void Qor_NsaNameField::set32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

void Qor_NsaNameField::padTo(std::vector<unsigned char>& bytes, size_t multiple) {
    while (bytes.size() % multiple) bytes.push_back(Qor_StandAloneTypeAndConstants::ALIGN_DATA);
}

// Extends a copy of the last entry and puts it back; part "scene" and name "Intro" add: in scene
// "Intro".
void Qor_NsaNameField::nameInLastError(const char* part, const Qor_WString& name) {
    if (!Qor_MasterObject::masterObjectValid) return;
    // Counted in wide characters before the UTF-8 conversion, so the cut cannot split an encoded
    // character's bytes.
    const bool cut = name.size() > kNamedLength;
    const Qor_WString named(cut ? name.substr(0, kNamedLength) : std::wstring(name));
    Qor_Error* table = Qor_MasterObject::instance().errorTable();
    Qor_Error::ErrorWithMsg entry = table->getLastEntry();
    // Appended piece by piece: one long chain of temporaries trips GCC's -O3 restrict warning.
    if (!entry.message.empty()) entry.message += ' ';
    entry.message.append("in ").append(part).append(" \"");
    entry.message.append(named.toUtf8String()).append(cut ? "...\"" : "\"");
    table->restoreEntry(entry);
}
