#pragma once

// A share of the chart benchmarks in the program's database: one bar a calendar day from `first`,
// closing on a slow wave about 50, volumes between 10,000 and 60,000. Header only (see
// BenchSupport.h).

#include "controller/dataserver/QuotationDataServer.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <QDate>
#include <QPointF>
#include <QVBoxLayout>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace DzBench {

inline void addChartShare(Dazorez::QuotationDataServer& db, const std::string& name, const std::string& ticker,
                          int bars, const QDate& first)
{
    db.beginTransaction();
    const std::string id = (*db.execute(__LINE__, "INSERT INTO shares (name, ticker, is_archived) VALUES ('" + name
                                                      + "', '" + ticker + "', 'FALSE');")
                                 ->row(0))["id"];
    for (int i = 0; i < bars; ++i) {
        const double close = 50 + 20 * std::sin(i / 40.0) + (i % 7) * 0.3;
        char row[256];
        std::snprintf(row, sizeof row, "(%s, '%s', %.2f, %.2f, %.2f, %.2f, %d)", id.c_str(),
                      first.addDays(i).toString("yyyy-MM-dd").toStdString().c_str(), close - 0.4, close + 1,
                      close - 1, close, 10000 + (i * 7919) % 50000);
        db.execute(__LINE__, std::string("INSERT INTO shares_eod_quotations (idShare, date, open, high, low, close, "
                                         "volume) VALUES ")
                                 + row + ";");
    }
    db.endTransaction();
}

// Bare plots of one curve of the points each, added to the layout, the first three times as tall
// as the others, as the price chart stands above the volume and indicator charts.
inline std::vector<QwtPlot*> addBarePlots(QVBoxLayout& layout, int count, const QVector<QPointF>& points)
{
    std::vector<QwtPlot*> plots;
    for (int p = 0; p < count; ++p) {
        auto* plot = new QwtPlot;
        plot->setAutoReplot(false);
        auto* curve = new QwtPlotCurve;
        curve->setSamples(points);
        curve->attach(plot);
        layout.addWidget(plot, p == 0 ? 3 : 1);
        plots.push_back(plot);
    }
    return plots;
}

} // namespace DzBench
