#pragma once
// The batch the documentation's pictures show, a few files of a user's videos, in two moments:
// while it runs (two converted, the third converting part-way, two waiting) and once it has
// finished (the third failed, the others converted). The window is driven through the batch's own
// events, so it shows each moment as a real batch makes it show. The files need not exist.

#include <cstdint>
#include <string>
#include <vector>

namespace tb::window {

class MainWindow;

struct SampleFile {
  std::string path;
  std::int64_t size;
};

struct SampleBatch {
  std::vector<SampleFile> files;
  std::string outputFolder;
  int presetIndex;
};

// The row that fails, whose tooltip tells why.
inline constexpr int kSampleFailedRow = 2;

// The sample files under the videos folder, which ends with the separator, the system's own.
SampleBatch SampleBatchIn(const std::string& videosFolder, char separator);

// Lists the files and shows the batch part-way through its third file, Stop the only button
// enabled. The window must know the files' sizes (its System says them).
void ShowSampleBatch(MainWindow& window, const SampleBatch& batch);
// The rest of the batch after ShowSampleBatch, to its end: the third file fails, the others are
// converted.
void FinishSampleBatch(MainWindow& window, const SampleBatch& batch);

}  // namespace tb::window
