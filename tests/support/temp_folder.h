#pragma once
// A fresh folder of the test's own, removed with everything in it when the test ends.

#include <filesystem>
#include <string>
#include <vector>

namespace tb::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Canonical, so that it compares equal to the paths the system reports.
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Paths from their UTF-8 texts, as the system would give them.
std::vector<std::filesystem::path> Paths(const std::vector<std::string>& texts);

// Writes the bytes to the file, replacing it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& file);

}  // namespace tb::test
