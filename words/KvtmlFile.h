// KVTML 2, the vocabulary files of KDE's vocabulary trainers, read as rows of a word list.
//
// <kvtml version="2.0"> holds <identifiers> (the languages) and <entries>; each <entry> is a row, the
// <text> of its <translation id="k"> its cell k, so translations 0 and 1 are the two cards of a pair
// and further translations further columns. A missing translation is an empty cell; lessons, grades
// and everything else are ignored.
#pragma once

#include "core/String.h"
#include "words/RowText.h"

#include <cstddef>
#include <string_view>

// A file that a load reads as KVTML: named *.kvtml, or XML from its first byte (after a byte-order
// mark and blanks), which no CSV word file is.
bool IsKvtmlFile(std::string_view strFileName, std::string_view bytes);

// Reads the document's entries into rows. A file that is not well-formed, is no KVTML 2, declares an
// entity, or has more than nMaxRows entries throws CFileException with a message naming strFileName
// (and the line of the fault); std::bad_alloc when memory runs out.
void ReadKvtml(std::string_view bytes, const CString& strFileName, std::size_t nMaxRows, CRowText& rows);
