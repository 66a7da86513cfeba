#include "StandAlone/Nsa/Qor_NsaCsaShowWriter.h"

#include <memory>
#include <new>

#include "Qor_Writer.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

namespace {

// The older generation's limits an NSA specification answers, for a model that gives no
// wrapped specification.
template <typename Base, Qor_StandAloneTypeAndConstants::StandAloneType Type>
class LimitsOf : public Base {
public:
    using ShowVersion = Qor_StandAloneTypeAndConstants::ShowVersion;
    using StandAloneType = Qor_StandAloneTypeAndConstants::StandAloneType;
    explicit LimitsOf(const Qor_NsaSpecification& nsa) : _nsa(nsa) {}
    StandAloneType getStandAloneType() const override { return Type; }
    uint64_t getMaxShowSize() const override { return _nsa.getMaxShowSize(); }
    uint32_t getMaxSceneCount() const override { return _nsa.getMaxSceneCount(); }
    uint32_t getMaxTimeTriggerCount() const override { return _nsa.getMaxTimeTriggerCount(); }
    uint32_t getMaxChannelCount() const override { return _nsa.getMaxChannelCount(); }
    uint32_t getMaxPortTriggerCount() const override { return _nsa.getMaxPortTriggerCount(); }
    Endianness getEndianness() const override { return _nsa.getEndianness(); }
    Qor_SceneIndex* createSceneIndex() const override { return _nsa.createSceneIndex(); }
    bool supportEraseShow() const override { return _nsa.supportEraseShow(); }
    uint32_t getCsaVersion() const override { return _nsa.getCsaVersion(); }
    ShowVersion getShowVersionNeedByDevice() const override {
        return _nsa.getShowVersionNeedByDevice();
    }
    bool hasBlackOutScene() const override { return _nsa.hasBlackOutScene(); }
    bool canMemoriseLastPlayedScene() const override { return _nsa.canMemoriseLastPlayedScene(); }

protected:
    const Qor_NsaSpecification& _nsa;
};

using CsaLimitsOf = LimitsOf<Qor_CsaSpecification, Qor_StandAloneTypeAndConstants::StandAloneCsa>;

class SsaLimitsOf
    : public LimitsOf<Qor_SsaSpecification, Qor_StandAloneTypeAndConstants::StandAloneSsa> {
public:
    using LimitsOf::LimitsOf;
    uint16_t getMaxSceneCountPerPage() const override { return _nsa.getMaxSceneCountPerPage(); }
    uint16_t getMaxPageCount() const override { return _nsa.getMaxPageCount(); }
    uint16_t getScenePageBase() const override { return _nsa.getScenePageBase(); }
    uint16_t getMaxZoneCount() const override { return _nsa.getMaxZoneCount(); }
    int getSupportedFileVersion() const override { return int(_nsa.getSupportedFileVersion()); }
    std::set<uint32_t> getSupportedFrequencies() const override {
        return _nsa.getSupportedFrequencies();
    }
    bool isEmptyPageOrSceneAllowed() const override { return _nsa.isEmptyPageOrSceneAllowed(); }
    int getMaxExtraColorCount() const override { return int(_nsa.getMaxExtraColorCount()); }
    uint32_t getMaxStepCountInsideScene() const override { return 0xFFFFFFFF; }
};

struct Installer {
    Installer() { Qor_NsaLegacyShowWriter::install(new (storage) Qor_NsaCsaShowWriter); }
    alignas(Qor_NsaCsaShowWriter) unsigned char storage[sizeof(Qor_NsaCsaShowWriter)];
};
Installer installer;

}  // namespace

bool Qor_NsaCsaShowWriter::writeCsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                                        const Qor_NsaSpecification& specification) {
    const auto* wrapper = dynamic_cast<const Qor_NsaSpecificationForCsa*>(&specification);
    CsaLimitsOf limits(specification);
    const Qor_CsaSpecification& csa =
        wrapper && wrapper->getWrapped() ? *wrapper->getWrapped() : limits;
    std::unique_ptr<Qor_CsaShow> converted(show.exportToCsaShow());
    if (!converted) return false;
    struct Cleaner {
        ~Cleaner() { show.deleteAndCleanContents(); }
        Qor_CsaShow& show;
    } cleaner{*converted};
    std::vector<unsigned char> image;
    if (!converted->exportToByteArray(image, csa)) return false;
    return writer.writeFile(show.getName().toUtf8String() + ".bin", image);
}

bool Qor_NsaCsaShowWriter::writeSsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                                        const Qor_NsaSpecification& specification) {
    const auto* wrapper = dynamic_cast<const Qor_NsaSpecificationForSsa*>(&specification);
    SsaLimitsOf limits(specification);
    const Qor_SsaSpecification& ssa =
        wrapper && wrapper->getWrapped() ? *wrapper->getWrapped() : limits;
    std::unique_ptr<Qor_SceneIndex> index(specification.createSceneIndex());
    if (!index) return false;
    std::unique_ptr<Qor_SsaShow> converted(show.exportToSsaShow(*index, SsaFrequency));
    index.reset();
    if (!converted) return false;
    struct Cleaner {
        ~Cleaner() { show.deleteAndCleanContents(); }
        Qor_SsaShow& show;
    } cleaner{*converted};
    return converted->writeShow(writer, ssa);
}
