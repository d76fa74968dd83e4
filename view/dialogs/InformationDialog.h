#pragma once

#include "ui_InformationDialog.h"

#include <QDialog>
#include <QUrl>

#include <memory>
#include <string>

namespace Dazorez {

class ServerManager;

// The page of one news item on the maker's services, in a frameless dialog of its own. Links
// followed in the page open in the browser tab, so the item stays in view.
class InformationDialog : public QDialog, public Ui_InformationDialog
{
    Q_OBJECT
public:
    explicit InformationDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // id: the news agency's id in decimal; type: "espi", "ebi" or empty. Nothing is loaded or
    // shown while nobody is logged in, or when no service host is set.
    void showInformation(const std::string& id, const std::string& type);
    // Test seam: the services the page comes from (default: the program's), with their
    // certificate settings.
    void setServers(std::shared_ptr<ServerManager> servers);
    // What the last showInformation asked for.
    const std::string& informationId() const { return _Id; }
    const std::string& informationType() const { return _Type; }

    // The item page's address on the services: https, every value percent-encoded, so that an
    // id, a type or a sid cannot add parameters of their own.
    static QUrl itemPageAddress(const std::string& host, quint16 port, const std::string& id,
                                const std::string& type, const std::string& sid);
    // The home page of the news agency that supplies the items (option "site_news_agency").
    static QUrl newsAgencyAddress();

public slots:
    void linkClicked(const QUrl& url);
    void showBiznesPap();

protected:
    // The progress starts anew; the dialog is placed by its owner, not centred over its parent.
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override {}

private:
    std::shared_ptr<ServerManager> _Servers;
    std::string _Id;
    std::string _Type;
};

} // namespace Dazorez
