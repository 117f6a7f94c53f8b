#pragma once
// Drive images for tests (Linux only): FAT32 with the FUSE driver fusefat, as a USB stick or a
// memory card is mounted; exFAT with the FUSE driver exfat-fuse, and ext4 (without waiting for its
// data, data=writeback) with the kernel, each on a loop device.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tb::test {

enum class DriveKind { Fat32, ExFat, Ext4 };

// "FAT32", "exFAT", "ext4".
std::string NameOf(DriveKind kind);

// An image of its kind, mounted at the folder for as long as the object lives. Why it cannot be,
// where this machine cannot.
class DriveImage {
 public:
  DriveImage(DriveKind kind, std::filesystem::path image, std::filesystem::path folder,
             std::uint64_t bytes = 40 * 1024 * 1024);
  ~DriveImage() { Unmount(); }
  DriveImage(const DriveImage&) = delete;
  DriveImage& operator=(const DriveImage&) = delete;

  // Makes the image anew and mounts it; empty when it is mounted, else why not.
  std::string MakeAndMount();
  // Mounts an image made before (a copy of one).
  std::string Mount(const std::filesystem::path& image);
  void Unmount();

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  DriveKind kind_;
  std::filesystem::path image_;
  std::filesystem::path folder_;
  std::uint64_t bytes_;
  std::filesystem::path unmount_;
  std::string loopDevice_;
};

}  // namespace tb::test
