#include "Cryptography/Qor_OrbKeyAgreedCryptography.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class StillDevice : public Qor_OrbKeyAgreedCryptography {
public:
    StillDevice() : Qor_Object("StillDevice"), Qor_OrbKeyAgreedCryptography("StillDevice") {}
    bool encryptBuffer(void*, uint32_t) override { return false; }
    int getDeviceCryptoState() override { return 1; }
    bool askDeviceState3toState4() override { return false; }

protected:
    bool pAgreeKey() override { return true; }
};

int64_t steadySeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The 60 s a device has to switch its encryption on count on the monotonic clock: on the date,
// a clock set forward an hour just after the agreement failed the link at once, and one set back
// let a device that never switches hold the link for an hour.
TEST(OrbKeyAgreedCryptography, GraceCountsTheMonotonicTime) {
    StillDevice link;
    const int64_t before = steadySeconds();
    ASSERT_TRUE(link.initCryptography());
    const int64_t after = steadySeconds();
    EXPECT_GE(link.getKeySetUpTime(), before);
    EXPECT_LE(link.getKeySetUpTime(), after);
    bool ready = true;
    EXPECT_TRUE(link.checkCryptoState(ready));
    EXPECT_FALSE(ready);
}
