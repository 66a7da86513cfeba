/*
 * Compares the limits that the specification lookup answers for five NSA models with a table of
 * expected values, then tries lookups outside that table, and last reads the same kind of limits
 * from a device class that inherits its specification. The table test runs one loop: answers
 * common to the models are compared with constants, the others with the fields of the row. Each
 * model's default patch is also fed back into its own patch check, so the two have to agree. The
 * error state is static in Qor_Object, so it is cleared before the calls whose outcome depends on
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationLookup.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {

using C = Qor_StandAloneTypeAndConstants;

// One model's expected answers. The rows are filled by position, so a field added or moved here
// shifts the values behind it in the table.
struct Row {
    Qor_DeviceTypeId id;
    uint32_t scenes, channels, portTriggers;
    uint16_t ports, buttons, zones;
    uint32_t extraColors;
    uint16_t patchEntries;
    bool virtualStart;
    int32_t strings;
    // Compared index by index, so the order of the kinds counts as well as their content.
    std::vector<C::PatchIoSpecification> kinds;
    // Kept apart from the kinds because it can't be counted from them: Parvo11D offers 8 DMX
    // universes, but its 2048 channels fill only 2048 / 512 = 4 default entries.
    size_t defaultEntries;
};

// Takes plain ints so that a test can pass bare numbers such as 20 or 67 as well as enumerators.
// The caller owns the result, and a model without a specification gives an empty pointer.
std::unique_ptr<Qor_NsaSpecification> lookup(int id, int productCode = 0) {
    return std::unique_ptr<Qor_NsaSpecification>(Qor_GetNsaSpecificationsForDevice(
        static_cast<Qor_DeviceTypeId>(id), Qor_ProductCode(productCode)));
}

TEST(NsaModelLimits, EveryNsaModelAnswersItsTable) {
    const Row rows[] = {
        {Qor_DeviceType_Parvo11A,
         99,
         2048,
         0xFFFF,
         16,
         10,
         5,
         3,
         256,
         false,
         1,
         {{C::PatchIo_Dmx, 4}},
         4},
        {Qor_DeviceType_Parvo11B,
         99,
         2048,
         0xFFFF,
         16,
         0,
         5,
         3,
         256,
         false,
         1,
         {{C::PatchIo_Dmx, 4}},
         4},
        {Qor_DeviceType_Parvo11D,
         99,
         2048,
         0xFFFF,
         16,
         0,
         1,
         3,
         256,
         false,
         1,
         {{C::PatchIo_Dmx, 8}},
         4},
        {Qor_DeviceType_Varn1A,
         2000,
         3074,
         255,
         8,
         0,
         20,
         8,
         0xFFFF,
         true,
         0,
         {{C::PatchIo_Dmx, 6}, {C::PatchIo_Relay, 2}},
         8},
        {Qor_DeviceType_Varn2A, 99, 1536, 255, 8, 0, 5, 3, 256, false, 1, {{C::PatchIo_Dmx, 3}}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.id));
        auto spec = lookup(row.id, 57);  // the product code is not used
        // A fatal check, because the lines below dereference the pointer. It ends the whole test,
        // so the rows after a failing one are not tried.
        ASSERT_TRUE(spec);
        EXPECT_EQ(spec->getStandAloneType(), C::StandAloneNsa);
        EXPECT_EQ(spec->getMaxShowSize(), 34359738368ull);
        EXPECT_EQ(spec->getMaxSceneCount(), row.scenes);
        // The single page holds every scene, so the limit per page equals the limit per show.
        EXPECT_EQ(spec->getMaxSceneCountPerPage(), row.scenes);
        EXPECT_EQ(spec->getMaxPageCount(), 1);
        EXPECT_EQ(spec->getScenePageBase(), 0);
        EXPECT_EQ(spec->getMaxChannelCount(), row.channels);
        EXPECT_EQ(spec->getMaxTimeTriggerCount(), 0xFFFFu);
        EXPECT_EQ(spec->getMaxTriggerCount(), 0xFFFF);
        EXPECT_EQ(spec->getMaxPortTriggerCount(), row.portTriggers);
        EXPECT_EQ(spec->getPortCount(), row.ports);
        EXPECT_EQ(spec->getNsaButtonCount(), row.buttons);
        EXPECT_EQ(spec->getMaxZoneCount(), row.zones);
        EXPECT_EQ(spec->getMaxExtraColorCount(), row.extraColors);
        EXPECT_EQ(spec->getMaxPatchIoEntryCount(), row.patchEntries);
        EXPECT_EQ(spec->isVirtualStartTimeSuported(), row.virtualStart);
        EXPECT_EQ(spec->getStringSupport(), row.strings);
        EXPECT_EQ(spec->getEndianness(), Qor_BigEndian);
        EXPECT_FALSE(spec->supportEraseShow());
        EXPECT_FALSE(spec->hasBlackOutScene());
        EXPECT_TRUE(spec->canMemoriseLastPlayedScene());
        EXPECT_FALSE(spec->isEmptyPageOrSceneAllowed());
        EXPECT_TRUE(spec->canSetStartSceneFadeTime());
        EXPECT_EQ(spec->getShowVersionNeedByDevice(), C::ShowVersion_Nsa);
        EXPECT_EQ(spec->getCsaVersion(), 0u);
        EXPECT_EQ(spec->getSupportedFileVersion(), 0u);
        EXPECT_TRUE(spec->getSupportedFrequencies().empty());
        EXPECT_EQ(spec->getSupportedSceneMergeModes(),
                  std::set<Qor_NsaZone::SceneMergeMode>{Qor_NsaZone::OnlyOneScene});
        EXPECT_EQ(spec->getSupportedZoneMergeModes(),
                  (std::set<C::ZonesMergeMode>{C::ZonesMerge_Ltp, C::ZonesMerge_ZoneOrder}));
        const auto kinds = spec->getPatchIoSpecification();
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(kinds.size(), row.kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_EQ(kinds[i].ioType, row.kinds[i].ioType);
            EXPECT_EQ(kinds[i].universeCount, row.kinds[i].universeCount);
        }
        const auto patch = spec->getDefaultPatchIo();
        ASSERT_EQ(patch.size(), row.defaultEntries);
        // The smallest row has 3 default entries, so index 1 exists in each. The second entry
        // takes show channels 512 to 1023 and puts them on universe 1 from its first channel.
        EXPECT_EQ(patch[1], C::PatchIoInfo(512, 0, 512, C::PatchIo_Dmx, 1, Qor_IoMode_Output));
        // The model's default patch passes the model's own patch check.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_TRUE(spec->checkPatchIoEntry(patch)) << Qor_Object::getLastErrorDescription();
        // The caller owns the new index, hence the unique_ptr.
        std::unique_ptr<Qor_SceneIndex> index(spec->createSceneIndex());
        ASSERT_TRUE(index);
        EXPECT_EQ(index->getIndex(), 0);
    }
}

TEST(NsaModelLimits, ModelListsAndLookupsBeyondTheNsaModels) {
    auto varn = lookup(Qor_DeviceType_Varn1A);
    const auto patch = varn->getDefaultPatchIo();
    // Six DMX universes use channels 0 to 3071 (6 * 512 = 3072), so the two relays get one channel
    // each, 3072 and 3073, which makes up the model's 3074 channels.
    EXPECT_EQ(patch[6], C::PatchIoInfo(3072, 0, 1, C::PatchIo_Relay, 0, Qor_IoMode_Output));
    EXPECT_EQ(patch[7], C::PatchIoInfo(3073, 0, 1, C::PatchIo_Relay, 1, Qor_IoMode_Output));
    EXPECT_EQ(varn->getAvailableConditions().back(), 15);

    auto parvo = lookup(Qor_DeviceType_Parvo11A);
    const auto conditions = parvo->getAvailableConditions();
    // Guards the step back of three from the end in the next check.
    ASSERT_GE(conditions.size(), 3u);
    EXPECT_EQ(std::vector<uint16_t>(conditions.end() - 3, conditions.end()),
              (std::vector<uint16_t>{17, 16, 18}));
    // Without the model's kinds the list is the plain NSA one: types 0 to 14.
    auto plain = lookup(Qor_DeviceType_Parvo11B)->getAvailableConditions();
    EXPECT_EQ(plain.size(), 15u);
    EXPECT_EQ(plain.back(), 14);

    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(lookup(3));  // the Ek1 plays CSA shows only
    // A failed lookup leaves the cleared error as it was, so a caller has to test the pointer and
    // can't rely on the error code.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_FALSE(lookup(20));
    EXPECT_FALSE(lookup(67));
    // Sampled models answer through their NSA wrapper.
    EXPECT_NE(dynamic_cast<Qor_NsaSpecificationForSsa*>(lookup(12).get()), nullptr);
}

TEST(NsaModelLimits, DeviceTemplateSharesItsSpecificationWithTheInterface) {
    NsaFatDevice device;
    Qor_NsaInterface& nsa = device;
    Qor_NsaSpecification& spec = device;
    // The device converts to the specification both directly and through the interface. Equal
    // addresses show that both ways reach one shared base object; two separate bases would make
    // the direct conversion ambiguous.
    EXPECT_EQ(&static_cast<Qor_NsaSpecification&>(nsa), &spec);
    EXPECT_EQ(nsa.getMaxChannelCount(), 2048u);
    EXPECT_EQ(nsa.getNsaButtonCount(), 10);
    EXPECT_EQ(nsa.getPortCount(), 16);
    EXPECT_EQ(nsa.getMaxPortTriggerCount(), 0xFFFFu);
    EXPECT_EQ(nsa.getMaxZoneCount(), 5);
}

}  // namespace
