#pragma once

#include "StandAlone/Nsa/Qor_NsaLegacyShowWriter.h"

// Writes an NSA show into a computed-generation device: the show is converted in place,
// compiled for the device's limits and stored as "<show name>.bin".
class Qor_NsaCsaShowWriter : public Qor_NsaLegacyShowWriter {
public:
    bool writeCsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                      const Qor_NsaSpecification& specification) override;
};
