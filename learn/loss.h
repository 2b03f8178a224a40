#pragma once
// The loss record: the defence patterns the computer has played on since its last move of
// another kind, collected in board coordinates as the raw material of a new error pattern.
#include "learn/lookup.h"

namespace quintor {

struct LossRecord {
    CodeGrid grid;  // 3 where nothing is known
    BoxHeader header;
};

void resetLossRecord(LossRecord& record);
// Grows the box to cover (x1, y1)-(x2, y2); x1 <= x2 and y1 <= y2.
void extendLossBox(LossRecord& record, int x1, int y1, int x2, int y2);
// Copies a defending pattern, as the lookup answers it (PatternLookup::defence and ::match),
// into the record.
void mergeMatchedPattern(LossRecord& record, const PatternView& view, const MatchResult& match);

}  // namespace quintor
