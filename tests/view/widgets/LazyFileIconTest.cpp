#include "view/widgets/LazyFileIcon.h"

#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Dazorez;
using Dazorez::Testing::TempDir;

namespace {

// A 16 x 16 picture of one colour, written as a PNG file.
QString writePicture(const TempDir& dir, const std::string& name, QColor colour, QSize size = QSize(16, 16))
{
    const QString path = QString::fromStdString(dir.file(name));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

QRgb centreOf(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

// Made at start-up, drawn much later: the file is read when the icon is first drawn, so the
// picture drawn is the file's content then, not when the icon was made.
TEST(LazyFileIcon, ReadsTheFileWhenFirstDrawn)
{
    TempDir dir;
    const QString path = writePicture(dir, "icon.png", Qt::red);
    const QIcon icon = lazyFileIcon(path);
    const QIcon copy = icon;

    writePicture(dir, "icon.png", Qt::blue);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(Qt::blue).rgb(), centreOf(icon.pixmap(QSize(16, 16))));

    // Read once: a copy made before the first drawing shows what was read then.
    writePicture(dir, "icon.png", Qt::green);
    EXPECT_EQ(QColor(Qt::blue).rgb(), centreOf(copy.pixmap(QSize(16, 16))));
}

// Once read it answers as the icon of the same file made at once: sizes, pixmaps, a painted
// button.
TEST(LazyFileIcon, AnswersAsTheFilesIcon)
{
    TempDir dir;
    const QString path = writePicture(dir, "wide.png", QColor(10, 200, 30), QSize(40, 16));
    const QIcon lazy = lazyFileIcon(path);
    const QIcon eager(path);

    EXPECT_EQ(eager.availableSizes(), lazy.availableSizes());
    for (const QSize& asked : {QSize(16, 16), QSize(40, 16), QSize(80, 32), QSize(20, 20)}) {
        EXPECT_EQ(eager.actualSize(asked), lazy.actualSize(asked)) << asked.width() << "x" << asked.height();
        EXPECT_EQ(eager.pixmap(asked).toImage(), lazy.pixmap(asked).toImage()) << asked.width() << "x" << asked.height();
        EXPECT_EQ(eager.pixmap(asked, QIcon::Disabled).toImage(), lazy.pixmap(asked, QIcon::Disabled).toImage());
    }

    QToolButton withEager;
    withEager.setIconSize(QSize(40, 16));
    withEager.setIcon(eager);
    QToolButton withLazy;
    withLazy.setIconSize(QSize(40, 16));
    withLazy.setIcon(lazy);
    EXPECT_EQ(withEager.sizeHint(), withLazy.sizeHint());
    withEager.resize(withEager.sizeHint());
    withLazy.resize(withEager.sizeHint());
    EXPECT_EQ(withEager.grab().toImage(), withLazy.grab().toImage());

    QImage painted(50, 20, QImage::Format_ARGB32);
    painted.fill(Qt::white);
    QImage paintedLazy = painted;
    {
        QPainter painter(&painted);
        eager.paint(&painter, QRect(0, 0, 50, 20));
        QPainter lazyPainter(&paintedLazy);
        lazy.paint(&lazyPainter, QRect(0, 0, 50, 20));
    }
    EXPECT_EQ(painted, paintedLazy);
}

// Null or not as QIcon(path) is, before and after the file is read, whether the file holds a
// picture, holds none or is missing; an empty path gives the null icon.
TEST(LazyFileIcon, IsNullAsTheFilesIcon)
{
    TempDir dir;
    const QString text = QString::fromStdString(dir.file("notes.png"));
    Dazorez::Testing::writeFile(text.toStdString(), "not a picture");
    const QString paths[] = {text, QString::fromStdString(dir.file("missing.png")),
                             writePicture(dir, "ok.png", Qt::black), QString()};
    for (const QString& path : paths) {
        const QIcon eager(path);
        const QIcon lazy = lazyFileIcon(path);
        EXPECT_EQ(eager.isNull(), lazy.isNull()) << path.toStdString();
        EXPECT_EQ(eager.pixmap(QSize(16, 16)).isNull(), lazy.pixmap(QSize(16, 16)).isNull()) << path.toStdString();
        EXPECT_EQ(eager.isNull(), lazy.isNull()) << path.toStdString();
    }
    EXPECT_FALSE(lazyFileIcon(paths[2]).isNull());
    EXPECT_TRUE(lazyFileIcon(QString()).isNull());
}

// A relative path names the file in the working folder of the moment the icon is made, as for
// QIcon(path): the program's icons stay found whatever folder is current when they are drawn.
TEST(LazyFileIcon, KeepsTheFolderCurrentWhenMade)
{
    TempDir dir;
    writePicture(dir, "here.png", Qt::red);
    QIcon icon;
    {
        Dazorez::Testing::ScopedCurrentDir inside(dir.path());
        icon = lazyFileIcon(QStringLiteral("here.png"));
    }
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(Qt::red).rgb(), centreOf(icon.pixmap(QSize(16, 16))));
}
