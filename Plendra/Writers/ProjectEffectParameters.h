#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Store/TessaroLayer.h"

namespace Plendra {

// One effect parameter as the project document carries it, with the layer
// value it stands for.
struct ProjectEffectParameter {
    std::string_view name;
    int16_t (TessaroLayer::*get)() const;
    void (TessaroLayer::*set)(const int16_t&);
};

// The 30 parameters a document names (the editors' "Duration", "Speed" and
// "Time" are not among them).
const std::vector<ProjectEffectParameter>& projectEffectParameters();
const ProjectEffectParameter* projectEffectParameter(std::string_view name);

// The effect kind's name, empty outside 0..14.
std::string_view effectKindName(int64_t type);
// The kind's parameters in the order they are written; none for "Matrix"
// and unknown kinds.
const std::vector<std::string_view>& effectParameterNames(int64_t type);
// The parameter's kind code in a document: "2" switch-like, "1" the curve,
// "3" a direction outside a sweep, "0" the rest.
int effectParameterKindCode(std::string_view name, int64_t type);

}  // namespace Plendra
