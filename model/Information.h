#pragma once

#include <memory>
#include <string>
#include <utility>

namespace Dazorez {

class Stock;

// One news item of a listed company (an ESPI or EBI announcement and the like), as the services
// deliver it and the database keeps it. The news set of the stock holds its items by shared pointer.
class Information
{
public:
    // The item's stock; the texts start empty and the creator fills them before the item is
    // added anywhere.
    explicit Information(const std::shared_ptr<Stock>& stock);
    // The whole item at once; the kind follows from the type.
    Information(const std::shared_ptr<Stock>& stock, int id, std::string type, std::string subtype,
                std::string title, std::string date);

    // The kind that a type stands for: 1 for exactly "espi", 2 for exactly "ebi", else 0.
    static int kindOfType(const std::string& type);

    // The texts are set before the item is shared and never change afterwards, so they are
    // handed out by reference. Empty once the stock is gone. The item does not keep its stock alive: the stock holds its
    // news set, which holds the item, and a strong pointer back would keep all three for ever.
    std::shared_ptr<Stock> getStock() const { return _Stock.lock(); }
    // The news agency's id of the item; with the type it tells items apart.
    int getId() const { return _Id; }
    void setId(int id) { _Id = id; }
    // Publication date and time as the services give it ("YYYY-MM-DD hh:mm:ss").
    const std::string& getDate() const { return _Date; }
    void setDate(std::string date) { _Date = std::move(date); }
    const std::string& getTitle() const { return _Title; }
    void setTitle(std::string title) { _Title = std::move(title); }
    int getKind() const { return _Kind; }
    void setKind(int kind) { _Kind = kind; }
    const std::string& getType() const { return _Type; }
    void setType(std::string type) { _Type = std::move(type); }
    const std::string& getSubtype() const { return _Subtype; }
    void setSubtype(std::string subtype) { _Subtype = std::move(subtype); }

private:
    int _Id = 0;
    std::string _Date;
    std::string _Title;
    int _Kind = 0;
    std::string _Type;
    std::string _Subtype;
    std::weak_ptr<Stock> _Stock;
};

typedef std::shared_ptr<Information> InformationPtr;

} // namespace Dazorez
