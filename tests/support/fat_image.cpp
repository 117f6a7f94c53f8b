/*
 * Makes and mounts a FAT32 image in the constructor and unmounts it in the destructor. The first
 * step that fails stores its reason and returns. drive_ is set last, so a filled path means that
 * the mount was seen in the mount table.
 */
#include "tests/support/fat_image.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/file_names.h"
#include "tests/support/run_tool.h"

namespace tb::test {
namespace {

std::filesystem::path FirstExisting(std::initializer_list<const char*> candidates) {
  for (const char* candidate : candidates) {
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return {};
}

bool Mounted(const std::filesystem::path& folder) {
  std::ifstream table("/proc/self/mountinfo");
  std::stringstream text;
  text << table.rdbuf();
  return text.str().find(" " + folder.string() + " ") != std::string::npos;
}

}  // namespace

FatImage::FatImage(const std::filesystem::path& folder, std::uint64_t bytes) {
  const std::filesystem::path format = FirstExisting({"/usr/sbin/mkfs.vfat", "/sbin/mkfs.vfat"});
  const std::filesystem::path driver = FirstExisting({"/usr/bin/fusefat"});
  unmount_ = FirstExisting({"/usr/bin/fusermount", "/bin/fusermount", "/usr/bin/fusermount3"});
  if (format.empty() || driver.empty() || unmount_.empty() || ::access("/dev/fuse", R_OK | W_OK)) {
    whyNot_ = "no FUSE, fusefat or mkfs.vfat here";
    return;
  }
  const std::filesystem::path image = folder / "fat32.img";
  std::ofstream(image).close();
  // mkfs.vfat takes the size of the file system from the file, so the file must have its full
  // length before formatting.
  std::filesystem::resize_file(image, bytes);
  const std::filesystem::path drive = folder / "drive";
  std::filesystem::create_directories(drive);
  if (RunTool(format, {"-F", "32", PathToUtf8(image)}).exitCode != 0) {
    whyNot_ = "mkfs.vfat could not make the image";
    return;
  }
  // -s: single-threaded, as the driver deadlocks otherwise.
  if (RunTool(driver, {"-s", "-o", "rw+", PathToUtf8(image), PathToUtf8(drive)}).exitCode != 0 ||
      !Mounted(drive)) {
    whyNot_ = "this machine cannot mount a FUSE file system";
    return;
  }
  drive_ = drive;
}

FatImage::~FatImage() {
  // The mount table is asked again, as the drive may have been unmounted since; after a failed
  // constructor drive_ is empty and no tool runs.
  if (!drive_.empty() && Mounted(drive_)) RunTool(unmount_, {"-u", PathToUtf8(drive_)});
}

}  // namespace tb::test
