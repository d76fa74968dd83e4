#include "controller/userdata/DataController.h"

#include "controller/userdata/UserDataXml.h"
#include "model/Workspace.h"

#include <QDomDocument>

namespace Dazorez {

using namespace UserDataXml;

// The workspace gives its section as a small tree, taken under its own lock.
int DataController::writeWorkspace(Writer& out)
{
    QDomDocument document;
    QDomElement root = document.createElement("Dazorez");
    const int count = _Workspace.exportToXml(document, root);
    out.copy(root.firstChildElement());
    return count;
}

// Entries are added to, or replace, what the workspace holds; the splitter layout and the window
// geometry stay those of this installation.
void DataController::importWorkspace(const QDomElement& section, int, int, int)
{
    for (QDomElement child = section.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString kind = child.tagName();
        const std::string name = attribute(child, "name");
        if (kind == QLatin1String("Param")) {
            _Workspace.setParam(name, attribute(child, "value"));
        } else if (name.empty()) {
            continue;
        } else if (kind == QLatin1String("OverlayParams")) {
            std::string displacement = attribute(child, "displacement");
            if (displacement.empty())
                displacement = "0";
            _Workspace.setOverlayParams(name, attribute(child, "value"), displacement,
                                        attribute(child, "visible") == "1");
        } else if (kind == QLatin1String("IndicatorSlotParams")) {
            _Workspace.setIndicatorSlotParams(name, attribute(child, "indicator_name"), attribute(child, "param1"),
                                              attribute(child, "param2"), attribute(child, "param3"),
                                              attribute(child, "visible") == "1");
        } else if (kind == QLatin1String("IndicatorDefaultParams")) {
            const std::string params[] = {attribute(child, "param1"), attribute(child, "param2"),
                                          attribute(child, "param3")};
            // Every later use of the indicator reads these as numbers: one that is not is refused here.
            bool numbers = true;
            for (const std::string& param : params)
                numbers = numbers && (param.empty() || Workspace::isIndicatorDefaultNumber(param));
            if (!numbers) {
                skipEntry("Skip import: default parameters of \"" + name + "\" are not numbers");
                continue;
            }
            _Workspace.setIndicatorDefaultParams(name, params[0], params[1], params[2]);
        }
    }
}

} // namespace Dazorez
