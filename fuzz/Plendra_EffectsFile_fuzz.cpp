// Effect-preset files through the preset reader.
#include <unistd.h>

#include <memory>
#include <string>

#include "Plendra/Effects/EffectsFileFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto pm = [] {
        char folder[] = "/tmp/plendra-effectsfile-fuzz-XXXXXX";
        return std::make_unique<Plendra::ProjectManager>(std::string(mkdtemp(folder)) +
                                                         "/Tessaro.sqlite");
    }();
    PlendraFuzz::effectsFileOne(*pm, data, size);
    return 0;
}
