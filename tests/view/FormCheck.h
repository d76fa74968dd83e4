#pragma once

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <initializer_list>
#include <string>

namespace Dazorez::Testing {

// One object of a form: its object name, its class and, unless null, its text (a group box's
// title, a page's tab title).
struct FormItem
{
    const char* name;
    const char* className;
    const char* text;
};

inline QString formText(QObject* object)
{
    if (auto* box = qobject_cast<QGroupBox*>(object))
        return box->title();
    if (auto* page = qobject_cast<QWidget*>(object)) {
        // A page of a tab widget sits in the widget's stack.
        if (page->parentWidget() && page->parentWidget()->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                return tabs->tabText(tabs->indexOf(page));
        }
    }
    return object->property("text").toString();
}

inline void expectFormItems(QWidget& form, std::initializer_list<FormItem> items)
{
    for (const FormItem& item : items) {
        SCOPED_TRACE(item.name);
        QObject* object = form.findChild<QObject*>(QString::fromLatin1(item.name));
        ASSERT_NE(nullptr, object);
        EXPECT_STREQ(item.className, object->metaObject()->className());
        if (item.text)
            EXPECT_EQ(QString::fromUtf8(item.text), formText(object));
    }
}

} // namespace Dazorez::Testing
