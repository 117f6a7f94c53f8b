#include "window/sample_batch.h"

#include "window/main_window.h"

namespace tb::window {
namespace {

struct SampleRow {
  const char* folder;
  const char* name;
  std::int64_t size;
  const char* status;
};

constexpr SampleRow kRows[] = {
    {"Holiday 2023", "beach.mov", 734003200, "Converted"},
    {"Holiday 2023", "harbour at night.mkv", 1288490189, "Converted"},
    {"Holiday 2023", "boat trip.avi", 402653184, "Converting..."},
    {"recordings", "talk.webm", 91750400, "Ready..."},
    {"recordings", "old clip.flv", 5242880, "Ready..."},
};

// The third file's progress, in seconds of its length.
constexpr int kProgressMaximum = 1260;
constexpr int kProgressPosition = 529;

}  // namespace

SampleBatch SampleBatchIn(const std::string& videosFolder, char separator) {
  SampleBatch batch{
      .files = {}, .outputFolder = videosFolder + "PlayStation" + separator, .presetIndex = 5};
  for (const SampleRow& row : kRows) {
    batch.files.push_back({videosFolder + row.folder + separator + row.name, row.size, row.status});
  }
  return batch;
}

void ShowSampleBatch(MainWindow& window, const SampleBatch& batch) {
  std::vector<std::string> paths;
  for (const SampleFile& file : batch.files) paths.push_back(file.path);
  window.AddFiles(paths);
  for (int row = 0; row < window.Rows().Count(); ++row) {
    window.SetRowStatus(row, batch.files[static_cast<std::size_t>(row)].status);
  }
  for (RunButton button :
       {RunButton::AddFiles, RunButton::Convert, RunButton::Remove, RunButton::ClearAll}) {
    window.SetButtonEnabled(button, false);
  }
  window.SetButtonEnabled(RunButton::Stop, true);
  window.SetProgressMaximum(kProgressMaximum);
  window.SetProgressPosition(kProgressPosition);
}

}  // namespace tb::window
