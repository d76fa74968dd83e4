#pragma once

#include "vuz/Sender.h"

#include <QXmlDefaultHandler>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Dazorez {

class EvtProgressChanged;
class QuotationDataServer;
class ReplyItem;

// Qt 5.15 marks its SAX classes deprecated; they are what the service replies are read with.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// Reads one service reply (DzGroupedData / DzData / DzItem) element by element and hands each row, by
// the block's function name, to the data server's store operation for it. The reply is read while
// it arrives (feed() with each piece, end() when the transfer is over), so that a long reply is
// never held whole. Rows of an append-only block are committed in chunks at the progress points,
// where an EvtProgressChanged is posted too.
//
// A block that replaces a table (its preparation empties it) or that fills the history before the
// oldest stored bar (a range request) must land whole: from its start on nothing of the reply is
// committed before the document has been read to its end, so that a cut, broken or cancelled reply
// leaves the old rows as they were and no gap behind the history.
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
    // The reply takes the place of rows already stored: the replacement empties them just before
    // the first row of the reply is stored, and the reply then lands whole like a range block. A
    // reply without a row, or one that is not read to its end, leaves the stored rows as they were.
    using Replacement = std::function<void(QuotationDataServer&)>;
    void setReplacement(Replacement replacement) { _Replacement = std::move(replacement); }

    bool startElement(const QString& namespaceURI, const QString& localName, const QString& qName,
                      const QXmlAttributes& attributes) override;
    bool endElement(const QString& namespaceURI, const QString& localName, const QString& qName) override;

    // "Przetwarzanie przerwane" when the download was cancelled, else the reader's error text.
    QString errorString() const override;
    bool wasCancelled() const;

    // Reads a whole reply (decoded as its declaration says), handing its elements to
    // startElement and endElement, ends it with finish() and raises a store's failure. True when
    // the document was read to its end. The same as feed() with the whole document, then end().
    bool parse(const QByteArray& document);
    // The next piece of the reply as it arrived: read as far as it goes. False once the reader has
    // stopped (cancelled, a store failed, the document is broken); later pieces are ignored.
    // What follows the end of the document is ignored too.
    bool feed(const QByteArray& piece);
    // The transfer is over: ends the reply with finish() and raises a store's failure. True when
    // the document was read to its end; a reply cut off, or whose transfer a cancel ended, is not.
    bool end();

    void finish(bool parsed);
    void rethrowStoreFailure() const;

    const std::string& name() const { return _Name; }

    // The store for one row of a block; chosen once per block by its function name. False when the
    // rest of the block must wait for this row (a database fix that failed).
    using StoreFunction = bool (*)(QuotationDataServer&, const ReplyItem&, const XmlContentHandler&);
    const std::string& blockSource() const { return _Source; }
    const std::string& blockParam1() const { return _Param1; }
    const std::string& blockParam2() const { return _Param2; }

private:
    struct Stream;

    bool checkCancelled();
    void readAvailable();
    // Bytes of the document for the reader, which then reads as far as they go.
    void handToReader(const char* bytes, std::size_t size);
    // The pending bytes: rows read by the scanner, the rest handed to the reader.
    void readScanned();
    // A DzItem, from startElement or straight from the stream reader: stored, counted, checked
    // for a cancel.
    bool itemElement(const ReplyItem& item);
    void storeItem(const ReplyItem& item);
    void prepareBlock();
    void postProgress(int current, int total, const char* stepName);

    QuotationDataServer& _Database;
    StopCheck _Stop;
    ProgressObserver _ProgressObserver;
    Replacement _Replacement;
    bool _Replaced = false;

    std::string _FunctionName;
    std::int32_t _ItemNumber = 0;
    std::string _Source;
    std::int32_t _ItemCount = 0;
    std::string _Param1;
    std::string _Param2;
    StoreFunction _Store = nullptr;
    bool _BlockHeldBack = false; // a row of the block failed: the rest of it is not stored
    bool _WholeReplyOnly = false; // a block that must land whole has begun: no commit before the end

    std::string _Name;
    bool _GroupMode = false;
    std::int32_t _GroupItemNumber = 0;
    std::int32_t _GroupEntriesNumber = 0;
    std::int32_t _GroupItemCount = 0;
    std::int32_t _GroupBlocksDone = 0;

    std::unique_ptr<Stream> _Stream;
    bool _Stopped = false;
    bool _Cancelled = false;
    QString _ParseError;
    std::exception_ptr _StoreFailure;
};

QT_WARNING_POP

} // namespace Dazorez
