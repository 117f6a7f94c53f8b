#pragma once
// The six built-in conversion presets: a label for the preset list and the encoder's argument list
// for a source and a destination. Every output keeps
// the source's displayed proportions (its sample aspect and rotation included) inside the preset's
// frame, padded with black, and is flagged with the aspect its frame is meant to be shown at. It is
// progressive (an interlaced source is deinterlaced), declares the lowest H.264 level that it meets
// at the preset's frame rate within what its console plays, and keeps its peaks to a bounded rate
// and decoder buffer. A row may choose a lower frame rate, a lower video rate and a title for its
// own output (OutputChoices): the level still holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_rate.h"

namespace tb {

inline constexpr int kPresetCount = 6;

// Absent: the source has a picture and no sound, and the output gets a silent stereo track as
// long as the picture instead, since the consoles expect a sound track.
enum class SourceSound { Present, Absent };

// Empty for an index outside 0 to 5.
std::string PresetLabel(int presetIndex);
// The preset's average video and sound rates together, in bits a second, with or without the
// source's own sound (a silent track has the preset's rate too); 0 for an index outside 0 to 5.
std::uint64_t PresetBitsPerSecond(int presetIndex);

// The preset's video rate alone, in bits a second; 0 for an index outside 0 to 5.
std::uint64_t PresetVideoBitRate(int presetIndex);
// The preset's frame rate: what its level is declared for, and the most an output of it is
// written at.
FrameRate PresetFrameRate(int presetIndex);

// What a row chooses for its own output in place of the preset's.
struct OutputChoices {
  // None: the preset's.
  std::optional<FrameRate> frameRate;
  // Bits a second, lower than the preset's (0: the preset's); the peak rate and the decoder
  // buffer are lowered in the same proportion.
  std::uint64_t videoBitRate = 0;
  // The output's title tag; empty: none is written, and the source's own title, if it has one,
  // goes over.
  std::string title;
};

// The encoder's arguments, one string each; the source and the destination are each one whole
// argument whatever they hold. Empty for an index outside 0 to 5. For a silent source, the
// source's duration as the encoder's log wrote it ("00:01:02.50") bounds the silent track, when it
// is a time: some encoder versions let an endless track run on past the picture's end.
std::vector<std::string> BuildPresetArgumentList(int presetIndex, const std::string& source,
                                                 const std::string& destination,
                                                 SourceSound sound = SourceSound::Present,
                                                 std::string_view sourceDuration = {},
                                                 const OutputChoices& choices = {});

}  // namespace tb
