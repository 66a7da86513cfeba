/*
 * Tests multi-digit integer arithmetic on vectors of 32-bit digits, least significant first. Text
 * enters and leaves as hexadecimal through the octet conversions, so many expected values depend
 * on those too. Random operands come from seeded generators that favour all-ones, zero and top-bit
 * digits. Results are checked against fixed values, against identities such as u = q v + r, and
 * against a second computation, by plain square-and-multiply or by Python. Outputs are vectors
 * sized beforehand, with twice the digits for a product.
 */
#include "Library/Qor_BigDigits.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

using Number = std::vector<DIGIT_T>;

// An odd count of hex characters gets a leading zero, as "123" becomes "0123", because bytes need
// pairs. The number is padded with zero digits up to ndigits.
Number fromText(const std::string& hex, size_t ndigits) {
    Bytes bytes = fromHex(std::string(hex.size() % 2, '0') + hex);
    Number n(ndigits);
    mpConvFromOctets(n.data(), ndigits, bytes.data(), bytes.size());
    return n;
}

std::string toText(const Number& n) {
    Bytes bytes(n.size() * 4);
    mpConvToOctets(n.data(), n.size(), bytes.data(), bytes.size());
    std::string hex = toHex(bytes);
    // Drops leading zeros but keeps one for the value 0, the form of Python's %x, so results can
    // be compared as text.
    size_t first = hex.find_first_not_of('0');
    return first == std::string::npos ? "0" : hex.substr(first);
}

Number small(DIGIT_T value, size_t ndigits) {
    Number n(ndigits);
    mpSetDigit(n.data(), value, ndigits);
    return n;
}

// Random digits that favour the edge values of the division's estimates.
Number structured(std::mt19937& generator, size_t ndigits, size_t significant) {
    Number n(ndigits, 0);
    for (size_t i = 0; i < significant; ++i) {
        switch (generator() % 5) {
            case 0:
                n[i] = 0xFFFFFFFFu;
                break;
            case 1:
                n[i] = 0;
                break;
            case 2:
                n[i] = 0x80000000u;
                break;
            default:
                n[i] = DIGIT_T(generator());
                break;
        }
    }
    // The top digit is made nonzero so the number has exactly the asked length; significant must
    // therefore be at least 1.
    if (n[significant - 1] == 0) n[significant - 1] = 1;
    return n;
}

// The square-and-multiply reference for window checks.
Number plainModExp(const Number& x, const Number& e, const Number& m) {
    size_t n = x.size();
    Number result = small(1, n), wide(2 * n);
    // Runs from the top bit down to bit 0, and for e = 0 not at all, leaving 1. With e = 5, binary
    // 101, the result goes 1, x, x squared, then x to the 4th times x.
    for (size_t bit = mpBitLength(e.data(), n); bit-- > 0;) {
        mpModMult(result.data(), result.data(), result.data(), m.data(), n);
        if (mpGetBit(e.data(), n, bit) == 1)
            mpModMult(result.data(), result.data(), x.data(), m.data(), n);
    }
    return result;
}

TEST(Qor_BigDigits, ModExpSpecialExponentsAndWindows) {
    const size_t n = 32;
    std::mt19937 generator(5);
    Number x = structured(generator, n, n), m = structured(generator, n, n), y(n);
    m[0] |= 1;
    // Exponents 0 and 1 return 1 and the larger ones below return 0, so 1 is no error here.
    EXPECT_EQ(mpModExp(y.data(), x.data(), small(0, n).data(), m.data(), n), 1);
    EXPECT_EQ(y, small(1, n));
    // e = 1 reduces x, like every other exponent: a base above the modulus comes back below it.
    Number big = x, reduced(n);
    big[n - 1] = 0xFFFFFFFFu;
    m[n - 1] &= 0x7FFFFFFFu;
    mpModulo(reduced.data(), big.data(), n, m.data(), n);
    EXPECT_EQ(mpModExp(y.data(), big.data(), small(1, n).data(), m.data(), n), 1);
    EXPECT_EQ(y, reduced);
    EXPECT_LT(mpCompare(y.data(), m.data(), n), 0);
    EXPECT_EQ(y, plainModExp(big, small(1, n), m));
    // 3 bits (plain method), 17 bits (window 2), 700 and 1024 bits (windows 5 and 6).
    for (size_t bits : {3u, 17u, 700u, 1024u}) {
        // Rounds up to whole digits, 700 bits to 22, then cuts the excess and sets the top bit, so
        // the length is exactly the one that selects the window.
        Number e = structured(generator, n, (bits + 31) / 32);
        mpModPowerOf2(e.data(), n, bits);
        mpSetBit(e.data(), n, bits - 1, 1);
        ASSERT_EQ(mpBitLength(e.data(), n), bits);
        EXPECT_EQ(mpModExp(y.data(), x.data(), e.data(), m.data(), n), 0);
        EXPECT_EQ(y, plainModExp(x, e, m)) << bits;
        // The result may overwrite the base.
        Number z = x;
        mpModExp(z.data(), z.data(), e.data(), m.data(), n);
        EXPECT_EQ(z, y);
    }
}

// Running out of memory is an error for the caller, not the end of the process.
TEST(Qor_BigDigits, AllocationFailureReturnsNullWithError) {
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    DIGIT_T* p = mpAlloc(SIZE_MAX / 2);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_OutOfMemory);
    // Freeing the null result must do no harm; after a real block the pointer is reset to null
    // through its address.
    mpFree(&p);
    p = mpAlloc(4);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(mpIsZero(p, 4));
    mpFree(&p);
    EXPECT_EQ(p, nullptr);
}

TEST(Qor_BigDigits, DivideEdgeCases) {
    const size_t n = 4;
    // v is u + 1, so u / v gives quotient 0 and remainder u.
    Number u = fromText("123456789abcdef0fedcba98", n), v = fromText("123456789abcdef0fedcba99", n);
    Number q(n), r(n);
    EXPECT_EQ(mpDivide(q.data(), r.data(), u.data(), n, v.data(), n), 0);
    EXPECT_EQ(toText(q), "0");
    EXPECT_EQ(r, u);
    EXPECT_EQ(mpDivide(q.data(), r.data(), v.data(), n, v.data(), n), 0);
    EXPECT_EQ(toText(q), "1");
    EXPECT_EQ(toText(r), "0");
    // Division by zero returns -1 and clears both outputs; the quotient still held 1 from the call
    // above.
    EXPECT_EQ(mpDivide(q.data(), r.data(), u.data(), n, small(0, n).data(), n), -1);
    EXPECT_EQ(toText(q) + toText(r), "00");
    EXPECT_EQ(mpShortDiv(q.data(), u.data(), 0, n), 0u);

    // Many small structured divisions reach the rare correction and add-back steps:
    // each must give u = q v + r with r < v.
    std::mt19937 generator(17);
    for (int round = 0; round < 20000; ++round) {
        Number dividend = structured(generator, n, n);
        Number divisor = structured(generator, n, 2 + generator() % (n - 1));
        Number product(2 * n), back(n);
        ASSERT_EQ(mpDivide(q.data(), r.data(), dividend.data(), n, divisor.data(), n), 0);
        // The product has 2n digits, but with a correct quotient q v does not exceed the dividend,
        // so adding over the low n digits loses nothing.
        mpMultiply(product.data(), q.data(), divisor.data(), n);
        mpAdd(back.data(), product.data(), r.data(), n);
        ASSERT_EQ(back, dividend) << round;
        ASSERT_LT(mpCompare(r.data(), divisor.data(), n), 0) << round;
    }
}

TEST(Qor_BigDigits, SmallCasesOfTheOtherOperations) {
    const size_t n = 2;
    Number inv(n);
    // 3 x 5 = 15 = 2 x 7 + 1, so 5 is the inverse. 2 and 4 share a factor, which gives a nonzero
    // return and a zeroed output.
    EXPECT_EQ(mpModInv(inv.data(), small(3, n).data(), small(7, n).data(), n), 0);
    EXPECT_EQ(inv, small(5, n));
    EXPECT_NE(mpModInv(inv.data(), small(2, n).data(), small(4, n).data(), n), 0);
    EXPECT_EQ(inv, small(0, n));
    // Zero digits count as the value 0. The -1 means less than 5 in the first call and true in the
    // next two.
    EXPECT_EQ(mpShortCmp(nullptr, 5, 0), -1);
    EXPECT_EQ(mpEqual(nullptr, nullptr, 0), -1);
    EXPECT_EQ(mpIsZero(nullptr, 0), -1);
    EXPECT_EQ(mpBitLength(nullptr, 4), 0u);

    // Octets: too few bytes keep the low ones and report the full length.
    Number value = fromText("0102030405", n);
    unsigned char bytes[3];
    EXPECT_EQ(mpConvToOctets(value.data(), n, bytes, 3), 5u);
    EXPECT_EQ(toHex(bytes, 3), "030405");
    unsigned char wide[10];
    mpConvToOctets(value.data(), n, wide, 10);
    EXPECT_EQ(toHex(wide, 10), "00000000000102030405");
    // High bytes beyond the digits are dropped.
    const unsigned char long12[] = {9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(mpConvFromOctets(value.data(), n, long12, 12), 2u);
    EXPECT_EQ(toText(value), "102030405060708");

    // Shifts of more than a digit, with the bits that leave.
    Number b = fromText("0ff000000000000f", n), a(n);
    // The 36 bits that leave at the top are b >> 28 = 0xff000000; what stays is 0xf << 36.
    EXPECT_EQ(mpShiftLeft(a.data(), b.data(), 36, n), 0xff000000u);
    EXPECT_EQ(toText(a), "f000000000");
    EXPECT_EQ(mpShiftRight(a.data(), b.data(), 4, n), 0xfu);
    EXPECT_EQ(toText(a), "ff000000000000");
    // 70 is two digits and 6 bits, so nothing stays, and the return value is the top digit shifted
    // on: 0x0ff00000 >> 6 = 0x3fc000.
    EXPECT_EQ(mpShiftRight(a.data(), b.data(), 70, n), 0x3fc000u);
    EXPECT_EQ(toText(a), "0");
    EXPECT_EQ(mpSetBit(a.data(), n, 64, 1), -1);
    EXPECT_EQ(mpGetBit(a.data(), n, 64), -1);

    // Signed view.
    Number minusFive(n);
    // In two's complement the top bit is the sign, and -5 is stored as the digits 0xFFFFFFFB,
    // 0xFFFFFFFF.
    mpChs(minusFive.data(), small(5, n).data(), n);
    EXPECT_EQ(mpIsNegative(minusFive.data(), n), 1);
    mpAbs(a.data(), minusFive.data(), n);
    EXPECT_EQ(a, small(5, n));

    // Single-digit helpers.
    DIGIT_T p[2], qd, rd;
    spMultiply(p, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(p[0], 1u);
    EXPECT_EQ(p[1], 0xFFFFFFFEu);
    // The high digit exceeds the divisor, so the quotient would not fit one digit. All ones is the
    // failure return, 0 the success return below.
    EXPECT_EQ(spDivide(&qd, &rd, p, 0x7FFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(qd + rd, 0u);
    EXPECT_EQ(spDivide(&qd, &rd, p, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(qd, 0xFFFFFFFFu);
    EXPECT_EQ(mpVersion(), 2200);
}

// Random 512- and 1024-bit operands against Python's pow, divmod, gcd and isqrt.
TEST(Qor_BigDigits, MatchesPythonOnRandomOperands) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 not installed";
    TempDir dir;
    std::mt19937 generator(99);
    std::ostringstream cases;
    std::vector<std::string> ours;
    for (size_t n : {16u, 32u}) {
        for (int round = 0; round < 40; ++round) {
            Number x = structured(generator, n, n), e = structured(generator, n, n);
            Number m = structured(generator, n, 1 + generator() % n);
            Number u2 = structured(generator, 2 * n, 2 * n);
            Number v = structured(generator, n, 1 + generator() % n);
            // mpSizeof - 1 is the index of the top nonzero digit, and the top digit of u2 is not
            // zero either, so v keeps its length.
            if (round % 4 == 0) v[mpSizeof(v.data(), n) - 1] = u2[2 * n - 1];  // estimate overflow
            Number y(n), q(2 * n), r(2 * n), g(n), s(n), inv(n), sum(n), product(2 * n);
            mpModExp(y.data(), x.data(), e.data(), m.data(), n);
            Number vWide(2 * n);
            mpSetEqual(vWide.data(), v.data(), n);
            mpDivide(q.data(), r.data(), u2.data(), 2 * n, vWide.data(), 2 * n);
            // Two numbers with a common factor for the gcd.
            Number common = structured(generator, n, n / 4), a(2 * n), c(2 * n);
            // n/2 plus n/4 digits fit in n, so the resizes below cut off only zeros.
            mpMultiply(a.data(), structured(generator, n, n / 2).data(), common.data(), n);
            mpMultiply(c.data(), structured(generator, n, n / 2).data(), common.data(), n);
            a.resize(n);
            c.resize(n);
            mpGcd(g.data(), a.data(), c.data(), n);
            mpSqrt(s.data(), x.data(), n);
            // An odd modulus can still share a factor with x; then both sides write "none".
            Number odd = m;
            odd[0] |= 1;
            int invResult = mpModInv(inv.data(), x.data(), odd.data(), n);
            DIGIT_T carry = mpAdd(sum.data(), x.data(), e.data(), n);
            Number prime(n);  // the P-256 field prime, for the Jacobi symbol
            mpSetEqual(
                prime.data(),
                fromText("ffffffff00000001000000000000000000000000ffffffffffffffffffffffff", n)
                    .data(),
                n);
            mpSquare(product.data(), x.data(), n);
            std::ostringstream line;
            // The order and bases here must match the script's print, where the carry and the
            // Jacobi symbol are decimal and the numbers hexadecimal.
            line << toText(y) << " " << toText(q) << " " << toText(r) << " " << toText(g) << " "
                 << toText(s) << " " << (invResult ? "none" : toText(inv)) << " " << carry << " "
                 << toText(sum) << " " << toText(product) << " "
                 << mpJacobi(x.data(), prime.data(), n);
            ours.push_back(line.str());
            cases << toText(x) << " " << toText(e) << " " << toText(m) << " " << toText(u2) << " "
                  << toText(v) << " " << toText(a) << " " << toText(c) << " " << toText(odd) << " "
                  << n * 32 << "\n";
        }
    }
    const std::string caseText = cases.str();
    writeFile(dir.file("cases"), Bytes(caseText.begin(), caseText.end()));
    // Euler's criterion gives the Jacobi symbol for a prime p: the power is 0, 1 or p - 1, and p -
    // 1 stands for -1. pow raises ValueError when no inverse exists.
    const std::string script =
        "import math\n"
        "for line in open('" +
        dir.file("cases") +
        "'):\n"
        "    x, e, m, u, v, a, c, odd, bits = line.split()\n"
        "    x, e, m, u, v, a, c, odd = (int(t, 16) for t in (x, e, m, u, v, a, c, odd))\n"
        "    q, r = divmod(u, v)\n"
        "    try:\n"
        "        inv = '%x' % pow(x, -1, odd)\n"
        "    except ValueError:\n"
        "        inv = 'none'\n"
        "    total = x + e\n"
        "    top = 1 << int(bits)\n"
        "    p = 0xffffffff00000001000000000000000000000000ffffffffffffffffffffffff\n"
        "    euler = pow(x, (p - 1) // 2, p)\n"
        "    jacobi = -1 if euler == p - 1 else euler\n"
        "    print('%x %x %x %x %x %s %d %x %x %d' % (pow(x, e, m), q, r, math.gcd(a, c),\n"
        "          math.isqrt(x), inv, total >= top, total % top, x * x, jacobi))\n";
    bool ok = false;
    std::istringstream output(runPython(dir.path(), script, &ok));
    ASSERT_TRUE(ok);
    for (size_t i = 0; i < ours.size(); ++i) {
        std::string expected;
        ASSERT_TRUE(std::getline(output, expected));
        EXPECT_EQ(ours[i], expected) << "case " << i;
    }
}

}  // namespace
