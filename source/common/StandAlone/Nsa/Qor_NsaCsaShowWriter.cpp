/*
 * Converts an NSA show to an older show type and writes the result through the caller's writer. A
 * static object installs this implementation in Qor_NsaLegacyShowWriter while the program or
 * library loads. Both write methods unwrap the specification, convert the show, write it, and
 * clean the temporary show on the way out.
 */
#include "StandAlone/Nsa/Qor_NsaCsaShowWriter.h"

#include <memory>
#include <new>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"
#include "StandAlone/Interfaces/Qor_SsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

namespace {

struct Installer {
    // Placement new into static storage means that the writer's destructor does not run at exit,
    // so the installed pointer stays usable during shutdown.
    Installer() { Qor_NsaLegacyShowWriter::install(new (storage) Qor_NsaCsaShowWriter); }
    alignas(Qor_NsaCsaShowWriter) unsigned char storage[sizeof(Qor_NsaCsaShowWriter)];
};
Installer installer;

}  // namespace

bool Qor_NsaCsaShowWriter::writeCsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                                        const Qor_NsaSpecification& specification) {
    // The wrapped specification is used when there is one; otherwise the given specification
    // supplies the limits itself.
    const auto* wrapper = dynamic_cast<const Qor_NsaSpecificationForCsa*>(&specification);
    const Qor_CsaSpecification& csa =
        wrapper && wrapper->getWrapped() ? *wrapper->getWrapped() : specification;
    std::unique_ptr<Qor_CsaShow> converted(show.exportToCsaShow());
    if (!converted) return false;
    // Declared after the unique_ptr and so destroyed before it: the contents are cleaned while the
    // show still exists, also on the early return.
    struct Cleaner {
        ~Cleaner() { show.deleteAndCleanContents(); }
        Qor_CsaShow& show;
    } cleaner{*converted};
    std::vector<unsigned char> image;
    if (!converted->exportToByteArray(image, csa)) return false;
    return writer.writeFile(show.getName().toUtf8String() + ".bin", image);
}

bool Qor_NsaCsaShowWriter::writeSsaShow(Qor_NsaShow& show, Qor_Writer& writer,
                                        const Qor_NsaSpecification& specification) {
    const auto* wrapper = dynamic_cast<const Qor_NsaSpecificationForSsa*>(&specification);
    const Qor_SsaSpecification& ssa =
        wrapper && wrapper->getWrapped() ? *wrapper->getWrapped() : specification;
    // The index comes from the specification as passed, not from the unwrapped one, and is needed
    // just for the export.
    std::unique_ptr<Qor_SceneIndex> index(specification.createSceneIndex());
    if (!index) return false;
    std::unique_ptr<Qor_SsaShow> converted(show.exportToSsaShow(*index, SsaFrequency));
    index.reset();
    if (!converted) return false;
    struct Cleaner {
        ~Cleaner() { show.deleteAndCleanContents(); }
        Qor_SsaShow& show;
    } cleaner{*converted};
    return converted->writeShow(writer, ssa);
}
