// The ways the program ends besides the player's own close: a signal, the window destroyed by another
// X client, the display gone. Window's thread only.
#pragma once

class wxDialog;

// Ends the program the way the player would: every open modal window is closed as through its close
// box, innermost first, and none opens any more. Safe to call more than once.
void AfxEndProgram();
// Whether pDialog is the innermost modal window open now, the toolkit's own boxes counted: the one
// that takes the player's input. Each time one opens or closes, the drawn items are told.
bool AfxIsInnermostModalWindow(const wxDialog* pDialog);
// Another X client destroyed one of our windows. From now on X errors and GTK's complaints about the
// vanished window are not fatal.
void AfxWindowDestroyedFromOutside();

// Judges the X errors that came since the last call; called on every tick of a dialog's timer.
void AfxCheckXErrors();

// Once the toolkit is up: SIGTERM, SIGINT and SIGHUP end the program as above (handled on the window's
// thread, at the next turn of its event loop), and a lost display ends it at once with one line on
// stderr and status 1.
void AfxInstallProgramEnd();
void AfxRemoveProgramEnd();
// Once the toolkit has gone: a program that a signal ended dies of that signal, reset to its default,
// so that a shell sees it (130 after Ctrl+C) and a loop around the program stops. Otherwise nothing.
void AfxEndBySignalIfSignalled();
