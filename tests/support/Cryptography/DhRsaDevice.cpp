#include "support/Cryptography/DhRsaDevice.h"

#include <cstring>
#include <map>
#include <mutex>
#include <sstream>

#include "Library/Qor_BigDigits.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

const DhRsaDevice::Parameters& DhRsaDevice::parameters(unsigned bits) {
    static std::mutex mutex;
    static std::map<unsigned, Parameters> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(bits);
    if (found != cache.end()) return found->second;
    Parameters& made = cache[bits];
    if (!toolAvailable("python3") || !toolAvailable("openssl")) return made;
    TempDir dir;
    const std::string script =
        "import subprocess\n"
        "bits = " +
        std::to_string(bits) +
        "\n"
        "def prime(b):\n"
        "    return int(subprocess.check_output(['openssl', 'prime', '-generate', '-bits', "
        "str(b), '-hex']).strip(), 16)\n"
        "while True:\n"
        "    q1, q2 = prime(bits // 2), prime(bits // 2)\n"
        "    n = q1 * q2\n"
        "    p = prime(bits)\n"
        "    if n.bit_length() == bits and p < n and q1 != q2:\n"
        "        break\n"
        "d = pow(65537, -1, (q1 - 1) * (q2 - 1))\n"
        "print('%x %x %x' % (p, n, d))\n";
    bool ok = false;
    std::istringstream out(runPython(dir.path(), script, &ok));
    if (ok && (out >> made.p >> made.m >> made.d)) {
        made.g = "05";
        made.e = "010001";
    } else {
        made = Parameters();
    }
    return made;
}

bool DhRsaDevice::provision(TestSecretsFile& secrets, unsigned bits,
                            const std::string& modulusName) {
    const Parameters& p = parameters(bits);
    if (!p.valid()) return false;
    auto number = [](const std::string& hex) {
        return fromHex(std::string(hex.size() % 2, '0') + hex);
    };
    const std::string prefix = "dh_rsa_" + std::to_string(bits);
    secrets.set(prefix + ".p", number(p.p));
    secrets.set(prefix + ".g", number(p.g));
    secrets.set(prefix + ".e", number(p.e));
    secrets.set(modulusName, number(p.m));
    secrets.write();
    return true;
}

DhRsaDevice::Number DhRsaDevice::fromHexNumber(const std::string& hex, unsigned bits) {
    Bytes bytes = fromHex(std::string(hex.size() % 2, '0') + hex);
    Number n(bits / 32);
    mpConvFromOctets(n.data(), n.size(), bytes.data(), bytes.size());
    return n;
}

DhRsaDevice::DhRsaDevice(unsigned bits)
    : _digits(bits / 32),
      _p(fromHexNumber(parameters(bits).p, bits)),
      _g(fromHexNumber(parameters(bits).g, bits)),
      _m(fromHexNumber(parameters(bits).m, bits)),
      _d(fromHexNumber(parameters(bits).d, bits)),
      _c(bits / 32) {}

DhRsaDevice::Number DhRsaDevice::offer() {
    Bytes random = randomBytes(_digits * 4, ++_draws * 7919u + _digits);
    _b.assign(_digits, 0);
    std::memcpy(_b.data(), random.data(), random.size());
    Number b2(_digits);
    mpModExp(b2.data(), _g.data(), _b.data(), _p.data(), _digits);
    return b2;
}

void DhRsaDevice::receive(const uint32_t* a3) {
    Number a2(_digits);
    mpModExp(a2.data(), a3, _d.data(), _m.data(), _digits);
    mpModExp(_c.data(), a2.data(), _b.data(), _p.data(), _digits);
}

DhRsaDevice::Number DhRsaDevice::answer(const uint32_t* a3) {
    Number b2 = offer();
    receive(a3);
    return b2;
}
