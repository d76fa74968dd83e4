#pragma once

#include "ui_HelpDialog.h"
#include "ui_MessageDialog.h"
#include "ui_SurveyDialog.h"

#include <QDialog>

namespace Dazorez {

// Small frameless windows that show one page of the program's web site and draw their own title
// bar. The pages answer only through script functions of their own that these dialogs call;
// nothing of the program is exposed to them.

// The frame the three share: a show only resets the load progress, so that the base classes do
// not centre the dialog over its parent again on every show.
class WebPageDialog : public QDialog
{
    Q_OBJECT
public:
    WebPageDialog(QWidget* parent, Qt::WindowFlags flags);

protected:
    // After the form is set up: the logo, and the progress bar shown only while a page loads.
    void setUpFrame(QLabel* logoLabel, QWebView* view, QProgressBar* progressBar);
    // Runs a script function of the page in its main frame.
    static QVariant callPage(QWebView* view, const char* script);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QProgressBar* _Progress = nullptr;
};

// A help page for a topic and an optional section; the main window keeps one and reuses it.
class HelpDialog : public WebPageDialog, public Ui::HelpDialog
{
    Q_OBJECT
public:
    HelpDialog(QWidget* parent, Qt::WindowFlags flags);

    // The web site's address, "https://host/"; empty when none is set.
    void setSite(const QString& base) { _Site = base; }
    // Loads the topic's page (nothing when no web site is set) and shows the dialog.
    void showHelp(const QString& topic, const QString& section);
    // The address of a topic's page on the site whose address is base ("https://host/").
    static QString helpAddress(const QString& base, const QString& topic, const QString& section);

private:
    QString _Site;
};

// A page with a message for the user, or the list of a new version's changes.
class MessageDialog : public WebPageDialog, public Ui::MessageDialog
{
    Q_OBJECT
public:
    MessageDialog(QWidget* parent, Qt::WindowFlags flags);

    void setTitle(const QString& title);
    void setUrl(const QString& address);

public slots:
    // Tells the page the message was read, then closes.
    void received();
};

// A survey page: the user votes, refuses, or is asked again later.
class SurveyDialog : public WebPageDialog, public Ui::SurveyDialog
{
    Q_OBJECT
public:
    SurveyDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUrl(const QString& address);

public slots:
    // Closes only when the page accepted the vote ("ok").
    void vote();
    void refuse();
};

} // namespace Dazorez
