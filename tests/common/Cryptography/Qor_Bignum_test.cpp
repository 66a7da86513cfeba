/*
 * Checks big number functions on small fixed cases and, for long random operands, against Python.
 * A small owner type initialises and releases each number, and many results are compared as text,
 * so reading and printing carry much of the rest. Random operands come from one seeded generator
 * shared by the helpers, so they depend on the order of the draws. The last test has a script
 * recompute results from the printed operands and compares line by line.
 */
#include "Cryptography/Qor_Bignum.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

// An mpi released at the end of the scope.
struct Mpi {
    Mpi() { mpi_init(&m, nullptr); }
    // Delegating first means the number is initialised before it is read, and is released even if
    // the body throws. A failed read is reported but does not end the test.
    explicit Mpi(const std::string& text, int radix = 16) : Mpi() {
        EXPECT_EQ(mpi_read_string(&m, radix, text.c_str()), 0) << text;
    }
    ~Mpi() { mpi_free(&m, nullptr); }
    Mpi(const Mpi&) = delete;
    Mpi& operator=(const Mpi&) = delete;
    std::string text(int radix = 16) const {
        char buffer[2048];
        int length = sizeof buffer;
        EXPECT_EQ(mpi_write_string(&m, radix, buffer, &length), 0);
        return buffer;
    }
    mpi* operator&() { return &m; }
    mpi m;
};

std::mt19937 generator(1234);

int randomByte() { return int(generator()); }

// Two digits per byte: 512 bits give 128 digits. Leading bytes can be zero, so bits is an upper
// bound on the length of the value.
std::string randomHex(int bits, bool maybeNegative) {
    Bytes bytes = randomBytes(size_t(bits / 8), generator());
    return std::string(maybeNegative && (generator() & 1) ? "-" : "").append(toHex(bytes));
}

TEST(Qor_Bignum, TextForms) {
    Mpi zero("0"), minus255("-255", 10);
    EXPECT_EQ(zero.text(), "00");
    EXPECT_EQ(minus255.text(), "-FF");
    EXPECT_EQ(minus255.text(10), "-255");
    EXPECT_EQ(minus255.text(2), "-11111111");
    // The size asked for is bits / 4 + 3; one character short fails with 8 and reports it.
    char buffer[16];
    // length carries the capacity in and the used size out. 255 has 8 bits, so 8 / 4 + 3 = 5 is
    // needed on entry.
    int length = 5;
    EXPECT_EQ(mpi_write_string(&minus255.m, 16, buffer, &length), 0);
    EXPECT_EQ(length, 4);  // "-FF" and its NUL
    // Four characters would hold "-FF" and its NUL, yet the call refuses: it goes by the formula
    // and not by the finished text.
    length = 4;
    EXPECT_EQ(mpi_write_string(&minus255.m, 16, buffer, &length), QOR_MPI_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 5);
    // A negative value with an odd count of hexadecimal digits: the size reported is
    // enough for the text and its sign.
    Mpi odd("-1FF");
    length = 1;
    EXPECT_EQ(mpi_write_string(&odd.m, 16, buffer, &length), QOR_MPI_ERR_BUFFER_TOO_SMALL);
    EXPECT_GE(length, 6);
    // length still holds the size reported by the refused call, so a retry with just that size
    // must work.
    EXPECT_EQ(mpi_write_string(&odd.m, 16, buffer, &length), 0);
    EXPECT_STREQ(buffer, "-01FF");

    Mpi bad;
    EXPECT_EQ(mpi_read_string(&bad.m, 10, "12A"), QOR_MPI_ERR_INVALID_CHARACTER);
    EXPECT_EQ(mpi_read_string(&bad.m, 17, "1"), QOR_MPI_ERR_BAD_INPUT);
    EXPECT_EQ(mpi_read_string(&bad.m, 16, "aBcD"), 0);
    EXPECT_EQ(bad.text(), "ABCD");
}

TEST(Qor_Bignum, BinaryFormsAndFile) {
    const unsigned char bytes[] = {0, 0, 0, 1, 2, 3};
    Mpi a, b;
    ASSERT_EQ(mpi_read_binary(&a.m, bytes, 6), 0);
    ASSERT_EQ(mpi_read_binary(&b.m, bytes + 3, 3), 0);
    EXPECT_EQ(mpi_cmp_mpi(&a.m, &b.m), 0);
    EXPECT_EQ(mpi_size(&a.m), 3);
    unsigned char out[5];
    ASSERT_EQ(mpi_write_binary(&a.m, out, 5), 0);
    EXPECT_EQ(toHex(out, 5), "0000010203");
    EXPECT_EQ(mpi_write_binary(&a.m, out, 2), QOR_MPI_ERR_BUFFER_TOO_SMALL);

    TempDir dir;
    std::string path = dir.file("number");
    // The reader has to pass over the label to reach the digits. The file holds one line, so the
    // second read finds nothing and fails.
    writeFile(path, Bytes{'N', ' ', '=', ' ', '7', 'f', '0', '1', '\n'});
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mpi_read_file(&a.m, 16, file), 0);
    EXPECT_EQ(a.text(), "7F01");
    EXPECT_EQ(mpi_read_file(&a.m, 16, file), QOR_MPI_ERR_FILE_IO);
    std::fclose(file);
}

TEST(Qor_Bignum, ModuloInverseAndPrimalitySmallCases) {
    Mpi r, minus7("-7", 10), three("3", 10), four("4", 10), zero("0"), minus3("-3", 10);
    // The residue is not negative: -7 + 3 * 3 = 2.
    ASSERT_EQ(mpi_mod_mpi(&r.m, &minus7.m, &three.m), 0);
    EXPECT_EQ(r.text(10), "2");
    EXPECT_EQ(mpi_mod_mpi(&r.m, &minus7.m, &minus3.m), QOR_MPI_ERR_NEGATIVE_VALUE);
    EXPECT_EQ(mpi_mod_mpi(&r.m, &minus7.m, &zero.m), QOR_MPI_ERR_DIVISION_BY_ZERO);
    // Division: quotient toward zero, remainder with the dividend's sign.
    Mpi q;
    ASSERT_EQ(mpi_div_mpi(&q.m, &r.m, &minus7.m, &three.m), 0);
    EXPECT_EQ(q.text(10) + " " + r.text(10), "-2 -1");
    t_uint small = 0;
    EXPECT_EQ(mpi_mod_int(&small, &minus7.m, 3), 0);
    EXPECT_EQ(small, 2u);
    EXPECT_EQ(mpi_mod_int(&small, &minus7.m, -3), QOR_MPI_ERR_NEGATIVE_VALUE);
    EXPECT_EQ(mpi_mod_int(&small, &minus7.m, 0), QOR_MPI_ERR_DIVISION_BY_ZERO);
    EXPECT_EQ(mpi_sub_abs(&r.m, &three.m, &four.m), QOR_MPI_ERR_NEGATIVE_VALUE);

    EXPECT_EQ(mpi_inv_mod(&r.m, &four.m, &minus3.m), QOR_MPI_ERR_BAD_INPUT);
    Mpi six("6", 10);
    // 4 and 6 share the factor 2, so no inverse exists. Modulo 1 every number is 0, hence the
    // inverse 0 below.
    EXPECT_EQ(mpi_inv_mod(&r.m, &four.m, &six.m), QOR_MPI_ERR_NOT_ACCEPTABLE);
    Mpi one("1", 10);
    ASSERT_EQ(mpi_inv_mod(&r.m, &four.m, &one.m), 0);
    EXPECT_EQ(r.text(10), "0");
    Mpi even("10", 10);
    EXPECT_EQ(mpi_exp_mod(&r.m, &three.m, &three.m, &even.m, nullptr), QOR_MPI_ERR_BAD_INPUT);

    struct Case {
        const char* value;
        int expected;
    };
    // 561 = 3 * 11 * 17 is a Carmichael number, which a plain Fermat test takes for prime with any
    // base coprime to it. 1000001 is 101 * 9901.
    for (const Case& c : {Case{"0", 14}, Case{"1", 14}, Case{"2", 0}, Case{"997", 0},
                          Case{"561", 14}, Case{"1000003", 0}, Case{"1000001", 14}}) {
        Mpi x(c.value, 10);
        EXPECT_EQ(mpi_is_prime(&x.m, randomByte), c.expected) << c.value;
    }
    Mpi prime;
    EXPECT_EQ(mpi_gen_prime(&prime.m, 2, 0, randomByte), QOR_MPI_ERR_BAD_INPUT);
    // The flag 1 asks for a prime p with (p - 1) / 2 prime as well. p is odd, so a right shift by
    // one bit gives that half.
    ASSERT_EQ(mpi_gen_prime(&prime.m, 130, 1, randomByte), 0);
    EXPECT_EQ(mpi_msb(&prime.m), 130);
    Mpi half;
    mpi_copy(&half.m, &prime.m);
    mpi_shift_r(&half.m, 1);
    EXPECT_EQ(mpi_is_prime(&half.m, randomByte), 0);
}

// Random signed 512- and 1024-bit operands against Python's integers.
TEST(Qor_Bignum, MatchesPythonOnRandomOperands) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 not installed";
    TempDir dir;
    std::ostringstream cases, ours;
    for (int bits : {512, 1024}) {
        for (int round = 0; round < 12; ++round) {
            // For a of 512 bits, b has up to 256, 320, 384 or 448 bits in turn, which varies the
            // length of the quotient.
            Mpi a(randomHex(bits, true)), b(randomHex(bits / 2 + 64 * (round % 4), true));
            Mpi e(randomHex(bits, false)), n(randomHex(bits, false));
            // The modulus has to be odd, as mpi_exp_mod refuses an even one.
            n.m.p[0] |= 1;
            // cache belongs to one modulus. Both powers use the same n, and a new n in the next
            // round needs an empty cache again.
            Mpi sum, difference, product, q, r, m, power, g, inverse, cache, power2;
            ASSERT_EQ(mpi_add_mpi(&sum.m, &a.m, &b.m), 0);
            ASSERT_EQ(mpi_sub_mpi(&difference.m, &a.m, &b.m), 0);
            ASSERT_EQ(mpi_mul_mpi(&product.m, &a.m, &b.m), 0);
            ASSERT_EQ(mpi_div_mpi(&q.m, &r.m, &a.m, &b.m), 0);
            ASSERT_EQ(mpi_mod_mpi(&m.m, &a.m, &n.m), 0);
            ASSERT_EQ(mpi_exp_mod(&power.m, &a.m, &e.m, &n.m, &cache.m), 0);
            ASSERT_EQ(mpi_exp_mod(&power2.m, &b.m, &e.m, &n.m, &cache.m), 0);  // cache reused
            ASSERT_EQ(mpi_gcd(&g.m, &product.m, &a.m), 0);
            // a may share a factor with n. Then there is no inverse, and both sides print none.
            int invResult = mpi_inv_mod(&inverse.m, &a.m, &n.m);
            ASSERT_TRUE(invResult == 0 || invResult == QOR_MPI_ERR_NOT_ACCEPTABLE);
            // In place: the result is also the first operand.
            Mpi inPlace(a.text());
            ASSERT_EQ(mpi_mul_mpi(&inPlace.m, &inPlace.m, &inPlace.m), 0);
            ASSERT_EQ(mpi_shift_r(&inPlace.m, 3), 0);
            cases << a.text() << " " << b.text() << " " << e.text() << " " << n.text() << "\n";
            // The twelve fields must keep the order and the single spaces of the script's print,
            // as whole lines are compared.
            ours << sum.text() << " " << difference.text() << " " << product.text() << " "
                 << q.text() << " " << r.text() << " " << m.text() << " " << power.text() << " "
                 << power2.text() << " " << g.text() << " "
                 << (invResult ? std::string("none") : inverse.text()) << " " << inPlace.text()
                 << " " << a.text(10) << "\n";
        }
    }
    const std::string caseText = cases.str();
    writeFile(dir.file("cases"), Bytes(caseText.begin(), caseText.end()));
    // Python's // rounds down, so the script divides magnitudes and sets the sign afterwards: -7
    // and 3 give -2, where // alone gives -3. h pads to an even count of digits as text() does.
    const std::string script = R"(
import math
def h(v):
    s = '%X' % abs(v)
    if len(s) % 2: s = '0' + s
    return ('-' if v < 0 else '') + s
for line in open('CASES'):
    a, b, e, n = (int(t, 16) for t in line.split())
    q = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
    try:
        inv = h(pow(a, -1, n))
    except ValueError:
        inv = 'none'
    print(h(a + b), h(a - b), h(a * b), h(q), h(a - q * b), h(a % n), h(pow(a, e, n)),
          h(pow(b, e, n)), h(math.gcd(a * b, a)), inv, h((a * a) >> 3), str(a))
)";
    std::string withPath = script;
    withPath.replace(withPath.find("CASES"), 5, dir.file("cases"));
    bool ok = false;
    std::istringstream output(runPython(dir.path(), withPath, &ok));
    ASSERT_TRUE(ok);
    std::istringstream expected(ours.str());
    for (std::string mine, theirs; std::getline(expected, mine);) {
        ASSERT_TRUE(std::getline(output, theirs));
        EXPECT_EQ(mine, theirs);
    }
}

}  // namespace
