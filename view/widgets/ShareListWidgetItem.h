#pragma once

#include <QListWidgetItem>

#include <string>

namespace Dazorez {

// One instrument in a list: the text is its name; the ticker is empty for ETFs and futures.
class ShareListWidgetItem : public QListWidgetItem
{
public:
    ShareListWidgetItem(const QString& name, std::string ticker, std::string source)
        : QListWidgetItem(name), ticker(std::move(ticker)), source(std::move(source))
    {
    }

    std::string ticker;
    std::string source;
    // 1 member of a portfolio, 2 member of a set, 4 member of the watch list.
    int highlight = 0;
};

} // namespace Dazorez
