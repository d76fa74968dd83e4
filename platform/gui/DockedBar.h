#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

namespace Dazorez {

// Keeps a top-level window of ours docked to the top edge of the primary screen, full width, as a
// desktop toolbar: the window is a frameless tool window that stays on top, placed on the
// screen's top strip, and moved with the strip when the screen's geometry changes. Where the
// window manager honours it (X11 with _NET_WM_STRUT_PARTIAL), the strip is reserved, so that
// maximised windows start below it; elsewhere the window simply stands over the strip.
// GUI thread only.
class DockedBar : public QObject
{
    Q_OBJECT
public:
    // The flags the docked window is to be created with.
    static Qt::WindowFlags windowFlags();

    // The docking layer of window, which it belongs to; the window must not be shown yet.
    explicit DockedBar(QWidget* window);
    ~DockedBar() override;

    // Asks the desktop for a strip of its own; false (and the line DockedBarRegistrationFailed in
    // the log) where it cannot give one. The window is placed all the same.
    bool registerBar();
    bool isReserved() const { return _Reserved; }

    // Puts the window on the top strip of the primary screen, height pixels high, and reserves
    // that strip when registered.
    void place(int height);
    // Gives the strip back to the other windows; the window stays where it is.
    void removeBar();

    QRect screenGeometry() const { return _Screen; }
    // What a change of the primary screen's geometry delivers (and how tests move the screen):
    // remembers the new geometry and tells the owner to place itself again.
    void screenGeometryChanged(const QRect& geometry);

signals:
    // The strip moved: the owner calls place() again with its height.
    void positionChanged();

private:
    void followPrimaryScreen(QScreen* screen);
    bool windowManagerReservesStrips() const;
    void writeStruts(const QRect& bar);
    void eraseStruts();

    QWidget* _Window;
    QRect _Screen;
    bool _Reserved = false;
    bool _StrutsWritten = false;
    QMetaObject::Connection _ScreenConnection;
};

} // namespace Dazorez
