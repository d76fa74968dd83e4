#include "view/menutabs/LiveTableCell.h"

#include "view/menutabs/CellTextWidths.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QFont>
#include <QTableWidget>

#include <cstring>

namespace Dazorez {

namespace {

// The colour of a plain brush or colour; false for anything else (a gradient, a texture, none).
bool plainColour(const QVariant& value, QRgb* colour)
{
    if (value.userType() == QMetaType::QColor) {
        *colour = qvariant_cast<QColor>(value).rgba();
        return true;
    }
    if (value.userType() == QMetaType::QBrush) {
        const QBrush brush = qvariant_cast<QBrush>(value);
        if (brush.style() == Qt::SolidPattern && brush.transform().isIdentity()) {
            *colour = brush.color().rgba();
            return true;
        }
    }
    return false;
}

} // namespace

LiveTableCell::LiveTableCell(int valueRole) : QTableWidgetItem(CellType), _ValueRole(valueRole)
{
}

QVariant LiveTableCell::data(int role) const
{
    if (role == _ValueRole)
        return _Value;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return _Display;
    case Qt::BackgroundRole:
        return _Background.brush();
    case Qt::ForegroundRole:
        return _Foreground.brush();
    default:
        return QTableWidgetItem::data(role);
    }
}

QVariant LiveTableCell::Colour::brush() const
{
    return plain ? QVariant(QBrush(QColor::fromRgba(rgba))) : other;
}

// A plain colour is kept as its number: a batch compares and sets it for hundreds of cells.
bool LiveTableCell::Colour::set(const QVariant& value)
{
    QRgb colour = 0;
    if (plainColour(value, &colour))
        return set(colour);
    if (!plain && other == value && other.isValid() == value.isValid())
        return false;
    plain = false;
    other = value;
    return true;
}

bool LiveTableCell::Colour::set(QRgb colour)
{
    if (plain && rgba == colour)
        return false;
    plain = true;
    rgba = colour;
    other = QVariant();
    return true;
}

void LiveTableCell::setData(int role, const QVariant& value)
{
    if (role == _ValueRole) {
        _Value = value;
        _HasDetail = false;
        return;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        _HasDetail = false;
        if (_Display == value && _Display.isValid() == value.isValid())
            return;
        _Display = value;
        _Text = value.toString();
        widthChanged();
        announce(Qt::DisplayRole);
        return;
    case Qt::BackgroundRole:
        if (_Background.set(value))
            announce(role);
        return;
    case Qt::ForegroundRole:
        if (_Foreground.set(value))
            announce(role);
        return;
    case Qt::FontRole:
        _Weight = value.isValid() ? qvariant_cast<QFont>(value).weight() : -1;
        widthChanged();
        _Font = -1;
        break;
    default:
        break;
    }
    QTableWidgetItem::setData(role, value);
}

bool LiveTableCell::setTextQuietly(const QString& text)
{
    if (_Display.userType() == QMetaType::QString && _Text == text)
        return false;
    _Display = text;
    _Text = text;
    widthChanged();
    return true;
}

bool LiveTableCell::madeFrom(double detail) const
{
    return _HasDetail && std::memcmp(&_Detail, &detail, sizeof detail) == 0;
}

void LiveTableCell::setMadeFrom(double detail)
{
    _HasDetail = true;
    _Detail = detail;
}

bool LiveTableCell::setBackgroundQuietly(const QColor& colour)
{
    return _Background.set(colour.rgba());
}

bool LiveTableCell::setForegroundQuietly(const QColor& colour)
{
    return _Foreground.set(colour.rgba());
}

void LiveTableCell::paintBackground(const QColor& colour)
{
    if (setBackgroundQuietly(colour))
        announce(Qt::BackgroundRole);
}

void LiveTableCell::noteWidthChangesIn(std::shared_ptr<ChangedColumns> changes, int column)
{
    _WidthChanges = std::move(changes);
    _Column = column;
    widthChanged();
}

void LiveTableCell::widthChanged()
{
    _Width = -1;
    if (_WidthChanges)
        _WidthChanges->note(_Column);
}

int LiveTableCell::fontWeight() const
{
    return _Weight >= 0 ? _Weight : font().weight();
}

const QVector<int> LiveTableCell::TextRoles{Qt::DisplayRole, Qt::EditRole};
const QVector<int> LiveTableCell::BackgroundRoles{Qt::BackgroundRole};
const QVector<int> LiveTableCell::TextAndBackgroundRoles{Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole};

void LiveTableCell::announce(int role)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        tellView(TextRoles);
    else if (role == Qt::BackgroundRole)
        tellView(BackgroundRoles);
    else
        tellView(QVector<int>{role});
}

void LiveTableCell::tellView(const QVector<int>& roles, int row, int column)
{
    QTableWidget* table = tableWidget();
    if (!table)
        return;
    if (row < 0 || column < 0) {
        row = table->row(this);
        column = table->column(this);
        if (row < 0 || column < 0)
            return;
    }
    QAbstractItemModel* model = table->model();
    const QModelIndex index = model->index(row, column);
    emit model->dataChanged(index, index, roles);
}

void LiveTableCell::tellView(QTableWidget* table, int firstRow, int lastRow, int firstColumn, int lastColumn,
                             const QVector<int>& roles)
{
    if (!table || firstRow > lastRow || firstColumn > lastColumn)
        return;
    QAbstractItemModel* model = table->model();
    emit model->dataChanged(model->index(firstRow, firstColumn), model->index(lastRow, lastColumn), roles);
}

QTableWidgetItem* LiveTableCell::clone() const
{
    auto* copy = new LiveTableCell(_ValueRole);
    *static_cast<QTableWidgetItem*>(copy) = *this;
    copy->_Value = _Value;
    copy->_HasDetail = _HasDetail;
    copy->_Detail = _Detail;
    copy->_Display = _Display;
    copy->_Text = _Text;
    copy->_Background = _Background;
    copy->_Foreground = _Foreground;
    copy->_Weight = _Weight;
    return copy;
}

} // namespace Dazorez
