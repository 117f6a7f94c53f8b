#pragma once
// The words for a batch's outcomes, shared by the window's rules and the command-line program: the
// Status column's texts, the failures' words and the refusals of a job.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/batch_job.h"
#include "engine/row_outcome.h"

namespace tb {

inline constexpr const char* kStatusReady = "Ready...";
inline constexpr const char* kStatusConverting = "Converting...";

// "Converted", "Stopped", "Error: ...", "Not converted".
std::string RowStatusText(const RowOutcome& outcome);
// What follows "Error: " for a failure.
std::string FailureText(const RowFailure& failure);
// Whether the row's status is an error.
bool IsError(const RowOutcome& outcome);
// Why the row failed, as far as words tell it: what the engine found (the source gone, no
// encoder, ...), else the encoder's or the system's own words; empty where there are none, and
// for a row that did not fail. The tooltip and the command line lead them with a sentence
// (reason_sentence.h). A line each, as the encoder or the system wrote them: a file name in one
// may hold a line break of its own.
std::vector<std::string> ReasonLines(const RowOutcome& outcome);
// The same lines, one text.
std::string ReasonWords(const RowOutcome& outcome);
// The same, or where there are no such words, the failure's own (FailureText).
std::string ReasonText(const RowOutcome& outcome);
std::string RefusalText(BatchRefusal refusal);
// For a converted row whose video rate was lowered to fit its drive, the rate it got: "Fitted to
// the drive: 4.4 Mbit/s"; empty for any other row.
std::string DriveFitText(const RowOutcome& outcome);
// Bits a second in Mbit/s with one decimal ("4.4 Mbit/s"), the same in every language setting.
std::string MegabitsText(std::uint64_t bitsPerSecond);

}  // namespace tb
