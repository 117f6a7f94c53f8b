// How the program finds its encoder and the files it ships, in a portable folder and installed.

#include "platform/program_files.h"

#include <gtest/gtest.h>

#include "platform/program.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using test::TempFolder;
using test::WriteFile;

void WriteEncoder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / platform::EncoderFileName();
  WriteFile(file, "#!/bin/sh\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

TEST(ProgramFilesTest, TheEncoderBesideTheProgramComesFirstThenTheSearchPathInItsOrder) {
  TempFolder root;
  const auto program = root / "program";
  const auto empty = root / "empty";
  const auto onPath = root / "on-path";
  const auto folderNamedLikeIt = root / "folder";
  std::filesystem::create_directories(program / "ffmpeg");
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(folderNamedLikeIt / platform::EncoderFileName());
  WriteEncoder(onPath);
  const std::vector<std::filesystem::path> search = {empty, folderNamedLikeIt, onPath};

  // An empty "ffmpeg" folder beside the program, and a folder where the program would be.
  EXPECT_EQ(FindEncoderFolder(program, search), onPath / "");
  EXPECT_EQ(FindEncoderFolder(program, {empty, folderNamedLikeIt}), std::filesystem::path());

  WriteEncoder(program / "ffmpeg");
  EXPECT_EQ(FindEncoderFolder(program, search), program / "ffmpeg" / "");
}

TEST(ProgramFilesTest, AShippedFileIsTakenBesideTheProgramElseFromTheInstallationsDataFolder) {
  TempFolder root;
  const auto program = root / "bin";
  const std::filesystem::path chime = "sound/chime.wav";
  const auto installed = root / "share" / "tesselbrook" / chime;
  std::filesystem::create_directories(program);
  // Neither: the place beside the program, where the program says it looked.
  EXPECT_EQ(ShippedFile(program, chime), program / chime);

  std::filesystem::create_directories(installed.parent_path());
  WriteFile(installed, "RIFF");
  EXPECT_TRUE(std::filesystem::equivalent(ShippedFile(program, chime), installed));

  std::filesystem::create_directories((program / chime).parent_path());
  WriteFile(program / chime, "RIFF");
  EXPECT_EQ(ShippedFile(program, chime), program / chime);
}

}  // namespace
}  // namespace tb
