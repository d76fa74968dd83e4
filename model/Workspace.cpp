#include "model/Workspace.h"

#include "utilities/Singleton.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <boost/lexical_cast.hpp>

#include <initializer_list>
#include <utility>

#include <stdexcept>
#include <typeinfo>

namespace Dazorez {

namespace {

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

const char* flagText(bool value)
{
    return value ? "1" : "0";
}

template <class T>
T castParam(const std::string& name, const std::string& text, const char* typeName)
{
    try {
        return boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast& error) {
        throw std::runtime_error("Workspace param: \"" + name + "\" bad cast to " + typeName + " - " + error.what()
                                 + ".");
    }
}

const std::string& pick(const std::string& a, const std::string& b, const std::string& c, int index)
{
    return index == 0 ? a : (index == 1 ? b : c);
}

} // namespace

std::shared_ptr<Workspace> Workspace::instance()
{
    return serviceInstance<Workspace>();
}

bool Workspace::hasParam(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Params.count(name) > 0;
}

std::string& Workspace::paramEntry(const std::string& name)
{
    // A read of an absent parameter leaves it stored empty, and it is saved with the rest.
    return _Params[name];
}

template <>
std::string Workspace::getParam<std::string>(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return paramEntry(name);
}

template <>
bool Workspace::getParam<bool>(const std::string& name)
{
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        text = paramEntry(name);
    }
    return castParam<bool>(name, text, "bool");
}

template <>
int Workspace::getParam<int>(const std::string& name)
{
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        text = paramEntry(name);
    }
    return castParam<int>(name, text, "int");
}

void Workspace::setParam(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    // The views store what they show at every turn, mostly what the store already holds: only a
    // value that differs is a change the user is asked to save on closing.
    const auto [entry, added] = _Params.try_emplace(name, value);
    if (!added && entry->second == value)
        return;
    entry->second = value;
    _Modified = true;
}

void Workspace::setPlaceParam(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Params[name] = value;
}

void Workspace::removeParam(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    if (_Params.erase(name) > 0)
        _Modified = true;
}

void Workspace::setParam(const std::string& name, const char* value)
{
    setParam(name, std::string(value ? value : ""));
}

void Workspace::setParam(const std::string& name, bool value)
{
    setParam(name, std::string(flagText(value)));
}

bool Workspace::hasOverlayParams(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Overlays.count(name) > 0;
}

void Workspace::setOverlayParams(const std::string& name, const std::string& value, const std::string& displacement,
                                 bool visible)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto [entry, added] = _Overlays.try_emplace(name);
    if (!added && entry->second.value == value && entry->second.displacement == displacement
        && entry->second.visible == visible)
        return;
    entry->second = OverlayParams{value, displacement, visible};
    _Modified = true;
}

std::string Workspace::getOverlayValue(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Overlays[name].value;
}

std::string Workspace::getOverlayDisplacement(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Overlays[name].displacement;
}

bool Workspace::isOverlayVisible(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Overlays[name].visible;
}

bool Workspace::hasIndicatorSlotParams(const std::string& slot) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _IndicatorSlots.count(slot) > 0;
}

void Workspace::setIndicatorSlotParams(const std::string& slot, const std::string& indicatorName,
                                       const std::string& param1, const std::string& param2,
                                       const std::string& param3, bool visible)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto [entry, added] = _IndicatorSlots.try_emplace(slot);
    const IndicatorSlotParams& held = entry->second;
    if (!added && held.indicatorName == indicatorName && held.param1 == param1 && held.param2 == param2
        && held.param3 == param3 && held.visible == visible)
        return;
    entry->second = IndicatorSlotParams{indicatorName, param1, param2, param3, visible};
    _Modified = true;
}

std::string Workspace::getIndicatorSlotIndicatorName(const std::string& slot)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _IndicatorSlots[slot].indicatorName;
}

std::string Workspace::getIndicatorSlotParam(const std::string& slot, int index)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const IndicatorSlotParams& entry = _IndicatorSlots[slot];
    return pick(entry.param1, entry.param2, entry.param3, index);
}

bool Workspace::isIndicatorSlotVisible(const std::string& slot)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _IndicatorSlots[slot].visible;
}

bool Workspace::hasIndicatorDefaultParams(const std::string& indicator) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _IndicatorDefaults.count(indicator) > 0;
}

void Workspace::setIndicatorDefaultParams(const std::string& indicator, const std::string& param1,
                                          const std::string& param2, const std::string& param3)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto [entry, added] = _IndicatorDefaults.try_emplace(indicator);
    const IndicatorDefaultParams& held = entry->second;
    if (!added && held.param1 == param1 && held.param2 == param2 && held.param3 == param3)
        return;
    entry->second = IndicatorDefaultParams{param1, param2, param3};
    _Modified = true;
}

std::string Workspace::getIndicatorDefaultParam(const std::string& indicator, int index)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const IndicatorDefaultParams& entry = _IndicatorDefaults[indicator];
    return pick(entry.param1, entry.param2, entry.param3, index);
}

void Workspace::setTaChartLayoutParams(int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const std::array<int, 8> layout{p1, p2, p3, p4, p5, p6, p7, p8};
    if (layout == _TaChartLayout)
        return;
    _TaChartLayout = layout;
    _Modified = true;
}

int Workspace::getTaChartLayoutParam(int index) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _TaChartLayout.at(static_cast<std::size_t>(index));
}

bool Workspace::hasTaChartLayout() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _HasTaChartLayout;
}

void Workspace::setMainWindowGeometry(int x, int y, int width, int height, const std::string& status)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _X = x;
    _Y = y;
    _Width = width;
    _Height = height;
    _Status = status;
}

int Workspace::getX() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _X;
}

int Workspace::getY() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Y;
}

int Workspace::getWidth() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Width;
}

int Workspace::getHeight() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Height;
}

std::string Workspace::getMainWindowStatus() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Status;
}

bool Workspace::isModified() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Modified;
}

void Workspace::markUnchanged()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Modified = false;
}

int Workspace::exportToXml(QDomDocument& document, QDomElement& parent) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    QDomElement section = document.createElement("Workspace");
    const auto append = [&](const char* tag, std::initializer_list<std::pair<const char*, QString>> attributes) {
        QDomElement element = document.createElement(tag);
        for (const auto& attribute : attributes)
            element.setAttribute(attribute.first, attribute.second);
        section.appendChild(element);
    };
    for (const auto& entry : _Params)
        append("Param", {{"name", utf8(entry.first)}, {"value", utf8(entry.second)}});
    for (const auto& entry : _Overlays)
        append("OverlayParams", {{"name", utf8(entry.first)},
                                 {"value", utf8(entry.second.value)},
                                 {"displacement", utf8(entry.second.displacement)},
                                 {"visible", flagText(entry.second.visible)}});
    for (const auto& entry : _IndicatorSlots)
        append("IndicatorSlotParams", {{"name", utf8(entry.first)},
                                       {"indicator_name", utf8(entry.second.indicatorName)},
                                       {"param1", utf8(entry.second.param1)},
                                       {"param2", utf8(entry.second.param2)},
                                       {"param3", utf8(entry.second.param3)},
                                       {"visible", flagText(entry.second.visible)}});
    for (const auto& entry : _IndicatorDefaults)
        append("IndicatorDefaultParams", {{"name", utf8(entry.first)},
                                          {"param1", utf8(entry.second.param1)},
                                          {"param2", utf8(entry.second.param2)},
                                          {"param3", utf8(entry.second.param3)}});
    // The section always carries the layout, eight zeros included.
    QDomElement layout = document.createElement("TaChartLayoutParams");
    for (std::size_t i = 0; i < _TaChartLayout.size(); ++i)
        layout.setAttribute(QString("param%1").arg(i + 1), _TaChartLayout[i]);
    section.appendChild(layout);
    QDomElement window = document.createElement("MainWindow");
    window.setAttribute("x", _X);
    window.setAttribute("y", _Y);
    window.setAttribute("width", _Width);
    window.setAttribute("height", _Height);
    window.setAttribute("status", utf8(_Status));
    section.appendChild(window);
    parent.appendChild(section);
    return 6;
}

} // namespace Dazorez
