/*
 * Turns one page of a sampled show into its binary file, its byte for the area file and its node
 * in the show XML. The page stores no list of its scenes and no zone number: both are looked up in
 * the parent show at the time of export. Scenes, pages and zones must therefore have their final
 * places in the show before anything is exported.
 */
#include "Qor_SsaPage.h"

#include <ostream>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaBytes.h"
#include "StandAlone/Ssa/Qor_SsaFileNames.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"

namespace {
using S = Qor_XmlShowSpecification;
const char* yesNo(bool value) { return value ? "yes" : "no"; }
}  // namespace

Qor_SsaPage::Qor_SsaPage(Qor_SsaShow* show) : Qor_Object("Qor_SsaPage"), _show(show) {}

Qor_SsaPage::~Qor_SsaPage() = default;

bool Qor_SsaPage::getSceneIndexMinAndCount(unsigned& minimum, unsigned& count) const {
    count = 0;
    if (!_show) return true;
    // Membership is held by the scene, so the whole show is scanned and scenes pointing at another
    // page are skipped.
    for (const auto& [index, scene] : *_show) {
        if (!scene || scene->getAffectedPage() != this) continue;
        // The count test makes the first match replace whatever the caller passed in as minimum.
        if (count == 0 || index < minimum) minimum = unsigned(index);
        ++count;
    }
    return true;
}

// Appends the fields in file order, so the sequence of calls is the format. On false the bytes are
// incomplete and must be dropped, as writeTo does.
bool Qor_SsaPage::exportToByteArray(std::vector<unsigned char>& bytes) const {
    bytes.clear();
    Qor_SsaBytes::put16(bytes, 10);
    Qor_SsaBytes::put16(bytes, 1);
    unsigned minimum = 0;
    unsigned count = 0;
    getSceneIndexMinAndCount(minimum, count);
    if (minimum > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    // Counted in 16 bits: 65536 scenes would read as none.
    if (count > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "page of more than 65535 scenes");
        return false;
    }
    Qor_SsaBytes::put16(bytes, uint16_t(minimum));
    Qor_SsaBytes::put16(bytes, uint16_t(count));
    // A missing show, a missing zone and a zone that is not in the show all give 0xFFFFFFFF, which
    // the range test below turns into an error.
    const uint32_t zone = _show ? _show->getIndexOfZone(_zone) : 0xFFFFFFFF;
    if (zone > 255) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    Qor_SsaBytes::put16(bytes, uint16_t(zone));
    // Converted once, so that the length field and the bytes that follow describe the same Latin-1
    // text.
    const std::string name = _name.toLatin1String();
    if (!Qor_SsaBytes::putNameLength(bytes, name)) return false;
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
    return true;
}

bool Qor_SsaPage::writeTo(Qor_Writer& writer, unsigned index, unsigned& step, unsigned maxStep) {
    // The step is counted before the export, so progress advances even when the page then fails.
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Page " + _name));
    std::vector<unsigned char> bytes;
    if (!exportToByteArray(bytes)) return false;
    return writer.writeFile(Qor_SsaFileNames::page(index), bytes);
}

uint8_t Qor_SsaPage::getAreaIniFileParameter() const {
    // The low byte of the id, with the top bit set when user action is not allowed: id 5 gives
    // 0x05 when allowed and 0x85 when not.
    if (_syncEnabled) return uint8_t((_syncId & 0xFF) | (_userActionAllowed ? 0 : 0x80));
    return _userActionAllowed ? 0xFF : 0x80;
}

int Qor_SsaPage::_getAffectedZoneIndex() const {
    if (!_show) {
        getClassErrorStream()
            << "[Qor_SsaPage::_getAffectedZoneIndex] parent of SsaScene should be not nullptr"
            << std::endl;
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return -1;
    }
    // A page without a zone reports zone 0 here, whereas exportToByteArray refuses such a page.
    if (!_zone) return 0;
    const uint32_t index = _show->getIndexOfZone(_zone);
    if (index < 0x10000) return int(index);
    getClassErrorStream() << "[Qor_SsaPage::_getAffectedZoneIndex] index of Zone is " << index
                          << " that is outside allowed range" << std::endl;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
    return 0;
}

bool Qor_SsaPage::exportParametersToXmlNode(xmlNode* parent) const {
    xmlNode* page = Qor_ShowXml::addEmptyChild(parent, S::ShowMapNodePage);
    Qor_ShowXml::setProp(page, S::ShowMapPropName, _name.toUtf8String());
    Qor_ShowXml::setProp(page, S::ShowMapPropAffectedZone, std::to_string(_getAffectedZoneIndex()));
    xmlNode* sync = Qor_ShowXml::addEmptyChild(page, S::ShowMapNodeSynchronization);
    Qor_ShowXml::setProp(sync, S::ShowMapPropEnabled, yesNo(_syncEnabled));
    // The id is written only when synchronization is on, so a reader must expect the property to
    // be absent.
    if (_syncEnabled) Qor_ShowXml::setProp(sync, S::ShowMapPropId, std::to_string(_syncId));
    Qor_ShowXml::setProp(page, S::ShowMapPropUserActionAllowed, yesNo(_userActionAllowed));
    return true;
}
