// The type registry: a name belongs to one type; registering it again for another is refused.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/testing/Harness.h"

namespace {

struct First : vox::Behaviour {
    int hits = 0;
    void Hit() { ++hits; }
};
struct Second : vox::Behaviour {
    std::string label = "second";
    void Other() {}
};

TEST(TypeRegistryTest, ANameTakenByAnotherTypeIsRefusedWithAnErrorLine) {
    vox::testing::Harness h;  // the engine a scene load would make the type in
    auto& r = vox::TypeRegistry::instance();
    r.add<First>("RegistryClashProbe").op("Hit", &First::Hit);
    vox::log::setEcho(false);
    vox::log::clearCaptured();
    r.add<Second>("RegistryClashProbe").op("Other", &Second::Other);
    vox::log::setEcho(true);

    const vox::TypeInfo* info = r.find("RegistryClashProbe");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, std::type_index(typeid(First)));
    EXPECT_NE(info->operation("Hit"), nullptr);
    EXPECT_EQ(info->operation("Other"), nullptr) << "the refused type's operations stay out";
    EXPECT_EQ(r.find(typeid(Second)), nullptr);
    auto made = info->make(h.engine());
    EXPECT_NE(dynamic_cast<First*>(made.get()), nullptr);
    ASSERT_FALSE(vox::log::captured().empty());
    EXPECT_EQ(vox::log::captured().back().level, vox::LogLevel::Error);
    EXPECT_NE(vox::log::captured().back().text.find("RegistryClashProbe"), std::string::npos);

    // The same type again under its own name is fine and keeps its operations.
    vox::log::clearCaptured();
    r.add<First>("RegistryClashProbe");
    EXPECT_NE(r.find("RegistryClashProbe")->operation("Hit"), nullptr);
    EXPECT_TRUE(vox::log::captured().empty());
}

}  // namespace
