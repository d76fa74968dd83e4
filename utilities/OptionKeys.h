#pragma once

#include <string>
#include <vector>

namespace Dazorez {

// An option's key in the settings file, with the type its value is read as (ApplicationOptions::get)
// and written from (ApplicationOptions::set): a bool is stored as "1" or "0". Converts to the key's
// text for the calls that take any key.
template <class T>
struct OptionKey
{
    const char* name;

    operator std::string() const { return name; }
};

// The keys of the table "options". Keys whose value only marks that something happened are texts.
namespace Option {

// Settings dialog and first start: downloads and quotations.
constexpr OptionKey<int> DataRefreshTime{"data_refresh_time"}; // seconds
constexpr OptionKey<std::string> RefreshQuotation{"refresh_quotation"}; // "automatically" or "manually"
constexpr OptionKey<std::string> DownloadEod{"download_eod"}; // "all" or "selected"
constexpr OptionKey<bool> OfflineMode{"offline_mode"};
constexpr OptionKey<int> SeriesCacheSize{"series_cache_size"}; // megabytes

// Charts and the program's look.
constexpr OptionKey<int> EnableAntialiasing{"enable_antialiasing"}; // on unless 0
constexpr OptionKey<int> TaHideCursorWhileEditing{"ta_hide_cursor_while_editing"}; // on unless 0
constexpr OptionKey<int> FontSize{"font_size"};

// Costs, in percent or zloty.
constexpr OptionKey<float> Commission{"commission"};
constexpr OptionKey<float> MinCommission{"min_commission"};
constexpr OptionKey<float> DaytradingCommission{"daytrading_commission"};
constexpr OptionKey<float> MinDaytradingCommission{"min_daytrading_commission"};
constexpr OptionKey<float> FuturesCommission{"futures_commission"};
constexpr OptionKey<float> FuturesDaytradingCommission{"futures_daytrading_commission"};
constexpr OptionKey<float> Tax{"tax"};

// Proxy.
constexpr OptionKey<bool> UseProxy{"use_proxy"};
constexpr OptionKey<std::string> ProxyServer{"proxy_server"};
constexpr OptionKey<int> ProxyPort{"proxy_port"};
constexpr OptionKey<bool> ProxyAuthorization{"proxy_authorization"};
constexpr OptionKey<std::string> ProxyUserName{"proxy_user_name"};
constexpr OptionKey<std::string> ProxyUserPassword{"proxy_user_password"};

// Workspace and backups.
constexpr OptionKey<std::string> WorkspaceDir{"workspace_dir"};
constexpr OptionKey<bool> SaveAutobackup{"save_autobackup"};
constexpr OptionKey<std::string> AutobackupDir{"autobackup_dir"};
constexpr OptionKey<bool> ShowAutobackupDialog{"show_autobackup_dlg"};

// What the program has done once: present or absent.
constexpr OptionKey<std::string> IsInitialized{"is_initialized"};
constexpr OptionKey<std::string> FirstStartWizard{"first_start_wizzard"};
constexpr OptionKey<std::string> DbFix1{"db_fix1"};
constexpr OptionKey<std::string> AlertDownloadAllEodReminder{"alert_download_all_eod_reminder"};
constexpr OptionKey<std::string> UpdateChanges{"update_changes"}; // the build whose changes were shown

// Services, account and broker.
constexpr OptionKey<int> DbFixNumber{"db_fix_number"};
constexpr OptionKey<std::string> UserId{"user_id"};
constexpr OptionKey<bool> ChatAutologin{"chat_autologin"};
constexpr OptionKey<std::string> DialogAdUrl{"dialog_ad_url"};
constexpr OptionKey<std::string> BrokerLibrary{"broker_library"};

} // namespace Option

// The values that the first load stores, in this order, for the keys the file lacks.
struct OptionDefault
{
    const char* key;
    const char* value;
};
const std::vector<OptionDefault>& optionDefaults();

} // namespace Dazorez
