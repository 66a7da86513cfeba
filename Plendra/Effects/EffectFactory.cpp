#include "Effects/EffectFactory.h"

#include "Effects/BasicEffect.h"
#include "Effects/BurstMatrixEffect.h"
#include "Effects/ChaserEffect.h"
#include "Effects/CurveEffect.h"
#include "Effects/KnightRiderMatrixEffect.h"
#include "Effects/RainbowEffect.h"
#include "Effects/RandomFillMatrixEffect.h"
#include "Effects/SparkleEffect.h"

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
    if (type >= 5 && type <= 20) return makeMatrixEffect(engine, type - 5);
    return std::make_shared<ColorEffect>(engine);
}

ColorEffect::Ref makeMatrixEffect(EffectEngine& engine, int64_t index) {
    switch (index) {
        case 1:
            return std::make_shared<BurstMatrixEffect>(engine);
        case 3:
            return std::make_shared<KnightRiderMatrixEffect>(engine);
        case 4:
            return std::make_shared<RandomFillMatrixEffect>(engine);
        default:
            return std::make_shared<ColorEffect>(engine);
    }
}

}  // namespace Plendra
