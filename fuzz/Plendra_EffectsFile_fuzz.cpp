// Effect-preset files through the preset reader.
#include <memory>
#include <string>

#include "Plendra/Effects/EffectsFileFuzzOne.h"
#include "support/ScopedTempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One folder per process, removed at exit after the store closes.
    static const ScopedTempFolder folder{"plendra-effectsfile-fuzz"};
    static auto pm = std::make_unique<Plendra::ProjectManager>(folder.file("Tessaro.sqlite"));
    PlendraFuzz::effectsFileOne(*pm, data, size);
    return 0;
}
