#pragma once

class QDateEdit;

namespace Dazorez {

// Lets a date be typed into the field as it reads, section by section.
//
// A click or a tab into a date field leaves the text cursor in a section without selecting it:
// digits typed there are refused, as the section is full. Selecting the section entered lets the
// digits replace it, each full section passing on to the next. With the whole text selected (after
// Ctrl+A), the first key typed starts again at the first section, so that the date typed replaces
// the one shown instead of being refused.
//
// A separator typed after a full section would move on once more (the edit has already selected
// the next section), so that "15-12-2026" put 12 into the year: it is taken as the end of the
// section typed, whichever of "-", ".", "/" or a space it is. After a section the edit has left
// already it does nothing; after a shorter one ("5-6-2024") it moves on to the next.
void typeDateBySections(QDateEdit& edit);

} // namespace Dazorez
