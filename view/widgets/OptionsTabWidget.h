#pragma once

#include <QTabWidget>

// The main window's top tab widget; a class of its own so that the main window's form can name it.
class OptionsTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit OptionsTabWidget(QWidget* parent = nullptr);
    ~OptionsTabWidget() override;
};
