#pragma once
// What assistive technology learns of the hall of fame: its list box is a list of every entry
// (not only the 25 rows in view), each read like "1, jan, level 12, 3-12-2026": rank, name,
// level and date as the columns show them; the entry the keys read is the focused one.
#include <QString>

class QWidget;

namespace quintor {

class HallOfFameWindow;

// The interface of the ranking box; the window installs it before it builds its controls.
void installHallOfFameAccessibility();

// Entry `item` (from 0) as it is read.
QString rankingEntryWords(const HallOfFameWindow& form, int item);
// The list shows other entries (a ranking loaded).
void rankingChanged(QWidget* box);
// The keys went to entry `item`.
void rankingEntryFocused(QWidget* box, int item);

}  // namespace quintor
