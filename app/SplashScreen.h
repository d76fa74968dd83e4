#pragma once

#include <QSplashScreen>

namespace Dazorez {

// The start-up window: the splash picture, the program's version in a fixed place on it, and the
// message of the current start-up step.
class SplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    SplashScreen();
    ~SplashScreen() override;

    static QString versionText();
    // The version text ends at this x and stands on this base line, in picture pixels.
    static constexpr int versionRight = 490;
    static constexpr int versionBaseLine = 220;

protected:
    void drawContents(QPainter* painter) override;
};

} // namespace Dazorez
