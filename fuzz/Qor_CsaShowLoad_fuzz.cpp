// Computed-show images from outside: any bytes load or fail with an error, never reading past
// them; a loaded show writes again in its layout.
#include <vector>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SimpleSceneIndex.h"

namespace {
struct FuzzSpecification : Qor_CsaSpecification {
    StandAloneType getStandAloneType() const override { return StandAloneCsa; }
    uint64_t getMaxShowSize() const override { return 1u << 20; }
    uint32_t getMaxSceneCount() const override { return 2000; }
    uint32_t getMaxTimeTriggerCount() const override { return 255; }
    uint32_t getMaxChannelCount() const override { return 1024; }
    uint32_t getMaxPortTriggerCount() const override { return 0xFF; }
    Endianness getEndianness() const override { return order; }
    Qor_SceneIndex* createSceneIndex() const override { return new Qor_SimpleSceneIndex(2000); }
    bool supportEraseShow() const override { return true; }
    uint32_t getCsaVersion() const override { return version; }
    ShowVersion getShowVersionNeedByDevice() const override { return ShowVersion(256 + version); }
    bool hasBlackOutScene() const override { return true; }
    bool canMemoriseLastPlayedScene() const override { return true; }
    Endianness order = Qor_LittleEndian;
    uint32_t version = 3;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    const std::vector<unsigned char> bytes(data, data + size);
    for (Endianness order : {Qor_LittleEndian, Qor_BigEndian}) {
        FuzzSpecification specification;
        specification.order = order;
        Qor_CsaShow show(1, 1);
        if (show.loadFromByteArray(bytes, specification, 0)) {
            specification.version = size && data[0] == 2 ? 2 : 3;
            std::vector<unsigned char> again;
            show.exportToByteArray(again, specification);
        }
        show.deleteAndCleanContents();
    }
    return 0;
}
