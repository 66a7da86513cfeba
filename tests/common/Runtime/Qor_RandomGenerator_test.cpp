/*
 * Checks random filling through the static calls, which share one instance, and through separate
 * generators opened on a chosen path to force failures. The shared instance is created on demand
 * and can be destroyed and created again, so pointers to it do not survive destroyInstance().
 * Failure tests clear the last error first, so the code they read comes from the call under test.
 */
#include "Runtime/Qor_RandomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

TEST(QorRandomGenerator, FillsBuffersAndVectors) {
    std::vector<unsigned char> a(64), b(64);
    ASSERT_TRUE(Qor_RandomGenerator::FillBuffer(a));
    ASSERT_TRUE(Qor_RandomGenerator::FillBuffer(b.data(), b.size()));
    // Two random blocks of 64 bytes agree with a chance of 1 in 2^512, so equality means the
    // buffers were not filled.
    EXPECT_NE(a, b);
    std::vector<unsigned char> none;
    // An empty request counts as success, not as a failed read.
    EXPECT_TRUE(Qor_RandomGenerator::FillBuffer(none));
}

TEST(QorRandomGenerator, RandValuesOfEachWidth) {
    std::set<unsigned long long> seen;
    for (int i = 0; i < 8; ++i) seen.insert(Qor_RandomGenerator::rand<unsigned long long>());
    EXPECT_GT(seen.size(), 1u);
    std::set<unsigned int> seen32;
    for (int i = 0; i < 8; ++i) seen32.insert(Qor_RandomGenerator::rand<unsigned int>());
    EXPECT_GT(seen32.size(), 1u);
    std::set<unsigned char> seen8;
    // One byte has just 256 values, so 32 draws are taken instead of 8. All of them agree with a
    // chance of 1 in 2^248.
    for (int i = 0; i < 32; ++i) seen8.insert(Qor_RandomGenerator::rand<unsigned char>());
    EXPECT_GT(seen8.size(), 1u);
}

TEST(QorRandomGenerator, InstanceLifecycle) {
    Qor_RandomGenerator* first = Qor_RandomGenerator::getInstance();
    EXPECT_EQ(Qor_RandomGenerator::getInstance(), first);
    EXPECT_EQ(first->getClassName(), "Qor_RandomGenerator");
    // From here on first dangles and must not be used. The fill at the end shows that the static
    // call works again after the destruction.
    Qor_RandomGenerator::destroyInstance();
    Qor_RandomGenerator::destroyInstance();  // twice is harmless
    unsigned char byte;
    EXPECT_TRUE(Qor_RandomGenerator::FillBuffer(&byte, 1));
}

TEST(QorRandomGenerator, MissingDeviceFailsEveryFill) {
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    // The constructor reports the failed open through the last error and still leaves an object
    // that can be called, whose fills then fail.
    Qor_RandomGenerator generator("/nonexistent/qor-random");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(33));  // ENOENT
    std::vector<unsigned char> bytes(4);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(generator.fillBuffer(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(9));  // EBADF
}

// /dev/null opens normally but reads as end of file, giving 0 of the 4 bytes. Such a read sets no
// errno, so the generator has to supply an error itself.
TEST(QorRandomGenerator, ShortSourceIsAFailureWithAnError) {
    Qor_RandomGenerator generator("/dev/null");
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    std::vector<unsigned char> bytes(4);
    EXPECT_FALSE(generator.fillBuffer(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(46));  // EIO
}

TEST(QorRandomGeneratorConcurrency, FirstUseFromManyThreads) {
    // Drops any instance left by an earlier test, so that the eight threads really compete to
    // create it.
    Qor_RandomGenerator::destroyInstance();
    std::vector<std::thread> threads;
    std::vector<Qor_RandomGenerator*> seen(8);
    std::vector<unsigned> values(8);
    // Both vectors have their full size before the threads start and each thread writes only its
    // own index, so no lock is needed. The index is captured by value because the loop goes on
    // changing it.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            seen[i] = Qor_RandomGenerator::getInstance();
            values[i] = Qor_RandomGenerator::rand<unsigned int>();
        });
    for (auto& t : threads) t.join();
    for (auto* instance : seen) EXPECT_EQ(instance, seen[0]);
}

}  // namespace
