#include "FormCheck.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <set>

namespace Dazorez::Testing {

namespace {

bool isFormName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith("qt_");
}

// The nearest ancestor the form named: tab pages sit in the tab widget's unnamed stack, and a
// layout counts as on the widget it lays out.
QObject* namedParent(QObject* object)
{
    QObject* up = nullptr;
    if (auto* layout = qobject_cast<QLayout*>(object))
        up = layout->parentWidget();
    else
        up = object->parent();
    while (up && !isFormName(up->objectName()))
        up = up->parent();
    return up;
}

// The layout that holds the item (widget or layout), searched from the parent widget's layout.
QLayout* holdingLayout(QLayout* from, QObject* item, int* index)
{
    if (!from)
        return nullptr;
    for (int i = 0; i < from->count(); ++i) {
        QLayoutItem* entry = from->itemAt(i);
        if ((entry->widget() && entry->widget() == item) || (entry->layout() && entry->layout() == item)) {
            *index = i;
            return from;
        }
        if (entry->layout()) {
            if (QLayout* inner = holdingLayout(entry->layout(), item, index))
                return inner;
        }
    }
    return nullptr;
}

QLayout* holdingLayoutOf(QObject* object, int* index)
{
    QWidget* owner = nullptr;
    if (auto* widget = qobject_cast<QWidget*>(object))
        owner = widget->parentWidget();
    else if (auto* layout = qobject_cast<QLayout*>(object))
        owner = layout->parentWidget();
    return owner ? holdingLayout(owner->layout(), object, index) : nullptr;
}

QVariant joined(const QStringList& texts)
{
    return texts.join('|');
}

// The value of a setting as the live object has it; invalid when the setting does not apply.
QVariant actualSetting(QObject* object, const QString& setting)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* layout = qobject_cast<QLayout*>(object);
    if (setting == "bold" && widget)
        return widget->font().bold();
    if (setting == "weight" && widget)
        return widget->font().weight();
    if (setting == "pointSize" && widget)
        return widget->font().pointSize();
    if (setting == "align") {
        if (auto* label = qobject_cast<QLabel*>(object))
            return static_cast<int>(label->alignment());
        if (auto* edit = qobject_cast<QLineEdit*>(object))
            return static_cast<int>(edit->alignment());
        return QVariant();
    }
    if (setting == "layout" && widget)
        return widget->layout() ? widget->layout()->objectName() : QString();
    if (setting == "margins" && layout) {
        const QMargins m = layout->contentsMargins();
        return QString("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    }
    if (setting == "hSpacing" || setting == "vSpacing") {
        auto* grid = qobject_cast<QGridLayout*>(object);
        if (!grid)
            return QVariant();
        return setting == "hSpacing" ? grid->horizontalSpacing() : grid->verticalSpacing();
    }
    if (setting == "index" || setting == "cell") {
        int index = -1;
        QLayout* holder = holdingLayoutOf(object, &index);
        if (!holder)
            return QString("<not in a layout>");
        if (setting == "index")
            return index;
        auto* grid = qobject_cast<QGridLayout*>(holder);
        if (!grid)
            return QString("<not in a grid>");
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (rows == 1 && columns == 1)
            return QString("%1,%2").arg(row).arg(column);
        return QString("%1,%2,%3,%4").arg(row).arg(column).arg(rows).arg(columns);
    }
    if (setting == "items") {
        auto* combo = qobject_cast<QComboBox*>(object);
        if (!combo)
            return QVariant();
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return joined(texts);
    }
    if (setting == "headers") {
        auto* table = qobject_cast<QTableWidget*>(object);
        if (!table)
            return QVariant();
        QStringList texts;
        for (int i = 0; i < table->columnCount(); ++i)
            texts << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString("<none>"));
        return joined(texts);
    }
    if (setting == "tabs") {
        auto* tabs = qobject_cast<QTabWidget*>(object);
        if (!tabs)
            return QVariant();
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return joined(texts);
    }
    if (setting == "tabText" && widget) {
        auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs || tabs->indexOf(widget) < 0)
            return QString("<not a page>");
        return tabs->tabText(tabs->indexOf(widget));
    }
    if (setting == "frame") {
        auto* frame = qobject_cast<QFrame*>(object);
        if (!frame)
            return QVariant();
        return QString("%1,%2").arg(frame->frameShape()).arg(frame->frameShadow());
    }
    if (setting == "verticalHeaderVisible" || setting == "verticalHeaderHighlight") {
        auto* table = qobject_cast<QTableView*>(object);
        if (!table)
            return QVariant();
        return setting == "verticalHeaderVisible" ? !table->verticalHeader()->isHidden()
                                                  : table->verticalHeader()->highlightSections();
    }
    if (setting == "visibleTo" && widget)
        return !widget->isHidden();
    const QVariant value = object->property(setting.toLatin1().constData());
    if (value.userType() == QMetaType::QKeySequence)
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    return value;
}

bool same(const QVariant& expected, const QVariant& actual)
{
    if (!actual.isValid())
        return false;
    if (expected.userType() == QMetaType::Int && actual.canConvert<int>() && actual.userType() != QMetaType::QString)
        return actual.toInt() == expected.toInt();
    if (expected.userType() == QMetaType::QString)
        return actual.toString() == expected.toString();
    return expected == actual;
}

QString shown(const QVariant& value)
{
    if (!value.isValid())
        return "<no such setting>";
    if (value.userType() == QMetaType::QSize)
        return QString("%1x%2").arg(value.toSize().width()).arg(value.toSize().height());
    if (value.userType() == QMetaType::QRect) {
        const QRect r = value.toRect();
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return value.toString();
}

} // namespace

void checkForm(QWidget& root, const std::vector<FormObject>& objects)
{
    for (const FormObject& expected : objects) {
        const QString name = QString::fromUtf8(expected.name);
        QList<QObject*> found;
        if (root.objectName() == name)
            found << &root;
        found += root.findChildren<QObject*>(name);
        if (found.size() != 1) {
            ADD_FAILURE() << expected.name << ": found " << found.size() << " objects of that name";
            continue;
        }
        QObject* object = found.first();
        EXPECT_STREQ(expected.className, object->metaObject()->className()) << expected.name << ": class";
        QObject* parent = object == &root ? nullptr : namedParent(object);
        EXPECT_EQ(QString::fromUtf8(expected.parent), parent ? parent->objectName() : QString())
            << expected.name << ": parent";
        for (const auto& setting : expected.settings) {
            const QVariant actual = actualSetting(object, QString::fromUtf8(setting.first));
            EXPECT_TRUE(same(setting.second, actual))
                << expected.name << "." << setting.first << ": expected \"" << shown(setting.second).toStdString()
                << "\", is \"" << shown(actual).toStdString() << "\"";
        }
    }
}

std::vector<std::string> unlistedObjects(QWidget& root, const std::vector<FormObject>& objects)
{
    std::set<QString> listed;
    for (const FormObject& object : objects)
        listed.insert(QString::fromUtf8(object.name));
    // What the program's own widget classes and Qt's tab bars build inside themselves is theirs,
    // not the form's.
    const auto insideOwnWidget = [&root](QObject* object) {
        for (QObject* up = object->parent(); up && up != &root; up = up->parent()) {
            if (QString(up->metaObject()->className()).contains("::") || qobject_cast<QTabBar*>(up))
                return true;
        }
        return false;
    };
    std::vector<std::string> unlisted;
    for (QObject* child : root.findChildren<QObject*>()) {
        if (isFormName(child->objectName()) && !listed.count(child->objectName()) && !insideOwnWidget(child))
            unlisted.push_back(child->objectName().toStdString());
    }
    return unlisted;
}

} // namespace Dazorez::Testing
