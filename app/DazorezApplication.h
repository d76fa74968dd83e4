#pragma once

#include <QApplication>

namespace Dazorez {

// The program's application object: runs the start-up routine, in which the whole program runs,
// and keeps an exception that escapes an event handler from ending the program.
class DazorezApplication : public QApplication
{
    Q_OBJECT
public:
    DazorezApplication(int& argc, char** argv);
    ~DazorezApplication() override;

    // The start-up routine; its result is the process's exit code.
    int runApplication();

    bool notify(QObject* receiver, QEvent* event) override;
    // The dispatch notify() runs, reachable from any QApplication: QApplication's own dispatch,
    // with an escaping exception reported and the event counted as not handled.
    static bool guardedNotify(QObject* receiver, QEvent* event);

    // Makes the image formats the program shows (GIF, JPEG) ready before the first picture.
    static void loadImagePlugins();
};

} // namespace Dazorez
