/*
 * Joins the caller's percentage, the numbers of the running files and the time left into one line,
 * leaving out the files when none runs.
 */
#include "texts/batch_progress_text.h"

#include "texts/time_text.h"

namespace tb {
namespace {

constexpr const char* kSeparator = " \u00b7 ";

std::string RunningFilesText(const BatchEstimate& estimate) {
  const std::string of = " of " + std::to_string(estimate.fileCount);
  // Files 3 to 4 of 9 give "files 3–4 of 9"; with 3 as both first and last number it is "file 3 of
  // 9".
  if (estimate.lastFileNumber > estimate.fileNumber) {
    return "files " + std::to_string(estimate.fileNumber) + "\u2013" +
           std::to_string(estimate.lastFileNumber) + of;
  }
  return "file " + std::to_string(estimate.fileNumber) + of;
}

}  // namespace

std::string BatchProgressText(const BatchEstimate& estimate, int leadingPercent) {
  std::string text = std::to_string(leadingPercent) + "%" + kSeparator;
  if (estimate.fileNumber > 0) text += RunningFilesText(estimate) + kSeparator;
  return text + (estimate.secondsLeft ? TimeLeftText(*estimate.secondsLeft) : "estimating\u2026");
}

}  // namespace tb
