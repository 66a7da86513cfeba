#pragma once

#include "StandAlone/Nsa/Qor_NsaLegacyShowWriter.h"

// Writes an NSA show into a device of an older generation, the show converted in place: a
// computed device gets it compiled for its limits as "<show name>.bin", a sampled device
// the sampled file set at 25 Hz in its file version.
class Qor_NsaCsaShowWriter : public Qor_NsaLegacyShowWriter {
public:
    static constexpr unsigned SsaFrequency = 25;

    bool writeCsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                      const Qor_NsaSpecification& specification) override;
    bool writeSsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                      const Qor_NsaSpecification& specification) override;
};
