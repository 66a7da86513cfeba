#include <gtest/gtest.h>

#include "common/OrbDevices/Parvo11/Parvo11TestLeaf.h"

TEST(Parvo11, LeafBuilds) {
    Parvo11TestLeaf<Qor_Parvo11A> a;
    Parvo11TestLeaf<Qor_Parvo11B> b;
    Parvo11TestLeaf<Qor_Parvo11D> d;
    EXPECT_EQ(a.getConfigurationSize(), 284u);
}
