// The window tests' own start: a headless application, and a home and configuration folder of
// the test program's own, so that no test reads or writes the user's settings or folders.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "qt/application.h"
#include "tests/support/temp_folder.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tb::test::TempFolder home;
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(home / "runtime");
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  qputenv("HOME", home.Path().string().c_str());
  qputenv("XDG_CONFIG_HOME", (home / ".config").string().c_str());
  qputenv("XDG_RUNTIME_DIR", (home / "runtime").string().c_str());

  QApplication application(argc, argv);
  tb::qt::InitialiseApplication();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
