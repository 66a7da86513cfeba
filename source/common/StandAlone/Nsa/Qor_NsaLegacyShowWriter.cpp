/*
 * Hands out the writer for older show formats through an atomic pointer, falling back to a base
 * object that refuses both kinds.
 */
#include "Qor_NsaLegacyShowWriter.h"

#include <atomic>

#include "Runtime/Qor_Object.h"

namespace {
Qor_NsaLegacyShowWriter& none() {
    static Qor_NsaLegacyShowWriter writer;
    return writer;
}
// Constant-initialized, so an install() from another file's static constructor is not overwritten
// later.
std::atomic<Qor_NsaLegacyShowWriter*> installed{nullptr};
}  // namespace

Qor_NsaLegacyShowWriter::~Qor_NsaLegacyShowWriter() = default;

bool Qor_NsaLegacyShowWriter::writeCsaShow(Qor_NsaShow&, Qor_Writer&, const Qor_NsaSpecification&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "CSA shows are not available");
    return false;
}

bool Qor_NsaLegacyShowWriter::writeSsaShow(Qor_NsaShow&, Qor_Writer&, const Qor_NsaSpecification&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "SSA shows are not available");
    return false;
}

Qor_NsaLegacyShowWriter& Qor_NsaLegacyShowWriter::get() {
    Qor_NsaLegacyShowWriter* writer = installed.load();
    return writer ? *writer : none();
}

// Takes no ownership and deletes no earlier writer; null brings back the refusing one.
void Qor_NsaLegacyShowWriter::install(Qor_NsaLegacyShowWriter* writer) { installed.store(writer); }
