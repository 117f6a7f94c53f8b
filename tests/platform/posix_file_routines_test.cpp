#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/program_temp_folder.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using test::TempFolder;

// An unprivileged user's id that owns none of the test's files.
constexpr uid_t kOtherUser = 65534;

// In a shared folder, a lock file nobody holds is still not ours to take when another user made
// it: neither the file nor the folder around it is removed.
TEST(HeldFile, AnotherUsersFileIsNeverTakenForAbandoned) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
  TempFolder shared;
  platform::CreateHeldFile(shared / "other.part").reset();
  ASSERT_EQ(::chown((shared / "other.part").c_str(), kOtherUser, kOtherUser), 0);
  EXPECT_FALSE(platform::RemoveIfAbandoned(shared / "other.part"));
  EXPECT_TRUE(std::filesystem::exists(shared / "other.part"));

  const std::filesystem::path folder = shared / "tesselbrook-other";
  std::filesystem::create_directory(folder);
  platform::CreateHeldFile(folder / "owner.lock").reset();
  ASSERT_EQ(::chown((folder / "owner.lock").c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
  RemoveAbandonedProgramFolders(shared.Path());
  EXPECT_TRUE(std::filesystem::exists(folder / "owner.lock"));
}

}  // namespace
}  // namespace tb
