/*
 * Formats a plain file as a file system and mounts it at a folder through the system's
 * command-line tools, then takes the mount down again. MakeAndMount prepares the image and hands
 * it to Mount, which also works alone on an image already formatted. Mount leaves behind what
 * Unmount needs: the path of the FUSE unmount tool and, for exFAT and ext4, the loop device.
 * Failures come back as text, success as an empty string.
 */
#include "tests/support/drive_image.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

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

// The spaces on both sides make the folder match a whole field of the mount table, so that
// /tmp/drive is not found in the entry of /tmp/drive2.
bool Mounted(const std::filesystem::path& folder) {
  std::ifstream table("/proc/self/mountinfo");
  std::stringstream text;
  text << table.rdbuf();
  return text.str().find(" " + folder.string() + " ") != std::string::npos;
}

}  // namespace

std::string NameOf(DriveKind kind) {
  switch (kind) {
    case DriveKind::Fat32:
      return "FAT32";
    case DriveKind::ExFat:
      return "exFAT";
    case DriveKind::Ext4:
      return "ext4";
  }
  return {};
}

DriveImage::DriveImage(DriveKind kind, std::filesystem::path image, std::filesystem::path folder,
                       std::uint64_t bytes)
    : kind_(kind), image_(std::move(image)), folder_(std::move(folder)), bytes_(bytes) {}

std::string DriveImage::MakeAndMount() {
  const std::filesystem::path format =
      FirstExisting({kind_ == DriveKind::Fat32   ? "/usr/sbin/mkfs.vfat"
                     : kind_ == DriveKind::ExFat ? "/usr/sbin/mkfs.exfat"
                                                 : "/usr/sbin/mkfs.ext4"});
  if (format.empty()) return "no mkfs for " + NameOf(kind_) + " here";
  // Opening for writing empties an older image; resize_file then extends it with zeros to the size
  // that mkfs is to fill.
  std::ofstream(image_).close();
  std::filesystem::resize_file(image_, bytes_);
  // The same letter means different things: for mkfs.vfat "-F 32" sets the width of the FAT, for
  // mkfs.ext4 "-F" forces work on a file that is no block device.
  const std::vector<std::string> formatting =
      kind_ == DriveKind::Fat32  ? std::vector<std::string>{"-F", "32", PathToUtf8(image_)}
      : kind_ == DriveKind::Ext4 ? std::vector<std::string>{"-q", "-F", PathToUtf8(image_)}
                                 : std::vector<std::string>{PathToUtf8(image_)};
  if (RunTool(format, formatting).exitCode != 0) return "mkfs failed";
  return Mount(image_);
}

std::string DriveImage::Mount(const std::filesystem::path& image) {
  std::filesystem::create_directories(folder_);
  unmount_ = FirstExisting({"/usr/bin/fusermount", "/bin/fusermount", "/usr/bin/fusermount3"});
  if (kind_ == DriveKind::Fat32) {
    const std::filesystem::path driver = FirstExisting({"/usr/bin/fusefat"});
    if (driver.empty() || unmount_.empty() || ::access("/dev/fuse", R_OK | W_OK) != 0) {
      return "no FUSE or fusefat here";
    }
    // -s: single-threaded, as the driver deadlocks otherwise.
    RunTool(driver, {"-s", "-o", "rw+", PathToUtf8(image), PathToUtf8(folder_)});
    // The driver's exit code is not looked at; the mount table decides.
    return Mounted(folder_) ? "" : "this machine cannot mount a FUSE file system";
  }
  const std::filesystem::path losetup = FirstExisting({"/usr/sbin/losetup", "/sbin/losetup"});
  if (::geteuid() != 0 || losetup.empty() || ::access("/dev/loop-control", R_OK | W_OK) != 0) {
    return "loop devices need root";
  }
  // losetup picks the first free device and prints its name, so "/dev/loop3" and a line feed
  // become "/dev/loop3". It is stored before the mount is tried, so that Unmount detaches it even
  // if mounting fails.
  const ToolResult attached = RunTool(losetup, {"-f", "--show", PathToUtf8(image)});
  if (attached.exitCode != 0) return "no loop device free";
  loopDevice_ = attached.output.substr(0, attached.output.find('\n'));
  if (kind_ == DriveKind::ExFat) {
    const std::filesystem::path driver = FirstExisting({"/usr/sbin/mount.exfat-fuse"});
    if (driver.empty() || unmount_.empty() || ::access("/dev/fuse", R_OK | W_OK) != 0) {
      return "no FUSE or exfat-fuse here";
    }
    RunTool(driver, {loopDevice_, PathToUtf8(folder_)});
  } else {
    RunTool(FirstExisting({"/usr/bin/mount", "/bin/mount"}),
            {"-t", "ext4", "-o", "data=writeback", loopDevice_, PathToUtf8(folder_)});
  }
  return Mounted(folder_) ? "" : "this machine cannot mount " + NameOf(kind_);
}

void DriveImage::Unmount() {
  // The file system goes first, since a mounted one still holds its loop device. Clearing the name
  // makes a second call, such as the destructor's after a test's own, do nothing.
  if (Mounted(folder_)) {
    if (kind_ == DriveKind::Ext4) {
      RunTool(FirstExisting({"/usr/bin/umount", "/bin/umount"}), {PathToUtf8(folder_)});
    } else {
      RunTool(unmount_, {"-u", PathToUtf8(folder_)});
    }
  }
  if (!loopDevice_.empty()) {
    RunTool(FirstExisting({"/usr/sbin/losetup", "/sbin/losetup"}), {"-d", loopDevice_});
    loopDevice_.clear();
  }
}

}  // namespace tb::test
