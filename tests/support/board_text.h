#pragma once
// Boards and patterns drawn as text, for tests of every layer.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "learn/knowledge.h"
#include "tests/support/printers.h"

namespace quintor::test {

// Nine rows joined by '/', row 0 first, column A first in a row: '.' empty, 'R' red, 'B' blue.
// Anything else is a fault of the test and throws std::invalid_argument.
Board boardFrom(std::string_view rows);

Board boardOf(std::initializer_list<Cell> red, std::initializer_list<Cell> blue);

// A pattern drawn as the rows of its box: '.' must be empty, 'K' the key cell (must be empty),
// 'B' a stone, 'R' red, '-' any. Cells outside the box are "any"; the counts are made here.
ErrorPattern makePattern(const std::vector<std::string>& rows, unsigned level);

void addPatterns(KnowledgeTable& table, std::initializer_list<ErrorPattern> patterns);

// A pattern whose words are all different and carry the given level (not a drawable pattern:
// for the files and the table's bookkeeping).
ErrorPattern samplePattern(std::uint32_t seed, unsigned level = 1);
// Patterns 1..count of sample patterns, pattern n of level n.
void fillTable(KnowledgeTable& table, int count);

}  // namespace quintor::test
