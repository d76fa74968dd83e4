#include "view/widgets/LazyFileIcon.h"

#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>

namespace Dazorez {

namespace {

class LazyFileIconEngine : public QIconEngine
{
public:
    // The path is made absolute now, as QIcon(path) reads it now: a later change of the working
    // folder changes nothing.
    explicit LazyFileIconEngine(const QString& path) : _Path(QFileInfo(path).absoluteFilePath()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return loaded().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("LazyFileIconEngine"); }
    QIconEngine* clone() const override { return new LazyFileIconEngine(*this); }
    void virtual_hook(int id, void* data) override
    {
        if (id == QIconEngine::IsNullHook) {
            // A file icon is null only for an empty path (never made here), whether or not the
            // file holds a picture; once read, the read icon answers.
            *static_cast<bool*>(data) = _Loaded && _Icon.isNull();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    LazyFileIconEngine(const LazyFileIconEngine&) = default;

    QIcon& loaded() const
    {
        if (!_Loaded) {
            _Icon = QIcon(_Path);
            _Loaded = true;
        }
        return _Icon;
    }

    QString _Path;
    mutable QIcon _Icon;
    mutable bool _Loaded = false;
};

} // namespace

QIcon lazyFileIcon(const QString& path)
{
    if (path.isEmpty())
        return QIcon();
    return QIcon(new LazyFileIconEngine(path));
}

} // namespace Dazorez
