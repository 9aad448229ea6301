// The install id: made once, kept in the progress store, different on every install.
#include <gtest/gtest.h>

#include "engine/services/InstallId.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"

using namespace vox;

TEST(InstallIdTest, MadeOnceKeptAcrossRestartsAndDifferentPerInstall) {
    vox::testing::Harness h;
    std::string id = installId(progressStore(h.engine()));
    EXPECT_TRUE(isInstallId(id)) << id;
    EXPECT_EQ(progressStore(h.engine()).readString(kInstallIdKey), id);
    EXPECT_EQ(installId(progressStore(h.engine())), id);
    h.restart();
    EXPECT_EQ(installId(progressStore(h.engine())), id);

    // Another install (another data folder), even with the same game seed, gets its own.
    vox::testing::Harness other;
    EXPECT_NE(installId(progressStore(other.engine())), id);
}

TEST(InstallIdTest, SomethingElseUnderTheKeyIsReplaced) {
    vox::testing::Harness h;
    for (const char* stored : {"", "Крумпо12", "0123456789ABCDEF0123456789ABCDEF", "0123"}) {
        progressStore(h.engine()).writeString(kInstallIdKey, stored);
        std::string id = installId(progressStore(h.engine()));
        EXPECT_TRUE(isInstallId(id)) << stored;
        EXPECT_NE(id, stored);
    }
}
