#pragma once

#include "view/ProgramWebView.h"

#include <QUrl>

#include <cstdint>
#include <functional>

namespace Dazorez {

// An invisible web view that catches a page's request for a new window (a link with a target, a
// script): it loads nothing and runs nothing, hands the first address on with openLink, and is
// released then.
class OpenAdvert : public ProgramWebView
{
    Q_OBJECT
public:
    // Created without a parent by the views whose pages ask for windows.
    explicit OpenAdvert(QWidget* parent = nullptr);
    ~OpenAdvert() override;

    // What becomes of the address: by default the main window opens it in the browser page.
    using LinkOpener = std::function<void(const QUrl&)>;

    // The window for a view whose last window was made at lastWindowTime (seconds since 1970,
    // updated): none while fewer than 3 seconds have passed since then, by the program's clock,
    // also when the clock was set back behind it.
    static OpenAdvert* createFor(std::int64_t& lastWindowTime, QObject* context, const LinkOpener& opener);
    static constexpr std::int64_t WindowIntervalSeconds = 3;

signals:
    void openLink(QUrl url);

public slots:
    void openAdvert(QUrl url);

private:
    QUrl _FirstAddress;
};

} // namespace Dazorez
