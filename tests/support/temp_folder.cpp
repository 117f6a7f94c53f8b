/*
 * Gives a test a folder with a random name under the system's temporary folder and removes it on
 * destruction. WriteFile and ReadFile work in binary mode, so bytes and line ends pass through
 * unchanged.
 */
#include "tests/support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/file_names.h"

namespace tb::test {

std::vector<std::filesystem::path> Paths(const std::vector<std::string>& texts) {
  std::vector<std::filesystem::path> paths;
  for (const std::string& text : texts) paths.push_back(Utf8ToPath(text));
  return paths;
}

TempFolder::TempFolder() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path candidate = base / ("tesselbrook-test-" + std::to_string(random()));
    // Returns false if the folder already exists, so a name taken by another test leads to another
    // try; other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = std::filesystem::canonical(candidate);
      return;
    }
  }
}

TempFolder::~TempFolder() {
  // The error-code overloads keep the destructor from throwing. The owner's rights come back
  // first, since a test may have taken them from the folder.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tb::test
