#include "StandAlone/Nsa/Qor_NsaCsaShowWriter.h"

#include <memory>
#include <new>

#include "Qor_Writer.h"
#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"

namespace {

// The computed limits an NSA specification answers, for a model that gives no wrapped one.
class CsaLimitsOf : public Qor_CsaSpecification {
public:
    explicit CsaLimitsOf(const Qor_NsaSpecification& nsa) : _nsa(nsa) {}
    StandAloneType getStandAloneType() const override { return StandAloneCsa; }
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

private:
    const Qor_NsaSpecification& _nsa;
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
