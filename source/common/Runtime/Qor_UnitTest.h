#pragma once

#include <span>

// The library's start-up self-check: every device model's static check in a fixed order,
// then those of the core classes. Exported; nothing in the library calls it.
class Qor_UnitTest {
public:
    using Check = bool (*)();
    struct ModelCheck {
        const char* className;
        Check check;
    };

    virtual ~Qor_UnitTest();

    // True when every device model's check passed; the lines go to the "STATIC_TEST" info
    // stream.
    static bool performStaticTest();
    // The run over given rows: "test device " and the class before each model's check; the
    // first model that fails ends the run with false after its "TEST(" line. The core checks
    // run afterwards for their lines only.
    static bool runStaticTests(std::span<const ModelCheck> models, std::span<const Check> core);
    // The rows performStaticTest runs, given once as the library loads by the layer above that
    // knows every model (the runner itself includes none of them).
    static void setStaticTests(std::span<const ModelCheck> models, std::span<const Check> core);
};
