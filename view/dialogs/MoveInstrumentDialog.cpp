#include "view/dialogs/MoveInstrumentDialog.h"

#include "model/DataRow.h"
#include "view/dialogs/DialogBoxes.h"

namespace Dazorez {

MoveInstrumentDialog::MoveInstrumentDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(movePushButton, &QPushButton::clicked, this, &MoveInstrumentDialog::move);
    connect(cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(fromComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MoveInstrumentDialog::refillTargets);
}

void MoveInstrumentDialog::setStock(const std::string& name, const std::string& ticker, const std::string& source)
{
    _Name = name;
    _Ticker = ticker;
    _Source = source;
    instrumentLabel->setText(QString::fromStdString(name + " (" + ticker + ")"));
    const QSignalBlocker blocker(fromComboBox);
    fromComboBox->clear();
    const DataTablePtr rows = lists();
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (holds(row["name"]))
            fromComboBox->addItem(QString::fromStdString(row["display_name"]), QString::fromStdString(row["name"]));
    }
    refillTargets();
}

void MoveInstrumentDialog::setSourceList(const std::string& name)
{
    const int index = fromComboBox->findData(QString::fromStdString(name));
    if (index >= 0)
        fromComboBox->setCurrentIndex(index);
}

void MoveInstrumentDialog::refillTargets()
{
    const QString from = fromComboBox->currentData().toString();
    toComboBox->clear();
    const DataTablePtr rows = lists();
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (QString::fromStdString(row["name"]) != from)
            toComboBox->addItem(QString::fromStdString(row["display_name"]), QString::fromStdString(row["name"]));
    }
}

void MoveInstrumentDialog::move()
{
    if (fromComboBox->currentIndex() < 0 || toComboBox->currentIndex() < 0) {
        showDialogInformation("Wybierz, skąd i dokąd przenieść walor.");
        return;
    }
    moveBetween(fromComboBox->currentData().toString().toStdString(),
                toComboBox->currentData().toString().toStdString());
    accept();
}

} // namespace Dazorez
