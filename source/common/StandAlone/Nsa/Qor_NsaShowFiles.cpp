/*
 * Turns a show into the files a device reads: custom files, scene files, show_map.xml, Show.nsa
 * and Triggers.nsa, sent in that order through a Qor_Writer. The two-argument writeShow lets the
 * specification complete and check the show, then picks a route from the show version: the NSA
 * route stays here, the CSA and SSA routes go to Qor_NsaLegacyShowWriter. A step counter passed by
 * reference runs through the NSA route and feeds the progress messages. A stage that returns false
 * stops the stages after it. Show.nsa and Triggers.nsa are first built in memory by the export
 * methods and then written in one call.
 */
#include <libxml/tree.h>

#include <algorithm>
#include <istream>
#include <memory>

#include "Runtime/Qor_StreamBuffer.h"
#include "StandAlone/Nsa/Qor_NsaLegacyShowWriter.h"
#include "StandAlone/Nsa/Qor_NsaNameField.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Qor_DeviceFileName.h"
#include "StandAlone/Qor_ShowMapDocument.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_StandAloneIdentity.h"
#include "StandAlone/Qor_Writer.h"

namespace {
using F = Qor_NsaNameField;
using S = Qor_XmlShowSpecification;
}  // namespace

// Compares by family alone, so two rules of one family count as equal and their relative order is
// left to the sorting algorithm.
bool tcaSort(const Qor_NsaTca* a, const Qor_NsaTca* b) {
    Qor_NsaTcaSupport& support = Qor_NsaTcaSupport::get();
    return support.getTriggerFamily(a) < support.getTriggerFamily(b);
}

// Gives the total against which the counted steps are reported. A null specification is accepted
// and adds nothing to it.
unsigned Qor_NsaShow::getWriteShowMaxProgress(const Qor_NsaSpecification* specification) const {
    unsigned total = unsigned(getCustomFileCount() + getSceneCount() + getZonesCount() + 7);
    if (specification) total += specification->getShowDeviceSpecificFilesProgress(this);
    return total;
}

bool Qor_NsaShow::writeShow(Qor_Writer& writer, Qor_NsaSpecification* specification) {
    if (!specification) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "no device specification");
        return false;
    }
    // Defaults go in before the check, so that checkNsaShow judges the show with them included.
    if (!specification->addDefault(*this)) return false;
    if (!specification->checkNsaShow(*this)) return false;
    const int version = specification->getShowVersionNeedByDevice();
    if (isShowVersionOf(version, ShowVersion_NsaBase)) {
        // The total is computed after addDefault, so scenes, zones or files it may have added are
        // counted.
        unsigned step = 0;
        return writeShow(writer, specification, step, getWriteShowMaxProgress(specification));
    }
    if (isShowVersionOf(version, ShowVersion_CsaBase)) {
        // The image is stored under the show's name: it must be a plain file name.
        if (!Qor_DeviceFileName::check(getName().toUtf8String() + ".bin")) return false;
        return Qor_NsaLegacyShowWriter::get().writeCsaShow(*this, writer, *specification);
    }
    if (isShowVersionOf(version, ShowVersion_SsaBase))
        return Qor_NsaLegacyShowWriter::get().writeSsaShow(*this, writer, *specification);
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Unknown show type");
    return false;
}

bool Qor_NsaShow::writeShow(Qor_Writer& writer, Qor_NsaSpecification* specification, unsigned& step,
                            unsigned maxStep) {
    // Without a specification the show is written as ShowVersion_Nsa and no device specific files
    // follow.
    const ShowVersion version =
        specification ? specification->getShowVersionNeedByDevice() : ShowVersion_Nsa;
    if (!pWriteShow(writer, version, step, maxStep)) return false;
    if (specification && !specification->writeShowDeviceSpecificFiles(this, writer, step, maxStep))
        return false;
    // Reports the maximum as the current step, so the progress ends full even when fewer steps
    // were counted than the total foresaw.
    writer.emitBigStepWritingProgress(maxStep, maxStep, Qor_WString(L"Done"));
    return true;
}

// Runs before the first file is written, so a null scene, an oversized count or a bad custom file
// name stops the write early. Null zones are not looked at here: exportParameterToByteArray
// refuses them when it reaches them.
bool Qor_NsaShow::pCheckBeforeWrite() const {
    for (const auto& [number, scene] : _scenes) {
        if (!scene) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Scene NULL");
            return false;
        }
    }
    return pCountsFitTheirFields() && checkCustomFileNames();
}

// 65535 still passes, 65536 is refused. exportParameterToByteArray repeats this check because it
// can be called without pCheckBeforeWrite.
bool Qor_NsaShow::pCountsFitTheirFields() const {
    // Each channel's record and each zone's offset follow the counts: a wrapped count would
    // have the device read them as the fields after them.
    if (getChannelsCount() > 0xFFFF || getZonesCount() > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "more than 65535 channels or zones");
        return false;
    }
    return true;
}

bool Qor_NsaShow::pWriteShow(Qor_Writer& writer, ShowVersion version, unsigned& step,
                             unsigned maxStep) {
    if (!pCheckBeforeWrite()) return false;
    if (!buildExtraChannelsInformations()) return false;
    const uint64_t timestamp = Qor_System::getMachineUtcUnixTime();
    const std::string uuid = Qor_System::stringifyUuidRfc4122(getCurrentUuid());
    // The && chain fixes the file order and stops at the first failure; files written before that
    // point have already gone to the writer.
    return writeShow_customFiles(writer, step, maxStep) &&
           writeShow_scenes(writer, version, step, maxStep) &&
           writeShow_map(writer, timestamp, uuid, step, maxStep, false) &&
           writeShow_show_nsa(writer, version, step, maxStep) &&
           writeShow_triggers_nsa(writer, version, step, maxStep);
}

bool Qor_NsaShow::writeShow_customFiles(Qor_Writer& writer, unsigned& step, unsigned maxStep) {
    for (const auto& [name, file] : getCustomFiles()) {
        Qor_WString text;
        text.fromString("Writing " + name);
        writer.emitBigStepWritingProgress(step++, maxStep, text);
        // The name is checked before the file is handed on for writing, so a refused name ends the
        // loop without its file being written.
        if (!Qor_DeviceFileName::check(name)) return false;
        if (!pWriteCustomFile(writer, name, file)) return false;
    }
    return true;
}

bool Qor_NsaShow::writeShow_scenes(Qor_Writer& writer, ShowVersion version, unsigned& step,
                                   unsigned maxStep) {
    for (const auto& [number, scene] : _scenes) {
        if (!scene) {
            // A null scene still uses up one step, because getWriteShowMaxProgress counts it in
            // getSceneCount.
            ++step;
            continue;
        }
        if (!scene->writeTo(writer, number, version, step, maxStep)) return false;
    }
    return true;
}

// The caller supplies the timestamp and uuid. pWriteShow passes false for withChannelSettings, so
// its map has no channel settings section.
bool Qor_NsaShow::writeShow_map(Qor_Writer& writer, uint64_t timestamp, const std::string& uuid,
                                unsigned& step, unsigned maxStep, bool withChannelSettings) {
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing show_map.xml"));
    Qor_ShowMapDocument map(*this, timestamp, uuid);
    if (!map.root()) return false;
    if (withChannelSettings) {
        xmlNode* settings = Qor_ShowXml::addEmptyChild(map.root(), S::ShowMapNodeChannelsSettings);
        for (unsigned c = 0; c < getChannelsCount(); ++c)
            Qor_ShowXml::appendChild(settings, channelSetting(c).toXmlNode());
    }
    xmlNode* scenes = map.addSection(S::ShowMapNodeScenes, getSceneCount());
    // A null scene still gets an item with its number but no parameters. A null zone below gets no
    // item, and the others keep their own index i as number.
    for (const auto& [number, scene] : _scenes) {
        xmlNode* item = Qor_ShowMapDocument::addItem(scenes, std::to_string(number));
        if (scene) scene->exportParametersToXmlNode(item);
    }
    xmlNode* zones = map.addSection(S::ShowMapNodeZones, getZonesCount());
    for (unsigned i = 0; i < getZonesCount(); ++i)
        if (_zones[i])
            _zones[i]->exportParametersToXmlNode(
                Qor_ShowMapDocument::addItem(zones, std::to_string(i)));
    map.addTimeTriggers(getTimeTriggerList());
    return map.write(writer, "UTF-8");
}

// Common start of Show.nsa and Triggers.nsa: it counts one step, then accepts exactly
// ShowVersion_Nsa. For another version the caller's text and the version number go to the class
// error stream.
bool Qor_NsaShow::pBeginParameterFile(Qor_Writer& writer, ShowVersion version, unsigned& step,
                                      unsigned maxStep, const char* unknownFormat) {
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Show parameters"));
    if (version == ShowVersion_Nsa) return true;
    getClassErrorStream() << unknownFormat << int(version) << std::endl;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}

bool Qor_NsaShow::writeShow_show_nsa(Qor_Writer& writer, ShowVersion version, unsigned& step,
                                     unsigned maxStep) {
    if (!pBeginParameterFile(writer, version, step, maxStep, " unknown format ")) return false;
    std::vector<unsigned char> bytes;
    if (!exportParameterToByteArray(bytes)) return false;
    return writer.writeFile("Show.nsa", bytes);
}

bool Qor_NsaShow::writeShow_triggers_nsa(Qor_Writer& writer, ShowVersion version, unsigned& step,
                                         unsigned maxStep) {
    if (!pBeginParameterFile(writer, version, step, maxStep, "unknown format ")) return false;
    std::vector<unsigned char> bytes;
    if (!exportTcaToByteArray(bytes)) return false;
    return writer.writeFile("Triggers.nsa", bytes);
}

// Layout: a 24-byte header, 8 bytes per channel, the pairs of the msb map, 2 bytes per scene, 10
// bytes per patch entry, a table of 4-byte zone offsets, the two forms of the name, then the
// zones. Offsets count from the start of the vector, so it must be empty on entry, as it is in
// writeShow_show_nsa. On failure the bytes appended so far remain and must not be used.
bool Qor_NsaShow::exportParameterToByteArray(std::vector<unsigned char>& bytes) const {
    if (!pCountsFitTheirFields()) return false;
    F::put16(bytes, 22);
    F::put16(bytes, 4);
    F::put16(bytes, uint32_t(getChannelsCount()));
    F::put16(bytes, getZonesCount());
    // Scenes have a lower limit than channels and zones: 65532 passes, 65533 is refused.
    if (getSceneCount() > 0xFFFC) {
        QOR_SET_ERROR(Qor_Error_Qor_TooManyScenes, "");
        return false;
    }
    F::put16(bytes, getSceneCount());
    F::put16(bytes, uint32_t(getHighPrecisionChannelsCount()));
    bytes.push_back(static_cast<unsigned char>(_zonesMergeMode));
    bytes.push_back(_uiPriority);
    const F name(getName());
    // The name is stored as Latin-1 and as UTF-8. The lengths go into the header here, while the
    // texts follow after the offset table.
    const std::string latin1 = name.latin1();
    const std::string utf8 = name.utf8();
    bytes.push_back(static_cast<unsigned char>(latin1.size()));
    bytes.push_back(0);
    if (name.fullUtf8().size() >= 65536) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "utf8 name is bigger than 65535");
        return false;
    }
    F::put16(bytes, uint32_t(utf8.size()));
    bytes.push_back(static_cast<unsigned char>(_rgbWMode));
    if (_patchIo.size() >= 65536) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "PatchOut as more than 256 output");
        return false;
    }
    F::put16(bytes, uint32_t(_patchIo.size()));
    bytes.insert(bytes.end(), 3, 0);
    for (unsigned c = 0; c < getChannelsCount(); ++c) {
        const uint64_t record = channelSetting(c).toSsaV2Data();
        // Least significant byte first: a record of 0x0102 gives 02, 01 and then six zeros.
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(record >> (8 * i)));
    }
    for (const auto& [msb, lsb] : getMsbMap()) {
        F::put16(bytes, msb);
        F::put16(bytes, lsb);
    }
    // No scene number is written, so an entry belongs to its scene by position alone and the
    // iteration order of _scenes matters.
    for (const auto& [number, scene] : _scenes)
        F::put16(bytes, getGlobalScenesInfo(number).zoneIndex);
    for (const PatchIoInfo& entry : _patchIo) {
        F::put16(bytes, entry.startChannel);
        F::put16(bytes, entry.startAddress);
        F::put16(bytes, entry.channelCount);
        bytes.push_back(static_cast<unsigned char>(entry.ioType));
        bytes.push_back(entry.ioUniverse);
        bytes.push_back(static_cast<unsigned char>(entry.ioMode));
        bytes.push_back(0);
    }
    F::padTo(bytes, 4);
    const size_t table = bytes.size();
    // Reserves the table with zeros, because a zone's offset is known only once the zones before
    // it are exported. With the table at 40, the offset of zone 2 is filled in at 48.
    bytes.insert(bytes.end(), 4 * size_t(getZonesCount()), 0);
    F::appendWithZero(bytes, latin1);
    F::appendWithZero(bytes, utf8);
    F::padTo(bytes, 2);
    for (unsigned i = 0; i < getZonesCount(); ++i) {
        F::set32(bytes, table + 4 * i, uint32_t(bytes.size()));
        if (!_zones[i]) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Zone NULL");
            return false;
        }
        if (!_zones[i]->exportToByteArray(bytes)) {
            F::nameInLastError("zone", _zones[i]->getName());
            return false;
        }
        // Padding after each zone lets the next one start at an even offset, as the padTo before
        // the loop does for the first.
        F::padTo(bytes, 2);
    }
    return true;
}

// Sorts a copy, so _rules itself keeps its order.
std::vector<Qor_NsaTca*> Qor_NsaShow::getSortedTcas() const {
    std::vector<Qor_NsaTca*> sorted = _rules;
    // Stable: rules of one family keep the order the user gave them.
    std::stable_sort(sorted.begin(), sorted.end(), tcaSort);
    return sorted;
}

// Layout: 5 fixed bytes, then 4 bytes per family for offset and count, then the rules grouped by
// family. Offsets are relative to base, so the vector may already hold other data.
bool Qor_NsaShow::exportTcaToByteArray(std::vector<unsigned char>& bytes) {
    const size_t base = bytes.size();
    F::put16(bytes, 4);
    F::put16(bytes, _portStayedRefreshTime);
    bytes.push_back(_simulateMissingTimeTrigger ? 1 : 0);
    bytes.insert(bytes.end(), 4 * Qor_NsaTcaSupport::FamilyCount, 0);
    TcaFileHeader headers[Qor_NsaTcaSupport::FamilyCount];
    Qor_NsaTcaSupport& support = Qor_NsaTcaSupport::get();
    for (Qor_NsaTca* rule : getSortedTcas()) {
        // Family numbers above UnknownFamily are folded into it. They sort last, so the folded
        // group still lies in one piece.
        const unsigned family =
            std::min(support.getTriggerFamily(rule), Qor_NsaTcaSupport::UnknownFamily);
        // A count of 0 marks the first rule of a family. Since the rules are sorted by family, the
        // others follow directly and one offset is enough.
        if (headers[family].count == 0) {
            const size_t offset = bytes.size() - base;
            // The header holds 16 bits: a family starting further away cannot be found.
            if (offset > 0xFFFF) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                              "Triggers.nsa: rules start beyond offset 65535");
                return false;
            }
            headers[family].offset = uint16_t(offset);
        }
        // Checked before the increment, so 65535 is the highest count stored and the 16-bit field
        // cannot wrap to 0.
        if (headers[family].count == 0xFFFF) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Triggers.nsa: too many rules");
            return false;
        }
        ++headers[family].count;
        if (!support.exportToByteArray(rule, bytes)) return false;
    }
    // Fills the space reserved above, low byte first. Family 2 has its entry at base + 13, and an
    // offset of 0x0123 is stored there as 23, 01.
    for (unsigned f = 0; f < Qor_NsaTcaSupport::FamilyCount; ++f) {
        const size_t at = base + 5 + 4 * f;
        bytes[at] = uint8_t(headers[f].offset);
        bytes[at + 1] = uint8_t(headers[f].offset >> 8);
        bytes[at + 2] = uint8_t(headers[f].count);
        bytes[at + 3] = uint8_t(headers[f].count >> 8);
    }
    return true;
}
