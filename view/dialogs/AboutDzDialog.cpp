#include "view/dialogs/AboutDzDialog.h"

#include "utilities/Version.h"

#include <QImage>
#include <QPixmap>

namespace Dazorez {

AboutDzDialog::AboutDzDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    label->setText(label->text().arg(QString::fromLatin1(programBuild)));
    label->setOpenExternalLinks(true);
    // A missing image leaves the label empty; the dialog opens all the same.
    iconLabel->setPixmap(QPixmap::fromImage(QImage(QStringLiteral("data/images/dz_icon.png"))));
}

AboutDzDialog::~AboutDzDialog() = default;

} // namespace Dazorez
