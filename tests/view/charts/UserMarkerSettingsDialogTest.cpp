// The drawings' settings windows on drawings of a plain plot: their forms, the colour palette,
// loading a drawing and what each control writes to it.

#include "ChartDatabase.h"
#include "ChartTestData.h"
#include "../FormCheck.h"

#include "model/QuotationData.h"
#include "view/charts/usermarkers/DrawingTools.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"

#include <qwt_plot.h>

#include <QKeyEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using Dazorez::Testing::expectFormItems;

namespace {

// A note stores itself through the database; the icons are read beside the data folder.
struct Setting : test::DatabaseFirst, test::InImagesFolder
{
};

std::shared_ptr<QuotationData> bars()
{
    auto data = test::flatQuotations(50);
    data->extendDates(5, QuotationData::Daily);
    return data;
}

// A drawing attached to a plot, placed and held by its point 0 as the chart leaves it.
template <class Marker>
std::unique_ptr<Marker> placed(QwtPlot& plot, MarkerParametersPtr map = std::make_shared<MarkerParameters>())
{
    auto marker = std::make_unique<Marker>(bars(), map);
    marker->attach(&plot);
    marker->plotItem()->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    marker->moveActiveCtrlPoint(QPointF(10, 30));
    marker->selectCtrlPoint(0);
    marker->moveActiveCtrlPoint(QPointF(10, 30));
    return marker;
}

struct Palette
{
    const char* variant;
    QColor colours[8];
};

const Palette A = {"A",
                   {{255, 0, 0}, {255, 128, 0}, {204, 204, 0}, {0, 204, 0}, {68, 68, 255}, {208, 0, 208},
                    {128, 128, 128}, {0, 0, 0}}};
const Palette B = {"B",
                   {{255, 0, 0}, {255, 128, 0}, {221, 221, 0}, {0, 221, 0}, {68, 68, 255}, {208, 0, 208},
                    {128, 128, 128}, {0, 0, 0}}};
const Palette C = {"C",
                   {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}, {160, 0, 160},
                    {128, 128, 128}, {0, 0, 0}}};

QPushButton* paletteButton(QWidget& dialog, int n)
{
    return dialog.findChild<QPushButton*>(QString("c%1PushButton").arg(n));
}

void expectPalette(QWidget& dialog, const Palette& palette)
{
    SCOPED_TRACE(std::string("variant ") + palette.variant);
    auto* holder = dialog.findChild<QWidget*>("selectColorWidget");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->maximumWidth(), 152);
    EXPECT_EQ(dialog.findChild<QWidget*>("widget_3")->minimumWidth(), 160);
    EXPECT_EQ(dialog.findChild<QWidget*>("widget_3")->maximumWidth(), 220);
    for (int n = 1; n <= 8; ++n) {
        QPushButton* button = paletteButton(dialog, n);
        ASSERT_NE(button, nullptr) << n;
        EXPECT_EQ(button->parentWidget(), holder);
        const QColor colour = palette.colours[n - 1];
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
                EXPECT_EQ(button->palette().color(group, role), colour) << n << " " << group << " " << role;
        const QString sheet =
            n == 1 ? "QPushButton:checked { border:2px solid #000; } QPushButton { border:1px solid #000; "
                     "background-color: #f00;}"
                   : QString("QPushButton:checked { border:2px solid #000; } QPushButton { border:1px solid #000; "
                             "background-color:%1 }")
                         .arg(colour.name());
        EXPECT_EQ(button->styleSheet(), sheet) << n;
        EXPECT_EQ(button->minimumSize(), QSize(20, 20));
        EXPECT_EQ(button->maximumSize(), QSize(20, 20));
        EXPECT_TRUE(button->isCheckable());
        EXPECT_TRUE(button->autoExclusive());
        EXPECT_TRUE(button->isFlat());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_EQ(button->isChecked(), n == 1);
        EXPECT_TRUE(button->text().isEmpty());
    }
}

int checkedButton(QWidget& dialog)
{
    for (int n = 1; n <= 8; ++n)
        if (paletteButton(dialog, n)->isChecked())
            return n;
    return 0;
}

// ----- forms -----

TEST(DrawingSettingsForms, EachWindowsTitleSizeTextsAndPalette)
{
    const Setting setting;
    {
        NoteSettingsDialog dialog(nullptr, Qt::Tool);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Ustawienia notatki"));
        EXPECT_EQ(dialog.size(), QSize(396, 130));
        EXPECT_EQ(dialog.maximumHeight(), 130);
        EXPECT_FALSE(dialog.isSizeGripEnabled());
        expectFormItems(dialog, {{"label_2", "QLabel", "Wielkość czcionki:"},
                                 {"label", "QLabel", "Podaj tekst notatki:"},
                                 {"multilineCheckBox", "QCheckBox", "Wiele linii"},
                                 {"backgroundCheckBox", "QCheckBox", "Tło"},
                                 {"borderCheckBox", "QCheckBox", "Obramowanie"},
                                 {"boldPushButton", "QPushButton", ""},
                                 {"italicPushButton", "QPushButton", ""},
                                 {"underlinePushButton", "QPushButton", ""},
                                 {"clearPushButton", "QPushButton", ""},
                                 {"noteTextEdit", "QTextEdit", nullptr},
                                 {"fontSizeSpinBox", "QSpinBox", nullptr}});
        EXPECT_EQ(dialog.fontSizeSpinBox->minimum(), 8);
        EXPECT_EQ(dialog.fontSizeSpinBox->maximum(), 48);
        EXPECT_EQ(dialog.fontSizeSpinBox->value(), 8);
        EXPECT_EQ(dialog.noteTextEdit->maximumHeight(), 64);
        EXPECT_EQ(dialog.noteTextEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(dialog.clearPushButton->styleSheet(), "border: none;");
        EXPECT_FALSE(dialog.boldPushButton->icon().isNull());
        expectPalette(dialog, A);
    }
    {
        RectangleSettingsDialog dialog(nullptr, Qt::Tool);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Ustawienia prostokąta"));
        EXPECT_EQ(dialog.size(), QSize(438, 40));
        expectFormItems(dialog, {{"label", "QLabel", "Przezroczystość:"},
                                 {"label_2", "QLabel", "%"},
                                 {"showBordersCheckBox", "QCheckBox", "Pokaż krawędzie"},
                                 {"transparencySpinBox", "QSpinBox", nullptr}});
        EXPECT_EQ(dialog.transparencySpinBox->minimum(), 0);
        EXPECT_EQ(dialog.transparencySpinBox->maximum(), 100);
        EXPECT_EQ(dialog.transparencySpinBox->value(), 70);
        EXPECT_TRUE(dialog.showBordersCheckBox->isChecked());
        expectPalette(dialog, C);
    }
    struct Fibonacci
    {
        std::unique_ptr<UserMarkerSettingsDialog> dialog;
        const char* title;
        QSize size;
        bool fixedWidth;
    };
    Fibonacci fibonacci[] = {
        {std::make_unique<FibonacciRetracementSettingsDialog>(nullptr, Qt::Tool), "Ustawienia poziomów Fibonacciego",
         QSize(292, 41), true},
        {std::make_unique<FibonacciTimeZoneSettingsDialog>(nullptr, Qt::Tool),
         "Ustawienia stref czasowych Fibonacciego", QSize(292, 38), false}};
    for (Fibonacci& f : fibonacci) {
        SCOPED_TRACE(f.title);
        EXPECT_EQ(f.dialog->windowTitle(), QString::fromUtf8(f.title));
        EXPECT_EQ(f.dialog->size().height(), f.size.height());
        EXPECT_GE(f.dialog->size().width(), f.size.width());
        EXPECT_EQ(f.dialog->minimumWidth() == f.dialog->maximumWidth(), f.fixedWidth);
        f.dialog->show();
        EXPECT_GE(f.dialog->width(), f.dialog->minimumSizeHint().width()) << "the palette fits";
        f.dialog->hide();
        expectFormItems(*f.dialog, {{"label", "QLabel", "Grubość linii:"}});
        auto* width = f.dialog->findChild<QSpinBox*>("lineWidthSpinBox");
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->minimum(), 1);
        EXPECT_EQ(width->maximum(), 10);
        EXPECT_EQ(width->value(), 1);
        expectPalette(*f.dialog, C);
    }
    struct Line
    {
        std::unique_ptr<UserMarkerSettingsDialog> dialog;
        const char* title;
        QSize size;
        const Palette& palette;
    };
    Line lines[] = {
        {std::make_unique<TrendLineSettingsDialog>(nullptr, Qt::Tool), "Ustawienia linii trendu", QSize(292, 67), B},
        {std::make_unique<VerticalLineSettingsDialog>(nullptr, Qt::Tool), "Ustawienia linii pionowej",
         QSize(292, 67), A},
        {std::make_unique<HorizontalLineSettingsDialog>(nullptr, Qt::Tool), "Ustawienia linii poziomej",
         QSize(292, 93), A}};
    for (Line& l : lines) {
        SCOPED_TRACE(l.title);
        EXPECT_EQ(l.dialog->windowTitle(), QString::fromUtf8(l.title));
        EXPECT_EQ(l.dialog->size(), l.size);
        expectFormItems(*l.dialog, {{"label", "QLabel", "Grubość linii:"},
                                    {"solidPushButton", "QPushButton", ""},
                                    {"dashesPushButton", "QPushButton", ""},
                                    {"dotsPushButton", "QPushButton", ""}});
        for (const char* name : {"solidPushButton", "dashesPushButton", "dotsPushButton"}) {
            auto* button = l.dialog->findChild<QPushButton*>(name);
            EXPECT_EQ(button->iconSize(), QSize(70, 5)) << name;
            EXPECT_FALSE(button->icon().isNull()) << name;
            EXPECT_TRUE(button->autoExclusive() && button->isCheckable() && button->isFlat()) << name;
            EXPECT_EQ(button->isChecked(), std::string(name) == "solidPushButton");
        }
        expectPalette(*l.dialog, l.palette);
    }
    TrendLineSettingsDialog trend(nullptr, Qt::Tool);
    expectFormItems(trend, {{"line", "QFrame", nullptr}, {"line_2", "QFrame", nullptr}});
    struct Toggle
    {
        QPushButton* button;
        const char* tip;
        bool checked, icon;
    };
    const Toggle toggles[] = {{trend.antialiasingPushButton, "Włącz/Wyłącz wygładzanie", true, false},
                              {trend.infinityLeftPushButton, "Nieskończona linia w lewo", false, true},
                              {trend.infinityRightPushButton, "Nieskończona linia w prawo", false, true}};
    for (const Toggle& t : toggles) {
        EXPECT_EQ(t.button->toolTip(), QString::fromUtf8(t.tip));
        EXPECT_EQ(t.button->isChecked(), t.checked) << t.tip;
        EXPECT_EQ(!t.button->icon().isNull(), t.icon) << t.tip;
        EXPECT_FALSE(t.button->autoExclusive());
        EXPECT_EQ(t.button->maximumWidth(), 25);
    }
    HorizontalLineSettingsDialog horizontal(nullptr, Qt::Tool);
    expectFormItems(horizontal, {{"label_2", "QLabel", "Pozycja:"}, {"label_3", "QLabel", "zł"}});
    EXPECT_EQ(horizontal.valueLineEdit->maximumWidth(), 61);
    EXPECT_EQ(horizontal.valueLineEdit->alignment(), Qt::AlignCenter);
}

// ----- the palette -----

TEST(DrawingSettingsPalette, LoadingChecksTheFirstEqualColourOrKeepsTheCheck)
{
    const Setting setting;
    QwtPlot plot;
    TrendLineSettingsDialog dialog(nullptr, Qt::Tool);
    auto line = placed<TrendLine>(plot);
    struct Case
    {
        QColor colour;
        int checked;
    };
    // Variant B: (204, 204, 0) is variant A's yellow and matches nothing.
    const Case cases[] = {{QColor(0, 221, 0), 4}, {QColor(204, 204, 0), 4}, {QColor(0, 0, 0), 8},
                          {QColor(0, 0, 0, 128), 8}, {QColor(255, 0, 0), 1}};
    for (const Case& c : cases) {
        QPen pen = line->pen();
        pen.setColor(c.colour);
        line->setPen(pen);
        dialog.setUserMarker(line.get());
        EXPECT_EQ(checkedButton(dialog), c.checked) << c.colour.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(line->pen().color(), c.colour) << "loading leaves the colour";
    }
    // A still-checked button emits nothing; another one colours the line.
    line->setPen(QPen(QColor(204, 204, 0)));
    dialog.setUserMarker(line.get());
    paletteButton(dialog, 1)->click();
    EXPECT_EQ(line->pen().color(), QColor(204, 204, 0));
    paletteButton(dialog, 3)->click();
    EXPECT_EQ(line->pen().color(), QColor(221, 221, 0));
}

TEST(DrawingSettingsPalette, AColourIsAppliedAgainOnlyWhenTheCheckChanges)
{
    const Setting setting;
    QwtPlot plot;
    VerticalLineSettingsDialog dialog(nullptr, Qt::Tool);
    auto map = std::make_shared<MarkerParameters>();
    auto line = placed<VerticalLine>(plot, map);
    QSignalSpy first(paletteButton(dialog, 1), &QPushButton::toggled);
    dialog.setUserMarker(line.get());
    EXPECT_EQ(first.count(), 0) << "red was checked already";
    EXPECT_TRUE((*map)["pen"].empty()) << "nothing was written";
    line->setLinePen(QPen(QColor(0, 204, 0)));
    map->clear();
    dialog.setUserMarker(line.get());
    EXPECT_EQ(checkedButton(dialog), 4);
    EXPECT_EQ(first.count(), 1);
    EXPECT_FALSE((*map)["pen"].empty()) << "the checked colour went to the line again";

    // No line: a click changes only the check.
    dialog.setUserMarker(nullptr);
    paletteButton(dialog, 8)->click();
    EXPECT_EQ(checkedButton(dialog), 8);
    EXPECT_EQ(line->getLinePen().color(), QColor(0, 204, 0));
}

TEST(DrawingSettingsPalette, WithNoChartKeysGoNowhere)
{
    const Setting setting;
    TrendLineSettingsDialog dialog(nullptr, Qt::Tool);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Escape neither rejects nor closes";
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

// ----- note -----

TEST(NoteSettings, LoadingSetsTheFormAndTheSlotsWriteTheNote)
{
    const Setting setting;
    QwtPlot plot;
    NoteSettingsDialog dialog(nullptr, Qt::Tool);
    auto map = std::make_shared<MarkerParameters>();
    auto note = placed<Note>(plot, map);
    note->setText("<b>x</b>");
    note->setFontSize(12);
    note->setItalic(true);
    note->setBorder(false);
    note->setColor(QColor(68, 68, 255));
    note->setMultiline(true);
    dialog.setUserMarker(note.get());
    EXPECT_EQ(dialog.noteTextEdit->toPlainText(), "<b>x</b>") << "the text stays plain";
    EXPECT_EQ(dialog.fontSizeSpinBox->value(), 12);
    EXPECT_FALSE(dialog.boldPushButton->isChecked());
    EXPECT_TRUE(dialog.italicPushButton->isChecked());
    EXPECT_FALSE(dialog.borderCheckBox->isChecked());
    EXPECT_TRUE(dialog.backgroundCheckBox->isChecked());
    EXPECT_TRUE(dialog.multilineCheckBox->isChecked());
    EXPECT_EQ(checkedButton(dialog), 5);
    EXPECT_EQ(note->getText(), "<b>x</b>");

    dialog.boldPushButton->click();
    dialog.underlinePushButton->click();
    dialog.fontSizeSpinBox->setValue(20);
    dialog.borderCheckBox->click();
    dialog.backgroundCheckBox->click();
    paletteButton(dialog, 2)->click();
    EXPECT_TRUE(note->isBold());
    EXPECT_TRUE(note->isUnderline());
    EXPECT_EQ(note->getFontSize(), 20);
    EXPECT_TRUE(note->hasBorder());
    EXPECT_FALSE(note->hasBackground());
    EXPECT_EQ(note->getColor(), QColor(255, 128, 0));
    // The look goes to the next note too.
    Note next(bars(), map);
    EXPECT_TRUE(next.isBold());
    EXPECT_EQ(next.getColor(), QColor(255, 128, 0));
}

TEST(NoteSettings, SwitchingMultilineOffJoinsTheLines)
{
    const Setting setting;
    QwtPlot plot;
    NoteSettingsDialog dialog(nullptr, Qt::Tool);
    auto note = placed<Note>(plot, nullptr);
    note->setMultiline(true);
    note->setText(QString::fromUtf8("pierwsza\ndruga"));
    dialog.setUserMarker(note.get());
    dialog.multilineCheckBox->click();
    EXPECT_EQ(dialog.noteTextEdit->toPlainText(), "pierwszadruga");
    EXPECT_EQ(note->getText(), "pierwszadruga");
    EXPECT_FALSE(note->isMultiline());
    EXPECT_TRUE(dialog.isHidden() || !dialog.isVisible());
    dialog.setUserMarker(nullptr);
}

TEST(NoteSettings, EnterEndsASingleLineNoteWithoutTheBreak)
{
    const Setting setting;
    QwtPlot plot;
    NoteSettingsDialog dialog(nullptr, Qt::Tool);
    auto note = placed<Note>(plot, nullptr);
    note->setText("abc");
    dialog.setUserMarker(note.get());
    dialog.show();
    dialog.noteTextEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.noteTextEdit, "d");
    EXPECT_EQ(note->getText(), "abcd");
    QTest::keyClick(dialog.noteTextEdit, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.getUserMarker(), nullptr);
    EXPECT_EQ(note->getText(), "abcd");

    // A multiline note takes the break.
    note->setMultiline(true);
    dialog.setUserMarker(note.get());
    dialog.show();
    dialog.noteTextEdit->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog.noteTextEdit, Qt::Key_Return);
    QTest::keyClicks(dialog.noteTextEdit, "e");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(note->getText(), "abcd\ne");
    // Escape does nothing in the note's window.
    QTest::keyClick(dialog.noteTextEdit, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.setUserMarker(nullptr);
}

TEST(NoteSettings, ThePlaceholderIsClearedOnShowAndTheClearButtonEmpties)
{
    const Setting setting;
    QwtPlot plot;
    NoteSettingsDialog dialog(nullptr, Qt::Tool);
    auto note = placed<Note>(plot, nullptr);
    note->setText("Twoja notatka");
    dialog.setUserMarker(note.get());
    dialog.show();
    EXPECT_EQ(dialog.noteTextEdit->toPlainText(), "");
    EXPECT_EQ(note->getText(), "");
    dialog.noteTextEdit->setPlainText("x");
    dialog.setUserMarker(nullptr);
    dialog.clearPushButton->click();
    EXPECT_EQ(dialog.noteTextEdit->toPlainText(), "") << "also with no note";
}

// ----- rectangle -----

TEST(RectangleSettings, TransparencyIsTheColoursAlpha)
{
    const Setting setting;
    QwtPlot plot;
    RectangleSettingsDialog dialog(nullptr, Qt::Tool);
    auto box = placed<Rectangle>(plot);
    struct Load
    {
        QColor colour;
        int shown;
    };
    const Load loads[] = {{QColor(0, 0, 255, 255), 0}, {QColor(0, 0, 255, 0), 100}, {QColor(0, 0, 255, 38), 85}};
    for (const Load& l : loads) {
        box->setColor(l.colour);
        dialog.setUserMarker(box.get());
        EXPECT_EQ(dialog.transparencySpinBox->value(), l.shown) << l.colour.alpha();
        EXPECT_EQ(box->getColor(), l.colour) << "loading writes nothing";
    }
    dialog.transparencySpinBox->setValue(100);
    EXPECT_EQ(box->getColor().alpha(), 0);
    EXPECT_EQ(box->getColor().rgb(), QColor(0, 0, 255).rgb());
    dialog.transparencySpinBox->setValue(0);
    EXPECT_EQ(box->getColor().alpha(), 255);
    dialog.transparencySpinBox->setValue(70);
    dialog.setUserMarker(box.get());
    EXPECT_EQ(dialog.transparencySpinBox->value(), 69) << "(1 - 19661 / 65535) x 100, truncated";

    dialog.transparencySpinBox->setValue(40);
    paletteButton(dialog, 3)->click();
    EXPECT_EQ(box->getColor().rgb(), QColor(255, 255, 0).rgb());
    EXPECT_NEAR(box->getColor().alphaF(), 0.6, 1e-4);

    dialog.showBordersCheckBox->click();
    EXPECT_FALSE(box->hasBorder());
}

// ----- Fibonacci -----

TEST(FibonacciSettings, WidthOutOfRangeIsClampedAndWrittenBack)
{
    const Setting setting;
    QwtPlot plot;
    FibonacciRetracementSettingsDialog retracement(nullptr, Qt::Tool);
    FibonacciTimeZoneSettingsDialog zones(nullptr, Qt::Tool);
    auto levels = placed<FibonacciRetracement>(plot);
    auto zone = placed<FibonacciTimeZone>(plot);
    struct Case
    {
        int width, shown;
    };
    const Case cases[] = {{15, 10}, {0, 1}, {4, 4}};
    for (const Case& c : cases) {
        levels->setLineWidth(c.width);
        retracement.setUserMarker(levels.get());
        EXPECT_EQ(retracement.lineWidthSpinBox->value(), c.shown);
        EXPECT_EQ(levels->getLineWidth(), c.shown) << c.width;
        zone->setLineWidth(c.width);
        zones.setUserMarker(zone.get());
        EXPECT_EQ(zone->getLineWidth(), c.shown) << c.width;
    }
    // Each window takes only its own kind.
    retracement.setUserMarker(zone.get());
    retracement.lineWidthSpinBox->setValue(7);
    EXPECT_EQ(zone->getLineWidth(), 4);
    zones.setUserMarker(zone.get());
    paletteButton(zones, 5)->click();
    EXPECT_EQ(zone->getColor(), QColor(0, 0, 255));
}

// ----- lines -----

TEST(LineSettings, LoadingATrendLineShowsItsPenAndFlags)
{
    const Setting setting;
    QwtPlot plot;
    TrendLineSettingsDialog dialog(nullptr, Qt::Tool);
    auto line = placed<TrendLine>(plot);
    // Before any line nothing is written.
    dialog.dashesPushButton->click();
    dialog.infinityLeftPushButton->click();
    EXPECT_EQ(line->pen().style(), Qt::SolidLine);
    EXPECT_FALSE(line->isInfinityLeft());
    EXPECT_TRUE(dialog.antialiasingPushButton->icon().isNull());
    dialog.infinityLeftPushButton->click();
    dialog.solidPushButton->click();

    line->setPen(QPen(QBrush(QColor(68, 68, 255)), 3, Qt::DashLine));
    line->setAntialiasing(false);
    line->setInfinityLeft(true);
    line->setInfinityRight(false);
    dialog.setUserMarker(line.get());
    EXPECT_EQ(dialog.lineWidthSpinBox->value(), 3);
    EXPECT_TRUE(dialog.dashesPushButton->isChecked());
    EXPECT_FALSE(dialog.solidPushButton->isChecked());
    EXPECT_EQ(checkedButton(dialog), 5);
    EXPECT_TRUE(dialog.infinityLeftPushButton->isChecked());
    EXPECT_FALSE(dialog.infinityRightPushButton->isChecked());
    EXPECT_FALSE(dialog.antialiasingPushButton->isChecked());
    EXPECT_EQ(dialog.antialiasingPushButton->icon().pixmap(16).toImage(),
              QIcon("data/images/antialiasing_disabled.png").pixmap(16).toImage());
    EXPECT_EQ(line->pen(), QPen(QBrush(QColor(68, 68, 255)), 3, Qt::DashLine)) << "loading writes the same pen";

    // One property changes; the others travel along.
    dialog.lineWidthSpinBox->setValue(5);
    dialog.dotsPushButton->click();
    EXPECT_EQ(line->pen(), QPen(QBrush(QColor(68, 68, 255)), 5, Qt::DotLine));
    dialog.infinityRightPushButton->click();
    EXPECT_TRUE(line->isInfinityRight());
    dialog.antialiasingPushButton->click();
    EXPECT_TRUE(line->isAntialiasing());
    EXPECT_EQ(dialog.antialiasingPushButton->icon().pixmap(16).toImage(),
              QIcon("data/images/antialiasing_enabled.png").pixmap(16).toImage());
}

TEST(LineSettings, TheHorizontalLinesPriceField)
{
    const Setting setting;
    const test::PolishLocale polish;
    QwtPlot plot;
    HorizontalLineSettingsDialog dialog(nullptr, Qt::Tool);
    struct Case
    {
        double price;
        QString typed; // empty: as shown
        double after;
    };
    const QString nbsp(QChar(0x00A0));
    const Case cases[] = {
        {12.3456, "", 12.35f},           {12.5, "", 12.5},
        {12.0, "1 234,50", 1234.5},      {12.0, "1" + nbsp + "234,50", 1234.5},
        {12.0, "1234.5", 1234.5},        {12.0, "12.3456", 12.3456f},
        {12.0, "abc", 12.0},             {12.0, " ", 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.price));
        auto line = placed<HorizontalLine>(plot);
        line->QwtPlotMarker::setValue(10, c.price);
        dialog.setUserMarker(line.get());
        dialog.show();
        if (c.price == 12.3456)
            EXPECT_EQ(dialog.valueLineEdit->text(), "12,35");
        if (!c.typed.isEmpty())
            dialog.valueLineEdit->setText(c.typed);
        const QString typed = dialog.valueLineEdit->text();
        QTest::keyClick(dialog.valueLineEdit, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(line->getCtrlPoint(0).y(), c.after);
        EXPECT_EQ(dialog.valueLineEdit->text(), typed) << "the field keeps what was typed";
        dialog.hide();
        dialog.setUserMarker(nullptr);
    }
}

} // namespace
