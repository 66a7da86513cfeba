#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Bytes = std::vector<unsigned char>;

// Builds a signed resource container: version word, HMAC-SHA256 tag over bytes
// 40 to the end (computed with nettle, not with the library's own code),
// 144-byte item records ended by an empty one, then the item data.
Bytes buildResourceContainer(const std::vector<std::pair<std::string, Bytes>>& items,
                             const Bytes& key, unsigned long long version = 1);

// Recomputes the tag after a test edited the container.
void signResourceContainer(Bytes& container, const Bytes& key);

void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace testsupport
