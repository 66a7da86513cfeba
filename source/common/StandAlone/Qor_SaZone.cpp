/*
 * Keeps a zone's channel mask and writes the zone out through a writer. Derived classes supply the
 * file name and the bytes; writeTo joins them with the progress report and the write.
 */
#include "Qor_SaZone.h"

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "Runtime/Qor_ByteHelpers.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_Writer.h"

Qor_SaZone::Qor_SaZone(const Qor_Show* show, bool all)
    : _show(show), _mask(show ? show->getChannelsCount() : 0, all) {}

Qor_SaZone::Qor_SaZone(const Qor_Show* show, const std::vector<bool>& mask)
    : _show(show), _mask(mask) {
    // A mask of another length is cut, or filled up with unaffected channels, to fit the show.
    _mask.resize(show ? show->getChannelsCount() : 0, false);
}

Qor_SaZone::~Qor_SaZone() = default;

uint64_t Qor_SaZone::getChannelsCount() const { return _show ? _show->getChannelsCount() : 0; }

void Qor_SaZone::setAffectedChannel(uint64_t channel, bool affected) {
    if (channel < _mask.size()) _mask[channel] = affected;
}

void Qor_SaZone::setName(const std::string& name) { _name.fromString(name); }

// Packs eight channels into a byte, lowest bit first. Ten channels need (10 + 7) / 8 = 2 bytes,
// and channel 9 is bit 1 of byte 1.
std::vector<unsigned char> Qor_SaZone::getBitFieldAffectedChannel() const {
    const uint64_t count = getChannelsCount();
    std::vector<unsigned char> bytes((count + 7) / 8, 0);
    for (uint64_t c = 0; c < count; ++c)
        if (isAffectedChannel(c))
            bytes[c / 8] = static_cast<unsigned char>(bytes[c / 8] | 1u << (c % 8));
    return bytes;
}

bool Qor_SaZone::writeTo(Qor_Writer& writer, unsigned number, unsigned& step, unsigned total) {
    const Qor_WString name = getName();
    const std::string file = getExportFileName(number);
    // The caller's step moves on before the export, so it has advanced even when the export fails.
    writer.emitBigStepWritingProgress(step++, total, Qor_WString(L"Writing Zone " + name));
    std::vector<unsigned char> bytes;
    if (!exportToByteArray(bytes)) return false;
    return writer.writeFile(file, bytes);
}

bool Qor_SaZone::exportParametersToXmlNode(xmlNode* parent) const {
    xmlNode* zone = Qor_ShowXml::addEmptyChild(parent, Qor_XmlShowSpecification::ShowMapNodeZone);
    Qor_ShowXml::setProp(zone, Qor_XmlShowSpecification::ShowMapPropName, getName().toUtf8String());
    return true;
}
