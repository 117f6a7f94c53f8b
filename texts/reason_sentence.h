#pragma once
// Why a row failed, in a sentence its user understands, ahead of the encoder's or the system's
// own words for whoever wants them.

#include <string>
#include <vector>

#include "engine/row_outcome.h"

namespace tb {

// "The file holds sound only: there is no picture to convert", "The drive is full", ...; empty
// for a row that did not fail.
std::string ReasonSentence(const RowOutcome& outcome);
// The sentence, then on lines of their own the words there are for it (ReasonLines), if any; for
// the command line's report, which shows each line on its own.
std::vector<std::string> ExplainedReasonLines(const RowOutcome& outcome);
// The same lines, one text: for the row's tooltip.
std::string ExplainedReasonText(const RowOutcome& outcome);

}  // namespace tb
