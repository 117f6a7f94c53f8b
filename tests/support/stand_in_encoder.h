#pragma once
// A program folder of the test's own with the stand-in encoder as its encoder, its own log file
// and its own sound file, so that tests running side by side never share an encoder path (by
// which a test counts its running encoders) or a log.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "tests/support/temp_folder.h"

namespace tb::test {

class StandInEncoder {
 public:
  StandInEncoder();

  // The stand-in's script for the next conversions (see stand_in_encoder.cpp).
  void Script(const std::string& commands) const;
  // The script for conversions of sources of that file name alone.
  void ScriptFor(const std::string& sourceName, const std::string& commands) const;
  // Lets every stand-in that awaits NAME go on (the script's "await NAME"), now and later.
  void Release(const std::string& name) const;
  RunPaths Paths() const;
  // Where a window that uses it finds its end-of-batch sound.
  std::filesystem::path SoundFile() const { return folder_ / "sound" / "music-box-big-daddy.wav"; }
  std::filesystem::path EncoderFolder() const { return folder_ / "ffmpeg" / ""; }
  std::filesystem::path EncoderProgram() const;
  std::filesystem::path LogFile() const { return folder_ / "tmp" / "conversion_output1.txt"; }
  // A folder for sources and one for outputs.
  std::filesystem::path Sources() const { return folder_ / "sources"; }
  std::filesystem::path Outputs() const { return folder_ / "outputs"; }
  // Creates a source file with some bytes and returns its path.
  std::string Source(const std::string& name) const;
  // The outputs that are still being written (under their temporary names) in the outputs folder.
  std::vector<std::filesystem::path> UnfinishedOutputs() const;
  // How many processes run the stand-in of this folder.
  int RunningEncoders() const;

 private:
  TempFolder folder_;
};

// The stand-in's script for a conversion that succeeds with an output of the given size.
std::string SuccessfulScript(int outputBytes = 6000);

}  // namespace tb::test
