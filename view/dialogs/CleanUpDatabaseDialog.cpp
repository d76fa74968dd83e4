#include "view/dialogs/CleanUpDatabaseDialog.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "view/SecureWebAccess.h"

#include <QMessageBox>

namespace Dazorez {

CleanUpDatabaseDialog::CleanUpDatabaseDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The advert comes from the maker's site: over the program's TLS settings like every other page.
    SecureWebAccess::install(advertisementsWebView,
                             ApplicationOptions::instance()->textOrEmpty(ServiceSettings::CaFileKey));
    connect(refreshPushButton, &QPushButton::clicked, this, &CleanUpDatabaseDialog::loadValuesToArchive);
    connect(filterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CleanUpDatabaseDialog::loadValuesToArchive);
    timeLimitLineEdit->setText("7");
    // The advert strip is not shown in this dialog; the dialog loses its height.
    const int advertHeight = advertWidget->sizeHint().height();
    advertWidget->hide();
    setFixedHeight(height() - advertHeight);
}

CleanUpDatabaseDialog::~CleanUpDatabaseDialog() = default;

void CleanUpDatabaseDialog::loadValuesToArchive()
{
    // Text that is no number reads as 0, and so does an empty field.
    if (timeLimitLineEdit->text().toInt(nullptr, 10) > 0)
        return;
    QMessageBox::information(this, QString::fromUtf8("Dazorez"),
                             QString::fromUtf8("Niepoprawny limit czasu dla którego mają być wyświetlone walory."),
                             QMessageBox::Ok);
}

void CleanUpDatabaseDialog::saveButtonClicked()
{
    accept();
}

void CleanUpDatabaseDialog::showEvent(QShowEvent* event)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if (_AdvertUrl.isEmpty() && options->contains(Option::DialogAdUrl))
        _AdvertUrl = QUrl(QString::fromStdString(options->get<std::string>(Option::DialogAdUrl)));
    advertisementsWebView->setUrl(_AdvertUrl);
    QDialog::showEvent(event);
}

void CleanUpDatabaseDialog::hideEvent(QHideEvent* event)
{
    advertisementsWebView->setUrl(QUrl());
    QDialog::hideEvent(event);
}

} // namespace Dazorez
