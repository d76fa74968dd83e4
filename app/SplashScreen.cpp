#include "app/SplashScreen.h"

#include "utilities/Version.h"

#include <QFontMetrics>
#include <QPainter>

namespace Dazorez {

SplashScreen::SplashScreen() : QSplashScreen(QPixmap()) {}

SplashScreen::~SplashScreen() = default;

QString SplashScreen::versionText()
{
    return QStringLiteral("Wersja: %1").arg(QLatin1String(programBuild));
}

void SplashScreen::drawContents(QPainter* painter)
{
    painter->save();
    const QString text = versionText();
    const int width = QFontMetrics(painter->font()).horizontalAdvance(text);
    painter->drawText(QPoint(versionRight - width, versionBaseLine), text);
    painter->restore();
    // The step's message comes last, so it is drawn over the version where the two meet.
    QSplashScreen::drawContents(painter);
}

} // namespace Dazorez
