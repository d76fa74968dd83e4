#include "ChartPainting.h"
#include "ChartTestData.h"

#include "model/gui/QwtDataRangeWrapper.h"
#include "model/gui/QwtQuotationData.h"
#include "view/charts/LineItem.h"

#include <memory>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

class RecordingLine : public LineItem
{
public:
    mutable std::vector<std::pair<int, int>> curves;
    int changes = 0;

    void itemChanged() override
    {
        ++changes;
        LineItem::itemChanged();
    }

protected:
    void drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap, int from,
                   int to) const override
    {
        curves.emplace_back(from, to);
        LineItem::drawCurve(painter, style, xMap, yMap, from, to);
    }
};

// Points 0 … 29 on the columns 10, 20 … 300, all on row 100.
const QwtScaleMap xMap = scaleMap(-1, 19, 0, 200);
const QwtScaleMap yMap = scaleMap(0, 100, 200, 0);

// The columns of row 100 drawn in the given colour.
std::vector<int> columnsOf(const QImage& image, const QColor& colour)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (pixelIs(image, x, 100, colour))
            columns.push_back(x);
    }
    return columns;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

} // namespace

TEST(LineItemTest, OnlyARangeWrapperReachingItsLastBarGetsTheTranslucentSegment)
{
    const QColor grey40 = overWhite(0, 0, 0, 102 / 255.0);
    const auto thirty = std::make_shared<OffsetSeries>(30, 0, 50.0f);
    std::fill(&thirty->at(0), &thirty->at(0) + 30, 50.0f);
    struct Case
    {
        const char* name;
        std::shared_ptr<QwtData> data;
        bool session;
        std::vector<int> black, grey;
    } cases[] = {
        // 29 segments from column 10 to 300; the 29th (290 … 300) at alpha 0.4.
        {"range wrapper, session", std::make_shared<QwtDataRangeWrapper>(thirty), true, range(10, 290),
         range(291, 300)},
        {"range wrapper, no session", std::make_shared<QwtDataRangeWrapper>(thirty), false, range(10, 300), {}},
        {"quotations, session", std::make_shared<QwtQuotationData>(flatQuotations(30)), true, range(10, 300), {}},
        {"one point, session", std::make_shared<QwtDataRangeWrapper>(series({50})), true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineItem line;
        line.setData(*c.data);
        line.setSessionQuotation(c.session);
        Canvas canvas(320, 200);
        line.draw(canvas.painter.get(), scaleMap(-1, 29, 0, 300), yMap, QRectF());
        const QImage& image = canvas.finished();
        EXPECT_EQ(columnsOf(image, Qt::black), c.black);
        EXPECT_EQ(columnsOf(image, grey40), c.grey);
    }
}

TEST(LineItemTest, DrawsTheIndexesBetweenFromAndTo)
{
    const struct
    {
        int from, to, drawnFrom, drawnTo;
    } cases[] = {{5, 2, 2, 5}, {0, -1, 0, 29}, {-3, 40, 0, 29}, {7, 7, 7, 7}};
    for (const auto& c : cases) {
        RecordingLine line;
        line.setData(QwtDataRangeWrapper(std::make_shared<OffsetSeries>(30, 0)));
        Canvas canvas;
        line.draw(canvas.painter.get(), xMap, yMap, c.from, c.to);
        ASSERT_EQ(line.curves.size(), 1u);
        EXPECT_EQ(line.curves[0], std::make_pair(c.drawnFrom, c.drawnTo)) << c.from << " " << c.to;
    }
    RecordingLine empty;
    Canvas canvas;
    empty.draw(canvas.painter.get(), xMap, yMap, QRectF());
    EXPECT_TRUE(empty.curves.empty());
    EXPECT_EQ(empty.dataSize(), 0);
    EXPECT_EQ(empty.boundingRect(), QRectF(1, 1, -2, -2));
}

TEST(LineItemTest, UnchangedPenOrStyleCausesNoRepaint)
{
    RecordingLine line;
    line.setPen(QPen(Qt::black, 0));
    line.setStyle(LineItem::Lines);
    EXPECT_EQ(line.changes, 0);
    line.setPen(QPen(Qt::black, 2));
    EXPECT_EQ(line.changes, 1);
    line.setPen(QPen(Qt::black, 2));
    EXPECT_EQ(line.changes, 1);
    line.setData(QwtDataRangeWrapper(std::make_shared<OffsetSeries>(3, 0)));
    EXPECT_EQ(line.changes, 2);
    EXPECT_EQ(line.dataSize(), 3);
}
