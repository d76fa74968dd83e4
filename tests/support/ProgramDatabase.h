#pragma once

#include <memory>

namespace Vuz {
class ReceiverBase;
}

namespace Dazorez {

class DataDownloader;
class QuotationDataServer;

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

} // namespace Testing
} // namespace Dazorez
