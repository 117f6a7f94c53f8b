#pragma once
// A FAT drive holds at most 4 GB a file. A film that would pass that at the preset's rates is
// written at a lower video rate that fits instead, its peak rate and decoder buffer lowered
// alike; only a film so long that even the lowest rate the preset goes down to would not fit is
// refused. (A film split in parts is no answer: the PS3 plays the later parts of a split MP4
// badly.)

#include <cstdint>
#include <optional>

namespace tb {

// What the drive leaves the film's picture.
struct DriveFit {
  // Bits a second: the preset's own rate where the film fits at it, else the lower rate it fits
  // at; for a film that does not fit even at the lowest rate (tooLong), the rate it would need.
  std::uint64_t videoBitRate = 0;
  bool fitted = false;
  bool tooLong = false;
};

// The file's expected size at these rates (video and sound together, in bits a second), with the
// margin that the encoder's overshoot and the file's index need, stays within the drive's largest
// file.
bool FitsDrive(double seconds, std::uint64_t bitsPerSecond, std::uint64_t largestFile);

// For a film of that length (none: not known yet) on a drive that holds files up to that size
// (none: no limit).
DriveFit FitToDrive(int preset, std::optional<double> seconds,
                    std::optional<std::uint64_t> largestFile);

// The lowest video rate a film of the preset is written at to fit a drive, in bits a second.
std::uint64_t LowestFittedBitRate(int preset);

}  // namespace tb
