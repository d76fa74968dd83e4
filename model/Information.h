#pragma once

#include <memory>
#include <string>

namespace Dazorez {

class Stock;

// One news item of a listed company (an ESPI or EBI announcement and the like), as the services
// deliver it and the database keeps it. The news set of the stock holds its items by shared pointer.
class Information
{
public:
    Information(std::shared_ptr<Stock> stock, int id, std::string type, std::string subtype, std::string title,
                std::string date);

    const std::shared_ptr<Stock>& getStock() const { return _Stock; }
    // The news agency's id of the item; with the type it tells items apart.
    int getId() const { return _Id; }
    const std::string& getType() const { return _Type; }
    const std::string& getSubtype() const { return _Subtype; }
    const std::string& getTitle() const { return _Title; }
    // Publication date and time as the services give it.
    const std::string& getDate() const { return _Date; }

private:
    std::shared_ptr<Stock> _Stock;
    int _Id;
    std::string _Type;
    std::string _Subtype;
    std::string _Title;
    std::string _Date;
};

typedef std::shared_ptr<Information> InformationPtr;

} // namespace Dazorez
