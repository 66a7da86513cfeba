#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"

namespace {

constexpr uint64_t TwoGiB = 0x80000000ull;
constexpr uint64_t ThirtyTwoGiB = 34359738368ull;

// Every sampled model is big-endian, erases no show and has no blackout scene.
constexpr Qor_SsaModelLimits ssaModel(uint64_t show, uint32_t scenes, uint32_t triggers,
                                      uint32_t channels, uint16_t zones, uint32_t colours,
                                      uint16_t perPage, uint16_t pageBase, uint16_t pages,
                                      uint32_t version, bool allFrequencies, bool lastScene,
                                      bool emptyAllowed) {
    return Qor_SsaModelLimits{Qor_StandAloneTypeAndConstants::StandAloneSsa,
                              show,
                              scenes,
                              triggers,
                              channels,
                              255,
                              Qor_BigEndian,
                              false,
                              lastScene,
                              false,
                              perPage,
                              pageBase,
                              pages,
                              emptyAllowed,
                              colours,
                              zones,
                              version,
                              allFrequencies ? 4u : 1u,
                              {25, 30, 35, 40}};
}

}  // namespace

#define QOR_SSA_MODEL(M, ...) \
    template <>               \
    const Qor_SsaModelLimits Qor_SsaSpecificationTemplate<M>::_limits = ssaModel(__VA_ARGS__);

// model, show bytes, scenes, time triggers, channels, zones, extra colours, scenes per page,
// page base, pages, file version, 25 to 40 Hz (else 25 only), last played scene, empty
// pages or scenes allowed
QOR_SSA_MODEL(Qor_Parvo7A, TwoGiB, 495, 40, 1024, 5, 0, 99, 99, 5, 2, true, false, false)
QOR_SSA_MODEL(Qor_Parvo7B, ThirtyTwoGiB, 250, 40, 1024, 5, 0, 50, 99, 5, 2, true, true, false)
QOR_SSA_MODEL(Qor_Drune1A, TwoGiB, 200, 40, 1024, 5, 0, 8, 99, 25, 2, true, false, true)
QOR_SSA_MODEL(Qor_Drune1B, ThirtyTwoGiB, 200, 40, 1024, 5, 0, 8, 99, 25, 2, true, true, true)
QOR_SSA_MODEL(Qor_Drune1A1K, TwoGiB, 40, 40, 512, 5, 0, 8, 8, 25, 1, false, false, true)
QOR_SSA_MODEL(Qor_Drune3A, ThirtyTwoGiB, 500, 500, 1024, 10, 3, 50, 50, 10, 3, true, true, false)

#undef QOR_SSA_MODEL
