#include "view/widgets/HandleImageSplitter.h"

#include <QPainter>
#include <QSplitterHandle>

namespace Dazorez {

namespace {

class ImageHandle : public QSplitterHandle
{
public:
    ImageHandle(Qt::Orientation orientation, HandleImageSplitter* splitter)
        : QSplitterHandle(orientation, splitter)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QIcon& image = static_cast<HandleImageSplitter*>(splitter())->handleIcon();
        if (image.isNull())
            return;
        QPainter painter(this);
        image.paint(&painter, rect(), Qt::AlignCenter);
    }
};

} // namespace

HandleImageSplitter::HandleImageSplitter(QWidget* parent)
    : QSplitter(parent)
{
}

HandleImageSplitter::~HandleImageSplitter() = default;

void HandleImageSplitter::setHandleImage(const QString& file)
{
    _HandleImage = file;
    _HandleIcon = file.isEmpty() ? QIcon() : QIcon(file);
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
}

QSplitterHandle* HandleImageSplitter::createHandle()
{
    return new ImageHandle(orientation(), this);
}

} // namespace Dazorez
