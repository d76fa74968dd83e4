#pragma once

#include <memory>

namespace Vuz {
class ReceiverBase;
}

namespace Dazorez {

class DataDownloader;
class QuotationDataServer;
struct ServiceSettings;

namespace Testing {

// The program's services (made once per process through their instance()) keep their receiver
// names for good, as they do in the program. In a test process the name is the running test's
// only: it is taken again by each test that asks for the service and handed back, with what the
// test left queued delivered first, when that test ends. A test of the same process that builds
// a service of its own under that name, before or after, so finds the name free whatever the order.
void holdProgramReceiverForThisTest(Vuz::ReceiverBase& receiver);

// Called once by a test program's main, so that the names are handed back after every test even
// where the code under test made a service on its own.
void releaseProgramReceiversAfterEachTest();

// The program's database service, opened once per test process on a fresh database in a temporary
// folder of its own, with the options beside it; its name held for the running test.
std::shared_ptr<QuotationDataServer> programDatabase();

// The program's downloader, on the program's database and options; its name held for the running
// test.
std::shared_ptr<DataDownloader> programDownloader();

// The program's downloader as programDownloader() gives it, sending to the servers given, and with
// nothing fetched yet in this run, as the program's first refresh finds it. Whatever the test then
// sets on it (timing, identity) is lent as well: when the test ends the downloader goes back to the
// program's servers, the default timing, no identity and nothing fetched, so that no later test
// finds this test's service, long gone, still in it.
std::shared_ptr<DataDownloader> programDownloaderOn(const ServiceSettings& settings);

} // namespace Testing
} // namespace Dazorez
