// ReadXml: one pass over an XML document in memory (libxml2's SAX parser), its elements and texts
// handed to a handler as they come, so that a large document is never held as a tree.
//
// Nothing is fetched from outside (no external DTD, no network) and no entity is ever expanded: a
// document that declares an entity, or refers to one other than the five predefined ones, is refused
// as a fault at that line, so that neither an entity bomb nor an external entity can cost more than
// reading the file. Character references and the predefined entities are decoded as usual.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CXmlHandler {
public:
    // An element's attributes, names and values as written (entity and character references in a value
    // are left as they are).
    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

    virtual ~CXmlHandler() = default;
    // Each returns false to stop the reading there (the handler then knows why).
    virtual bool OnStartElement(std::string_view name, const Attributes& attributes) = 0;
    virtual bool OnEndElement(std::string_view name) = 0;
    // A piece of character data or of a CDATA section; one text may come in several pieces.
    virtual bool OnText(std::string_view text) = 0;
};

struct CXmlFault {
    int nLine = 0;
    // On one line: the parser's own words, in English, or the reader's, in the player's language.
    std::string strMessage;
};

// The first fault with its line, or none when the document is well-formed (or the handler stopped).
// An exception thrown by the handler (memory running out) comes out of ReadXml, the parser freed.
std::optional<CXmlFault> ReadXml(std::string_view bytes, CXmlHandler& handler);
