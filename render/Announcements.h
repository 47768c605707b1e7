// What the game tells a screen reader beside what it draws: names held to a bound, and the short
// announcements of what a turn did. Our own texts, each whole in one place.
#pragma once

#include "core/String.h"

// A drawn item is named by at most this many characters of its text.
constexpr int kAccessibleNameLimit = 1000;
// A card's text inside an announcement, which a reader speaks whole.
constexpr int kAnnouncedCardLimit = 100;

// The first nLimit characters of a UTF-8 text, cut at a character and ended with "…" when cut.
// Costs at most nLimit characters, however long the text.
CString BoundedText(const CString& strText, int nLimit);

CString DealAnnouncement(int nPreviewSeconds);
CString FaceDownAnnouncement();
CString MatchAnnouncement(const CString& strFirst, const CString& strSecond, int nPairsLeft);
CString NoMatchAnnouncement(const CString& strFirst, const CString& strSecond);
// The verdict's description.
CString MissesDescription(int nMisses);
// A word list read: its file's name and how many rows it holds.
CString WordListAnnouncement(const CString& strFileName, int nRows);
