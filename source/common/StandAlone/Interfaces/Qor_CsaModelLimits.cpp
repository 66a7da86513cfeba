#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"

namespace {

constexpr Qor_CsaModelLimits csaModel(uint64_t show, uint32_t scenes, uint32_t triggers,
                                      uint32_t channels, uint32_t ports, Endianness order,
                                      bool erase, uint32_t version, bool lastScene, bool blackout) {
    return Qor_CsaModelLimits{Qor_StandAloneTypeAndConstants::StandAloneCsa,
                              show,
                              scenes,
                              triggers,
                              channels,
                              ports,
                              order,
                              erase,
                              version,
                              lastScene,
                              blackout};
}

constexpr Endianness Big = Qor_BigEndian;

}  // namespace

#define QOR_CSA_MODEL(M, ...) \
    template <>               \
    const Qor_CsaModelLimits Qor_CsaSpecificationTemplate<M>::_limits = csaModel(__VA_ARGS__);

// model, show bytes, scenes, time triggers, channels, port triggers, byte order, erase,
// CSA version, last played scene, blackout scene
QOR_CSA_MODEL(Qor_Parvo5A, 0x80000000ull, 99, 40, 512, 255, Big, false, 2, false, false)
QOR_CSA_MODEL(Qor_Parvo6A, 3072, 20, 0, 60, 15, Big, false, 2, false, false)
QOR_CSA_MODEL(Qor_Parvo8A, 0x20000, 99, 100, 512, 255, Big, true, 2, true, false)
QOR_CSA_MODEL(Qor_Parvo9A, 0x2000, 20, 0, 512, 255, Big, false, 2, false, false)
QOR_CSA_MODEL(Qor_Parvo9B, 0x7000, 255, 0, 256, 255, Big, true, 2, false, false)
QOR_CSA_MODEL(Qor_Parvo9M, 0x12000, 99, 0, 512, 0xFFFF, Big, true, 3, false, false)
QOR_CSA_MODEL(Qor_Parvo9S, 0x12000, 255, 0, 512, 255, Big, true, 2, false, false)
QOR_CSA_MODEL(Qor_Parvo10A, 0x19000, 99, 100, 1024, 255, Big, true, 3, true, false)
QOR_CSA_MODEL(Qor_Drune2A, 0x1000, 24, 0, 128, 1, Big, false, 2, false, true)
QOR_CSA_MODEL(Qor_Drune2B, 0x13000, 99, 0, 512, 255, Big, false, 2, false, true)
QOR_CSA_MODEL(Qor_Drune2C, 0x1000, 24, 0, 128, 1, Big, false, 2, false, true)
QOR_CSA_MODEL(Qor_Drune4A, 0x10000, 36, 0, 512, 255, Big, true, 3, false, true)
QOR_CSA_MODEL(Qor_Drune5A, 0x5C000, 36, 100, 1024, 255, Big, true, 3, true, true)
QOR_CSA_MODEL(Qor_Belvo1A, 0x2000, 255, 0, 512, 3, Big, true, 2, false, false)
QOR_CSA_MODEL(Qor_Belvo1ATransition, 0x2000, 255, 0, 256, 3, Big, true, 2, false, false)
QOR_CSA_MODEL(Qor_Ek1, 0x8000, 255, 0, 512, 255, Qor_LittleEndian, false, 2, false, false)

#undef QOR_CSA_MODEL
