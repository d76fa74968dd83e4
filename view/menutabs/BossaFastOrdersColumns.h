#pragma once

#include <Qt>

namespace Dazorez {
namespace BossaFastOrders {

// The columns of the fast-orders table.
enum Column {
    NameColumn = 0,
    TickerColumn = 1,
    TimeColumn = 2,
    LastPriceColumn = 3,
    ChangeColumn = 4,
    BidCountColumn = 5,
    BidVolumeColumn = 6,
    BidLimitColumn = 7,
    SellQuantityColumn = 8,
    SellResultColumn = 9,
    SellButtonColumn = 10,
    AskCountColumn = 12,
    AskVolumeColumn = 13,
    AskLimitColumn = 14,
    BuyQuantityColumn = 15,
    BuyButtonColumn = 16,
    DeleteButtonColumn = 17,
};
constexpr int ColumnCount = DeleteButtonColumn + 1;

// The value a live cell was last given, kept with the cell: changes and quantities are read from
// it, not from the shown text, which the locale groups.
constexpr int ValueRole = Qt::UserRole + 1;

constexpr int ButtonColumnWidth = 90;

} // namespace BossaFastOrders
} // namespace Dazorez
