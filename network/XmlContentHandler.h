#pragma once

#include "vuz/Sender.h"

#include <QXmlDefaultHandler>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace Dazorez {

class EvtProgressChanged;
class QuotationDataServer;
class ReplyItem;

// Qt 5.15 marks its SAX classes deprecated; they are what the service replies are read with.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// Reads one service reply (DzGroupedData / DzData / DzItem) element by element and hands each row, by
// the block's function name, to the data server's store operation for it. Rows are committed in
// chunks at the progress points, where an EvtProgressChanged is posted too.
//
// The reader is stopped (startElement returns false) when the download is cancelled, after the
// rows stored so far are committed, or when a store fails; the failure is kept and raised by
// rethrowStoreFailure() after the parse, since it must not unwind through the XML reader.
// finish() ends the reply: a parse that did not succeed rolls back the rows of its open chunk, so
// that a broken or cut reply leaves no transaction open on this thread.
class XmlContentHandler : public QXmlDefaultHandler, public Vuz::Sender
{
public:
    using StopCheck = std::function<bool()>;
    // Test seam: sees each progress event as it is posted, in posting order.
    using ProgressObserver = std::function<void(const EvtProgressChanged&)>;

    XmlContentHandler(std::string name, QuotationDataServer& database, StopCheck stop);
    ~XmlContentHandler() override;

    void setProgressObserver(ProgressObserver observer) { _ProgressObserver = std::move(observer); }

    bool startElement(const QString& namespaceURI, const QString& localName, const QString& qName,
                      const QXmlAttributes& attributes) override;
    bool endElement(const QString& namespaceURI, const QString& localName, const QString& qName) override;

    // "Przetwarzanie przerwane" when the download was cancelled, else the reader's error text.
    QString errorString() const override;
    bool wasCancelled() const;

    // Reads a whole reply (decoded as its declaration says), handing its elements to
    // startElement and endElement, ends it with finish() and raises a store's failure. True when
    // the document was read to its end.
    bool parse(const QByteArray& document);

    void finish(bool parsed);
    void rethrowStoreFailure() const;

    const std::string& name() const { return _Name; }

    // The store for one row of a block; chosen once per block by its function name.
    using StoreFunction = void (*)(QuotationDataServer&, const ReplyItem&, const XmlContentHandler&);
    const std::string& blockSource() const { return _Source; }

private:
    bool checkCancelled();
    // A DzItem, from startElement or straight from the stream reader: stored, counted, checked
    // for a cancel.
    bool itemElement(const ReplyItem& item);
    void storeItem(const ReplyItem& item);
    void prepareBlock();
    void postProgress(int current, int total, const char* stepName);

    QuotationDataServer& _Database;
    StopCheck _Stop;
    ProgressObserver _ProgressObserver;

    std::string _FunctionName;
    std::int32_t _ItemNumber = 0;
    std::string _Source;
    std::int32_t _ItemCount = 0;
    std::string _Param1;
    std::string _Param2;
    StoreFunction _Store = nullptr;

    std::string _Name;
    bool _GroupMode = false;
    std::int32_t _GroupItemNumber = 0;
    std::int32_t _GroupEntriesNumber = 0;
    std::int32_t _GroupItemCount = 0;
    std::int32_t _GroupBlocksDone = 0;

    bool _Cancelled = false;
    QString _ParseError;
    std::exception_ptr _StoreFailure;
};

QT_WARNING_POP

} // namespace Dazorez
