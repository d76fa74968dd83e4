#include "app/SplashScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

using namespace Dazorez;

namespace {

// The box around the dark pixels of an image that is white elsewhere.
QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage render(int pixelSize, const QString& message = QString(), const QColor& colour = Qt::black,
             int height = 300)
{
    QPixmap picture(520, height);
    picture.fill(Qt::white);
    SplashScreen splash;
    QFont font = splash.font();
    font.setPixelSize(pixelSize);
    splash.setFont(font);
    QPalette palette = splash.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    splash.setPalette(palette);
    splash.setPixmap(picture);
    if (!message.isEmpty())
        splash.showMessage(message, Qt::AlignRight | Qt::AlignVCenter, colour);
    return splash.grab().toImage();
}

} // namespace

TEST(SplashScreen, VersionTextEndsAt490OnBaseLine220WhateverTheFont)
{
    EXPECT_EQ("Wersja: 0.9.4.343", SplashScreen::versionText());
    for (int pixelSize : {9, 11, 20}) {
        const QImage image = render(pixelSize);
        const QRect ink = inkBox(image, image.rect());
        ASSERT_FALSE(ink.isEmpty()) << pixelSize;
        // Right-aligned against x = 490 (the last glyph's side bearing leaves at most a pixel or two).
        EXPECT_LE(ink.right(), 490) << pixelSize;
        EXPECT_GE(ink.right(), 486) << pixelSize;
        // Capitals and digits stand on y = 220; only the descender of "j" goes below it.
        EXPECT_LT(ink.top(), 220) << pixelSize;
        const QRect aboveBaseLine = inkBox(image, QRect(0, 0, image.width(), 220));
        EXPECT_EQ(219, aboveBaseLine.bottom()) << pixelSize;
    }
}

TEST(SplashScreen, MessageIsDrawnOverTheVersionText)
{
    // White full blocks centred on the version text's line (the picture's middle is y = 215)
    // hide it only when the message is painted after it.
    const int height = 430;
    const QRect versionArea(300, 195, 200, 35);
    ASSERT_FALSE(inkBox(render(20, QString(), Qt::black, height), versionArea).isEmpty());
    const QImage covered = render(20, QString(40, QChar(0x2588)), Qt::white, height);
    EXPECT_TRUE(inkBox(covered, versionArea).isEmpty());
}

TEST(SplashScreen, StartsWithoutPictureAndWithTheBaseSplashFlags)
{
    SplashScreen splash;
    EXPECT_TRUE(splash.pixmap().isNull());
    EXPECT_TRUE(splash.windowFlags() & Qt::SplashScreen);
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
}
