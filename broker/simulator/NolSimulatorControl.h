#pragma once

// The control side of our simulated broker library, for tests: scripts results, injects the
// library's data on its own thread, captures what the program sent, and steps the session
// without waiting on the clock. Texts are the library's (Windows-1250).

#include "broker/NolRecords.h"

extern "C" {
// Back to the start: default results and texts, the default tickers, nothing captured, not
// initialised, and the session stepped only by nolsim_step.
void nolsim_reset();
// The result the named function returns from now on (Initialize, Shutdown, SetTradingSess,
// SetCallback, SetCallbackAccount, SetCallbackOutlook, SetCallbackOrder, GetTickers, ClearFilter,
// AddToFilter).
void nolsim_set_result(const char* function, int code);
void nolsim_set_desc(int code, const char* text);
void nolsim_set_tickers(const Nol::TickerRecord* records, int count);
// The next APIOrderRequest returns this code, and with 18 writes the report (a copy) as its reply.
void nolsim_push_order_reply(int code, const Nol::OrderReport* report);
int nolsim_call_count(const char* function);
int nolsim_request_count();
// Copies the captured request; 0 when there is no such request.
int nolsim_request(int index, Nol::OrderRequest* out);
// The last filter text (and its flag) given to AddToFilter; returns the flag, -1 before any.
int nolsim_filter(char* buffer, int size);
// Delivered on the library's thread. Accounts are not copied: they must live until nolsim_wait_idle.
void nolsim_inject_status(const char* text);
void nolsim_inject_quotation(const Nol::RecentInfo* record);
void nolsim_inject_accounts(const Nol::AccountList* list);
void nolsim_inject_order_report(const Nol::OrderReport* report);
// Calls the registered quotation callback on the calling thread, at once (benchmarks).
void nolsim_deliver_quotation(const Nol::RecentInfo* record);
// Plays steps of the session: status texts, accounts, one quotation per filtered name, and the
// executions of the orders accepted before the step.
void nolsim_step(int steps);
// Returns when everything queued has been delivered.
void nolsim_wait_idle();
// The date of the executions, yyyyMMdd.
void nolsim_set_session_date(const char* yyyymmdd);
// The program's database whose active instruments with a stored price the next Initialize offers
// and quotes from their last stored closes; empty (as after nolsim_reset): none, the tickers stay
// as they are.
void nolsim_set_database(const char* path);
// The seed of the quotations' walks from the next Initialize on (1 after nolsim_reset).
void nolsim_set_seed(unsigned long long seed);
}

typedef void (*NolSimReset)();
typedef void (*NolSimSetResult)(const char*, int);
typedef void (*NolSimSetDesc)(int, const char*);
typedef void (*NolSimSetTickers)(const Nol::TickerRecord*, int);
typedef void (*NolSimPushOrderReply)(int, const Nol::OrderReport*);
typedef int (*NolSimCallCount)(const char*);
typedef int (*NolSimRequestCount)();
typedef int (*NolSimRequest)(int, Nol::OrderRequest*);
typedef int (*NolSimFilter)(char*, int);
typedef void (*NolSimInjectStatus)(const char*);
typedef void (*NolSimInjectQuotation)(const Nol::RecentInfo*);
typedef void (*NolSimInjectAccounts)(const Nol::AccountList*);
typedef void (*NolSimInjectOrderReport)(const Nol::OrderReport*);
typedef void (*NolSimDeliverQuotation)(const Nol::RecentInfo*);
typedef void (*NolSimStep)(int);
typedef void (*NolSimWaitIdle)();
typedef void (*NolSimSetSessionDate)(const char*);
typedef void (*NolSimSetDatabase)(const char*);
typedef void (*NolSimSetSeed)(unsigned long long);
