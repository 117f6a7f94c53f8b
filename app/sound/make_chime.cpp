// Writes the end-of-batch chime: a short music-box phrase, synthesised here so that the sound is
// the program's own. Each note is a plucked tine: a fundamental with a few inharmonic overtones,
// a two-millisecond attack and an exponential decay.
//
//   make_chime OUTPUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kLengthSeconds = 2.4;

struct Note {
  double start;      // seconds
  double frequency;  // Hz
  double loudness;   // 0 to 1
};

// E6 G6 C7 E7, then G6 and C7 together: a rising arpeggio that settles on the tonic.
constexpr Note kPhrase[] = {
    {0.00, 1318.51, 0.70}, {0.14, 1567.98, 0.65}, {0.28, 2093.00, 0.65},
    {0.42, 2637.02, 0.60}, {0.70, 1567.98, 0.50}, {0.70, 2093.00, 0.70},
};

// A tine's overtones lie above the harmonic series; the higher ones fade faster.
struct Partial {
  double ratio;
  double level;
  double decayPerSecond;
};
constexpr Partial kTine[] = {{1.0, 1.0, 2.6}, {2.76, 0.22, 6.0}, {5.40, 0.08, 11.0}};

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int at = 0; at < bytes; ++at) out.put(static_cast<char>((value >> (8 * at)) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_chime OUTPUT.wav\n", stderr);
    return 2;
  }
  const int sampleCount = static_cast<int>(kLengthSeconds * kSampleRate);
  std::vector<double> mix(sampleCount, 0.0);
  for (const Note& note : kPhrase) {
    const int first = static_cast<int>(note.start * kSampleRate);
    for (int at = first; at < sampleCount; ++at) {
      const double t = double(at - first) / kSampleRate;
      const double attack = std::min(1.0, t / 0.002);
      double value = 0;
      for (const Partial& partial : kTine) {
        value += partial.level * std::exp(-partial.decayPerSecond * t) *
                 std::sin(2 * std::numbers::pi * note.frequency * partial.ratio * t);
      }
      mix[at] += note.loudness * attack * value;
    }
  }
  // Normalise to 70 % of full scale and fade the last 50 ms out, so the end makes no click.
  double peak = 0;
  for (double value : mix) peak = std::max(peak, std::fabs(value));
  const int fade = kSampleRate / 20;
  std::vector<std::int16_t> samples(sampleCount);
  for (int at = 0; at < sampleCount; ++at) {
    const double tail = std::min(1.0, double(sampleCount - at) / fade);
    samples[at] = static_cast<std::int16_t>(std::lround(mix[at] / peak * 0.7 * tail * 32767));
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // size of the format block
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
  PutLittleEndian(out, 2, 2);                // bytes per frame
  PutLittleEndian(out, 16, 2);               // bits per sample
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (std::int16_t sample : samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_chime: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
