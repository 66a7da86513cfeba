#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Tarnwick {

// The framework's settings, in one place. The cipher keys are not secrets:
// the fixture-library file format fixes them, so they default to the values
// every such file is written with. Setters exist for tests.
class TarnwickSettings {
public:
    // Seed of the file cipher when it is given an empty key.
    static std::string defaultCipherKey();
    static void setDefaultCipherKey(const std::string& key);

    // Keys tried, in this order, on a file of unknown key.
    static std::vector<std::string> libraryKeys();
    static void setLibraryKeys(const std::vector<std::string>& keys);

    // Limits of a read by `File::writeContentFromURL`.
    static long urlTimeoutSeconds();
    static void setUrlTimeoutSeconds(long seconds);
    static std::size_t urlSizeLimit();
    static void setUrlSizeLimit(std::size_t bytes);

    // Authorities trusted for https, as a PEM file; empty: the system's.
    static std::string caFile();
    static void setCaFile(const std::string& path);

    // The catalogue address: https only. By default it is made from the
    // catalogue server's host, which is empty (nothing is contacted until the
    // application sets one); an address set outright is used as it stands.
    static std::string URL_LIBRAIRIES();
    static void setURL_LIBRAIRIES(const std::string& url);
    // The host, with ":port" when not 443, of the catalogue's default address
    // "https://HOST/?action=LibraryFYX_getLibraries".
    static std::string catalogueHost();
    static void setCatalogueHost(const std::string& host);
    static long catalogueTimeoutMilliseconds();
    static void setCatalogueTimeoutMilliseconds(long milliseconds);
    static std::size_t catalogueSizeLimit();
    static void setCatalogueSizeLimit(std::size_t bytes);

    // Back to the defaults above.
    static void reset();
};

}  // namespace Tarnwick
