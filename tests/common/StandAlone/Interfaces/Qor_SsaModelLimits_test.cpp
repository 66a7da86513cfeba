/*
 * Checks which of three lookups (sampled, computed and NSA) answer for a numeric device type id,
 * and what the specifications they return say. The two helpers cast a plain integer to the
 * library's id type and take ownership of the raw pointer, so a test can dereference the result or
 * compare it with null. One test walks a table of the sampled models, and the last sweeps ids 0 to
 * 80 against three sets of known ids.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "StandAlone/Interfaces/Qor_CsaSpecificationLookup.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationLookup.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationLookup.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {

using C = Qor_StandAloneTypeAndConstants;

std::unique_ptr<Qor_SsaSpecification> ssaLookup(int id, int productCode = 0) {
    return std::unique_ptr<Qor_SsaSpecification>(Qor_GetSampledStandAloneSpecificationsForDevice(
        static_cast<Qor_DeviceTypeId>(id), Qor_ProductCode(productCode)));
}

std::unique_ptr<Qor_NsaSpecification> nsaLookup(int id, int productCode = 0) {
    return std::unique_ptr<Qor_NsaSpecification>(Qor_GetNsaSpecificationsForDevice(
        static_cast<Qor_DeviceTypeId>(id), Qor_ProductCode(productCode)));
}

// Rows are filled by position, so the order of these fields is the order of the table's columns.
// Many neighbours are integers and swapping two of them can still compile; a new field needs its
// column at the same place in all rows.
struct Row {
    int id;
    uint64_t showSize;
    uint32_t scenes, timeTriggers, channels;
    uint16_t zones;
    int colours;
    uint16_t perPage, pageBase, pages;
    int fileVersion;
    std::set<uint32_t> frequencies;
    bool lastScene, emptyAllowed;
};

const std::set<uint32_t> All{25, 30, 35, 40};
constexpr uint64_t TwoGiB = 0x80000000ull, ThirtyTwoGiB = 34359738368ull;

}  // namespace

TEST(SsaModelLimits, EverySampledModelAnswersItsTable) {
    const Row rows[] = {
        {12, TwoGiB, 495, 40, 1024, 5, 0, 99, 99, 5, 2, All, false, false},
        {14, ThirtyTwoGiB, 250, 40, 1024, 5, 0, 50, 99, 5, 2, All, true, false},
        {31, TwoGiB, 200, 40, 1024, 5, 0, 8, 99, 25, 2, All, false, true},
        {33, ThirtyTwoGiB, 200, 40, 1024, 5, 0, 8, 99, 25, 2, All, true, true},
        {29, TwoGiB, 40, 40, 512, 5, 0, 8, 8, 25, 1, {25}, false, true},
        {41, ThirtyTwoGiB, 500, 500, 1024, 10, 3, 50, 50, 10, 3, All, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto spec = ssaLookup(row.id);
        ASSERT_TRUE(spec);
        EXPECT_EQ(spec->getStandAloneType(), C::StandAloneSsa);
        EXPECT_EQ(spec->getMaxShowSize(), row.showSize);
        EXPECT_EQ(spec->getMaxSceneCount(), row.scenes);
        EXPECT_EQ(spec->getMaxTimeTriggerCount(), row.timeTriggers);
        EXPECT_EQ(spec->getMaxChannelCount(), row.channels);
        EXPECT_EQ(spec->getMaxPortTriggerCount(), 255u);
        EXPECT_EQ(spec->getMaxZoneCount(), row.zones);
        EXPECT_EQ(spec->getMaxExtraColorCount(), row.colours);
        EXPECT_EQ(spec->getMaxSceneCountPerPage(), row.perPage);
        EXPECT_EQ(spec->getScenePageBase(), row.pageBase);
        EXPECT_EQ(spec->getMaxPageCount(), row.pages);
        EXPECT_EQ(spec->getSupportedFileVersion(), row.fileVersion);
        // The show version follows from the file version: 1, 2 and 3 give 513, 514 and 515.
        EXPECT_EQ(int(spec->getShowVersionNeedByDevice()), 512 + row.fileVersion);
        EXPECT_EQ(spec->getSupportedFrequencies(), row.frequencies);
        EXPECT_EQ(spec->canMemoriseLastPlayedScene(), row.lastScene);
        EXPECT_EQ(spec->isEmptyPageOrSceneAllowed(), row.emptyAllowed);
        EXPECT_EQ(spec->getEndianness(), Qor_BigEndian);
        EXPECT_FALSE(spec->supportEraseShow());
        EXPECT_FALSE(spec->hasBlackOutScene());
        EXPECT_EQ(spec->getCsaVersion(), 0u);
        // The paged index: the second page starts one page base further on.
        std::unique_ptr<Qor_SceneIndex> index(spec->createSceneIndex());
        ASSERT_TRUE(index);
        // The page base, not the number of scenes on a page, sets the distance between pages. With
        // 8 scenes per page and a base of 99, counter 8 opens the second page and gets index 100;
        // with 50 and 50, counter 50 gets 51.
        EXPECT_EQ(index->getIndexForCounter(row.perPage), row.pageBase + 1u);
        EXPECT_EQ(index->getPageForScene(row.pageBase + 1u), 1u);
    }
}

TEST(SsaModelLimits, ProductCodesAndTheOtherLookups) {
    EXPECT_EQ(ssaLookup(14, 56)->getMaxChannelCount(), 1024u);
    // A product code the model does not accept still yields an object, whose channel limit is 0.
    // The result is dereferenced unchecked, so a null here would crash the test.
    EXPECT_EQ(ssaLookup(14, 57)->getMaxChannelCount(), 0u);
    EXPECT_EQ(ssaLookup(14, -1)->getMaxChannelCount(), 0u);
    // 3 and 18 belong to the computed lookup, 59, 61 and 69 to the NSA one, and 11 and 42 to none,
    // as the sets in the last test show.
    for (int id : {3, 11, 18, 42, 59, 61, 69}) EXPECT_FALSE(ssaLookup(id)) << id;
    // The computed lookup answers for sampled ids with the same kind of object.
    std::unique_ptr<Qor_CsaSpecification> csa(Qor_GetComputedStandAloneSpecificationsForDevice(
        static_cast<Qor_DeviceTypeId>(41), Qor_ProductCode(0)));
    // dynamic_cast of a null pointer gives null, so this one check covers both a missing answer
    // and one of another class.
    ASSERT_NE(dynamic_cast<Qor_SsaSpecification*>(csa.get()), nullptr);
    EXPECT_EQ(csa->getMaxSceneCount(), 500u);
}

// The NSA questions of a sampled model: its limits pass, the rule shapes are the older
// formats', zones merge by "ltp" or "zoneOrder".
TEST(SsaModelLimits, NsaLookupWrapsTheSampledModel) {
    auto drune3 = nsaLookup(41);
    ASSERT_TRUE(drune3);
    ASSERT_NE(dynamic_cast<Qor_NsaSpecificationForSsa*>(drune3.get()), nullptr);
    EXPECT_EQ(drune3->getMaxZoneCount(), 10);
    EXPECT_EQ(drune3->getMaxPageCount(), 10);
    EXPECT_EQ(drune3->getSupportedFileVersion(), 3u);
    EXPECT_EQ(drune3->getMaxExtraColorCount(), 3u);
    EXPECT_EQ(drune3->getMaxTriggerCount(), 755);  // 255 ports + 500 time triggers
    EXPECT_EQ(drune3->getPortCount(), 8);
    EXPECT_EQ(drune3->getMaxTime(), 0xFFFFFFu);
    EXPECT_EQ(drune3->getCsaVersion(), 0u);
    EXPECT_EQ(drune3->getSupportedZoneMergeModes(),
              (std::set<C::ZonesMergeMode>{C::ZonesMerge_Ltp, C::ZonesMerge_ZoneOrder}));
    // 0xFFFF is there because id 41 can memorise the last played scene; id 12 cannot and lacks it
    // below.
    EXPECT_EQ(drune3->getAvailableSpecialeIndex(), (std::set<uint16_t>{0xFFFE, 0xFFFF}));
    EXPECT_TRUE(drune3->canAddCustomFiles());
    EXPECT_TRUE(drune3->canHaveFadeInDifferentFirstStepFade());
    EXPECT_EQ(drune3->getStringSupport(), 0);
    // Braces make this a vector holding the single value 4, not a vector of four zeros.
    EXPECT_EQ(drune3->getAvailableActions(), std::vector<uint16_t>{4});
    const auto kinds = drune3->getPatchIoSpecification();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].universeCount, 2);  // 1024 channels
    // Without last-scene memory the blackout index stays.
    EXPECT_EQ(nsaLookup(12)->getAvailableSpecialeIndex(), std::set<uint16_t>{0xFFFE});
}

// Which lookup answers for which type id: sampled ids for the sampled one, computed and
// sampled ids for the computed one, every stand-alone id but the Ek1's for the NSA one.
TEST(SsaModelLimits, EveryTypeIdThroughTheLookups) {
    const std::set<int> computed{3, 18, 21, 23, 35, 37, 39, 45, 46, 49, 51, 53, 55, 57};
    const std::set<int> sampled{12, 14, 29, 31, 33, 41};
    const std::set<int> nsa{59, 61, 63, 65, 69};
    for (int id = 0; id <= 80; ++id) {
        SCOPED_TRACE(id);
        std::unique_ptr<Qor_CsaSpecification> csa(Qor_GetComputedStandAloneSpecificationsForDevice(
            static_cast<Qor_DeviceTypeId>(id), Qor_ProductCode(0)));
        EXPECT_EQ(ssaLookup(id) != nullptr, sampled.count(id) == 1);
        if (!nsa.count(id)) {
            // The two sets share no id, so the sum is 1 for a member of either and 0 otherwise.
            // What the computed lookup returns for ids of the NSA set is left open.
            EXPECT_EQ(csa != nullptr, computed.count(id) + sampled.count(id) == 1);
        }
        // Id 3 is the exception: the computed lookup answers for it, but the NSA lookup must
        // return null.
        const bool nsaAnswers =
            nsa.count(id) || sampled.count(id) || (computed.count(id) && id != 3);
        EXPECT_EQ(nsaLookup(id) != nullptr, nsaAnswers);
    }
}
