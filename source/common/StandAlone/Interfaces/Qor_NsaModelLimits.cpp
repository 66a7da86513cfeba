/*
 * Defines the limits of five NSA models as static members of the specification template, one
 * specialisation for each model. nsaModel fills in the values they share, and the two patch
 * helpers build the default patch. The tables hold vectors and are built at program start, so
 * static initialisers in other source files must not rely on them being ready.
 */
#include "StandAlone/Interfaces/Qor_NsaSpecificationTemplate.h"

namespace {

using Constants = Qor_StandAloneTypeAndConstants;

// 32 * 1024 * 1024 * 1024 bytes.
constexpr uint64_t ShowSize32GiB = 34359738368ull;

// DMX entry n: 512 channels from n * 512, to universe n, output.
std::vector<Constants::PatchIoInfo> dmxEntries(unsigned count) {
    // A count of 4 gives entries starting at 0, 512, 1024 and 1536, which together cover 2048
    // channels. The start is narrowed to 16 bits, so the count must stay at 128 or below.
    std::vector<Constants::PatchIoInfo> entries;
    for (unsigned n = 0; n < count; ++n)
        entries.emplace_back(uint16_t(n * 512), 0, 512, Constants::PatchIo_Dmx, uint8_t(n),
                             Qor_IoMode_Output);
    return entries;
}

std::vector<Constants::PatchIoInfo> varn1aEntries() {
    // Six universes fill channels 0 to 3071, so the two relays take 3072 and 3073 and the patch
    // covers 3074 channels, the count given to Varn1A.
    std::vector<Constants::PatchIoInfo> entries = dmxEntries(6);
    entries.emplace_back(3072, 0, 1, Constants::PatchIo_Relay, 0, Qor_IoMode_Output);
    entries.emplace_back(3073, 0, 1, Constants::PatchIo_Relay, 1, Qor_IoMode_Output);
    return entries;
}

// The values every NSA model shares, with the counts of the model.
Qor_NsaModelLimits nsaModel(uint32_t scenes, uint32_t channels, uint32_t portTriggers,
                            uint16_t ports, uint16_t buttons, uint16_t zones, uint32_t extraColors,
                            uint16_t patchEntries, bool virtualStartTime, int32_t strings,
                            std::vector<Constants::PatchIoInfo> defaultPatch,
                            std::vector<Constants::PatchIoSpecification> patchKinds,
                            std::vector<uint16_t> conditions) {
    // The values are matched to the members of Qor_NsaModelLimits by position. Several neighbours
    // have the same type, so a swapped pair would still compile and give a model wrong limits.
    return Qor_NsaModelLimits{Constants::StandAloneNsa,
                              ShowSize32GiB,
                              scenes,
                              channels,
                              0xFFFF,
                              portTriggers,
                              0xFFFF,
                              ports,
                              buttons,
                              Qor_BigEndian,
                              false,
                              true,
                              false,
                              false,
                              extraColors,
                              zones,
                              patchEntries,
                              virtualStartTime,
                              strings,
                              {Qor_NsaZone::OnlyOneScene},
                              {Constants::ZonesMerge_Ltp, Constants::ZonesMerge_ZoneOrder},
                              std::move(defaultPatch),
                              std::move(patchKinds),
                              std::move(conditions)};
}

}  // namespace

// The channel count and the default patch go together: 4 entries of 512 make 2048. Change both
// when the number of universes changes.
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Parvo11A>::_limits =
    nsaModel(99, 2048, 0xFFFF, 16, 10, 5, 3, 256, false, 1, dmxEntries(4),
             {{Constants::PatchIo_Dmx, 4}}, {17, 16, 18});

template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Parvo11B>::_limits = nsaModel(
    99, 2048, 0xFFFF, 16, 0, 5, 3, 256, false, 1, dmxEntries(4), {{Constants::PatchIo_Dmx, 4}}, {});

template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Parvo11D>::_limits = nsaModel(
    99, 2048, 0xFFFF, 16, 0, 1, 3, 256, false, 1, dmxEntries(4), {{Constants::PatchIo_Dmx, 8}}, {});

template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Varn1A>::_limits =
    nsaModel(2000, 3074, 255, 8, 0, 20, 8, 0xFFFF, true, 0, varn1aEntries(),
             {{Constants::PatchIo_Dmx, 6}, {Constants::PatchIo_Relay, 2}}, {15});

// Three entries of 512 channels make the 1536 given here.
template <>
const Qor_NsaModelLimits Qor_NsaSpecificationTemplate<Qor_Varn2A>::_limits = nsaModel(
    99, 1536, 255, 8, 0, 5, 3, 256, false, 1, dmxEntries(3), {{Constants::PatchIo_Dmx, 3}}, {});
