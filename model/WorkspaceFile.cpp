#include "model/Workspace.h"

#include "model/UserAccountsManager.h"
#include "model/indicators/IndicatorFactory.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Directories.h"
#include "utilities/LogManager.h"
#include "utilities/XmlText.h"

#include <boost/lexical_cast.hpp>

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Dazorez {

namespace {

const char* const readErrorText = "Błąd podczas odczytu przestrzeni roboczej.";
const char* const rootErrorText = "Brak korzenia w pliku przestrzeni roboczej.";
const char* const writeErrorText = "Błąd podczas zapisu przestrzeni roboczej.";

QString pathText(const std::string& path)
{
    return QString::fromUtf8(path.data(), static_cast<int>(path.size()));
}

using XmlText::attribute;
using XmlText::integerAttribute;

typedef std::initializer_list<std::pair<const char*, std::string>> Attributes;

void appendElement(std::string& out, const char* tag, Attributes attributes)
{
    out += "    <";
    out += tag;
    for (const auto& attribute : attributes)
        XmlText::appendAttribute(out, attribute.first, attribute.second);
    out += "/>\n";
}

// A user default is a number, as the indicator reads it: a text that is not one is dropped here,
// where the file is read, not found out at every later use of the indicator. A default may leave a
// parameter empty only where the indicator's own default is 0 (a parameter the indicator does not
// have). An indicator the factory does not know is not asked: its lookup is a contract breach, and
// a file must not be able to reach it.
bool defaultsComplete(const std::string& indicator, const Workspace::IndicatorDefaultParams& params,
                      const std::vector<std::string>& known)
{
    const std::string* texts[] = {&params.param1, &params.param2, &params.param3};
    for (const std::string* text : texts) {
        if (!text->empty() && !Workspace::isIndicatorDefaultNumber(*text)) {
            LogManager::instance()->log("Workspace: default parameters of \"" + indicator
                                        + "\" with a parameter that is not a number dropped");
            return false;
        }
    }
    for (int index = 0; index < 3; ++index) {
        if (!texts[index]->empty())
            continue;
        if (!std::binary_search(known.begin(), known.end(), indicator)) {
            LogManager::instance()->log("Workspace: default parameters of the unknown indicator \"" + indicator
                                        + "\" with an empty parameter dropped");
            return false;
        }
        try {
            if (IndicatorFactory::instance()->getParamValue(indicator, index) != 0)
                return false;
        } catch (const std::bad_cast&) {
            LogManager::instance()->log("Workspace: default parameters of \"" + indicator + "\" dropped");
            return false;
        }
    }
    return true;
}

// Hands the user's defaults to the indicator factory.
class WorkspaceIndicatorDefaults : public IndicatorUserDefaults
{
public:
    explicit WorkspaceIndicatorDefaults(std::shared_ptr<Workspace> workspace) : _Workspace(std::move(workspace)) {}
    bool hasIndicatorDefaultParams(const std::string& indicatorName) const override
    {
        return _Workspace->hasIndicatorDefaultParams(indicatorName);
    }
    std::string getIndicatorDefaultParam(const std::string& indicatorName, int index) const override
    {
        return _Workspace->getIndicatorDefaultParam(indicatorName, index);
    }

private:
    std::shared_ptr<Workspace> _Workspace;
};

std::string currentLogin(bool& loggedIn)
{
    const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount();
    loggedIn = account != nullptr;
    return account ? account->getLogin() : std::string();
}

} // namespace

bool Workspace::isIndicatorDefaultNumber(const std::string& text)
{
    float value = 0.0f;
    return boost::conversion::try_lexical_convert(text, value);
}

std::string Workspace::filePath(const std::string& folder, const std::string& login)
{
    // The login names a file inside the folder: nothing in it may lead elsewhere.
    std::string name = login;
    for (char& c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '@' || c == '.' || c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            c = '_';
    }
    return folder + name + ".dzworkspace";
}

void Workspace::save()
{
    bool loggedIn = false;
    const std::string login = currentLogin(loggedIn);
    if (!loggedIn)
        return;
    const std::string folder = ApplicationOptions::instance()->textOrEmpty(Option::WorkspaceDir);
    if (!folder.empty())
        ensureDirectoryExists(folder);
    writeFile(filePath(folder, login));
}

void Workspace::load()
{
    bool loggedIn = false;
    const std::string login = currentLogin(loggedIn);
    if (!loggedIn)
        return;
    readFile(filePath(ApplicationOptions::instance()->textOrEmpty(Option::WorkspaceDir), login));
    // Every indicator created from now on, on any thread, takes the user's parameters.
    IndicatorFactory::instance()->setUserDefaults(std::make_shared<WorkspaceIndicatorDefaults>(instance()));
}

std::string Workspace::toFileText() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DzWorkspace>\n";
    for (const auto& entry : _Params)
        appendElement(out, "DzParam", {{"name", entry.first}, {"value", entry.second}});
    for (const auto& entry : _Overlays)
        appendElement(out, "DzOverlayParams", {{"name", entry.first},
                                                {"value", entry.second.value},
                                                {"displacement", entry.second.displacement},
                                                {"visible", entry.second.visible ? "1" : "0"}});
    for (const auto& entry : _IndicatorSlots)
        appendElement(out, "DzIndicatorSlotParams", {{"name", entry.first},
                                                      {"indicator_name", entry.second.indicatorName},
                                                      {"param1", entry.second.param1},
                                                      {"param2", entry.second.param2},
                                                      {"param3", entry.second.param3},
                                                      {"visible", entry.second.visible ? "1" : "0"}});
    for (const auto& entry : _IndicatorDefaults)
        appendElement(out, "DzIndicatorDefaultParams", {{"name", entry.first},
                                                         {"param1", entry.second.param1},
                                                         {"param2", entry.second.param2},
                                                         {"param3", entry.second.param3}});
    const auto& l = _TaChartLayout;
    if (std::any_of(l.begin(), l.end(), [](int value) { return value != 0; }))
        appendElement(out, "DzTaChartLayoutParams",
                      {{"param1", std::to_string(l[0])}, {"param2", std::to_string(l[1])},
                       {"param3", std::to_string(l[2])}, {"param4", std::to_string(l[3])},
                       {"param5", std::to_string(l[4])}, {"param6", std::to_string(l[5])},
                       {"param7", std::to_string(l[6])}, {"param8", std::to_string(l[7])}});
    appendElement(out, "DzMainWindow", {{"x", std::to_string(_X)},
                                        {"y", std::to_string(_Y)},
                                        {"width", std::to_string(_Width)},
                                        {"height", std::to_string(_Height)},
                                        {"status", _Status}});
    out += "</DzWorkspace>\n";
    return out;
}

bool Workspace::writeFile(const std::string& path) const
{
    const std::string text = toFileText();
    // A crash or a full disk while saving leaves the previous file whole.
    QSaveFile file(pathText(path));
    bool written = file.open(QIODevice::WriteOnly)
                   && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                   && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    written = written && file.commit();
    if (!written) {
        file.cancelWriting();
        SystemMessageBox::showAlone("Dazorez", writeErrorText, SystemMessageBoxContent::Icon::Error);
    }
    return written;
}

void Workspace::readFile(const std::string& path)
{
    QFile file(pathText(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument document;
    // A file holding what no save could have written is refused whole: taken in, its values could
    // not be saved back, and the next start would find a file it cannot read at all.
    if (!XmlText::parseWritable(file, document)) {
        SystemMessageBox::showAlone("Dazorez", readErrorText, SystemMessageBoxContent::Icon::Error);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("DzWorkspace")) {
        SystemMessageBox::showAlone("Dazorez", rootErrorText, SystemMessageBoxContent::Icon::Error);
        return;
    }

    // Gathered first, then stored under the lock at once: checking an indicator's defaults asks
    // the factory, which may ask this store.
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, OverlayParams>> overlays;
    std::vector<std::pair<std::string, IndicatorSlotParams>> slotEntries;
    std::vector<std::pair<std::string, IndicatorDefaultParams>> defaults;
    bool hasLayout = false;
    std::array<int, 8> layout{};
    bool hasWindow = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::string status;
    std::vector<std::string> known;

    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        const std::string name = attribute(child, "name");
        if (tag == QLatin1String("DzParam")) {
            if (!name.empty())
                params.emplace_back(name, attribute(child, "value"));
        } else if (tag == QLatin1String("DzOverlayParams")) {
            if (!name.empty())
                overlays.emplace_back(name, OverlayParams{attribute(child, "value"), attribute(child, "displacement"),
                                                          attribute(child, "visible") == "1"});
        } else if (tag == QLatin1String("DzIndicatorSlotParams")) {
            if (!name.empty())
                slotEntries.emplace_back(name, IndicatorSlotParams{attribute(child, "indicator_name"),
                                                             attribute(child, "param1"), attribute(child, "param2"),
                                                             attribute(child, "param3"),
                                                             attribute(child, "visible") == "1"});
        } else if (tag == QLatin1String("DzIndicatorDefaultParams")) {
            if (name.empty())
                continue;
            IndicatorDefaultParams entry{attribute(child, "param1"), attribute(child, "param2"),
                                         attribute(child, "param3")};
            if (known.empty())
                known = IndicatorFactory::instance()->getIndicatorList();
            if (defaultsComplete(name, entry, known))
                defaults.emplace_back(name, std::move(entry));
        } else if (tag == QLatin1String("DzTaChartLayoutParams")) {
            hasLayout = true;
            for (int i = 0; i < 8; ++i)
                layout[static_cast<std::size_t>(i)] = integerAttribute(child, ("param" + std::to_string(i + 1)).c_str());
        } else if (tag == QLatin1String("DzMainWindow")) {
            hasWindow = true;
            x = integerAttribute(child, "x");
            y = integerAttribute(child, "y");
            width = integerAttribute(child, "width");
            height = integerAttribute(child, "height");
            status = attribute(child, "status");
        }
    }

    std::lock_guard<std::mutex> lock(_Mutex);
    for (auto& entry : params)
        _Params[entry.first] = std::move(entry.second);
    for (auto& entry : overlays)
        _Overlays[entry.first] = std::move(entry.second);
    for (auto& entry : slotEntries)
        _IndicatorSlots[entry.first] = std::move(entry.second);
    for (auto& entry : defaults)
        _IndicatorDefaults[entry.first] = std::move(entry.second);
    if (hasLayout) {
        _TaChartLayout = layout;
        _HasTaChartLayout = true;
    }
    if (hasWindow) {
        _X = x;
        _Y = y;
        _Width = width;
        _Height = height;
        _Status = status;
    }
}

} // namespace Dazorez
