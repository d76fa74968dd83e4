#pragma once

class QWidget;

namespace Dazorez {

// A row of buttons (and a field or two) that a form places side by side by hand, each one's edge
// under the next one's, with room for texts in the forms' own font. In a larger font chosen in
// the settings, each button whose text does not fit the room the next widget leaves it grows by
// what it lacks, the widgets after it move along by as much, and the row's widget widens to hold
// them all. Hidden widgets stay where they are. Nothing changes where every text fits.
void fitButtonRowToTexts(QWidget& row);

} // namespace Dazorez
