#pragma once

#include <QDialog>

#include <string>

namespace Dazorez {

// The page of one news item on the maker's services. For now it only takes the item's request;
// loading the page into the dialog comes with the web view.
class InformationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InformationDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // id: the news agency's id in decimal; type: "espi", "ebi" or empty.
    void showInformation(const std::string& id, const std::string& type);
    const std::string& informationId() const { return _Id; }
    const std::string& informationType() const { return _Type; }

private:
    std::string _Id;
    std::string _Type;
};

} // namespace Dazorez
