#include "view/widgets/DazorezBar.h"

#include "model/Workspace.h"

#include <QGuiApplication>
#include <QScreen>

namespace Dazorez {

DazorezBar::DazorezBar(int height)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DazorezBar"));
    setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen.left(), screen.top(), screen.width(), height);
    setFixedHeight(height);
    loadInstruments();
}

DazorezBar::~DazorezBar() = default;

void DazorezBar::loadInstruments()
{
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    _SetType = workspace->hasParam("dazorezbar_set_type") ? workspace->getParam<std::string>("dazorezbar_set_type")
                                                          : std::string();
    _SetName = workspace->hasParam("dazorezbar_set_name") ? workspace->getParam<std::string>("dazorezbar_set_name")
                                                          : std::string();
    if (_SetName.empty())
        _SetName = "#default";
}

} // namespace Dazorez
