#pragma once

#include <QFrame>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QVariant>

#include <list>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace Dazorez::Testing {

// One named object of a form as its description gives it: class (as the meta-object names it),
// the nearest named object above it ("" for the form's root) and the settings to compare.
//
// Settings are Qt properties by name ("text", "toolTip", "minimumSize", "checked", ...; a
// shortcut compares as its portable text) or these checks of the form's structure:
//   "bold", "weight", "pointSize"  the font's own attributes
//   "align"      the label's or line edit's alignment as an int of Qt::Alignment
//   "layout"     the object name of the layout installed on the widget
//   "margins"    a layout's contents margins as "left,top,right,bottom"
//   "hSpacing", "vSpacing"  a grid layout's spacings
//   "index"      the position in the layout that holds the widget or layout
//   "cell"       "row,column" or "row,column,rows,columns" in the grid layout that holds it
//   "items"      a combo box's item texts, "|"-joined
//   "headers"    a table's horizontal header texts, "|"-joined
//   "tabs"       a tab widget's tab texts in order, "|"-joined
//   "tabText"    the text of the page's tab in the tab widget that holds it
//   "frame"      a frame's shape and shadow as "shape,shadow" (QFrame's enum values)
//   "verticalHeaderVisible", "verticalHeaderHighlight"  a table's vertical header
//   "visibleTo"  a widget is not explicitly hidden (isHidden() is false)
struct FormObject
{
    const char* name;
    const char* className;
    const char* parent;
    std::vector<std::pair<const char*, QVariant>> settings;
};

// Walks the live tree under root: every object of the table must be there once, with its class,
// parent and settings. Each difference is reported as a test failure naming object and setting.
void checkForm(QWidget& root, const std::vector<FormObject>& objects);

// The objects under root with an object name that the table does not list (a form's extra
// named objects are a difference too); Qt's own internals ("qt_" names) and what the program's
// own widget classes build inside themselves are left out.
std::vector<std::string> unlistedObjects(QWidget& root, const std::vector<FormObject>& objects);

// Values that the form tables write again and again.
namespace FormValues {

inline constexpr int Unlimited = 16777215;
inline constexpr int Right = Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter;
inline constexpr int Centre = Qt::AlignCenter;
inline const QString NoMargins = "0,0,0,0";
inline const QString BoxPlain = QString("%1,%2").arg(QFrame::Box).arg(QFrame::Plain);

inline QVariant size(int width, int height)
{
    return QSize(width, height);
}

inline QVariant policy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return QVariant::fromValue(QSizePolicy(horizontal, vertical));
}

inline QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

using Settings = std::vector<std::pair<const char*, QVariant>>;

// The settings followed by more of them.
inline Settings with(Settings settings, const Settings& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// A name built at run time, kept alive for the tables' char pointers.
inline const char* keep(const QString& name)
{
    static std::list<QByteArray> names;
    names.push_back(name.toUtf8());
    return names.back().constData();
}

} // namespace FormValues

} // namespace Dazorez::Testing
