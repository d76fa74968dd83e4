#include "platform/gui/DockedBar.h"

#include "platform/DockedBarPlacement.h"
#include "utilities/LogManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Dazorez {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit items of a window's property; empty when the window has no such property.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type)
{
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

Qt::WindowFlags DockedBar::windowFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

DockedBar::DockedBar(QWidget* window)
    : QObject(window)
    , _Window(window)
{
    if ((_Window->windowFlags() & windowFlags()) != windowFlags())
        _Window->setWindowFlags(_Window->windowFlags() | windowFlags());
    // Window managers keep dock windows out of the task bar and the window cycle, on every
    // desktop, and honour their struts.
    _Window->setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    followPrimaryScreen(QGuiApplication::primaryScreen());
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        followPrimaryScreen(screen);
        if (screen)
            screenGeometryChanged(screen->geometry());
    });
}

DockedBar::~DockedBar() = default;

bool DockedBar::registerBar()
{
    _Reserved = windowManagerReservesStrips();
    if (!_Reserved)
        LogManager::instance()->log(DockedBarRegistrationFailed);
    return _Reserved;
}

void DockedBar::place(int height)
{
    const QRect bar = dockedBarGeometry(_Screen, height);
    _Window->setGeometry(bar);
    if (_Reserved)
        writeStruts(bar);
}

void DockedBar::removeBar()
{
    eraseStruts();
    _Reserved = false;
}

void DockedBar::screenGeometryChanged(const QRect& geometry)
{
    _Screen = geometry;
    emit positionChanged();
}

void DockedBar::followPrimaryScreen(QScreen* screen)
{
    disconnect(_ScreenConnection);
    if (!screen)
        return;
    _Screen = screen->geometry();
    _ScreenConnection = connect(screen, &QScreen::geometryChanged, this, &DockedBar::screenGeometryChanged);
}

bool DockedBar::windowManagerReservesStrips() const
{
    if (!QX11Info::isPlatformX11())
        return false;
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    // Without a window manager that says it is there, nobody would read the struts.
    if (property32(connection, root, internAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty())
        return false;
    const std::vector<std::uint32_t> supported =
        property32(connection, root, internAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const xcb_atom_t partial = internAtom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = internAtom(connection, "_NET_WM_STRUT");
    return std::any_of(supported.begin(), supported.end(),
                       [&](std::uint32_t atom) { return atom == partial || atom == plain; });
}

void DockedBar::writeStruts(const QRect& bar)
{
    xcb_connection_t* connection = QX11Info::connection();
    const auto window = static_cast<xcb_window_t>(_Window->winId());
    const std::array<unsigned int, 12> partial = topStrutPartial(bar, _Window->devicePixelRatioF());
    std::uint32_t values[12];
    std::copy(partial.begin(), partial.end(), values);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, internAtom(connection, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, values);
    // Older window managers know only the four plain edges.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, internAtom(connection, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, values);
    xcb_flush(connection);
    _StrutsWritten = true;
}

void DockedBar::eraseStruts()
{
    if (!_StrutsWritten)
        return;
    _StrutsWritten = false;
    if (!QX11Info::isPlatformX11() || !_Window->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t* connection = QX11Info::connection();
    const auto window = static_cast<xcb_window_t>(_Window->winId());
    xcb_delete_property(connection, window, internAtom(connection, "_NET_WM_STRUT_PARTIAL"));
    xcb_delete_property(connection, window, internAtom(connection, "_NET_WM_STRUT"));
    xcb_flush(connection);
}

} // namespace Dazorez
