#include "engine/mp4_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace tb {
namespace {

// More top-level boxes, or boxes inside the movie box, than an encoder's MP4 ever has.
constexpr int kMostBoxes = 10000;

std::uint64_t BigEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
  return value;
}

struct Box {
  std::string type;
  std::uint64_t start = 0;
  // Where its content begins, and where the box ends.
  std::uint64_t content = 0;
  std::uint64_t end = 0;
};

class BoxReader {
 public:
  BoxReader(System& system, const std::filesystem::path& file) : system_(system), file_(file) {}

  std::string Read(std::uint64_t offset, std::uint64_t bytes) {
    return system_.ReadFileBytes(file_, offset, bytes);
  }

  // The box at the offset, which must end within the limit; empty where there is none.
  std::optional<Box> BoxAt(std::uint64_t offset, std::uint64_t limit) {
    const std::string header = Read(offset, 16);
    if (header.size() < 8 || limit - offset < 8) return std::nullopt;
    Box box{header.substr(4, 4), offset, offset + 8, 0};
    std::uint64_t size = BigEndian(std::string_view(header).substr(0, 4));
    if (size == 1) {
      if (header.size() < 16) return std::nullopt;
      size = BigEndian(std::string_view(header).substr(8, 8));
      box.content = offset + 16;
    }
    // A size of 0 runs to the file's end: a box that its writer never closed.
    if (size < box.content - offset || size > limit - offset) return std::nullopt;
    box.end = offset + size;
    return box;
  }

  // The movie header's duration in seconds, found among the movie box's children.
  std::optional<double> MovieDuration(const Box& movie) {
    std::uint64_t offset = movie.content;
    for (int count = 0; offset < movie.end && count < kMostBoxes; ++count) {
      const std::optional<Box> box = BoxAt(offset, movie.end);
      if (!box) return std::nullopt;
      if (box->type == "mvhd") return HeaderDuration(*box);
      offset = box->end;
    }
    return std::nullopt;
  }

 private:
  // Version 0 keeps times in 32 bits, version 1 in 64; a duration of all ones is unknown.
  std::optional<double> HeaderDuration(const Box& header) {
    const std::string bytes =
        Read(header.content, std::min<std::uint64_t>(32, header.end - header.content));
    if (bytes.empty()) return std::nullopt;
    const bool wide = bytes[0] == 1;
    const std::size_t scaleAt = wide ? 20 : 12;
    const std::size_t durationBytes = wide ? 8 : 4;
    if (bytes.size() < scaleAt + 4 + durationBytes) return std::nullopt;
    const std::uint64_t scale = BigEndian(std::string_view(bytes).substr(scaleAt, 4));
    const std::uint64_t duration =
        BigEndian(std::string_view(bytes).substr(scaleAt + 4, durationBytes));
    const std::uint64_t unknown = wide ? UINT64_MAX : UINT32_MAX;
    if (scale == 0 || duration == unknown) return std::nullopt;
    return static_cast<double>(duration) / static_cast<double>(scale);
  }

  System& system_;
  const std::filesystem::path& file_;
};

}  // namespace

Mp4Shape ReadMp4Shape(System& system, const std::filesystem::path& file) {
  try {
    const std::int64_t size = system.FileSizeOf(file);
    if (size <= 0) return {};
    const auto end = static_cast<std::uint64_t>(size);
    BoxReader reader(system, file);
    std::optional<double> duration;
    bool movie = false;
    bool media = false;
    std::uint64_t offset = 0;
    for (int count = 0; offset < end; ++count) {
      const std::optional<Box> box = reader.BoxAt(offset, end);
      if (!box || count >= kMostBoxes) return {};
      if (box->type == "moov" && !movie) {
        movie = true;
        duration = reader.MovieDuration(*box);
      }
      media = media || box->type == "mdat";
      offset = box->end;
    }
    if (!movie || !media || !duration) return {};
    return {true, duration};
  } catch (const std::exception&) {
    // A file that cannot be read is no whole MP4.
    return {};
  }
}

bool LastsAsLongAs(double outputSeconds, double sourceSeconds) {
  return std::abs(outputSeconds - sourceSeconds) <= std::max(1.0, sourceSeconds / 100);
}

}  // namespace tb
