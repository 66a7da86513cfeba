/*
 * Pins the limits that the two specification lookups give for each device type id. The computed
 * lookup is checked against a table, then with product codes at and beyond their range, then for
 * ids that yield a sampled or NSA specification or none. The NSA lookup is checked last, including
 * a computed model that it presents through an adapter. Both lookups hand out raw pointers that
 * the tests own through unique_ptr, and a null result means the id has no answer there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationLookup.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationLookup.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {

using C = Qor_StandAloneTypeAndConstants;

// Takes plain ints so that tests can pass ids and codes outside the valid ranges. The result may
// be null, so check it before use unless the id is known to answer.
std::unique_ptr<Qor_CsaSpecification> csaLookup(int id, int code = 0) {
    return std::unique_ptr<Qor_CsaSpecification>(Qor_GetComputedStandAloneSpecificationsForDevice(
        static_cast<Qor_DeviceTypeId>(id), Qor_ProductCode(code)));
}

}  // namespace

TEST(CsaModelLimits, EveryComputedModelAnswersItsTable) {
    // Fields follow the column order of the rows below, so a new field needs a value at the same
    // place in each row.
    struct Row {
        int id;
        uint64_t show;
        uint32_t scenes, triggers, channels, ports;
        bool erase;
        uint32_t version;
        bool lastScene, blackout;
    } rows[] = {
        {3, 0x8000, 255, 0, 512, 255, false, 2, false, false},
        {18, 0x20000, 99, 100, 512, 255, true, 2, true, false},
        {21, 0x2000, 20, 0, 512, 255, false, 2, false, false},
        {23, 0x7000, 255, 0, 256, 255, true, 2, false, false},
        {35, 0x1000, 24, 0, 128, 1, false, 2, false, true},
        {37, 0x13000, 99, 0, 512, 255, false, 2, false, true},
        {39, 0x1000, 24, 0, 128, 1, false, 2, false, true},
        {45, 0x2000, 255, 0, 256, 3, true, 2, false, false},
        {46, 0x2000, 255, 0, 512, 3, true, 2, false, false},
        {49, 0x10000, 36, 0, 512, 255, true, 3, false, true},
        {51, 0x12000, 255, 0, 512, 255, true, 2, false, false},
        {53, 0x12000, 99, 0, 512, 0xFFFF, true, 3, false, false},
        {55, 0x5C000, 36, 100, 1024, 255, true, 3, true, true},
        {57, 0x19000, 99, 100, 1024, 255, true, 3, true, false},
    };
    for (const Row& row : rows) {
        std::unique_ptr<Qor_CsaSpecification> spec = csaLookup(row.id);
        // Stops the test on a null result, since the checks below dereference it; the streamed id
        // tells which row failed.
        ASSERT_TRUE(spec) << row.id;
        EXPECT_EQ(spec->getStandAloneType(), C::StandAloneCsa);
        EXPECT_EQ(spec->getMaxShowSize(), row.show) << row.id;
        EXPECT_EQ(spec->getMaxSceneCount(), row.scenes) << row.id;
        EXPECT_EQ(spec->getMaxTimeTriggerCount(), row.triggers) << row.id;
        EXPECT_EQ(spec->getMaxChannelCount(), row.channels) << row.id;
        EXPECT_EQ(spec->getMaxPortTriggerCount(), row.ports) << row.id;
        EXPECT_EQ(spec->supportEraseShow(), row.erase) << row.id;
        EXPECT_EQ(spec->getCsaVersion(), row.version) << row.id;
        // The show version is the CSA version plus 256, so version 2 needs 258 and version 3 needs
        // 259.
        EXPECT_EQ(spec->getShowVersionNeedByDevice(), C::ShowVersion(256 + row.version));
        EXPECT_EQ(spec->canMemoriseLastPlayedScene(), row.lastScene) << row.id;
        EXPECT_EQ(spec->hasBlackOutScene(), row.blackout) << row.id;
        EXPECT_EQ(spec->getEndianness(), row.id == 3 ? Qor_LittleEndian : Qor_BigEndian);
        std::unique_ptr<Qor_SceneIndex> index(spec->createSceneIndex());
        ASSERT_TRUE(index);
        // Scene numbering depends on the version: the first counter value, 0, maps to index 1 in
        // version 2 and to index 0 in version 3.
        EXPECT_EQ(index->getIndexForCounter(0), row.version == 2 ? 1u : 0u) << row.id;
    }
    // Models without a type id answer through their template.
    Qor_CsaSpecificationTemplate<Qor_Parvo6A> parvo6;
    EXPECT_EQ(parvo6.getMaxChannelCount(), 60u);
    EXPECT_EQ(parvo6.getMaxShowSize(), 3072u);
    Qor_CsaSpecificationTemplate<Qor_Parvo5A> parvo5;
    EXPECT_EQ(parvo5.getMaxShowSize(), 0x80000000ull);
}

TEST(CsaModelLimits, ProductCodesAndTheNsaLookup) {
    // Product codes outside 0..56 give no channels; the plain templates ignore the code.
    EXPECT_EQ(csaLookup(45, 56)->getMaxChannelCount(), 256u);
    // 57 is the first code past the range. The lookup still returns an object, so a bad code shows
    // up only as zero channels, not as null.
    EXPECT_EQ(csaLookup(45, 57)->getMaxChannelCount(), 0u);
    EXPECT_EQ(csaLookup(18, -1)->getMaxChannelCount(), 0u);
    EXPECT_EQ(csaLookup(46, -1)->getMaxChannelCount(), 512u);
    // A null device is accepted, and the channel count is then 0, as with a code out of range.
    Qor_CsaSpecificationTemplateDevice<Qor_Drune2A> unbound(nullptr);
    EXPECT_EQ(unbound.getMaxChannelCount(), 0u);
    for (int id : {2, 20, 25, 67, 70}) EXPECT_FALSE(csaLookup(id)) << id;
    // Sampled and NSA models answer the computed lookup with their own specification.
    EXPECT_EQ(csaLookup(12)->getStandAloneType(), C::StandAloneSsa);
    struct NsaRow {
        int id;
        uint32_t channels, scenes;
    } nsaRows[] = {
        {59, 3074, 2000}, {61, 2048, 99}, {63, 2048, 99}, {65, 2048, 99}, {69, 1536, 99}};
    for (const NsaRow& row : nsaRows) {
        // Code 57 gives model 45 zero channels, so the full counts expected here show that these
        // models ignore it.
        std::unique_ptr<Qor_CsaSpecification> spec = csaLookup(row.id, 57);
        ASSERT_TRUE(spec) << row.id;
        EXPECT_NE(dynamic_cast<Qor_NsaSpecification*>(spec.get()), nullptr) << row.id;
        EXPECT_EQ(spec->getStandAloneType(), C::StandAloneNsa) << row.id;
        EXPECT_EQ(spec->getMaxChannelCount(), row.channels) << row.id;  // code not used
        EXPECT_EQ(spec->getMaxSceneCount(), row.scenes) << row.id;
        // 34359738368 is 2 to the power of 35, or 32 GiB, which does not fit in 32 bits.
        EXPECT_EQ(spec->getMaxShowSize(), 34359738368ull) << row.id;
        // Version 0 does not follow the 256 + version rule of the computed models; the needed show
        // version is ShowVersion_Nsa instead.
        EXPECT_EQ(spec->getCsaVersion(), 0u) << row.id;
        EXPECT_EQ(spec->getShowVersionNeedByDevice(), C::ShowVersion_Nsa) << row.id;
        EXPECT_EQ(spec->getMaxTime(), 0xFFFFFFu) << row.id;
        EXPECT_EQ(spec->getMaxLoopCount(), 0xFFFFu) << row.id;
        std::unique_ptr<Qor_SceneIndex> index(spec->createSceneIndex());
        ASSERT_TRUE(index) << row.id;
        EXPECT_EQ(index->getIndexForCounter(0), 0u) << row.id;
        // The same object is a sampled specification of one page, no frequencies.
        const auto* sampled = dynamic_cast<const Qor_SsaSpecification*>(spec.get());
        // This pointer is another view of the object that spec owns, so it must not be deleted or
        // used after spec is gone.
        ASSERT_NE(sampled, nullptr);
        EXPECT_EQ(sampled->getMaxPageCount(), 1u) << row.id;
        EXPECT_EQ(sampled->getSupportedFileVersion(), 0) << row.id;
        EXPECT_TRUE(sampled->getSupportedFrequencies().empty()) << row.id;
    }

    auto nsaLookup = [](int id) {
        return std::unique_ptr<Qor_NsaSpecification>(Qor_GetNsaSpecificationsForDevice(
            static_cast<Qor_DeviceTypeId>(id), Qor_ProductCode(0)));
    };
    EXPECT_FALSE(nsaLookup(3));  // the Ek1 answers the computed lookup only
    std::unique_ptr<Qor_NsaSpecification> drune5 = nsaLookup(55);
    ASSERT_TRUE(drune5);
    // Model 55 is a computed one, so the NSA lookup answers with an adapter whose limits match its
    // row in the table above: 1024 channels and version 3.
    EXPECT_NE(dynamic_cast<Qor_NsaSpecificationForCsa*>(drune5.get()), nullptr);
    EXPECT_EQ(drune5->getMaxChannelCount(), 1024u);
    EXPECT_EQ(drune5->getMaxTriggerCount(), 355);  // 255 ports + 100 time triggers
    EXPECT_EQ(drune5->getPortCount(), 8);
    EXPECT_EQ(drune5->getShowVersionNeedByDevice(), C::ShowVersion_CsaV3);
    // Model 55 has both a blackout scene and last-scene memory in the table, and both special
    // indices appear here.
    EXPECT_EQ(drune5->getAvailableSpecialeIndex(), (std::set<uint16_t>{0xFFFE, 0xFFFF}));
    EXPECT_EQ(nsaLookup(45)->getMaxChannelCount(), 256u);
}
