#pragma once

class QMovie;
class QWidget;

namespace Dazorez {

// Runs the movie while the widget that shows it is on screen and stops it while the widget is
// hidden, by itself or with the window or page around it: a throbber kept for its next use would
// otherwise read and draw its frames all the time the program runs.
void playWhileShown(QMovie& movie, QWidget& widget);

} // namespace Dazorez
