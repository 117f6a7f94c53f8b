#pragma once
// A FAT32 image mounted with the FUSE driver, as a USB stick or a memory card is (Linux only).

#include <cstdint>
#include <filesystem>
#include <string>

namespace tb::test {

class FatImage {
 public:
  // Makes an image of that size in the folder and mounts it at folder/"drive"; where this machine
  // cannot (no FUSE, no fusefat or mkfs.vfat), Drive() is empty and WhyNot() tells why.
  FatImage(const std::filesystem::path& folder, std::uint64_t bytes);
  ~FatImage();
  FatImage(const FatImage&) = delete;
  FatImage& operator=(const FatImage&) = delete;

  const std::filesystem::path& Drive() const { return drive_; }
  const std::string& WhyNot() const { return whyNot_; }

 private:
  std::filesystem::path drive_;
  std::filesystem::path unmount_;
  std::string whyNot_;
};

}  // namespace tb::test
