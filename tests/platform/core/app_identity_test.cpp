#include "platform/core/app_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AppIdentity, IsFixedOnceAndStartsEveryNote) {
  // The first set wins, unless a read came first and fixed the empty identity; either way it
  // never changes after.
  const bool setFirst = platform::SetAppIdentity({.name = "core-test"}).Ok();
  const std::string name = platform::RunningApp().name;
  EXPECT_EQ(name, setFirst ? "core-test" : "");
  EXPECT_FALSE(platform::SetAppIdentity({.name = "another"}).Ok());
  EXPECT_EQ(platform::RunningApp().name, name);

  testing::internal::CaptureStderr();
  platform::PrintNote("no scene named \"%s\" (%d)", "Nowhere", 3);
  platform::PrintNote("%s", std::string(3000, 'x').c_str());
  std::string prefix = name.empty() ? "" : name + ": ";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            prefix + "no scene named \"Nowhere\" (3)\n" + prefix + std::string(3000, 'x') + "\n");
}

}  // namespace
