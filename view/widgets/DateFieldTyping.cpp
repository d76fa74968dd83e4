#include "view/widgets/DateFieldTyping.h"

#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace Dazorez {

namespace {

class SectionTyping final : public QObject
{
public:
    explicit SectionTyping(QDateEdit& edit)
        : QObject(&edit)
        , _Edit(&edit)
        , _Text(edit.findChild<QLineEdit*>())
    {
        edit.installEventFilter(this);
        if (_Text)
            _Text->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == _Edit && _Text)
            return typed(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            // After the edit's own handling has placed the cursor.
            QTimer::singleShot(0, this, [this] {
                if (_Edit && _Text && _Edit->hasFocus() && !_Text->hasSelectedText())
                    _Edit->setSelectedSection(_Edit->currentSection());
            });
        }
        return false;
    }

private:
    // True when the key was a separator, handled here.
    bool typed(const QKeyEvent& key)
    {
        const QString text = key.text();
        if (text.size() != 1 || key.modifiers().testFlag(Qt::ControlModifier)
            || key.modifiers().testFlag(Qt::AltModifier))
            return false;
        if (text.front().isDigit()) {
            // The whole text selected: the edit would refuse a digit in place of all of it.
            if (_Edit->sectionCount() > 1 && _Text->selectedText() == _Text->text() && !_Text->text().isEmpty()) {
                _Edit->setCurrentSectionIndex(0);
                _Edit->setSelectedSection(_Edit->currentSection());
            }
            return false;
        }
        if (!QStringLiteral("-./ ").contains(text.front()))
            return false;
        const int next = _Edit->currentSectionIndex() + 1;
        if (!_Text->hasSelectedText() && next < _Edit->sectionCount()) {
            _Edit->setCurrentSectionIndex(next);
            _Edit->setSelectedSection(_Edit->currentSection());
        }
        return true;
    }

    QPointer<QDateEdit> _Edit;
    QPointer<QLineEdit> _Text;
};

} // namespace

void typeDateBySections(QDateEdit& edit)
{
    new SectionTyping(edit);
}

} // namespace Dazorez
