#pragma once
// The batch the documentation's screenshots show: a few files of a user's videos, two converted,
// one converting, two waiting, with the bar part-way through the third. The files need not exist.

#include <cstdint>
#include <string>
#include <vector>

namespace tb::window {

class MainWindow;

struct SampleFile {
  std::string path;
  std::int64_t size;
  std::string status;
};

struct SampleBatch {
  std::vector<SampleFile> files;
  std::string outputFolder;
  int presetIndex;
};

// The sample files under the videos folder, which ends with the separator, the system's own.
SampleBatch SampleBatchIn(const std::string& videosFolder, char separator);

// Puts the batch's rows in the window as a running batch shows them: statuses, Stop the only
// button enabled, the bar part-way. The window must know the files' sizes (its System says them).
void ShowSampleBatch(MainWindow& window, const SampleBatch& batch);

}  // namespace tb::window
