#include <libxml/parser.h>
#include <libxml/tree.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Qor_DeviceFileName.h"
#include "StandAlone/Qor_ShowMapDocument.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaBytes.h"
#include "StandAlone/Ssa/Qor_SsaFileNames.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"

namespace {
using S = Qor_XmlShowSpecification;
using Qor_SsaBytes::put16;
using Qor_SsaBytes::put32;

// Room in the static parameter blocks, never written past.
constexpr size_t kStaticTriggerRoom = 560;
constexpr size_t kStaticPortTriggers = 255;
constexpr size_t kStaticChannels = 1024;

struct StaticLayout {
    size_t channels, zones, one, triggerCount, triggerLength, triggers, ports, settings, pages,
        size;
};
constexpr StaticLayout kParamShow{2, 3, 4, 10, 12, 14, 574, 1084, 2876, 2882};
constexpr StaticLayout kParamShow2{4, 6, 7, 13, 14, 16, 576, 1086, 3390, 3416};
}  // namespace

unsigned Qor_SsaShow::getWriteShowMaxProgress(const Qor_SsaSpecification* specification) const {
    unsigned total = unsigned(getCustomFileCount() + 3 * getSceneCount() + getPagesCount() +
                              getZonesCount() + 7);
    if (specification) total += specification->getShowDeviceSpecificFilesProgress(this);
    return total;
}

bool Qor_SsaShow::writeShow(Qor_Writer& writer, const Qor_SsaSpecification& specification) {
    unsigned step = 0;
    return writeShow(writer, specification, step, getWriteShowMaxProgress(&specification));
}

bool Qor_SsaShow::writeShow(Qor_Writer& writer, const Qor_SsaSpecification& specification,
                            unsigned& step, unsigned maxStep) {
    if (!pWriteShow(writer, unsigned(specification.getSupportedFileVersion()), step, maxStep) ||
        !specification.writeShowDeviceSpecificFiles(this, writer, step, maxStep))
        return false;
    writer.emitBigStepWritingProgress(maxStep, maxStep, Qor_WString(L"Done"));
    return true;
}

bool Qor_SsaShow::writeShow(Qor_Writer& writer, unsigned fileVersion) {
    const unsigned maxStep = getWriteShowMaxProgress();
    unsigned step = 0;
    if (!pWriteShow(writer, fileVersion, step, maxStep)) return false;
    writer.emitBigStepWritingProgress(maxStep, maxStep, Qor_WString(L"Done"));
    return true;
}

bool Qor_SsaShow::pWriteShow(Qor_Writer& writer, unsigned version, unsigned& step,
                             unsigned maxStep) {
    // A custom file's name comes from the caller or from a network show: one that would leave
    // the show's folder, or be on the card the same file as another, refuses the show before
    // any file is written, as a network show does; nor can it be one of the writer's own files,
    // which would replace it on the card or be replaced by it.
    std::vector<std::string> names;
    for (const auto& [name, file] : getCustomFiles()) names.push_back(name);
    if (!Qor_DeviceFileName::checkAll(names, Qor_SsaFileNames::isOwn)) return false;
    // The show and scene blocks tell the channel count in a byte of channel pairs (version 1)
    // or in 16 bits, every channel's setting after it: a count past the field would be told
    // wrapped, so the device would read the settings as the fields that follow.
    const uint64_t maxChannels = version == 1 ? 512 : 0xFFFF;
    if (getChannelsCount() > maxChannels) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "more than " + std::to_string(maxChannels) + " channels");
        return false;
    }
    // So are the page and zone slots in the revision blocks, a byte a page slot following.
    if ((version == 3 || version == 4) && (getPagesCount() > 0xFFFF || getZonesCount() > 0xFFFF)) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "more than 65535 page or zone slots");
        return false;
    }
    // Every block tells a port's scene in 16 bits: a later scene would start another one.
    for (const auto& [index, scene] : _scenes) {
        const uint16_t port = scene ? scene->getPortTrigger() : 0;
        if (index > 0xFFFF && port >= 1 && port <= 256) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "scene " + std::to_string(index) +
                                                              " on port " + std::to_string(port) +
                                                              " past 65535");
            return false;
        }
    }
    if (!buildExtraChannelsInformations()) return false;
    const uint64_t now = Qor_System::getMachineUtcUnixTime();
    const std::string uuid = Qor_System::stringifyUuidRfc4122(getCurrentUuid());
    if (version == 1) {
        if (_frequency != 25) {
            QOR_SET_ERROR(Qor_Error_Qor_ShowFrequencyNotSupported, "");
            return false;
        }
        if (getChannelsCount() % 2) setChannelsCount(getChannelsCount() + 1);
    }
    return pWriteCustomFiles(writer, step, maxStep) &&
           pWriteScenes(writer, version, step, maxStep) &&
           pWriteColorMap(writer, version, step, maxStep) &&
           pWritePagesZonesTimes(writer, version, step, maxStep) &&
           pWriteAreaIni(writer, version, step, maxStep) &&
           pWriteShowMap(writer, now, uuid, step, maxStep) &&
           pWriteTimestamp(writer, now, step, maxStep) && pWriteSync(writer, step, maxStep) &&
           pWriteParameters(writer, version, step, maxStep);
}

bool Qor_SsaShow::pWriteCustomFiles(Qor_Writer& writer, unsigned& step, unsigned maxStep) {
    for (const auto& [name, file] : getCustomFiles()) {
        Qor_WString text;
        text.fromString("Writing " + name);
        writer.emitBigStepWritingProgress(step++, maxStep, text);
        if (!pWriteCustomFile(writer, name, file)) return false;
    }
    return true;
}

bool Qor_SsaShow::pWriteScenes(Qor_Writer& writer, unsigned version, unsigned& step,
                               unsigned maxStep) {
    for (const auto& [index, scene] : _scenes) {
        if (!scene) {
            step += 3;
            continue;
        }
        if (!scene->writeTo(writer, (unsigned long)index, version, step, maxStep, _dataCompression))
            return false;
    }
    return true;
}

bool Qor_SsaShow::exportColorMapToByteArray(std::vector<unsigned char>& bytes) const {
    const std::vector<ColorRecord>& records = getColorRecords();
    if (records.size() >= 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    put16(bytes, 4);
    put16(bytes, 1);
    put16(bytes, uint16_t(records.size()));
    for (const ColorRecord& record : records) {
        put32(bytes, record.colorMin);
        put32(bytes, record.colorMax);
        std::string name = record.name.toLatin1String();
        name.resize(32, '\0');
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    return true;
}

bool Qor_SsaShow::pWriteColorMap(Qor_Writer& writer, unsigned version, unsigned& step,
                                 unsigned maxStep) {
    if (version != 4) {
        ++step;
        return true;
    }
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Color.sdp2"));
    std::vector<unsigned char> bytes;
    return exportColorMapToByteArray(bytes) && writer.writeFile(Qor_SsaFileNames::ColorMap, bytes);
}

bool Qor_SsaShow::exportTimeTriggerToByteArray(std::vector<unsigned char>& bytes) const {
    const std::list<Qor_TimeTrigger*> triggers = getTimeTriggerList();
    if (triggers.size() > 65535) {
        getClassErrorStream() << "[Qor_SsaShow::exportTimeTriggerToByteArray] There is more than "
                              << 65535 << " time triggers!!" << std::endl;
        QOR_SET_ERROR(Qor_Error_Qor_TooManyTimeTriggers, "");
        return false;
    }
    put16(bytes, 4);
    put16(bytes, 1);
    put16(bytes, uint16_t(triggers.size()));
    for (const Qor_TimeTrigger* trigger : triggers)
        if (trigger && !trigger->exportToByteArray(bytes, Qor_TimeTrigger::SceneOnTwoBytes))
            return false;
    return true;
}

bool Qor_SsaShow::pWritePagesZonesTimes(Qor_Writer& writer, unsigned version, unsigned& step,
                                        unsigned maxStep) {
    if (version != 3 && version != 4) {
        step += getPagesCount() + getZonesCount() + 1;
        return true;
    }
    for (unsigned i = 0; i < getPagesCount(); ++i) {
        if (!_pages[i]) {
            ++step;
        } else if (!_pages[i]->writeTo(writer, i, step, maxStep)) {
            return false;
        }
    }
    for (unsigned i = 0; i < getZonesCount(); ++i) {
        if (!_zones[i]) {
            ++step;
        } else if (!_zones[i]->writeTo(writer, i, step, maxStep)) {
            return false;
        }
    }
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Time trigger "));
    if (getTimeTriggerList().empty()) return true;
    std::vector<unsigned char> bytes;
    return exportTimeTriggerToByteArray(bytes) &&
           writer.writeFile(Qor_SsaFileNames::TimeTriggers, bytes);
}

bool Qor_SsaShow::exportAreaIniToByteArray(std::vector<unsigned char>& bytes,
                                           unsigned version) const {
    bytes.clear();
    if (version == 1) return true;
    if (version == 2) {
        bytes.assign(25, 0xFF);
        for (unsigned i = 0; i < 25 && i < getPagesCount(); ++i)
            if (_pages[i]) bytes[i] = _pages[i]->getAreaIniFileParameter();
        return true;
    }
    if (version == 3 || version == 4) {
        for (const Qor_SsaPage* page : _pages)
            bytes.push_back(page ? page->getAreaIniFileParameter() : 0xFF);
        return true;
    }
    getClassErrorStream() << " unknown format " << version << std::endl;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}

bool Qor_SsaShow::pWriteAreaIni(Qor_Writer& writer, unsigned version, unsigned& step,
                                unsigned maxStep) {
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Area.ini"));
    std::vector<unsigned char> bytes;
    if (!exportAreaIniToByteArray(bytes, version)) return false;
    return bytes.empty() || writer.writeFile(Qor_SsaFileNames::AreaIni, bytes);
}

bool Qor_SsaShow::pWriteShowMap(Qor_Writer& writer, uint64_t now, const std::string& uuid,
                                unsigned& step, unsigned maxStep) {
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing show_map.xml"));
    LIBXML_TEST_VERSION
    Qor_ShowMapDocument map(*this, now, uuid);
    if (!map.root()) return false;
    xmlNode* scenes = map.addSection(S::ShowMapNodeScenes, getSceneCount());
    for (const auto& [index, scene] : _scenes) {
        xmlNode* item = Qor_ShowMapDocument::addItem(scenes, std::to_string(int64_t(index)));
        if (scene) scene->exportParametersToXmlNode(item);
    }
    auto section = [&map](const char* name, const auto& slots) {
        xmlNode* node = map.addSection(name, slots.size());
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i])
                slots[i]->exportParametersToXmlNode(
                    Qor_ShowMapDocument::addItem(node, std::to_string(i)));
    };
    section(S::ShowMapNodePages, _pages);
    section(S::ShowMapNodeZones, _zones);
    map.addTimeTriggers(getTimeTriggerList());
    return map.write(writer, "utf-8");
}

bool Qor_SsaShow::pWriteTimestamp(Qor_Writer& writer, uint64_t now, unsigned& step,
                                  unsigned maxStep) {
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing TimeStamp"));
    std::vector<unsigned char> bytes;
    Qor_SsaBytes::put64(bytes, now);
    return writer.writeFile(Qor_SsaFileNames::Timestamp, bytes);
}

bool Qor_SsaShow::pWriteSync(Qor_Writer& writer, unsigned& step, unsigned maxStep) {
    const SyncMode mode = getSyncMode();
    if (mode != SyncMaster && mode != SyncSlave) {
        ++step;
        return true;
    }
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Sync.ini"));
    std::vector<unsigned char> bytes{uint8_t(mode == SyncMaster ? 1 : 0), 0};
    put32(bytes, getSyncGroupId());
    return writer.writeFile(Qor_SsaFileNames::Sync, bytes);
}

bool Qor_SsaShow::pFrequencyCode(uint8_t& code) const {
    switch (_frequency) {
        case 25:
            code = 0x00;
            return true;
        case 30:
            code = 0x10;
            return true;
        case 35:
            code = 0x20;
            return true;
        case 40:
            code = 0x40;
            return true;
        default:
            break;
    }
    QOR_SET_ERROR(Qor_Error_Qor_ShowFrequencyNotSupported, "");
    return false;
}

bool Qor_SsaShow::pAppendPageZoneBytes(std::vector<unsigned char>& bytes) const {
    for (const Qor_SsaPage* page : _pages) {
        const uint32_t index = page ? getIndexOfZone(page->getAffectedZone()) : 0;
        if (index > 255) {
            getClassErrorStream() << "index of zone " << index << " is outside of allowed range"
                                  << std::endl;
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
            return false;
        }
        bytes.push_back(uint8_t(index));
    }
    return true;
}

bool Qor_SsaShow::exportParameterToByteArrayWithStaticFormat(std::vector<unsigned char>& bytes,
                                                             unsigned version) const {
    const StaticLayout& at = version == 1 ? kParamShow : kParamShow2;
    uint8_t code = 0;
    if (!pFrequencyCode(code)) return false;
    if (getZonesCount() >= 255) {
        getClassErrorStream() << "[Qor_SsaShow::exportParameterToByteArrayWithStaticFormat] There "
                                 "is more than 255 zones!"
                              << std::endl;
        QOR_SET_ERROR(Qor_Error_Qor_TooManyAreas, "");
        return false;
    }
    const std::list<Qor_TimeTrigger*> triggers = getTimeTriggerList();
    if (triggers.size() > 255) {
        getClassErrorStream() << "[Qor_SsaShow::exportParameterToByteArrayWithStaticFormat] There "
                                 "is more than 255 time triggers!!"
                              << std::endl;
        QOR_SET_ERROR(Qor_Error_Qor_TooManyTimeTriggers, "");
        return false;
    }
    const Qor_TimeTrigger::Format format =
        version == 1 ? Qor_TimeTrigger::SceneOnOneByte : Qor_TimeTrigger::SceneOnTwoBytes;
    std::vector<unsigned char> triggerBytes;
    for (const Qor_TimeTrigger* trigger : triggers)
        if (trigger && !trigger->exportToByteArray(triggerBytes, format)) return false;
    const std::vector<uint16_t> ports = getPortTriggerList();
    std::vector<unsigned char> pageBytes;
    if (!pAppendPageZoneBytes(pageBytes)) return false;
    if (triggerBytes.size() > kStaticTriggerRoom || ports.size() > kStaticPortTriggers ||
        pageBytes.size() > at.size - at.pages) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "the show does not fit its parameter block");
        return false;
    }
    bytes.assign(at.size, 0);
    bytes[0] = uint8_t(getCurrentStaticShowVersion(version) | code);
    const uint64_t channels = getChannelsCount();
    if (version == 1)
        bytes[at.channels] = uint8_t(((channels + 1) >> 1) - 1);
    else
        Qor_SsaBytes::set16(bytes, at.channels, uint16_t(channels));
    bytes[at.zones] = uint8_t(getZonesCount());
    bytes[at.one] = 1;
    bytes[at.triggerCount] = uint8_t(triggers.size());
    Qor_SsaBytes::set16(bytes, at.triggerLength, uint16_t(triggerBytes.size() - 1));
    std::copy(triggerBytes.begin(), triggerBytes.end(), bytes.begin() + long(at.triggers));
    for (size_t i = 0; i < ports.size(); ++i)
        Qor_SsaBytes::set16(bytes, at.ports + 2 * i, ports[i]);
    for (uint64_t c = 0; c < channels && c < kStaticChannels; ++c)
        bytes[at.settings + c] = channelSetting(unsigned(c)).toOldBitField();
    std::copy(pageBytes.begin(), pageBytes.end(), bytes.begin() + long(at.pages));
    return true;
}

bool Qor_SsaShow::exportParameterToByteArray_Rev1(std::vector<unsigned char>& bytes) const {
    uint8_t code = 0;
    if (!pFrequencyCode(code)) return false;
    const std::vector<uint16_t> ports = getPortTriggerList();
    const uint64_t channels = getChannelsCount();
    bytes.clear();
    put16(bytes, 16);
    put16(bytes, 1);
    bytes.push_back(code);
    bytes.push_back(0);
    put16(bytes, uint16_t(channels));
    put16(bytes, uint16_t(getZonesCount()));
    put16(bytes, uint16_t(getPagesCount()));
    put32(bytes, ports.empty() ? 0 : uint32_t(16 + channels + getPagesCount()));
    put16(bytes, uint16_t(ports.size()));
    for (uint64_t c = 0; c < channels; ++c)
        bytes.push_back(channelSetting(unsigned(c)).toOldBitField());
    if (!pAppendPageZoneBytes(bytes)) return false;
    for (uint16_t port : ports) put16(bytes, port);
    return true;
}

bool Qor_SsaShow::exportParameterToByteArray_Rev2(std::vector<unsigned char>& bytes) const {
    uint8_t code = 0;
    if (!pFrequencyCode(code)) return false;
    const std::vector<uint16_t> ports = getPortTriggerList();
    const uint64_t channels = getChannelsCount();
    const size_t pairs = getMsbMap().size();
    bytes.clear();
    put16(bytes, 18);
    put16(bytes, 2);
    bytes.push_back(code);
    bytes.push_back(0);
    put16(bytes, uint16_t(channels));
    put16(bytes, uint16_t(getZonesCount()));
    put16(bytes, uint16_t(getPagesCount()));
    put32(bytes, ports.empty() ? 0 : uint32_t(18 + 8 * channels + 4 * pairs + getPagesCount()));
    put16(bytes, uint16_t(ports.size()));
    put16(bytes, uint16_t(pairs));
    for (uint64_t c = 0; c < channels; ++c)
        Qor_SsaBytes::put64(bytes, channelSetting(unsigned(c)).toSsaV2Data());
    for (const auto& [msb, lsb] : getMsbMap()) {
        put16(bytes, uint16_t(msb));
        put16(bytes, uint16_t(lsb));
    }
    if (!pAppendPageZoneBytes(bytes)) return false;
    for (uint16_t port : ports) put16(bytes, port);
    return true;
}

bool Qor_SsaShow::pWriteParameters(Qor_Writer& writer, unsigned version, unsigned& step,
                                   unsigned maxStep) {
    writer.emitBigStepWritingProgress(step++, maxStep, Qor_WString(L"Writing Show parameters"));
    std::vector<unsigned char> bytes;
    switch (version) {
        case 1:
        case 2:
            return exportParameterToByteArrayWithStaticFormat(bytes, version) &&
                   writer.writeFile(Qor_SsaFileNames::StaticParameters, bytes);
        case 3:
            return exportParameterToByteArray_Rev1(bytes) &&
                   writer.writeFile(Qor_SsaFileNames::Parameters, bytes);
        case 4:
            return exportParameterToByteArray_Rev2(bytes) &&
                   writer.writeFile(Qor_SsaFileNames::Parameters, bytes);
        default:
            break;
    }
    getClassErrorStream() << " unknown format " << version << std::endl;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}
