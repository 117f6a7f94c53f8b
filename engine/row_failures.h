#pragma once
// The failures a row comes to, and its outcomes, as the engine makes them: each failed outcome
// also carries what its words tell (its cause).

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/row_outcome.h"
#include "platform/processes.h"

namespace tb {

// An output of this size or less is no conversion.
inline constexpr std::int64_t kSmallestOutput = 5000;

// A failure that its code says all of.
RowFailure FailureOf(FailureReason reason);
// A failure with the encoder's or the system's own words.
RowFailure FailureWithWords(FailureReason reason, std::string words);
// The encoder's message that ends the row (one of the known errors).
RowFailure EncoderMessageFailure(std::string_view message);
// Whether there is a failure and it is that message of the encoder's.
bool IsEncoderMessage(const std::optional<RowFailure>& failure, std::string_view message);
// How an encoder that ended by itself failed: with an exit code other than 0, or abnormally.
RowFailure EncoderEndFailure(const platform::ChildProcess& ended);

// The encoder's or the system's words for a failure: the lines shown, names and all, and the same
// words without any file name, which alone are read for what they tell (a file may be named "No
// space left on device").
struct FailureWords {
  std::vector<std::string> lines;
  std::string withoutNames;
};
// The system's words for an error: its whole message, and without names what the system said.
FailureWords SystemWords(const std::exception& error);

RowOutcome OutcomeOf(RowOutcomeKind kind, RowFinding finding = RowFinding::None);
// A failed outcome, with the encoder's or the system's words where there are any, and what
// they, with the encoder's known message where that is the failure, tell.
RowOutcome FailedOutcome(RowFailure failure, FailureWords words = {});

}  // namespace tb
