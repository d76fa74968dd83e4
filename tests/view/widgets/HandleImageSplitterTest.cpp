#include "view/widgets/HandleImageSplitter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSplitterHandle>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// A 30 × 4 grip, each column a colour of its own, so that a shifted or stretched copy shows.
QImage grip()
{
    QImage image(30, 4, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, qRgb(8 * x, 255 - 8 * x, 60 * y));
    return image;
}

// The columns of a handle's picture that differ from its left-most column.
std::pair<int, int> paintedColumns(const QImage& picture)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != picture.pixel(0, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

} // namespace

TEST(HandleImageSplitterTest, EachHandleShowsTheImageCentredAndNothingElse)
{
    TempDir dir;
    const QString file = QString::fromStdString(dir.file("grip.png"));
    ASSERT_TRUE(grip().save(file));

    for (const int width : {4, 8}) {
        HandleImageSplitter splitter;
        splitter.setOrientation(Qt::Vertical);
        splitter.setHandleImage(file);
        splitter.setHandleWidth(width);
        splitter.addWidget(new QLabel("A"));
        splitter.addWidget(new QLabel("B"));
        splitter.resize(200, 120);
        splitter.show();
        QSplitterHandle* handle = splitter.handle(1);
        ASSERT_EQ(QSize(200, width), handle->size());
        const QImage picture = handle->grab().toImage().convertToFormat(QImage::Format_RGB32);

        // At its own size, in the middle of the handle.
        const int left = (200 - 30) / 2;
        const int top = (width - 4) / 2;
        EXPECT_EQ(std::make_pair(left, left + 29), paintedColumns(picture)) << "handle " << width;
        EXPECT_EQ(grip(), picture.copy(left, top, 30, 4)) << "handle " << width;
        // Nothing but the image: the rest is the splitter's own background.
        EXPECT_EQ(splitter.palette().color(QPalette::Window).rgb(), picture.pixel(0, 0));
        EXPECT_EQ(splitter.palette().color(QPalette::Window).rgb(), picture.pixel(199, width - 1));
    }
}

TEST(HandleImageSplitterTest, WithoutAnImageHandlesStayEmpty)
{
    HandleImageSplitter splitter;
    splitter.setHandleWidth(6);
    splitter.addWidget(new QLabel("A"));
    splitter.addWidget(new QLabel("B"));
    splitter.resize(120, 200);
    splitter.show();
    EXPECT_TRUE(splitter.handleImage().isEmpty());
    EXPECT_EQ(std::make_pair(-1, -1), paintedColumns(splitter.handle(1)->grab().toImage()));
}
