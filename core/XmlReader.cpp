// ReadXml over libxml2's SAX2 push parser: only the callbacks for elements, texts, entity declarations and
// entity references are set, so libxml2 keeps no entity and builds no tree.
#include "core/XmlReader.h"

#include "core/String.h"
#include "core/Translate.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <mutex>

#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/parser.h>

namespace {

struct CReading {
    xmlParserCtxtPtr pContext = nullptr;
    CXmlHandler* pHandler = nullptr;
    std::optional<CXmlFault> fault;
    std::exception_ptr pException;
    // What the parser says after a stop (that the document ends early) is no fault of the document.
    bool bStopped = false;
};

// The callbacks are given the parser's context, which carries the reading.
CReading& ReadingOf(void* pContext)
{
    return *static_cast<CReading*>(static_cast<xmlParserCtxtPtr>(pContext)->_private);
}

std::string_view View(const xmlChar* psz)
{
    return psz ? std::string_view(reinterpret_cast<const char*>(psz)) : std::string_view();
}

void Stop(CReading& reading)
{
    reading.bStopped = true;
    xmlStopParser(reading.pContext);
}

// Runs a handler call; what it throws cannot pass through libxml2's C frames, so it is kept for later.
template <typename Call>
void Deliver(void* pUserData, Call call)
{
    CReading& reading = ReadingOf(pUserData);
    if (reading.fault || reading.pException)
        return;
    try {
        if (!call(*reading.pHandler))
            Stop(reading);
    } catch (...) {
        reading.pException = std::current_exception();
        Stop(reading);
    }
}

// pszWhy a translated format of the one name it is given.
void Refuse(CReading& reading, LPCTSTR pszWhy, const xmlChar* pszName)
{
    CString strMessage;
    strMessage.Format(pszWhy, std::string(View(pszName)).c_str());
    if (!reading.fault)
        reading.fault = CXmlFault{xmlSAX2GetLineNumber(reading.pContext), strMessage.GetStdString()};
    Stop(reading);
}

void OnStartElement(void* pUserData, const xmlChar* pszName, const xmlChar*, const xmlChar*, int, const xmlChar**,
    int nAttributes, int, const xmlChar** ppAttributes)
{
    Deliver(pUserData, [&](CXmlHandler& handler) {
        // Five pointers an attribute: name, prefix, namespace, value, end of value.
        CXmlHandler::Attributes attributes;
        for (int i = 0; i < nAttributes; ++i) {
            const xmlChar** pAttribute = ppAttributes + 5 * i;
            const auto* pValue = reinterpret_cast<const char*>(pAttribute[3]);
            const auto* pEnd = reinterpret_cast<const char*>(pAttribute[4]);
            attributes.emplace_back(View(pAttribute[0]), std::string_view(pValue, static_cast<std::size_t>(pEnd - pValue)));
        }
        return handler.OnStartElement(View(pszName), attributes);
    });
}

void OnEndElement(void* pUserData, const xmlChar* pszName, const xmlChar*, const xmlChar*)
{
    Deliver(pUserData, [&](CXmlHandler& handler) { return handler.OnEndElement(View(pszName)); });
}

void OnText(void* pUserData, const xmlChar* pText, int nLength)
{
    Deliver(pUserData, [&](CXmlHandler& handler) {
        return handler.OnText(std::string_view(reinterpret_cast<const char*>(pText), static_cast<std::size_t>(nLength)));
    });
}

void OnEntityDeclaration(void* pUserData, const xmlChar* pszName, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    Refuse(ReadingOf(pUserData), AfxTranslate("the entity %s is declared; entities are not read"), pszName);
}

void OnUnparsedEntityDeclaration(void* pUserData, const xmlChar* pszName, const xmlChar*, const xmlChar*, const xmlChar*)
{
    OnEntityDeclaration(pUserData, pszName, 0, nullptr, nullptr, nullptr);
}

void OnReference(void* pUserData, const xmlChar* pszName)
{
    Refuse(ReadingOf(pUserData), AfxTranslate("the entity %s is referred to; entities are not read"), pszName);
}

void OnError(void* pUserData, xmlErrorPtr pError)
{
    if (!pError || pError->level < XML_ERR_ERROR)
        return;
    CReading& reading = ReadingOf(pUserData);
    if (reading.fault || reading.bStopped)
        return;
    std::string strMessage = pError->message ? pError->message : AfxTranslate("not well-formed");
    while (!strMessage.empty() && (strMessage.back() == '\n' || strMessage.back() == ' '))
        strMessage.pop_back();
    reading.fault = CXmlFault{pError->line, strMessage};
}

xmlSAXHandler MakeHandler()
{
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnText;
    sax.cdataBlock = OnText;
    sax.entityDecl = OnEntityDeclaration;
    sax.unparsedEntityDecl = OnUnparsedEntityDeclaration;
    sax.reference = OnReference;
    sax.serror = OnError;
    return sax;
}

} // namespace

std::optional<CXmlFault> ReadXml(std::string_view bytes, CXmlHandler& handler)
{
    // The library's global tables are set up once, from whichever thread reads first.
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    // An empty document, in the parser's own words for one.
    if (bytes.empty())
        return CXmlFault{1, "Document is empty"};
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return CXmlFault{0, AfxTranslate("the document is too large")};

    CReading reading;
    reading.pHandler = &handler;
    // Fed in blocks to the push parser, which keeps no copy of the whole document: its memory readers
    // copy it first. Nothing is given at its creation, so that every callback finds the reading.
    constexpr std::size_t kBlock = 256 * 1024;
    xmlSAXHandler sax = MakeHandler();
    reading.pContext = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!reading.pContext)
        throw std::bad_alloc();
    reading.pContext->_private = &reading;
    // No network, and none of the options that load a DTD or substitute entities.
    xmlCtxtUseOptions(reading.pContext, XML_PARSE_NONET);
    for (std::size_t nDone = 0; reading.pContext->instate != XML_PARSER_EOF;) {
        const std::size_t nBlock = std::min(bytes.size() - nDone, kBlock);
        const bool bLast = nDone + nBlock == bytes.size();
        xmlParseChunk(reading.pContext, bytes.data() + nDone, static_cast<int>(nBlock), bLast ? 1 : 0);
        nDone += nBlock;
        if (bLast)
            break;
    }
    const bool bWellFormed = reading.pContext->wellFormed != 0;
    // Some declarations make the parser start a document of its own even for a SAX reader.
    if (reading.pContext->myDoc) {
        xmlFreeDoc(reading.pContext->myDoc);
        reading.pContext->myDoc = nullptr;
    }
    xmlFreeParserCtxt(reading.pContext);

    if (reading.pException)
        std::rethrow_exception(reading.pException);
    if (!reading.fault && !reading.bStopped && !bWellFormed)
        reading.fault = CXmlFault{0, AfxTranslate("not well-formed")};
    return reading.fault;
}
