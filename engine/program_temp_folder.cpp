#include "engine/program_temp_folder.h"

#include "util/platform.h"

namespace tb {
namespace {

class OwnFolder {
 public:
  OwnFolder() : path_(platform::CreatePrivateFolder(platform::TempFolder(), "tesselbrook-")) {}
  ~OwnFolder() {
    // Nobody else may enter it, so nothing in it is anyone else's; links inside are removed,
    // never followed.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::filesystem::path ProgramTempFolder() {
  static const OwnFolder folder;
  return folder.Path();
}

}  // namespace tb
