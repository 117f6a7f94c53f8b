#include "engine/row_failures.h"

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

RowFailure EncoderEndFailure(const platform::ChildProcess& ended) {
  if (ended.endedAbnormally) return FailureOf(FailureReason::EncoderEndedUnexpectedly);
  return {FailureReason::EncoderFailed, {}, ended.exitCode};
}

RowOutcome OutcomeOf(RowOutcomeKind kind, RowFinding finding) {
  RowOutcome outcome;
  outcome.kind = kind;
  outcome.finding = finding;
  return outcome;
}

RowOutcome FailedOutcome(RowFailure failure, std::string reason) {
  RowOutcome outcome = OutcomeOf(RowOutcomeKind::Failed);
  outcome.cause = CauseIn(reason + "\n" + failure.message);
  outcome.failure = std::move(failure);
  outcome.reason = std::move(reason);
  return outcome;
}

}  // namespace tb
