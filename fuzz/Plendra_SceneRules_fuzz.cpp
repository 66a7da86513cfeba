// Random stored scene settings and calendar triggers through the rule builder.
#include "Plendra/HardwareLink/SceneRulesFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::sceneRulesOne(data, size);
    return 0;
}
