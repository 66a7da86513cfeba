/*
 * Turns a layer's stored effect number into a new effect object bound to the given engine.
 * makeEffect picks the five general effects itself and passes a higher range on to
 * makeMatrixEffect; both fall back to a plain ColorEffect, so callers get an object back for any
 * number.
 */
#include "Effects/EffectFactory.h"

#include "Effects/BasicEffect.h"
#include "Effects/BouncingMatrixEffect.h"
#include "Effects/BurstMatrixEffect.h"
#include "Effects/ButterflyMatrixEffect.h"
#include "Effects/ChaserEffect.h"
#include "Effects/CurveEffect.h"
#include "Effects/FireMatrixEffect.h"
#include "Effects/GraphMatrixEffect.h"
#include "Effects/KnightRiderMatrixEffect.h"
#include "Effects/RainMatrixEffect.h"
#include "Effects/RainbowEffect.h"
#include "Effects/RandomFillMatrixEffect.h"
#include "Effects/SparkleEffect.h"
#include "Effects/SweepMatrixEffect.h"

namespace Plendra {

ColorEffect::Ref makeEffect(EffectEngine& engine, int64_t type) {
    switch (type) {
        case 0:
            return std::make_shared<BasicEffect>(engine);
        case 1:
            return std::make_shared<RainbowEffect>(engine);
        case 2:
            return std::make_shared<ChaserEffect>(engine);
        case 3:
            return std::make_shared<CurveEffect>(engine);
        case 4:
            return std::make_shared<SparkleEffect>(engine);
        default:
            break;
    }
    // Matrix types are stored five above their own index: type 8 becomes index 3, a
    // KnightRiderMatrixEffect. The range passed on runs to 20, index 15, while makeMatrixEffect
    // has classes for 0 to 8, so types 14 to 20 end as a plain ColorEffect, as do negative ones
    // and those past 20 here.
    if (type >= 5 && type <= 20) return makeMatrixEffect(engine, type - 5);
    return std::make_shared<ColorEffect>(engine);
}

ColorEffect::Ref makeMatrixEffect(EffectEngine& engine, int64_t index) {
    switch (index) {
        case 0:
            return std::make_shared<SweepMatrixEffect>(engine);
        case 1:
            return std::make_shared<BurstMatrixEffect>(engine);
        case 2:
            return std::make_shared<ButterflyMatrixEffect>(engine);
        case 3:
            return std::make_shared<KnightRiderMatrixEffect>(engine);
        case 4:
            return std::make_shared<RandomFillMatrixEffect>(engine);
        case 5:
            return std::make_shared<RainMatrixEffect>(engine);
        case 6:
            return std::make_shared<GraphMatrixEffect>(engine);
        case 7:
            return std::make_shared<BouncingMatrixEffect>(engine);
        case 8:
            return std::make_shared<FireMatrixEffect>(engine);
        default:
            return std::make_shared<ColorEffect>(engine);
    }
}

}  // namespace Plendra
