#pragma once

#include "ui_HelpDialog.h"
#include "ui_MessageDialog.h"
#include "ui_SurveyDialog.h"

#include <QDialog>

namespace Dazorez {

// Small frameless windows that show one page of the program's web site and draw their own title
// bar. The pages answer only through script functions of their own that these dialogs call;
// nothing of the program is exposed to them.

// A help page for a topic and an optional section; the main window keeps one and reuses it.
class HelpDialog : public QDialog, public Ui::HelpDialog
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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString _Site;
};

// A page with a message for the user, or the list of a new version's changes.
class MessageDialog : public QDialog, public Ui::MessageDialog
{
    Q_OBJECT
public:
    MessageDialog(QWidget* parent, Qt::WindowFlags flags);

    void setTitle(const QString& title);
    void setUrl(const QString& address);

public slots:
    // Tells the page the message was read, then closes.
    void received();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// A survey page: the user votes, refuses, or is asked again later.
class SurveyDialog : public QDialog, public Ui::SurveyDialog
{
    Q_OBJECT
public:
    SurveyDialog(QWidget* parent, Qt::WindowFlags flags);

    void setUrl(const QString& address);

public slots:
    // Closes only when the page accepted the vote ("ok").
    void vote();
    void refuse();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace Dazorez
