/*
 * Builds row failures and outcomes as plain values and keeps no state. A failure travels by value
 * into its outcome, where the cause is worked out from its words before they are moved in.
 */
#include "engine/row_failures.h"

#include <system_error>
#include <utility>

#include "engine/encoder_messages.h"

namespace tb {

RowFailure FailureOf(FailureReason reason) {
  return {reason, {}, 0};
}

RowFailure FailureWithWords(FailureReason reason, std::string words) {
  return {reason, std::move(words), 0};
}

RowFailure EncoderMessageFailure(std::string_view message) {
  return {FailureReason::EncoderMessage, std::string(message), 0};
}

bool IsEncoderMessage(const std::optional<RowFailure>& failure, std::string_view message) {
  return failure && failure->reason == FailureReason::EncoderMessage && failure->message == message;
}

// The abnormal end is tested first and its exit code dropped, so exitCode stays 0; a normal end
// with code 1 gives EncoderFailed with 1.
RowFailure EncoderEndFailure(const platform::ChildProcess& ended) {
  if (ended.endedAbnormally) return FailureOf(FailureReason::EncoderEndedUnexpectedly);
  return {FailureReason::EncoderFailed, {}, ended.exitCode};
}

FailureWords SystemWords(const std::exception& error) {
  // what() may include paths, the code's message does not; any other exception leaves withoutNames
  // empty.
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  return {{error.what()}, system ? system->code().message() : std::string()};
}

RowOutcome OutcomeOf(RowOutcomeKind kind, RowFinding finding) {
  RowOutcome outcome;
  outcome.kind = kind;
  outcome.finding = finding;
  return outcome;
}

RowOutcome FailedOutcome(RowFailure failure, FailureWords words) {
  RowOutcome outcome = OutcomeOf(RowOutcomeKind::Failed);
  // A known message is the pattern found, never a name.
  const std::string_view message =
      failure.reason == FailureReason::EncoderMessage ? failure.message : std::string_view();
  // Must precede the moves below, as message views failure's own string.
  outcome.cause = CauseIn(words.withoutNames + "\n" + std::string(message));
  outcome.failure = std::move(failure);
  outcome.reasonLines = std::move(words.lines);
  return outcome;
}

}  // namespace tb
