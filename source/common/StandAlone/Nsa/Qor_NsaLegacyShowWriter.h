#pragma once

class Qor_NsaShow;
class Qor_NsaSpecification;
class Qor_Writer;

// Writes an NSA show into a device of an older generation (a computed or sampled show made
// from it). The older formats install their implementation; until then such a device is
// refused with error 19.
class Qor_NsaLegacyShowWriter {
public:
    virtual ~Qor_NsaLegacyShowWriter();
    virtual bool writeCsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                              const Qor_NsaSpecification& specification);
    virtual bool writeSsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                              const Qor_NsaSpecification& specification);

    static Qor_NsaLegacyShowWriter& get();
    static void install(Qor_NsaLegacyShowWriter* writer);
};
