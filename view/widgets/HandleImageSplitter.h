#pragma once

#include <QIcon>
#include <QSplitter>
#include <QString>

namespace Dazorez {

// A splitter whose handles show a small grip image, centred, scaled down only when the handle is
// smaller than the image, and nothing else. Drawn by the handles themselves rather than by a style
// sheet on the splitter: a style sheet there puts every widget inside the splitter under the
// style-sheet style, which made building the pages that hold these splitters markedly slower.
class HandleImageSplitter : public QSplitter
{
    Q_OBJECT
    Q_PROPERTY(QString handleImage READ handleImage WRITE setHandleImage)
public:
    explicit HandleImageSplitter(QWidget* parent = nullptr);
    ~HandleImageSplitter() override;

    // The image's file, as a path relative to the program's folder (where the program runs).
    QString handleImage() const { return _HandleImage; }
    void setHandleImage(const QString& file);
    const QIcon& handleIcon() const { return _HandleIcon; }

protected:
    QSplitterHandle* createHandle() override;

private:
    QString _HandleImage;
    QIcon _HandleIcon;
};

} // namespace Dazorez
