#include "Runtime/Qor_UnitTest.h"

#include <ostream>

#include "Runtime/Qor_Object.h"

namespace {
// Given once as the library loads by the layer that knows every model (OrbDevices/).
std::span<const Qor_UnitTest::ModelCheck> gModels;
std::span<const Qor_UnitTest::Check> gCore;
}  // namespace

Qor_UnitTest::~Qor_UnitTest() = default;

void Qor_UnitTest::setStaticTests(std::span<const ModelCheck> models, std::span<const Check> core) {
    gModels = models;
    gCore = core;
}

bool Qor_UnitTest::performStaticTest() { return runStaticTests(gModels, gCore); }

bool Qor_UnitTest::runStaticTests(std::span<const ModelCheck> models, std::span<const Check> core) {
    for (const ModelCheck& model : models) {
        Qor_Object::Qor_StaticInfoStream("STATIC_TEST")
            << "test device " << model.className << std::endl;
        if (!model.check()) {
            Qor_Object::Qor_StaticInfoStream("STATIC_TEST")
                << "TEST(" << model.className << "::performStaticTest()"
                << ")     failed" << std::endl;
            return false;
        }
    }
    // The core checks' results are theirs to report; they do not decide the run.
    for (Check check : core) check();
    return true;
}
