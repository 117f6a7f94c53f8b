// Packs PNG pictures, one per size, into a Windows icon file. Each image is kept as PNG inside the
// icon, as Windows (since Vista) reads it at every size, with its alpha intact.
//
//   make_icon OUTPUT.ico SIZE:INPUT.png...

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
  int size = 0;
  std::string png;
};

void PutWord(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutLong(std::string& out, std::uint32_t value) {
  PutWord(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: make_icon OUTPUT.ico SIZE:INPUT.png...\n", stderr);
    return 2;
  }
  std::vector<Image> images;
  for (int at = 2; at < argc; ++at) {
    const std::string argument = argv[at];
    const std::size_t colon = argument.find(':');
    if (colon == std::string::npos) {
      std::fprintf(stderr, "make_icon: %s is not SIZE:FILE\n", argv[at]);
      return 2;
    }
    std::ifstream in(argument.substr(colon + 1), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make_icon: cannot read %s\n", argument.substr(colon + 1).c_str());
      return 1;
    }
    images.push_back({std::stoi(argument.substr(0, colon)),
                      std::string(std::istreambuf_iterator<char>(in), {})});
  }

  // ICONDIR, then an ICONDIRENTRY per image, then the images themselves.
  std::string out;
  PutWord(out, 0);
  PutWord(out, 1);
  PutWord(out, static_cast<std::uint16_t>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Image& image : images) {
    // A width or height of 256 is written as 0.
    out.push_back(static_cast<char>(image.size >= 256 ? 0 : image.size));
    out.push_back(static_cast<char>(image.size >= 256 ? 0 : image.size));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutWord(out, 1);   // colour planes
    PutWord(out, 32);  // bits per pixel
    PutLong(out, static_cast<std::uint32_t>(image.png.size()));
    PutLong(out, offset);
    offset += static_cast<std::uint32_t>(image.png.size());
  }
  for (const Image& image : images) out += image.png;

  std::ofstream file(argv[1], std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
