#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class QDomDocument;
class QDomElement;

namespace Dazorez {

// The user's working layout: named text parameters of the views, the price-chart overlays, the
// indicator-chart slots, the user's default indicator parameters, the technical-analysis splitter
// layout and the main window's geometry. It knows no defaults: readers ask has... first.
//
// The GUI thread reads and writes it while the user-data export reads it from a pool thread and
// the user-data import writes it from the import thread, so every operation takes the store's
// lock. Texts are UTF-8.
class Workspace
{
public:
    struct OverlayParams {
        std::string value;
        std::string displacement;
        bool visible = false;
    };
    struct IndicatorSlotParams {
        std::string indicatorName;
        std::string param1;
        std::string param2;
        std::string param3;
        bool visible = false;
    };
    struct IndicatorDefaultParams {
        std::string param1;
        std::string param2;
        std::string param3;
    };

    static std::shared_ptr<Workspace> instance();

    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    bool hasParam(const std::string& name) const;
    // The stored text converted to T (std::string, bool from "1"/"0", int). An absent parameter
    // is first stored empty. A text that does not convert throws std::runtime_error.
    template <class T>
    T getParam(const std::string& name);
    void setParam(const std::string& name, const std::string& value);
    void setParam(const std::string& name, const char* value);
    void setParam(const std::string& name, bool value);
    // Stores where the user is (the page shown), as setMainWindowGeometry stores where the window
    // is: saved with the rest, but no change that closing asks about.
    void setPlaceParam(const std::string& name, const std::string& value);
    // The parameter is absent afterwards, as in a workspace that never had it.
    void removeParam(const std::string& name);

    bool hasOverlayParams(const std::string& name) const;
    void setOverlayParams(const std::string& name, const std::string& value, const std::string& displacement,
                          bool visible);
    std::string getOverlayValue(const std::string& name);
    std::string getOverlayDisplacement(const std::string& name);
    bool isOverlayVisible(const std::string& name);

    bool hasIndicatorSlotParams(const std::string& slot) const;
    void setIndicatorSlotParams(const std::string& slot, const std::string& indicatorName, const std::string& param1,
                                const std::string& param2, const std::string& param3, bool visible);
    std::string getIndicatorSlotIndicatorName(const std::string& slot);
    // index 0, 1 or 2
    std::string getIndicatorSlotParam(const std::string& slot, int index);
    bool isIndicatorSlotVisible(const std::string& slot);

    bool hasIndicatorDefaultParams(const std::string& indicator) const;
    void setIndicatorDefaultParams(const std::string& indicator, const std::string& param1,
                                   const std::string& param2, const std::string& param3);
    // index 0, 1 or 2
    std::string getIndicatorDefaultParam(const std::string& indicator, int index);

    void setTaChartLayoutParams(int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8);
    // index 0 ... 7
    int getTaChartLayoutParam(int index) const;
    bool hasTaChartLayout() const;

    void setMainWindowGeometry(int x, int y, int width, int height, const std::string& status);
    int getX() const;
    int getY() const;
    int getWidth() const;
    int getHeight() const;
    std::string getMainWindowStatus() const;

    // Whether a setter stored a value that differs from the one held (or removed one) since the
    // store was made or last marked unchanged: a setter that stores what the store holds changes
    // nothing.
    bool isModified() const;
    // The store as it stands is the user's workspace: changes count from here. The start-up calls
    // it once the main window has stored what it shows (for a user without a workspace file,
    // every view's default), which the user did not change.
    void markUnchanged();

    // The current account's workspace file under the option workspace_dir; without a logged-in
    // account both do nothing. save() creates the folder first.
    void save();
    void load();
    // The folder text followed by the login made safe as a file name and ".dzworkspace".
    static std::string filePath(const std::string& folder, const std::string& login);
    // Writes the whole store to path: readable by its owner only, through a temporary file that
    // replaces the old one only when complete. A failure shows a box; nothing is replaced then.
    // Returns whether the file was written.
    bool writeFile(const std::string& path) const;
    // Adds the file's entries to the store (not clearing it first, leaving isModified). A missing
    // file is silent; a malformed one, one of another kind or one holding what no save writes (a
    // raw control character, a non-character) shows a box and changes nothing.
    void readFile(const std::string& path);
    // Whether a text serves as an indicator's default parameter, read as the indicator reads it.
    static bool isIndicatorDefaultNumber(const std::string& text);
    // The file's bytes for the store as it is.
    std::string toFileText() const;

    // Appends the "Workspace" element of the user-data document to parent; returns 6, the number
    // of kinds of entry the section carries.
    int exportToXml(QDomDocument& document, QDomElement& parent) const;

private:
    std::string& paramEntry(const std::string& name);

    mutable std::mutex _Mutex;
    std::map<std::string, std::string> _Params;
    std::map<std::string, OverlayParams> _Overlays;
    std::map<std::string, IndicatorSlotParams> _IndicatorSlots;
    std::map<std::string, IndicatorDefaultParams> _IndicatorDefaults;
    bool _Modified = false;
    std::array<int, 8> _TaChartLayout{};
    bool _HasTaChartLayout = false;
    int _X = 0;
    int _Y = 0;
    int _Width = 0;
    int _Height = 0;
    std::string _Status;
};

template <>
std::string Workspace::getParam<std::string>(const std::string& name);
template <>
bool Workspace::getParam<bool>(const std::string& name);
template <>
int Workspace::getParam<int>(const std::string& name);

} // namespace Dazorez
