/*
 * Checks modular arithmetic on 256-bit numbers of four 64-bit words by printing results and
 * comparing them with python3's integers. Pairs of plain numbers go through the multiplication
 * form and back, and also straight into the same functions, so both the conversions and the raw
 * products are covered. A second test raises a number to the exponent that gives square roots.
 */
#include "Cryptography/Qor_EccMontgomery.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "Cryptography/Qor_EccField.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

namespace M = Qor_EccMontgomery;

// Wraps the array so that a vector can hold it. d[0] is the least significant word.
struct Number {
    uint64_t d[4];
};

std::string hexOf(const uint64_t* native) {
    uint8_t bytes[32];
    Qor_EccField::toBytes(bytes, native);
    return toHex(bytes, 32);
}

// The carries and the final subtraction are where such code goes wrong: values at the
// ends of the field and with long runs of ones or zeros, and random ones, each product,
// sum and difference checked against python3's integers.
TEST(Qor_EccMontgomery, FieldOperationsMatchPythonIntegers) {
    std::vector<Number> values = {
        {{0, 0, 0, 0}},
        {{1, 0, 0, 0}},
        {{2, 0, 0, 0}},
        {{0xFFFFFFFFFFFFFFFEull, 0x00000000FFFFFFFFull, 0, 0xFFFFFFFF00000001ull}},  // p - 1
        {{0xFFFFFFFFFFFFFFFDull, 0x00000000FFFFFFFFull, 0, 0xFFFFFFFF00000001ull}},  // p - 2
        {{0, 0, 0, 0x8000000000000000ull}},
        {{0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFEull}},
        {{0, 0xFFFFFFFF00000000ull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF00000000ull}},
        {{M::One[0], M::One[1], M::One[2], M::One[3]}},
    };
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Number n;
        Qor_EccField::fromBytes(n.d, randomBytes(32, seed).data());
        // Random bytes can give a number up to 2^256 - 1, and p lies above 2^255, so one
        // subtraction brings it below p.
        if (Qor_EccField::compare(n.d, Qor_EccField::curveP) >= 0)
            Qor_EccField::subtract(n.d, n.d, Qor_EccField::curveP);
        values.push_back(n);
    }
    std::ostringstream cases, ours;
    for (const Number& a : values)
        for (const Number& b : values) {
            cases << hexOf(a.d) << ' ' << hexOf(b.d) << '\n';
            uint64_t fa[4], fb[4], r[4], plain[4];
            M::toForm(fa, a.d);
            M::toForm(fb, b.d);
            // In the form, a stands as a * 2^256. mul divides by 2^256, which leaves a * b *
            // 2^256, and fromForm takes off the last factor.
            M::mul(r, fa, fb);
            M::fromForm(plain, r);
            ours << hexOf(plain);
            M::mul(r, a.d, b.d);  // a b / 2^256 on plain numbers
            ours << ' ' << hexOf(r);
            M::mulPortable(r, a.d, b.d);  // what CPUs without the x86-64 form run
            ours << ' ' << hexOf(r);
            M::add(r, a.d, b.d);
            ours << ' ' << hexOf(r);
            M::sub(r, a.d, b.d);
            ours << ' ' << hexOf(r) << '\n';
        }
    TempDir dir;
    const std::string caseText = cases.str();
    writeFile(dir.file("cases"), Bytes(caseText.begin(), caseText.end()));
    // The second value is printed twice because mul and mulPortable must agree on it.
    const std::string script = R"(
p = 2**256 - 2**224 + 2**192 + 2**96 - 1
inverse = pow(2**256, -1, p)
for line in open(sys.argv[1]):
    a, b = (int(x, 16) for x in line.split())
    print(' '.join('%064x' % v for v in (a * b % p, a * b * inverse % p, a * b * inverse % p, (a + b) % p, (a - b) % p)))
)";
    std::string withPath = script;
    // The quoted path takes the place of the 11 characters of sys.argv[1], so no use of sys is
    // left in the script.
    withPath.replace(withPath.find("sys.argv[1]"), 11,
                     std::string("'").append(dir.file("cases")).append("'"));
    bool ok = false;
    const std::string theirs = runPython(dir.path(), withPath, &ok);
    ASSERT_TRUE(ok) << theirs;
    EXPECT_EQ(ours.str(), theirs);
}

TEST(Qor_EccMontgomery, PowerIsTheSquareRootExponentForP256) {
    // 4 is a square: (4^((p + 1) / 4))^2 = 4, and its root is 2 or p - 2.
    uint64_t four[4] = {4, 0, 0, 0}, formed[4], root[4], plain[4], e[4];
    // (p + 1) / 4 with the least significant word first: 2^254 - 2^222 + 2^190 + 2^94. It gives a
    // root because p leaves 3 when divided by 4.
    const uint64_t exponent[4] = {0x0000000000000000ull, 0x0000000040000000ull,
                                  0x4000000000000000ull, 0x3FFFFFFFC0000000ull};
    std::copy(exponent, exponent + 4, e);
    M::toForm(formed, four);
    M::power(root, formed, e);
    M::fromForm(plain, root);
    const std::string hex = hexOf(plain);
    EXPECT_TRUE(hex == std::string(63, '0') + "2" ||
                hex == "ffffffff00000001000000000000000000000000fffffffffffffffffffffffd")
        << hex;
}

}  // namespace
