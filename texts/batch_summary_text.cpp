/*
 * Sorts row outcomes into four totals and words the totals above zero, followed by the elapsed
 * time.
 */
#include "texts/batch_summary_text.h"

#include "texts/time_text.h"

namespace tb {

void BatchCounts::Count(RowOutcomeKind kind) {
  switch (kind) {
    case RowOutcomeKind::Converted:
      ++converted;
      return;
    case RowOutcomeKind::Stopped:
      ++stopped;
      return;
    case RowOutcomeKind::NotConverted:
      ++notConverted;
      return;
    // These are the same three kinds that IsError treats as errors; the two lists must stay in
    // step.
    case RowOutcomeKind::Failed:
    case RowOutcomeKind::NotAVideoFile:
    case RowOutcomeKind::NoEncoder:
      ++failed;
      return;
  }
}

std::string BatchSummaryText(const BatchCounts& counts, std::uint32_t milliseconds) {
  std::string text;
  const auto add = [&](int count, const char* kind) {
    if (count > 0) text += std::to_string(count) + " " + kind + " \u00b7 ";
  };
  add(counts.converted, "converted");
  add(counts.failed, "failed");
  add(counts.stopped, "stopped");
  add(counts.notConverted, "not converted");
  // The added parts end with a separator, so the time follows directly; with no rows counted it
  // stands alone.
  return text + ElapsedText(milliseconds);
}

}  // namespace tb
